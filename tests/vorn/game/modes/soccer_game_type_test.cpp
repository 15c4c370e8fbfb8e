/*
 * Plays soccer with one ball and one goal in a straight line, 300 apart. A test first makes
 * somebody the last to touch the ball, by a nudge or a shot, and then sends it into the goal with
 * `rollIntoGoal`, which sets its speed directly. Who touched it last and whose goal it is decide
 * the message, the teams' score and the player's points.
 */
#include "vorn/game/modes/soccer_game_type.h"

#include "support/game/mode_test.h"
#include "vorn/game/items/asteroid.h"
#include "vorn/game/modes/soccer_ball_item.h"
#include "vorn/game/terrain/goal_zone.h"
#include "vorn/game/terrain/spawn.h"

namespace Vorn {
namespace {

using Test::BlueTeam, Test::RedTeam, Test::HeadlessClient;

constexpr Point Kickoff(0, 100);
constexpr Point Goal(300, 100);

class SoccerTest : public Test::ModeTest
{
protected:
    static std::string pitch(S32 goalTeam)
    {
        // The 2 is the winning score, so a test that needs a running game must stay below it.
        return "SoccerGameType 10 2\nSoccerBallItem 0 100\n" + zoneAt("GoalZone " + std::to_string(goalTeam), Goal);
    }

    SoccerBallItem& ball() const { return object<SoccerBallItem>(); }

    /// Nudges the ball, and gets out of the way.
    void nudge(HeadlessClient& player)
    {
        // Starts 70 to the left and flies right, so that the ship itself touches the ball. Leaving
        // it there would put it in the way of the ball as it comes back.
        touch(player, Kickoff - Point(70, 0));
        fly(player, {1, 0}, 300);
        touch(player, {0, -500});
    }

    void rollIntoGoal()
    {
        ball().setActualVel({300, 0});
        // The ball often starts at the kickoff, so its place alone would end the wait at once.
        // Only a ball that is there and at rest has been put back after a goal.
        ASSERT_TRUE(stepUntil([&] { return ball().getPos() == Kickoff && ball().getVel() == Point(); }));
        settle();
    }
};

TEST_F(SoccerTest, PushedAndShotGoalsWinTheMatch)
{
    playInTeams(pitch(RedTeam));

    nudge(*ann);
    rollIntoGoal();
    EXPECT_TRUE(announced("Ann scored a goal on team Red"));
    EXPECT_EQ(score(), "1:0");
    // On the client, too, the ball must be seen at the kickoff at once and not glide back from the
    // goal.
    EXPECT_LT(bob->objects<SoccerBallItem>()[0]->getRenderPos().distanceTo(Kickoff), 1);

    touch(*ann, Kickoff - Point(150, 0));
    fireAt(*ann, Kickoff);
    settle();
    rollIntoGoal();
    // A nudge and a shot count alike: two goals at 5 points.
    EXPECT_EQ(info(*ann).getScore(), 10);
    EXPECT_TRUE(announced("Team Blue wins the game!"));
}

TEST_F(SoccerTest, TheGoalsTeamDecidesWhatItIsWorth)
{
    struct Case
    {
        S32 goalTeam;
        const char* message;
        const char* score;
        S32 playerPoints;
    };
    // The scores add up from row to row, so the order matters. The own goal gives Red a point, the
    // hostile goal takes one from Blue, and the last two give Blue one each: 0, -1, 0, 1. Ann
    // loses 5 twice and wins 5 twice.
    const Case cases[] = {
        {BlueTeam, "Ann scored an own-goal, giving the other team a point!", "0:1", -5},
        {TeamHostile, "Ann scored a goal on a hostile goal (for negative points!)", "-1:1", -10},
        {TeamNeutral, "Ann scored a goal on a neutral goal!", "0:1", -5},
        {77, "Ann scored a goal on an unknown goal!", "1:1", 0},
    };

    playInTeams(pitch(0));
    for (const Case& c : cases) {
        object<GoalZone>().setTeam(c.goalTeam);
        nudge(*ann);
        rollIntoGoal();
        EXPECT_TRUE(announced(c.message));
        EXPECT_EQ(score(), c.score);
        EXPECT_EQ(info(*ann).getScore(), c.playerPoints);
    }
}

TEST_F(SoccerTest, WithoutTeamsAnyGoalCountsForThePlayer)
{
    playAlone(pitch(BlueTeam));

    nudge(*ann);
    rollIntoGoal();

    EXPECT_TRUE(announced("Ann scored a goal!"));
    EXPECT_EQ(info(*ann).getScore(), 5);
}

TEST_F(SoccerTest, AsteroidTakesTheGoalFromTheLastPlayer)
{
    playInTeams(pitch(RedTeam));
    nudge(*ann);

    // The asteroid is in no game; it serves only as the one that did the damage.
    Asteroid asteroid;
    DamageInfo hit{.collisionPoint = {}, .impulseVector = {}, .damagingObject = &asteroid};
    ball().damageObject(&hit);
    // The hit may have moved the ball, and the roll has to start in line with the goal.
    ball().setPos(Kickoff);
    rollIntoGoal();

    EXPECT_TRUE(announced("A goal was scored on team Red"));
    EXPECT_EQ(score(), "0:0");
}

TEST_F(SoccerTest, GoalOfAPlayerWhoHasLeftCountsForHisTeam)
{
    playInTeams(pitch(BlueTeam));
    nudge(*bob);
    // Holds the ball still, so that it does not reach the goal while Bob is leaving.
    ball().setActualVel({});
    leave(*bob);
    step(2000);

    rollIntoGoal();

    EXPECT_TRUE(announced("Bob scored a goal on team Blue"));
    EXPECT_EQ(score(), "0:1");
}

TEST_F(SoccerTest, BallWithoutSpawnPointGoesBackWhereItStarted)
{
    playInTeams(pitch(RedTeam));
    // The level line of the ball made this spawn point, and without it the ball has to remember
    // its start.
    object<FlagSpawn>().removeForScript();

    rollIntoGoal();

    EXPECT_EQ(ball().getPos(), Kickoff);
}

}  // namespace
}  // namespace Vorn
