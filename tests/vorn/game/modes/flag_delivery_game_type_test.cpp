// Hold the flag and Retrieve.

#include "support/game/mode_test.h"
#include "vorn/game/items/flag_item.h"
#include "vorn/game/terrain/goal_zone.h"

namespace Vorn {
namespace {

using Test::BlueTeam, Test::HeadlessClient;

constexpr Point BlueGoal(-1000, 0);
constexpr Point SecondBlueGoal(-1000, 400);
constexpr Point RedGoal(1000, 0);
constexpr Point FirstFlag(0, 0);
constexpr Point SecondFlag(0, 400);

class FlagDeliveryTest : public Test::ModeTest
{
protected:
    // Appends the zones in a fixed order, so index 0 is the first blue goal. The level text comes
    // without a line break at its end.
    void playWithGoals(const std::string& level)
    {
        playInTeams(level + "\n" + zoneAt("GoalZone 0", BlueGoal) + zoneAt("GoalZone 0", SecondBlueGoal) +
                    zoneAt("GoalZone 1", RedGoal));
    }

    /// Carries the flag at one point to another, and gets out of the way.
    void carry(HeadlessClient& player, const Point& from, const Point& to)
    {
        visit(player, from);
        visit(player, to);
        // Moves 200 away from the goal, so that the ship does not touch the flag or the zone again
        // while the test goes on.
        touch(player, to + Point(0, -200));
    }
};

TEST_F(FlagDeliveryTest, HeldFlagEarnsPointsUntilItIsStolen)
{
    // The winning score is 3 and the rate is 12 points a minute, which is one point every 5000 ms.
    playWithGoals("HTFGameType 10 3 12\nFlagItem -1 0 0");

    visit(*ann, FirstFlag);
    EXPECT_TRUE(announced("Ann of team Blue took the flag!"));
    // The goal of the other team does not accept the flag, so Ann keeps it.
    visit(*ann, RedGoal);
    EXPECT_TRUE(carriesFlag(*ann));

    visit(*ann, BlueGoal);
    EXPECT_TRUE(announced("Ann retrieved the flag.  Team Blue holds the flag!"));
    EXPECT_EQ(object<FlagItem>().getPos(), BlueGoal);
    EXPECT_EQ(bob->objects<FlagItem>()[0]->getZone()->getTeam(), BlueTeam);
    EXPECT_EQ(info(*ann).getScore(), 1 + 2);

    // The flag lies in a zone of Ann's own team, so she does not pick it up again.
    visit(*ann, BlueGoal);
    EXPECT_FALSE(carriesFlag(*ann));
    touch(*ann, FirstFlag);
    ASSERT_TRUE(stepUntil([&] { return teamScore(0) == 1; }));

    visit(*bob, BlueGoal);
    EXPECT_TRUE(announced("Bob stole the flag from team Blue!"));
    EXPECT_FALSE(object<GoalZone>().hasFlag());

    visit(*bob, RedGoal);
    ASSERT_TRUE(stepUntil([&] { return teamScore(1) == 1; }));
    // Red has one point and needs two more, which takes 10000 ms. One tick before that the game
    // must still be on, and settle() takes it over the line.
    step(2 * 5000 - TickMs);
    EXPECT_FALSE(gameType().isGameOver());
    settle();
    EXPECT_EQ(score(), "1:3");
    EXPECT_TRUE(announced("Team Red wins the game!"));
}

TEST_F(FlagDeliveryTest, ZoneHoldsOneFlagAndAnotherTeamsFlagIsLeftAlone)
{
    playWithGoals("HTFGameType 10 8\nFlagItem -1 0 0\nFlagItem 0 0 400");

    // This flag belongs to blue, so Bob of the red team cannot take it.
    visit(*bob, SecondFlag);
    EXPECT_FALSE(carriesFlag(*bob));
    touch(*bob, RedGoal);

    carry(*ann, FirstFlag, BlueGoal);
    // The first flag is still in this zone, so Ann keeps the second. Having several flags in the
    // level also changes the message from "the flag" to "a flag".
    carry(*ann, SecondFlag, BlueGoal);
    EXPECT_TRUE(announced("Ann of team Blue took a flag!"));
    EXPECT_TRUE(carriesFlag(*ann));
}

TEST_F(FlagDeliveryTest, RetrievedPointsAreSafeOnlyOnceAllFlagsAreIn)
{
    playWithGoals("RetrieveGameType 10 4\nFlagItem -1 0 0\nFlagItem -1 0 400");

    carry(*ann, FirstFlag, BlueGoal);
    EXPECT_TRUE(announced("Ann retrieved a flag!"));
    EXPECT_EQ(score(), "1:0");

    carry(*bob, BlueGoal, RedGoal);
    EXPECT_TRUE(announced("Bob stole a flag from team Blue!"));
    // The steal costs blue its point, and the delivery gives red one.
    EXPECT_EQ(score(), "0:1");

    // Taking the flag back returns the score to 1:0, and the second flag in the other blue goal
    // makes it 2:0 with all flags in.
    carry(*ann, RedGoal, BlueGoal);
    carry(*ann, SecondFlag, SecondBlueGoal);
    EXPECT_TRUE(announced("Team Blue retrieved all the flags!"));
    EXPECT_EQ(bob->getGameType()->getGlowingZoneTeam(), BlueTeam);
    EXPECT_EQ(score(), "2:0");
    // The flags are back at their spawns and outside any zone, but the points stay.
    for (const FlagItem* flag : objects<FlagItem>())
        EXPECT_TRUE(flag->isAtHome() && !flag->getZone());

    // Clears the messages of the first round, so that the check at the end speaks of the second
    // round alone.
    ann->forget();
    carry(*ann, FirstFlag, BlueGoal);
    // From 2 the two deliveries reach the winning score of 4. The win then takes the place of the
    // message about all flags.
    carry(*ann, SecondFlag, SecondBlueGoal);
    EXPECT_TRUE(announced("Team Blue wins the game!"));
    EXPECT_FALSE(ann->wasTold("all the flags"));
}

TEST_F(FlagDeliveryTest, SingleRetrievedFlagGoesHomeWithoutTouchdown)
{
    // With one flag in the level each delivery completes the set, yet it is announced as a plain
    // retrieval.
    playWithGoals("RetrieveGameType 10 8\nFlagItem -1 0 0");

    carry(*ann, FirstFlag, BlueGoal);

    EXPECT_TRUE(announced("Ann retrieved the flag!"));
    EXPECT_FALSE(ann->wasTold("all the flags"));
    EXPECT_EQ(object<FlagItem>().getPos(), FirstFlag);
    EXPECT_EQ(score(), "1:0");
}

}  // namespace
}  // namespace Vorn
