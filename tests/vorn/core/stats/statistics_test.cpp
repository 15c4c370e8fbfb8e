/*
 * Feeds single events into a Statistics object and checks what comes out, either directly as the
 * career values or through makePlayerStats(), which turns the current game into a record.
 * resetStatistics() marks the line between the two, clearing the game and keeping the career.
 */
#include "vorn/core/stats/statistics.h"

#include "vorn/core/stats/game_stats.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

TEST(Statistics, RatingWeighsKillsAgainstDeathsThatWereNoSuicides)
{
    const struct
    {
        S32 kills, deaths, suicides;
        // With d as deaths less suicides, the rating is (kills - d) / (kills + d): 2 kills and 4
        // deaths give -2 / 6. In the last case d is -1 and the divisor 0, for which 0 is expected.
        F32 rating;
    } cases[] = {{0, 0, 0, 0}, {3, 1, 1, 1}, {2, 4, 0, -1.f / 3}, {0, 2, 0, -1}, {1, 0, 1, 0}};

    for (const auto& [kills, deaths, suicides, rating] : cases) {
        Statistics statistics;
        for (S32 i = 0; i < kills; i++)
            statistics.addKill(1);
        for (S32 i = 0; i < deaths; i++)
            statistics.addDeath();
        for (S32 i = 0; i < suicides; i++)
            statistics.addSuicide();
        EXPECT_FLOAT_EQ(statistics.getCalculatedRating(), rating);
    }
}

TEST(Statistics, ANewGameKeepsOnlyTheCareer)
{
    Statistics statistics;
    // The argument is the length of the streak so far; the longest, 7, must outlast the shorter 2
    // that follows it.
    for (U32 streak : {3, 7, 2})
        statistics.addKill(streak);
    statistics.countShot(WeaponMine);
    statistics.addModuleUsed(ModuleTurbo, 5000);
    statistics.addLoadout(9);
    statistics.addDistanceTravelled(500);
    statistics.mFlagScore++;

    statistics.resetStatistics();

    const PlayerStats player = makePlayerStats(statistics);
    EXPECT_EQ(player.kills + player.flagScore + player.distTraveled, 0u);
    EXPECT_TRUE(player.weaponStats.empty() && player.moduleStats.empty() && player.loadoutStats.empty());
    EXPECT_EQ(statistics.getLongestKillStreak(), 7u);
    // Three kills and no deaths rate 1, so the career kept its kills.
    EXPECT_EQ(statistics.getCalculatedRating(), 1);
}

TEST(Statistics, TheGameRecordHoldsWholeSecondsAndOnlyWhatWasUsed)
{
    Statistics statistics;
    statistics.countHitBy(WeaponTurret);
    // Less than a whole second, so this module must not appear in the record at all, while 2999 ms
    // count as 2 seconds.
    statistics.addModuleUsed(ModuleShield, 999);
    statistics.addModuleUsed(ModuleCloak, 2999);
    // A loadout of 0 stands for none and is left out of the record.
    statistics.addLoadout(0);
    statistics.addLoadout(42);
    statistics.mPlayTime = 61500;
    // Ten steps of 1 make one recorded unit. Dividing each step by itself would lose them all, so
    // the sum must be kept undivided.
    for (S32 i = 0; i < 10; i++)
        statistics.addDistanceTravelled(1);

    const PlayerStats player = makePlayerStats(statistics);

    ASSERT_EQ(player.weaponStats.size(), 1);
    EXPECT_EQ(player.weaponStats[0].weaponType, WeaponTurret);
    ASSERT_EQ(player.moduleStats.size(), 1);
    EXPECT_EQ(player.moduleStats[0].seconds, 2u);
    ASSERT_EQ(player.loadoutStats.size(), 1);
    EXPECT_EQ(player.playTime, 61u);
    EXPECT_EQ(player.distTraveled, 1u);
}

}  // namespace
}  // namespace Vorn
