/*
 * Pins down the protocol between the game and the master server: the number of each call, the
 * bytes of its arguments, and a full exchange between two connected ends. The tests of numbers and
 * bytes need no connection, as they look at the class registry and at calls packed into a stream
 * of their own. The last test connects two StandIn objects in one process and moves them on by
 * hand with a manual clock.
 */
#include "master/master_server_interface.h"

#include "qor/net/net_interface.h"
#include "qor/stream/bit_stream.h"
#include "support/qor/hex.h"
#include "support/qor/manual_clock.h"
#include "vorn/core/stats/game_stats.h"

#include <gtest/gtest.h>

namespace Master {
namespace {

/// Plays both ends: a master that answers a query and takes statistics, and a game that takes the answer.
class StandIn : public MasterServerInterface
{
public:
    QOR_DECLARE_CLASS(StandIn);

    void c2mQueryServers_remote(U32 querySerial) override
    {
        m2cQueryServersResponse_019a(querySerial, {{0x7F000001, 28000}}, {-5});
    }

    void m2cQueryServersResponse_019a_remote(U32 querySerial, const Vector<IPAddress>& serverAddresses,
                                             const Vector<S32>& serverIds) override
    {
        answer = std::to_string(querySerial) + " " + Qor::Address(serverAddresses[0]).toString() + " " +
                 std::to_string(serverIds[0]);
    }

    void s2mSendStatistics_remote(const Vorn::VersionedGameStats& stats) override { receivedStats = stats; }

    std::string answer;
    Vorn::VersionedGameStats receivedStats;
};

QOR_IMPLEMENT_CONNECTION(StandIn, true);

std::string wireFormOf(const RefPtr<Qor::NetEvent>& call)
{
    Qor::BitStream stream;
    call->pack(nullptr, &stream);
    // Calls may end in the middle of a byte; clearing the rest of it makes the hex text the same
    // on each run.
    stream.zeroToByteBoundary();
    return Vorn::Test::hexOf(stream);
}

TEST(MasterProtocol, CallsHaveTheIdsThatTheMasterKnowsThemBy)
{
    // The position in this list is the number sent on the wire, counted from 1: c2mQueryServers is
    // third and has id 3. A call that is renamed, removed or sorted in between others shifts the
    // ids after it, and the two ends would then take one call for another.
    const char* const callsFromIdOne[] = {
        "c2mJoinGlobalChat",
        "c2mLeaveGlobalChat",
        "c2mQueryServers",
        "c2mRequestArrangedConnection",
        "c2mSendChat",
        "m2cArrangedConnectionAccepted",
        "m2cArrangedConnectionRejected",
        "m2cPlayerJoinedGlobalChat",
        "m2cPlayerLeftGlobalChat",
        "m2cPlayersInGlobalChat",
        "m2cQueryServersResponse",
        "m2cSendChat",
        "m2cSendUpdgradeStatus",
        "m2cSetAuthenticated",
        "m2cSetMOTD",
        "m2sClientRequestedArrangedConnection",
        "m2sSetAuthenticated",
        "s2mAcceptArrangedConnection",
        "s2mChangeName",
        "s2mRejectArrangedConnection",
        "s2mRequestAuthentication",
        "s2mSendStatistics",
        "s2mServerDescription",
        "s2mUpdateServerStatus",
        "c2mRequestHighScores",
        "m2cSendHighScores",
        "s2mAcheivementAchieved",
        "s2mSendLevelInfo",
        "c2mRequestMOTD",
        "c2mRequestLevelRating",
        "c2mSetLevelRating",
        "m2cSendPlayerLevelRating",
        "m2cSendTotalLevelRating",
        "m2cSetAuthenticated_019",
        "m2sSetAuthenticated_019",
        "m2cQueryServersResponse_019a",
    };
    Qor::NetClassRep::initialize();
    // The 36 calls listed and the event with id 0, which the list leaves out.
    ASSERT_EQ(Qor::NetClassRep::getNetClassCount(Qor::NetClassGroupMaster, Qor::NetClassTypeEvent), 37u);

    U32 id = 1;
    for (const std::string name : callsFromIdOne) {
        const auto* rep = Qor::NetClassRep::getClass(Qor::NetClassGroupMaster, Qor::NetClassTypeEvent, id++);
        EXPECT_EQ(rep->getClassName(), "RPC_MasterServerInterface_" + name);
    }
}

TEST(MasterProtocol, ArgumentsHaveTheirKnownBytes)
{
    const auto end = Qor::makeRef<StandIn>();

    EXPECT_EQ(wireFormOf(end->c2mJoinGlobalChat_construct()), "");
    // Low bytes come first: the serial 7, a count of 1, the address, port 28000 as 606d, another
    // count of 1, and -2 as feffffff.
    EXPECT_EQ(wireFormOf(end->m2cQueryServersResponse_019a_construct(7, {{0x7F000001, 28000}}, {-2})),
              "07000000010100007f606d01feffffff");
    // The rating takes two bytes: 0280 is 0x8002, or -32766 as a signed number.
    EXPECT_EQ(wireFormOf(end->m2cSendTotalLevelRating_construct(9, LevelNotInDatabase)), "090000000280");

    // After the empty id and name, the status takes three bits.
    EXPECT_EQ(wireFormOf(end->m2sSetAuthenticated_019_construct({}, "", 4, 0x80000001, 3)), "000030000000700000");
}

TEST(MasterProtocol, CallsTravelBothWaysAndStatisticsArriveValid)
{
    Vorn::Test::ManualClock clock;
    const Qor::Address loopback("IP:127.0.0.1:0");
    const auto gameSide = Qor::makeRef<Qor::NetInterface>(loopback);
    const auto masterSide = Qor::makeRef<Qor::NetInterface>(loopback);
    const auto game = Qor::makeRef<StandIn>();
    ASSERT_TRUE(game->connectLocal(gameSide, masterSide));
    const auto* master = static_cast<StandIn*>(game->getRemoteConnectionObject());

    Vorn::VersionedGameStats stats;
    Vorn::TeamStats& team = stats.gameStats.teamStats.emplace_back();
    // The names alone come to 2570 characters.
    for (int i = 0; i < 60; i++)
        team.playerStats.emplace_back().name = std::to_string(i) + " is a long name, so that parts are needed";
    game->s2mSendStatistics(stats);
    // Sent after the statistics, because the loop below waits only for this answer. The checks on
    // the statistics rely on calls arriving in the order in which they were sent.
    game->c2mQueryServers(12);

    // The bound of 500 steps of 50 ms ends the loop if no answer ever comes.
    for (int step = 0; step < 500 && game->answer.empty(); step++) {
        gameSide->processConnections();
        masterSide->processConnections();
        clock.advance(50);
    }

    EXPECT_EQ(game->answer, "12 IP:127.0.0.1:28000 -5");
    EXPECT_TRUE(master->receivedStats.valid);
    // The test never set this count, so it was worked out from the players on the way.
    EXPECT_EQ(master->receivedStats.gameStats.playerCount, 60);
}

}  // namespace
}  // namespace Master
