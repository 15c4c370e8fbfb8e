// Class ids follow from the names of all registered classes. Adding, removing or renaming a class or a remote call
// changes them, and with them the protocol and the format of recordings. One of a later version comes after all those
// of earlier versions, which keep their ids.

#include "qor/base/class_registry.h"

#include <gtest/gtest.h>

namespace Qor {
namespace {

void expectClasses(U32 type, U32 count, std::initializer_list<std::pair<U32, const char*>> names)
{
    NetClassRep::initialize();
    ASSERT_EQ(NetClassRep::getNetClassCount(NetClassGroupGame, type), count);
    for (const auto& [id, name] : names)
        EXPECT_STREQ(NetClassRep::getClass(NetClassGroupGame, type, id)->getClassName(), name);
}

TEST(ClassIdsTest, RemoteCallsKeepTheirIds)
{
    expectClasses(NetClassTypeEvent, 125,
                  {
                      {70, "RPC_GameConnection_c2sEngineerDeployObject"},
                      {87, "RPC_GameConnection_c2sSubmitPassword"},
                      {106, "RPC_GameConnection_s2cSetRole"},
                      {114, "RPC_GameConnection_s2rVoiceChatEnable"},
                      {120, "RPC_GameConnection_c2sRequestRecordedGameplay"},
                      {122, "RPC_GameConnection_s2cSetFilename"},
                      {123, "RPCEV_Teleporter_s2cDelDestination"},
                      {124, "RPCEV_Teleporter_s2cSetDestinations"},
                  });
}

TEST(ClassIdsTest, GhostsKeepTheirIds)
{
    expectClasses(NetClassTypeObject, 38,
                  {{0, "Asteroid"}, {3, "CTFGameType"}, {10, "GameType"}, {27, "Ship"}, {37, "ZoneControlGameType"}});
}

}  // namespace
}  // namespace Qor
