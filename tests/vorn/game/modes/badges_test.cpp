/*
 * Plays out the feats that earn badges, each next to near misses that must not earn them. The
 * shared fixture first starts a master, hosts the level, fills it with four players and
 * authenticates two of them. The tests then mostly call the game type directly with a ship and a
 * flag or zone, which skips the flying and fixes the exact order of events. Finally they read the
 * badges from the player's info.
 */
#include "support/game/mode_test.h"
#include "support/game/test_master.h"
#include "vorn/game/items/flag_item.h"
#include "vorn/game/modes/nexus_game_type.h"
#include "vorn/game/modes/soccer_game_type.h"
#include "vorn/game/terrain/goal_zone.h"

namespace Vorn {
namespace {

using Test::BlueTeam, Test::HeadlessClient, Test::RedTeam;

/// Four players, two of them authenticated, on a server that has a master: all that a badge needs but the feat.
class BadgeTest : public Test::ModeTest
{
protected:
    // Has to run before anything else in a test, since it fills in cat and dan. The master is
    // started ahead of the level, and the server's connection to it is awaited before players are
    // authenticated.
    void playForBadges(const std::string& level)
    {
        auto& master = Vorn::Test::TestMaster::start(*this);
        playInTeams(level);
        cat = &join("Cat", BlueTeam);
        dan = &join("Dan", RedTeam);
        master.waitFor(server());
        settle();
        // Bob and Dan stay without authentication, so the tests look for badges on Ann and Cat.
        for (const HeadlessClient* player : {ann, cat})
            info(*player).setAuthenticated(true, 0, 0);
    }

    void touchFlag(const HeadlessClient& player, S32 flag)
    {
        gameType().shipTouchFlag(&ship(player), &object<FlagItem>(flag));
    }

    HeadlessClient* cat = nullptr;
    HeadlessClient* dan = nullptr;
};

struct CaptureCase
{
    const char* name;
    U32 msLeft;  ///< 0 for no time limit.
    // Becomes the blue score before the capture under test; red has 2 in each case.
    S32 earlierCaptures;
    S32 winningScore;
    bool earnsBadge;
};

class LastSecondWinTest : public BadgeTest, public testing::WithParamInterface<CaptureCase>
{};

TEST_P(LastSecondWinTest, NeedsALateCaptureThatDecidesTheGame)
{
    const CaptureCase& c = GetParam();
    playForBadges("CTFGameType 10 8\nFlagItem 0 -1000 0\nFlagItem 1 1000 0");
    gameType().setWinningScore(c.winningScore);
    server().getPlayingTeam(BlueTeam)->setScore(c.earlierCaptures);
    server().getPlayingTeam(RedTeam)->setScore(2);
    gameType().setTimeRemaining(c.msLeft, c.msLeft == 0);

    // Touching the red flag picks it up, and touching the own flag at home then captures it. The
    // other order would score nothing.
    touchFlag(*ann, 1);
    touchFlag(*ann, 0);
    ASSERT_TRUE(stepUntil([&] { return gameType().isGameOver(); }));

    EXPECT_EQ(info(*ann).hasBadge(BadgeLastSecondWin), c.earnsBadge);
}

// Red stands at 2. From 2 the capture makes 3:2 and decides the game, by the clock or by a winning
// score of 3. From 1 it makes 2:2, a tie, and from 3 blue led already. With 1200 ms left the
// capture comes too early, while 1000 ms is just late enough.
INSTANTIATE_TEST_SUITE_P(Captures, LastSecondWinTest,
                         testing::Values(CaptureCase{"WinsOnTime", 1000, 2, 8, true},
                                         CaptureCase{"WinsOnScore", 1000, 2, 3, true},
                                         CaptureCase{"TooEarly", 1200, 2, 8, false},
                                         CaptureCase{"OnlyTies", 1000, 1, 8, false},
                                         CaptureCase{"WasAheadAnyway", 1000, 3, 8, false},
                                         CaptureCase{"WinsWithoutTimeLimit", 0, 2, 3, true}),
                         [](const auto& info) { return info.param.name; });

class ZoneControllerTest : public BadgeTest
{
protected:
    void SetUp() override
    {
        playForBadges("ZoneControlGameType 10 9\nFlagItem -1 0 0\n" + zoneAt("GoalZone -1", {500, 0}) +
                      zoneAt("GoalZone -1", {700, 0}) + zoneAt("GoalZone -1", {900, 0}));
        // Goes through zones 0, 1, 2, 0, 1, 2, 0, 1. That is eight captures of the nine that win,
        // and leaves zone 2 for the test to finish with.
        for (S32 i = 0; i < 8; ++i)
            capture(*ann, i % 3);
    }

    void capture(const HeadlessClient& player, S32 zone)
    {
        // The flag is mounted anew for each capture, so it does not matter where the previous one
        // left it.
        object<FlagItem>().mountToShip(&ship(player));
        gameType().shipTouchZone(&ship(player), &object<GoalZone>(zone));
    }
};

TEST_F(ZoneControllerTest, GoesToAPlayerWhoMadeEveryCapture)
{
    capture(*ann, 2);

    EXPECT_TRUE(info(*ann).hasBadge(BadgeZoneController));
}

TEST_F(ZoneControllerTest, IsLostWhenATeamMateMakesTheWinningCapture)
{
    capture(*cat, 2);

    EXPECT_TRUE(gameType().isGameOver());
    // The combined bits must be zero, so neither of the two blue players gets a badge of any kind.
    EXPECT_EQ(info(*ann).getBadges() | info(*cat).getBadges(), 0u);
}

TEST_F(BadgeTest, HatTrickIsThreeGoalsInARow)
{
    playForBadges("SoccerGameType 10 50");
    const auto shoot = [&](const HeadlessClient& player, S32 goalTeam) {
        gameType<SoccerGameType>().scoreGoal(&ship(player), info(player).getName(), BlueTeam, {}, goalTeam, 1);
    };

    // The goal into the own side breaks the row after two, so the last shot starts again at one.
    for (const S32 goalTeam : {RedTeam, RedTeam, BlueTeam, RedTeam})
        shoot(*ann, goalTeam);
    // Cat's goal ends Ann's new row. Without that, the next two goals would complete three.
    shoot(*cat, RedTeam);
    // The hostile goal does not count as the third, but it does not break the row either: one more
    // red goal below completes it.
    for (const S32 goalTeam : {RedTeam, RedTeam, TeamHostile})
        shoot(*ann, goalTeam);
    EXPECT_FALSE(info(*ann).hasBadge(BadgeHatTrick));

    shoot(*ann, RedTeam);
    EXPECT_TRUE(info(*ann).hasBadge(BadgeHatTrick));
}

TEST_F(BadgeTest, RabbitNeedsAStreakOfSeven)
{
    playForBadges("RabbitGameType 10 100 30 12\nFlagItem -1 0 0");
    touchFlag(*ann, 0);
    // Raises the streak to 5 without any kills. Bob's death makes it 6, still too few, and Dan's
    // makes it 7.
    for (S32 i = 0; i < 5; ++i)
        info(*ann).incrementKillStreak();

    kill(*bob, *ann);
    EXPECT_FALSE(info(*ann).hasBadge(BadgeRagingRabidRabbit));
    kill(*dan, *ann);
    EXPECT_TRUE(info(*ann).hasBadge(BadgeRagingRabidRabbit));
}

TEST_F(BadgeTest, TwentyFiveFlagsCountOnlyInAFullGame)
{
    playForBadges("NexusGameType 10 1 15 20000\n" + zoneAt("NexusZone", {}));
    // Sets the number of flags the ship carries, places it in the zone and then opens the nexus.
    // Afterwards the ship moves out, so it is not in the zone at the next hand-in. The cast to a
    // reference throws if the first mounted item is no flag.
    const auto handIn = [&](const HeadlessClient& player, U32 count) {
        dynamic_cast<FlagItem&>(*ship(player).getMountedItem(0)).changeFlagCount(count);
        touch(player, {});
        gameType<NexusGameType>().setNexusState(true);
        touch(player, {0, 500});
        return info(player).hasBadge(BadgeTwentyFiveFlags);
    };

    EXPECT_FALSE(handIn(*ann, 24));
    EXPECT_TRUE(handIn(*ann, 25));
    // Three players remain, so the same 25 flags that earned Ann the badge earn Cat nothing.
    leave(*dan);
    EXPECT_FALSE(handIn(*cat, 25));
}

}  // namespace
}  // namespace Vorn
