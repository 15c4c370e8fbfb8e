/*
 * Checks how the class registry numbers classes, creates them by id or name, and counts the bits
 * they send. Four small classes are registered through static objects, and the fixture initialises
 * the registry before each test, since ids are given out there. The ids depend on version and
 * name, so adding a class of this type changes the numbers that the tests expect.
 */
#include "qor/base/class_registry.h"

#include "qor/stream/bit_stream.h"
#include "support/qor/hex.h"
#include "support/qor/log_capture.h"

#include <gtest/gtest.h>

namespace Qor {
namespace {

// No real class has the data type, so these tables hold nothing but the classes below.
#define DEFINE_DATA_CLASS(Class, groupMask, version)                                                                   \
    struct Class : Object                                                                                              \
    {                                                                                                                  \
        QOR_DECLARE_CLASS(Class);                                                                                      \
    };                                                                                                                 \
    QOR_IMPLEMENT_CLASS(Class, groupMask, NetClassTypeData, version)

DEFINE_DATA_CLASS(AaNewer, NetClassGroupGameMask, 1);
DEFINE_DATA_CLASS(aa, NetClassGroupGameMask | NetClassGroupMasterMask, 0);
DEFINE_DATA_CLASS(Ab, NetClassGroupGameMask, 0);
DEFINE_DATA_CLASS(Zz, NetClassGroupGameMask, 0);

class ClassRegistryTest : public testing::Test
{
protected:
    ClassRegistryTest() { NetClassRep::initialize(); }
};

TEST_F(ClassRegistryTest, IdsFollowVersionAndThenByteOrderWithinEachGroup)
{
    U32 id = 0;
    // Version 0 comes before version 1, so AaNewer is last in spite of its name. Within a version
    // the bytes decide, and capitals sort before small letters, which puts aa after Zz.
    for (const char* name : {"Ab", "Zz", "aa", "AaNewer"}) {
        const RefPtr<Object> object = NetClassRep::createById(NetClassGroupGame, NetClassTypeData, id);
        EXPECT_STREQ(object->getClassName(), name);
        EXPECT_EQ(object->getClassId(NetClassGroupGame), id++);
    }

    // Ids are counted for each group separately: aa has id 2 among the game's classes but 0 in the
    // master group, where it is alone.
    EXPECT_EQ(aa().getClassId(NetClassGroupMaster), 0u);
    EXPECT_EQ(NetClassRep::getNetClassCount(NetClassGroupMaster, NetClassTypeData), 1u);
    EXPECT_EQ(NetClassRep::getNetClassBitSize(NetClassGroupUnused, NetClassTypeData), 0u);
}

TEST_F(ClassRegistryTest, CreatesByExactNameOnly)
{
    const RefPtr<Object> object = Object::createByName("Zz");

    EXPECT_NE(dynamic_cast<Zz*>(object.get()), nullptr);
    EXPECT_EQ(Object::createByName("zz"), nullptr);
}

TEST_F(ClassRegistryTest, IdFieldHasRoomForAValueThatNamesNoClass)
{
    PacketStream stream;
    stream.writeClassId(3, NetClassTypeData, NetClassGroupGame);
    // Ids 0 to 3 would fit in two bits, but the field has three, so a 4 can arrive and must be
    // read as invalid. The byte is 3 + 4 * 8 = 35, or 23 in hex.
    stream.writeInt(4, 3);
    EXPECT_EQ(Vorn::Test::hexOf(stream), "23");

    stream.reset();
    EXPECT_EQ(stream.readClassId(NetClassTypeData, NetClassGroupGame), 3u);
    EXPECT_EQ(stream.readClassId(NetClassTypeData, NetClassGroupGame), BitStream::InvalidClassId);
}

TEST_F(ClassRegistryTest, ReportsTheBitsEachClassSent)
{
    Vorn::Test::LogCapture log(LogNetBase);
    // Two updates of 10 and 15 bits make a total of 25 and an average of 12.5.
    Ab::sClassRep.addPartialUpdate(10);
    Ab::sClassRep.addPartialUpdate(15);

    NetClassRep::logBitUsage();

    EXPECT_TRUE(log.contains("Ab (Updated) - Count: 2   Total: 25   Avg Size: 12.5\n"));
    // A class without initial updates gets no line for them.
    EXPECT_FALSE(log.contains("Ab (Initialized)"));
}

}  // namespace
}  // namespace Qor
