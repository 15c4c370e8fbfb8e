/*
 * Opens the team-shuffling helper over a hosted game and checks it by its proposal, by the teams
 * on the server and by measured pixels. proposal() asks the topmost helper, so the shuffling
 * helper has to be on top whenever a test reads it. Key presses drive the draws, and the server's
 * teams are compared only after Enter and settle().
 */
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

    // Di's client, kept so that a test can make this player leave; null until
    // openWithFivePlayers() has run.
    HeadlessClient* mLastPlayer = nullptr;
};

TEST_F(TeamShuffleHelperTest, EveryDrawIsBalancedAndEnterCarriesOutTheLast)
{
    openWithFivePlayers(TwoTeams);
    screenshot("team_shuffle_two");

    std::set<std::string> firstPlayers;
    for (S32 draw = 0; draw < 50; draw++) {
        press(InputCode::Space);
        // Five players in two teams give 6 only when split into 2 and 3: 1 and 4 would give 4, 0
        // and 5 would give 0.
        EXPECT_EQ(proposal()[0].players.size() * proposal()[1].players.size(), 2 * 3);
        firstPlayers.insert(proposal()[0].players[0]);
    }
    EXPECT_GT(firstPlayers.size(), 1u);

    // Copied before Enter, so that the comparison with the server no longer needs the helper.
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
    // The proposal must lose Di without another press of Space.
    for (const auto& team : proposal())
        EXPECT_FALSE(team.players.contains("Di"));

    client().onEndGhosting();
    EXPECT_FALSE(helpers().isHelperActive());
    render();
}

TEST_F(TeamShuffleHelperTest, PanelsHoldLongNamesAndStayInTheMiddleOfTheCanvas)
{
    openWithFivePlayers("GameType 10 8\nTeam The-Bluest-Of-All-Blue-Teams 0 0 1\nTeam Red 1 0 0\nSpawn -1 0 0\n");
    const Picture picture = screenshot("team_shuffle_long_team_name");

    // The outlines and the teams' names are in the teams' colours. The rows are those of the names, above the player's
    // ship.
    const auto span = [&](const Color& color, S32 top, S32 bottom) {
        S32 left = picture.width();
        S32 right = -1;
        for (S32 y = top; y < bottom; ++y)
            for (S32 x = 0; x < picture.width(); ++x)
                if (looksLike(picture.at(x, y), color, 0.1f)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return std::pair(left, right);
    };
    const auto [blueLeft, blueRight] = span(Colors::Blue, 240, 280);
    const auto [redLeft, redRight] = span(Colors::Red, 240, 280);
    EXPECT_GE(redLeft - blueRight, 8) << "the blue team's name stays in its panel";

    EXPECT_GT(blueLeft, 0);
    EXPECT_LT(redRight, picture.width() - 1);
    // Equal margins on both sides: in a picture 800 wide, outlines from column 50 to column 749
    // add up to 799, the width less one.
    EXPECT_NEAR(blueLeft + redRight, picture.width() - 1, 3);
    EXPECT_NEAR(redRight - redLeft, blueRight - blueLeft, 2);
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
