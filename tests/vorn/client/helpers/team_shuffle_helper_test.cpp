#include "vorn/client/helpers/team_shuffle_helper.h"

#include "support/client/helper_test.h"

#include <set>

namespace Vorn::Test {
namespace {

class TeamShuffleHelperTest : public HelperTest
{
protected:
    void openWithFivePlayers(const std::string& level)
    {
        hostAndPlay(level);
        for (const char* name : {"Ann", "Bartholomew", "Cy"})
            join(name);
        mLastPlayer = &join("Di");
        waitForClearView();
        helpers().openHelper(ShuffleTeamsHelperType);
        settle();
    }

    Vector<TeamShuffleHelper::ProposedTeam> proposal() const { return topHelper<TeamShuffleHelper>().getProposal(); }

    HeadlessClient* mLastPlayer = nullptr;
};

TEST_F(TeamShuffleHelperTest, EveryDrawIsBalancedAndEnterCarriesOutTheLast)
{
    openWithFivePlayers(TwoTeams);
    screenshot("team_shuffle_two");

    std::set<std::string> firstPlayers;
    for (S32 draw = 0; draw < 50; draw++) {
        press(InputCode::Space);
        EXPECT_EQ(proposal()[0].players.size() * proposal()[1].players.size(), 2 * 3);
        firstPlayers.insert(proposal()[0].players[0]);
    }
    EXPECT_GT(firstPlayers.size(), 1u);

    const auto accepted = proposal();
    press(InputCode::Enter);
    settle();
    for (const S32 team : {0, 1})
        for (const std::string& name : accepted[team].players)
            EXPECT_EQ(server().getClientTeamIndex(StringTableEntry(name)), team) << name;
}

TEST_F(TeamShuffleHelperTest, FollowsThePlayersAndSurvivesTheEndOfTheGame)
{
    openWithFivePlayers(TwoTeams + std::string("Team Yellow 1 1 0\nTeam Green 0 1 0\nTeam Orange 1 0.5 0\n"));
    screenshot("team_shuffle_five");

    leave(*mLastPlayer);
    settle();
    for (const auto& team : proposal())
        EXPECT_FALSE(team.players.contains("Di"));

    client().onEndGhosting();
    EXPECT_FALSE(helpers().isHelperActive());
    render();
}

TEST_F(TeamShuffleHelperTest, ProposesNothingWithoutTeams)
{
    hostAndPlay(TwoTeams);
    client().clearTeams();

    helpers().openHelper(ShuffleTeamsHelperType);

    EXPECT_TRUE(proposal().empty());
}

}  // namespace
}  // namespace Vorn::Test
