/*
 * Plays whole sessions against a server with headless clients: flight, combat, scores, suspension,
 * idle kicks, desertion and shutdown. Clients join through the fixture, time passes by steps and
 * ticks, and the results are compared between the server's state and what each client was sent.
 * Two clocks matter: the game's own, which stops while the game is suspended, and the real one,
 * which a shutdown's count-down follows.
 */
#include "support/game/game_fixture.h"
#include "vorn/game/rules/game_manager.h"
#include "vorn/game/server/hosting.h"

namespace Vorn::Test {
namespace {

using Qor::TerminationReason;

// The 2 is the score that ends the game, so a second kill by the same player brings on the next
// level.
constexpr const char* DuelLevel = "GameType 10 2\nLevelName Duel\nTeam Blue 0 0 1\nSpawn 0 0 0\n";

class ServerGameTest : public GameTest
{
protected:
    /// Ticks as the main loop does, until the server has ended.
    U32 timeUntilShutdown(U32 limitMs)
    {
        // The limit is tested first, so a server that is still running at the limit isn't asked
        // once more. The result counts completed ticks in milliseconds.
        U32 waited = 0;
        for (; waited < limitMs && handleServerShutdown(TickMs) == ServerEnd::NotYet; waited += TickMs)
            tick();
        return waited;
    }

    void shootDown(HeadlessClient& victim, HeadlessClient& shooter)
    {
        ship(victim).endSpawnShield();
        place(shooter, {0, 0});
        touch(victim, {200, 0});
        const SafePtr<Ship> target = &ship(victim);
        // The bound of twenty bursts ends the loop even if the target survives, and the caller's
        // expectations then fail instead of the test hanging.
        for (S32 burst = 0; burst < 20 && !target->isDestroyed(); ++burst)
            fireAt(shooter, target->getActualPos(), 200);
        settle();
    }

    // Reads the viewer's own copy of the score, so it shows what reached that client and not what
    // the server holds.
    static S32 scoreSeenBy(HeadlessClient& viewer, const char* name) { return viewer.findClientInfo(name)->getScore(); }
};

TEST_F(ServerGameTest, PlayersFlyShootDieRespawnAndMoveOnToTheNextLevel)
{
    hostLevels({DuelLevel, OpenArena});
    HeadlessClient& ann = join("Ann");
    HeadlessClient& bob = join("Bob");

    place(bob, {0, -300});
    ASSERT_TRUE(flyTo(ann, {400, 100}));
    stir(bob);
    EXPECT_LT(ship(ann).getActualPos().distanceTo({400, 100}), 30);
    // Compares the ship as Bob's client has it with the server's ship, leaving 5 units for the
    // difference between the two.
    EXPECT_LT(bob.findShip("Ann")->getActualPos().distanceTo(ship(ann).getActualPos()), 5);

    shootDown(bob, ann);
    EXPECT_TRUE(bob.wasTold("Ann vornped Bob")) << bob.transcript();
    EXPECT_TRUE(ann.heard(SFXShipExplode));
    EXPECT_EQ(scoreSeenBy(bob, "Ann"), 1);
    ASSERT_TRUE(waitForShip(bob));

    HeadlessClient& late = join("Cid");
    touch(late, {0, 400});
    stir(late);
    // Ann scored before Cid joined, so the score must come with the joining and not just with
    // later changes.
    EXPECT_EQ(scoreSeenBy(late, "Ann"), 1);

    // Ann's second kill reaches the winning score of 2 and starts the wait for the next level.
    shootDown(bob, ann);
    step(ServerGame::LevelSwitchTime);
    for (HeadlessClient* player : {&ann, &bob, &late}) {
        ASSERT_TRUE(waitForShip(*player));
        EXPECT_GE(player->gameOverCount, 1);
        EXPECT_EQ(player->getGameType()->getLevelName(), "Arena");
        EXPECT_EQ(scoreSeenBy(*player, "Ann"), 0);
    }
}

TEST_F(ServerGameTest, AStallDoesNotFastForwardTheWorld)
{
    host();
    joinAsHost("Ann");
    const U32 start = server().getCurrentTime();

    server().idle(2000);
    EXPECT_EQ(server().getCurrentTime() - start, 2000u);
    server().idle(2001);
    // 2000 ms is the longest step taken in full. The 2001 ms step counts as 100, which makes 2100
    // in all.
    EXPECT_EQ(server().getCurrentTime() - start, 2100u);
}

TEST_F(ServerGameTest, StutterHoldsTimeBackAndThenReleasesIt)
{
    settings().getCmdLineValues()[ParamId::Stutter] = {"300"};
    // With no players the game would stay suspended and its clock at 0, so the test resumes it by
    // hand.
    host().unsuspendGame();

    step(750);
    const U32 frozenAt = server().getCurrentTime();
    step(200);
    EXPECT_EQ(server().getCurrentTime(), frozenAt);
    step(100);
    // The clock stood still from 750 to 950 ms at least. By 1050 it has caught up completely, so
    // the time held back is delayed and not lost.
    EXPECT_EQ(server().getCurrentTime(), 1050u);
}

TEST_F(ServerGameTest, TheWorldStandsStillWhileNobodyPlays)
{
    host();
    step(1000);
    EXPECT_EQ(server().getCurrentTime(), 0u);

    HeadlessClient& ann = join("Ann");
    EXPECT_FALSE(server().isSuspended());

    ann.requestSpawnDelayed(false);
    // Ann is connected but no longer wants a ship. The game runs on at 1900 ms and is suspended by
    // 2300, so a short absence doesn't stop it.
    step(1900);
    EXPECT_FALSE(server().isSuspended());
    step(400);
    EXPECT_TRUE(server().isSuspended());
    EXPECT_TRUE(ann.isSuspended());

    join("Bob");
    EXPECT_FALSE(ann.isSuspended());
}

TEST_F(ServerGameTest, APauseLastsAsLongAsItsRequesterMayAskForOne)
{
    host();
    HeadlessClient& ann = join("Ann");
    // Ann has no special role here. Her pause is granted while she is alone and ends when Bob
    // joins.
    ann.getConnectionToServer()->s2rSetSuspendGame(true);
    settle();
    ASSERT_TRUE(server().isSuspended());

    join("Bob");
    EXPECT_FALSE(server().isSuspended());

    setRole(ann, ClientRole::Admin);
    ann.getConnectionToServer()->s2rSetSuspendGame(true);
    settle();
    ASSERT_TRUE(connect(addClient("Cid")));
    // An admin's pause outlasts a newcomer, but it ends when the admin leaves.
    EXPECT_TRUE(server().isSuspended());

    leave(ann);
    EXPECT_FALSE(server().isSuspended());
}

TEST_F(ServerGameTest, IdlePlayersAreKickedAtTheEndOfAGameButNeverTheHost)
{
    host();
    HeadlessClient& owner = joinAsHost("Ann");
    HeadlessClient& idler = join("Bob");
    HeadlessClient& player = join("Cid");
    stir(player);

    gameType().endGame();
    step(ServerGame::LevelSwitchTime + 500);

    ASSERT_TRUE(idler.termination);
    EXPECT_EQ(idler.termination->reason, TerminationReason::ReasonIdle);
    // The owner was as idle as Bob and still has a place in the next level.
    EXPECT_TRUE(waitForShip(owner));
    EXPECT_TRUE(waitForShip(player));
}

TEST_F(ServerGameTest, ADesertedDedicatedServerMovesOnByExactlyOneLevel)
{
    hostLevels({OpenArena, OpenArena, OpenArena, OpenArena}, true);

    leave(join("Ann"));
    // Leaving moves the server from level 0 to 1, and with nobody there the new level waits
    // suspended.
    EXPECT_EQ(server().getCurrentLevelIndex(), 1);
    EXPECT_TRUE(server().isSuspended());

    join("Idler");
    gameType().endGame();
    step(ServerGame::LevelSwitchTime + 500);
    EXPECT_EQ(server().getPlayerCount(), 0);
    // The end of the game asks for the next level, and kicking the idler then empties the server,
    // which would ask again. The index must go from 1 to 2, not to 3.
    EXPECT_EQ(server().getCurrentLevelIndex(), 2);

    // Whoever ends the last connection may be the level's own rules, which must still be there afterwards.
    const SafePtr<GameType> rules = &gameType();
    connection(join("Bob")).disconnect(TerminationReason::ReasonBanned, "");
    EXPECT_TRUE(rules.isValid());
    // The change of level waits for this tick, which is why the rules were still valid right after
    // the disconnect.
    tick();
    EXPECT_EQ(server().getCurrentLevelIndex(), 3);
}

TEST_F(ServerGameTest, AHostedServerKeepsItsLevelWhenTheLastPlayerLeaves)
{
    hostLevels({OpenArena, OpenArena});
    leave(join("Ann"));
    // Same departure as in the test before, but without the flag passed to hostLevels there, so
    // the server stays on its level.
    EXPECT_EQ(server().getCurrentLevelIndex(), 0);
}

TEST_F(ServerGameTest, AShutdownCountsDownAndWarnsThoseWhoJoinMeanwhile)
{
    host();
    HeadlessClient& ann = join("Ann");
    // A second player is needed for the count-down to run, since a requester who is alone gets the
    // shutdown at once.
    join("Bob");
    server().setShuttingDown(true, 30, &connection(ann), "Dinner");
    EXPECT_TRUE(log().contains("Server shutdown in 30 seconds, requested by Ann, for reason [Dinner]."));
    EXPECT_EQ(timeUntilShutdown(10'000), 10'000u);

    const U32 joinStart = Qor::getRealMilliseconds();
    HeadlessClient& late = join("Cid");
    const U32 joinTime = Qor::getRealMilliseconds() - joinStart;
    ASSERT_TRUE(late.shutdownNotice);
    // Ten of the thirty seconds are gone, so Cid is told 20. The reason he gets is a general one
    // instead of the text Ann gave.
    EXPECT_EQ(late.shutdownNotice->seconds, 20);
    EXPECT_EQ(late.shutdownNotice->requester, "Ann");
    EXPECT_EQ(late.shutdownNotice->reason, "Sorry -- server shutting down");

    // The count-down runs on the real clock, which the join moved on.
    EXPECT_NEAR(timeUntilShutdown(60'000), 20'000 - joinTime, TickMs);
    EXPECT_EQ(GameManager::getServerGame(), nullptr);
}

// The main loop counts a tick of more than a few seconds as a short one, which would put the end off for as long as the
// ticks stay long.
TEST_F(ServerGameTest, AShutdownComesAtTheEndOfItsCountDownThoughALongTickIsCountedShort)
{
    host();
    HeadlessClient& ann = join("Ann");
    join("Bob");
    server().setShuttingDown(true, 30, &connection(ann), "");
    tick(20'000);
    EXPECT_EQ(handleServerShutdown(TickMs), ServerEnd::NotYet);

    // The real clock has now moved 35 seconds, past the 30 asked for, although both calls to
    // handleServerShutdown report a single tick.
    tick(15'000);
    EXPECT_EQ(handleServerShutdown(TickMs), ServerEnd::Requested);
}

TEST_F(ServerGameTest, AShutdownWithoutDelayOrWithoutWitnessesHappensAtOnceUnlessCanceled)
{
    host();
    HeadlessClient& ann = join("Ann");
    HeadlessClient& bob = join("Bob");
    std::string reason;

    server().setShuttingDown(true, 0, &connection(ann), "");
    EXPECT_TRUE(server().isReadyToShutDown(TickMs, reason));

    server().setShuttingDown(true, 30, &connection(ann), "");
    EXPECT_FALSE(server().isReadyToShutDown(TickMs, reason));
    leave(bob);
    // With Bob gone nobody but the requester is left, and the remaining delay is dropped.
    EXPECT_TRUE(server().isReadyToShutDown(TickMs, reason));

    server().setShuttingDown(false, 0, nullptr, "");
    // Even 60 seconds, twice the earlier delay, bring no shutdown once it has been canceled.
    EXPECT_FALSE(server().isReadyToShutDown(60'000, reason));
}

TEST_F(ServerGameTest, DeletingTheServerTellsEveryPlayer)
{
    // Robots are on the server as well when it is deleted, so the farewell has to work with
    // clients of both kinds present.
    ini().addRobots = true;
    host(OpenArena, true);
    HeadlessClient& ann = join("Ann");
    HeadlessClient& bob = joinAsHost("Bob");

    GameManager::deleteServerGame();
    // The server no longer exists here. The clients still need time to receive the notice that it
    // sent while being deleted.
    settle();

    for (HeadlessClient* player : {&ann, &bob}) {
        ASSERT_TRUE(player->termination);
        EXPECT_EQ(player->termination->reason, TerminationReason::ReasonShutdown);
    }
}

}  // namespace
}  // namespace Vorn::Test
