/*
 * Plays short games with headless clients and checks points, winners, the end of a game and the
 * statistics kept of it. A test hosts a level, joins players, causes deaths or sets scores on the
 * server, and then compares the server's state with the copy a client holds or the messages it was
 * told. Steps or a settle come in between, because a client learns of a change through messages.
 * The kill helper takes the victim first, so kill(bob, ann) is a kill by Ann.
 */
#include "master/stats_logging.h"
#include "support/game/game_fixture.h"
#include "support/game/test_master.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/stats/game_stats.h"
#include "vorn/game/items/asteroid.h"
#include "vorn/game/items/turret.h"
#include "vorn/game/terrain/barrier.h"
#include "vorn/game/weapons/projectile.h"
#include "vorn/game/weapons/spy_bug.h"

namespace Vorn {
namespace {

using Test::HeadlessClient;

// The first number of GameType is the length in minutes and the second the winning score, so 2
// points end a game here. Blue is team 0 and Red is team 1.
constexpr const char* TeamArena = "GameType 10 2\nTeam Blue 0 0 1\nTeam Red 1 0 0\nSpawn 0 -200 0\nSpawn 1 200 0\n";

class ScoringTest : public Test::GameTest
{
protected:
    // Kills the ship outright, without a shot or a collision, so a test can name the object that
    // counts as the cause. A null damager stands for a death with no known cause.
    void destroy(const HeadlessClient& victim, QbObject* damager)
    {
        DamageInfo hit;
        hit.damagingObject = damager;
        ship(victim).kill(&hit);
        settle();
    }

    // Reads the viewer's own copy of the score, which can lag behind the server's until messages
    // arrive. The viewer must already know the name, because the lookup's result is dereferenced
    // at once.
    static S32 scoreSeenBy(const HeadlessClient& viewer, const char* name)
    {
        return viewer.findClientInfo(name)->getScore();
    }
};

// The first level is won at 2 points, so Bob's first death makes Ann's score 1 and his second ends
// the game. Cy joins between the two and must be told of the score, streak, leader, wall and clock
// that were there before him.
TEST_F(ScoringTest, DuelReachesBothPlayersAndALateJoiner)
{
    hostLevels({"GameType 10 2\nLevelName First\nTeam Blue 0 0 1\nSpawn 0 0 0\nBarrierMaker 20 -500 500 500 500\n",
                "GameType 5 8\nLevelName Second\nTeam Green 0 1 0\nSpawn 0 0 0\n"});
    HeadlessClient& ann = join("Ann");
    place(ann, {-200, 0});
    HeadlessClient& bob = join("Bob");
    stir(bob);

    const auto shootBob = [&] {
        // The spawn shield has to go before shots can hurt a fresh ship. The loop gives up after
        // 50 bursts, so shots that miss fail the checks below instead of hanging the test.
        ship(bob).endSpawnShield();
        touch(bob, {0, 0});
        for (S32 burst = 0; burst < 50 && !ship(bob).isDestroyed(); ++burst)
            fireAt(ann, ship(bob).getActualPos(), 100);
        settle();
    };
    shootBob();

    for (HeadlessClient* player : {&ann, &bob}) {
        EXPECT_TRUE(player->wasTold("Ann vornped Bob")) << player->transcript();
        EXPECT_EQ(scoreSeenBy(*player, "Ann"), 1);
    }
    // Bob is still dead after 900 ms and back after 400 more, which brackets the respawn delay.
    step(900);
    EXPECT_TRUE(ship(bob).isDestroyed());
    step(400);
    EXPECT_FALSE(ship(bob).isDestroyed());
    ASSERT_TRUE(waitForShip(bob));
    place(bob, {0, -300});

    HeadlessClient& cy = join("Cy");
    place(cy, {0, 300});
    stir(cy);
    EXPECT_EQ(scoreSeenBy(cy, "Ann"), 1);
    EXPECT_EQ(cy.findClientInfo("Ann")->getKillStreak(), 1u);
    EXPECT_EQ(cy.getGameType()->getLeadingPlayer(), 0);
    EXPECT_EQ(cy.objects<Barrier>().size(), 1);
    EXPECT_NEAR(cy.getGameType()->getRemainingGameTimeInMs(), gameType().getRemainingGameTimeInMs(), 200);

    shootBob();

    for (HeadlessClient* player : {&ann, &bob, &cy}) {
        EXPECT_TRUE(player->wasTold("Ann wins the game!")) << player->transcript();
        EXPECT_EQ(player->gameOverCount, 1);
    }

    // Second lasts 5 minutes, hence 300000 ms, and has no BarrierMaker, so a wall or score left
    // over from First would show here.
    step(ServerGame::LevelSwitchTime);
    for (HeadlessClient* player : {&ann, &bob, &cy}) {
        ASSERT_TRUE(waitForShip(*player));
        EXPECT_EQ(player->getGameType()->getLevelName(), "Second");
        EXPECT_FALSE(player->getGameType()->isGameOver());
        EXPECT_EQ(player->getGameType()->getTotalGameTime(), 300000u);
        EXPECT_EQ(player->getClientCount(), 3);
        EXPECT_EQ(scoreSeenBy(*player, "Ann"), 0);
        EXPECT_TRUE(player->objects<Barrier>().empty());
    }
}

// Each death takes one point, so the expected score runs -1, -2, -3, -4, but just the shot from
// Ann's own ship counts as a suicide.
TEST_F(ScoringTest, DeathsWithoutAnotherPlayerCostAPoint)
{
    host();
    HeadlessClient& ann = join("Ann");
    Asteroid asteroid;
    Turret turret;
    Projectile turretShot(WeaponTurret, {}, {}, &turret);
    Projectile ownShot(WeaponBouncer, {}, {}, &ship(ann));

    const std::pair<QbObject*, std::string> deaths[] = {
        {&ownShot, "Ann vornped self"},
        {nullptr, "Ann got vornped"},
        {&asteroid, std::string("Ann ") + asteroid.getKillString().getString()},
        {&turretShot, "Ann got"},
    };

    S32 score = 0;
    for (const auto& [damager, message] : deaths) {
        // Without this, "Ann got vornped" from the second death would also satisfy the "Ann got"
        // expected of the fourth.
        ann.forget();
        destroy(ann, damager);
        EXPECT_TRUE(ann.wasTold(message)) << ann.transcript();
        EXPECT_EQ(scoreSeenBy(ann, "Ann"), --score) << message;
        ASSERT_TRUE(waitForShip(ann));
    }
    EXPECT_EQ(info(ann).getStatistics()->getSuicides(), 1u);
}

// Blue falls to -1 when Ann kills her teammate Al and returns to 0 when she kills Bob. Ann's own
// 50 points are far above the winning score of 2 and still end nothing, while two points for Red
// do.
TEST_F(ScoringTest, OnlyATeamsScoreEndsATeamGame)
{
    host(TeamArena);
    HeadlessClient& ann = join("Ann", 0);
    HeadlessClient& al = join("Al", 0);
    HeadlessClient& bob = join("Bob", 1);

    kill(al, ann);
    EXPECT_EQ(teamScore(0), -1);

    gameType().updateScore(&info(ann), TeamNeutral, ScoringEvent::KillEnemy, 0);
    gameType().updateScore(&info(ann), ScoringEvent::CaptureFlag);
    EXPECT_EQ(info(ann).getScore(), 0);
    info(ann).setScore(50);
    kill(bob, ann);
    EXPECT_FALSE(gameType().isGameOver());

    // A shot that has a team but no player scores for the team alone.
    Projectile redShot(WeaponTurret);
    redShot.setTeam(1);
    destroy(ann, &redShot);
    ASSERT_TRUE(waitForShip(ann));
    destroy(ann, &redShot);

    EXPECT_EQ(info(bob).getScore(), 0);
    EXPECT_EQ(al.getPlayingTeam(1)->getScore(), 2);
    EXPECT_EQ(al.getGameType()->getLeadingTeam(), 1);
    EXPECT_TRUE(al.wasTold("Team Red wins the game!")) << al.transcript();

    // The game is over by now, so a further kill adds nothing and Blue stays at 0.
    gameType().updateScore(0, ScoringEvent::KillEnemy);
    EXPECT_EQ(teamScore(0), 0);
}

// A phaser shot spares its owner and her teammate but hurts the teammate's spy bug, while a
// bouncer can hurt the one who fired it.
TEST_F(ScoringTest, WhoCanHurtWhom)
{
    host(TeamArena);
    Ship& ann = ship(join("Ann", 0));
    Ship& al = ship(join("Al", 0));
    Ship& bob = ship(join("Bob", 1));
    Projectile phaser(WeaponPhaser, {}, {}, &ann);
    Projectile bouncer(WeaponBouncer, {}, {}, &ann);
    SpyBug alsBug({}, &al);
    Asteroid asteroid;

    EXPECT_TRUE(gameType().objectCanDamageObject(&phaser, &bob));
    EXPECT_FALSE(gameType().objectCanDamageObject(&phaser, &al));
    EXPECT_TRUE(gameType().objectCanDamageObject(&phaser, &alsBug));
    EXPECT_FALSE(gameType().objectCanDamageObject(&phaser, &ann));
    EXPECT_TRUE(gameType().objectCanDamageObject(&bouncer, &ann));
    EXPECT_TRUE(gameType().objectCanDamageObject(&asteroid, &ann));
    EXPECT_DEATH(gameType().objectCanDamageObject(&bob, &ann), "WeaponType should never be WeaponNone here");
}

// 0.1 minutes are 6000 ms. Bob's -1 keeps him out of the lead, which Ann and Cy share at 0, hence
// the tie.
TEST_F(ScoringTest, TimeRunsOutOnATieWhichALateJoinerAlsoSees)
{
    host("GameType 0.1 8\nTeam Blue 0 0 1\nSpawn 0 0 0\n");
    HeadlessClient& ann = join("Ann");
    info(join("Bob")).setScore(-1);
    join("Cy");

    ASSERT_TRUE(stepUntil([&] { return gameType().isGameOver(); }));
    EXPECT_EQ(gameType().getElapsedGameTime(), 6000u);

    EXPECT_TRUE(join("Di").getGameType()->isGameOver());
    EXPECT_TRUE(ann.wasTold("The game ended in a tie.")) << ann.transcript();
}

TEST_F(ScoringTest, GameCanEndWithNobodyInIt)
{
    host();
    gameType().endGame();
    EXPECT_TRUE(gameType().isGameOver());
}

// Ann is stirred and Idler is not, so Idler is left out of the player count even though he was
// killed.
TEST_F(ScoringTest, StatisticsCoverThoseWhoPlayedAndAreStored)
{
    ini().logStats = true;
    host(TeamArena);
    HeadlessClient& ann = join("Ann", 0);
    HeadlessClient& idler = join("Idler", 1);
    stir(ann);
    kill(idler, ann);

    const GameStats stats = gameType().getGameStats().gameStats;
    EXPECT_EQ(stats.playerCount, 1);
    EXPECT_EQ(stats.teamStats[0].hexColor, "0000FF");
    EXPECT_EQ(stats.teamStats[0].playerStats[0].kills, 1u);

    gameType().endGame();
    // The database is written on another thread, so Ann's name may not be in the file before this
    // returns.
    Master::InsertStatsToDatabaseThread::waitForUnfinishedWrites();
    EXPECT_NE(readFileBytes(settings().getFolderManager()->statsDatabasePath + ".db").value().find("Ann"),
              std::string::npos)
        << log().text();
}

TEST_F(ScoringTest, StatisticsReachTheMaster)
{
    Vorn::Test::TestMaster& master = Vorn::Test::TestMaster::start(*this);
    const auto& listed = master.waitFor(host(TeamArena));
    HeadlessClient& ann = join("Ann", 0);
    stir(ann);
    kill(join("Bob", 1), ann);

    gameType().endGame();

    ASSERT_TRUE(stepUntil([&] { return !listed.games.empty(); }));
    ASSERT_TRUE(listed.games[0].valid);
    const TeamStats& blue = listed.games[0].gameStats.teamStats[0];
    EXPECT_EQ(std::tie(blue.name, blue.score, blue.playerStats[0].name), std::tuple("Blue", 1, "Ann"));
}

TEST_F(ScoringTest, ScoreboardIsSentOnlyWhileItIsWanted)
{
    host();
    HeadlessClient& ann = join("Ann");
    kill(join("Bob"), ann);
    setLink(ann, 0, 200);
    step(4000);
    ClientInfo& shown = *ann.getLocalRemoteClientInfo();
    EXPECT_EQ(shown.getRating(), 0);

    ann.getGameType()->c2sRequestScoreboardUpdates(true);
    step(600);
    EXPECT_EQ(shown.getRating(), 1);
    EXPECT_GT(shown.getPing(), 150u);

    // This changes Ann's local copy alone. Its return to 1 shows that updates keep coming after a
    // single request.
    shown.setRating(0);
    step(3000);
    EXPECT_EQ(shown.getRating(), 1);
}

}  // namespace
}  // namespace Vorn
