/*
 * Pins down the bytes and delivery settings of the game type's remote calls, and checks that calls
 * with impossible content do no harm. The wire tests build calls or a bare GameType and pack them
 * without a connection. The other tests join a real client: a method ending in _remote is run on
 * it directly, as if the server had sent the call, while a c2s method is sent to the server and
 * needs a settle before its effect can be checked.
 */
#include "qor/rpc/rpc_event.h"
#include "support/game/game_fixture.h"
#include "support/qor/hex.h"
#include "vorn/game/terrain/poly_wall.h"

namespace Vorn {
namespace {

using Test::HeadlessClient, Test::hexOf;

// The qualified call to RPCEvent::pack bypasses virtual dispatch, so an override in the event's
// own class does not run. The cast is unchecked, so the event must be an RPCEvent.
std::string hexOfArguments(const RefPtr<Qor::NetEvent>& call)
{
    BitStream stream;
    static_cast<Qor::RPCEvent&>(*call).RPCEvent::pack(nullptr, &stream);
    return hexOf(stream);
}

TEST(GameTypeWireTest, ArgumentsHaveTheirKnownForm)
{
    GameType rules;

    // Values are packed from the lowest bit up. Team 3 takes four bits and the score 32, so the 3
    // shares its byte with the score's lowest digit E, giving e3. A player's index takes 16 bits
    // instead, hence 0200.
    EXPECT_EQ(hexOfArguments(rules.s2cSetTeamScore_construct(3, 0xFFFFFFFE)), "e3ffffff0f");
    EXPECT_EQ(hexOfArguments(rules.s2cSetPlayerScore_construct(2, -1)), "0200ffffffff");
    // 00 is the empty list's length, 0000803f the float 1 in little-endian order, and 01 the flag.
    EXPECT_EQ(hexOfArguments(rules.s2cAddWalls_construct({}, 1, true)), "000000803f01");
    EXPECT_EQ(hexOfArguments(rules.s2cScoreboardUpdate_construct({999}, {-1})), "01e7070402");

    // Idling advances the clock to 12345, which is 0x3039 and goes out as 39300000. With an empty
    // mask nothing else is written.
    rules.idle(IdleCallPath::ClientOtherObject, 12345);
    BitStream update;
    EXPECT_EQ(rules.packUpdate(nullptr, 0, &update), 0u);
    EXPECT_EQ(hexOf(update), "39300000");
}

// A call that is missing from the map must be guaranteed and ordered, and just those whose names
// end in Announcement have version 1.
TEST(GameTypeWireTest, AllCallsAreRegisteredWithTheirGuaranteeAndVersion)
{
    using enum Qor::GuaranteeType;
    const std::map<std::string, Qor::GuaranteeType> unordered = {
        {"s2cAddWalls", BigData},
        {"s2cScoreboardUpdate", BigData},
        {"s2cAchievementMessage", Guaranteed},
        {"c2sResendItemStatus", Guaranteed},
        {"s2cSetPlayerEngineeringTeleporter", Guaranteed},
        {"c2sVoiceChat", Unguaranteed},
        {"s2cVoiceChat", Unguaranteed},
    };
    constexpr std::string_view Prefix = "RPCEV_GameType_";

    using Qor::NetClassRep, Qor::NetClassGroupGame, Qor::NetClassTypeEvent;
    NetClassRep::initialize();

    S32 callCount = 0;
    for (U32 id = 0; id < NetClassRep::getNetClassCount(NetClassGroupGame, NetClassTypeEvent); ++id) {
        const NetClassRep& eventClass = *NetClassRep::getClass(NetClassGroupGame, NetClassTypeEvent, id);
        if (!std::string_view(eventClass.getClassName()).starts_with(Prefix))
            continue;

        ++callCount;
        const std::string name = eventClass.getClassName() + Prefix.size();
        const RefPtr<Qor::NetEvent> call = dynamic_cast<Qor::NetEvent*>(eventClass.create());
        EXPECT_EQ(call->getGuarantee(), unordered.contains(name) ? unordered.at(name) : GuaranteedOrdered) << name;
        EXPECT_EQ(eventClass.getClassVersion(), name.ends_with("Announcement") ? 1 : 0) << name;
    }
    // The loop would pass if it matched no class, so the count also catches a call that was added
    // or dropped.
    EXPECT_EQ(callCount, 56);
}

class LyingPeerTest : public Test::GameTest
{};

// Team 15, role 7 and player 5 do not exist in this game. Ann's team and role must stay as they
// were, Eve is still added but as a plain Player, and the 40 extra teams stop at MaxTeams.
TEST_F(LyingPeerTest, ClientIgnoresTeamsRolesAndPlayersThatDoNotExist)
{
    host();
    HeadlessClient& ann = join("Ann");
    GameType& rules = *ann.getGameType();

    rules.s2cClientJoinedTeam_remote("Ann", 15, true);
    rules.s2cClientChangedRoles_remote("Ann", 7);
    rules.s2cSetTeamScore_remote(9, 5);
    rules.s2cSetPlayerScore_remote(5, 10);
    rules.s2cScoreboardUpdate_remote({1, 2, 3}, {});
    rules.s2cAchievementMessage_remote(258, "Ann");
    rules.s2cAddClient_remote("Eve", false, 0, 0, 0, false, 7, false, false, false, false, false);
    for (S32 i = 0; i < 40; ++i)
        rules.s2cAddTeam_remote("More", 1, 1, 1, 0, false);
    rules.s2cSendFlagPossessionStatus_remote(0xFFFF);

    EXPECT_EQ(ann.findClientInfo("Ann")->getTeamIndex(), 0);
    EXPECT_EQ(ann.findClientInfo("Ann")->getRole(), info(ann).getRole());
    EXPECT_EQ(ann.findClientInfo("Eve")->getRole(), ClientRole::Player);
    EXPECT_EQ(ann.getTeamCount(), MaxTeams);
    EXPECT_FALSE(ann.wasTold("badge"));
}

// The flag set in SentWall makes the server send this wall as a ghost, so the empty wall list must
// not remove it from the client.
TEST_F(LyingPeerTest, ClearingTheWallsSparesOneThatCameAsAGhost)
{
    struct SentWall : PolyWall
    {
        SentWall() { setNetFlags(Ghostable); }
    };
    host();
    HeadlessClient& ann = join("Ann");
    auto* wall = new SentWall;
    wall->setGeom({{100, 0}, {200, 0}, {200, 100}});
    wall->addToGame(&server(), server().getGameObjDatabase());
    settle();
    ASSERT_EQ(ann.objects<PolyWall>().size(), 1);

    ann.getGameType()->s2cAddWalls_remote({}, 0, false);
    settle();

    EXPECT_EQ(ann.objects<PolyWall>().size(), 1);
}

// The item is added after the sync flags are cleared, so Ann receives it once the server accepts
// her reply. A reply with the previous number must leave her without it.
TEST_F(LyingPeerTest, OnlyTheCurrentSequenceNumberOpensTheLevel)
{
    host();
    HeadlessClient& ann = join("Ann");
    const U32 sequence = connection(ann).getGhostingSequence();
    connection(ann).clearSyncFlags();
    addLevelLine("TestItem 100 0");

    ann.getGameType()->c2sSyncMessagesComplete(sequence - 1);
    settle();
    EXPECT_FALSE(ann.getGameObjDatabase()->hasObjectOfType(TestItemTypeNumber));

    ann.getGameType()->c2sSyncMessagesComplete(sequence);
    settle();
    EXPECT_TRUE(ann.getGameObjDatabase()->hasObjectOfType(TestItemTypeNumber));
}

TEST_F(LyingPeerTest, RequestsOfADeadPlayerChangeNothing)
{
    host();
    HeadlessClient& ann = join("Ann");
    GameType& rules = *ann.getGameType();
    // This moves the active weapon to index 2, which the requests sent after the death would
    // change if they were obeyed.
    rules.c2sChoosePrevWeapon();
    settle();
    EXPECT_EQ(ship(ann).getLoadout().getActiveWeaponIndex(), 2u);

    kill(ann, ann);
    rules.c2sSelectWeapon(3);
    rules.c2sChooseNextWeapon();
    rules.c2sDropItem();
    rules.c2sResendItemStatus(0xFFFF);
    settle();

    EXPECT_EQ(ship(ann).getLoadout().getActiveWeaponIndex(), 2u);
}

}  // namespace
}  // namespace Vorn
