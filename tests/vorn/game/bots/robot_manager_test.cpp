/*
 * Hosts an arena with two teams and follows how many robots the manager keeps in it as players
 * join and leave, levels change and robots are added or removed. The balancing settings are
 * written before the game is hosted, and each test then compares the sizes of both teams, humans
 * and robots together.
 */
#include "support/game/scripted_game_test.h"

namespace Vorn::Test {
namespace {

class RobotManagerTest : public ScriptedGameTest
{
protected:
    using Sizes = std::pair<S32, S32>;

    void hostWithBalancing(bool enabled, S32 players)
    {
        ini().addRobots = enabled;
        ini().minBalancedPlayers = players;
        host(TwoTeamArena);
    }

    // The counts are brought up to date first, since the getters do not count anew.
    Sizes teamSizes() const
    {
        server().countTeamPlayers();
        return {server().getTeam(0)->getPlayerBotCount(), server().getTeam(1)->getPlayerBotCount()};
    }
};

TEST_F(RobotManagerTest, RobotsStandInForMissingHumans)
{
    hostWithBalancing(true, 0);

    join("Ann");
    EXPECT_EQ(teamSizes(), Sizes(1, 1));

    HeadlessClient& bob = join("Bob");
    EXPECT_EQ(robots().getBotCount(), 0);

    leave(bob);
    EXPECT_EQ(teamSizes(), Sizes(1, 1));
}

TEST_F(RobotManagerTest, TargetIsKeptAcrossLevelsUntilARobotIsKicked)
{
    hostWithBalancing(true, 5);
    // Five players cannot be split evenly, so a sixth is added. After one is kicked, balancing
    // leaves five.
    EXPECT_EQ(teamSizes(), Sizes(3, 3));

    server().cycleLevel(0);
    EXPECT_EQ(teamSizes(), Sizes(3, 3));

    server().deleteBotFromLargestTeam();
    robots().balanceTeams();
    EXPECT_EQ(robots().getBotCount(), 5);
}

TEST_F(RobotManagerTest, MoreAndFewerBotsEvenOutTheTeams)
{
    hostWithBalancing(false, 0);
    EXPECT_EQ(robots().fewerBots(), -1);
    for (const S32 team : {0, 0, 0, 1})
        addRobot("", team);

    EXPECT_EQ(robots().moreBots(), 5);
    EXPECT_EQ(teamSizes(), Sizes(3, 3));
    EXPECT_EQ(robots().moreBots(), 7);
    robots().balanceTeams();
    EXPECT_EQ(teamSizes(), Sizes(4, 4));

    // Those that balancing added go first.
    EXPECT_EQ(robots().fewerBots(), 5);
    EXPECT_EQ(
        std::ranges::count(server().getClientInfos(), ClientClass::RobotAddedByPlayer, &ClientInfo::getClientClass), 4);

    robots().deleteAllBots();
    robots().balanceTeams();
    EXPECT_EQ(teamSizes(), Sizes(0, 0));
}

TEST_F(RobotManagerTest, RemovalGoesByThePlayersTeamAndSkipsTheDying)
{
    hostWithBalancing(false, 0);
    addRobot("", 0).deleteObject();
    run(addRobot("", 0), "bot:setTeam(2)");

    // Lua counts teams from one, so the second robot's call names index 1, yet no robot is found
    // there. Removal from index 0 takes that robot and passes over the deleted one, which is still
    // listed.
    EXPECT_FALSE(robots().removeBotFromTeam(1, ClientClass::AnyRobot));
    robots().removeBotsFromTeam(5, 0);

    ASSERT_EQ(robots().getBotCount(), 1);
    EXPECT_TRUE(robots().getBot(0)->isDeleted());
}

}  // namespace
}  // namespace Vorn::Test
