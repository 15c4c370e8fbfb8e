/*
 * Feeds lists of titles, names and scores to the high scores screen and checks how it deals them
 * out into tables. The lists come either from a test master, which takes the whole path of request
 * and answer, or straight through setHighScores(). The last test has no master at all and looks at
 * the message drawn in place of the tables.
 */
#include "vorn/client/screens/high_scores_screen.h"

#include "support/client/client_fixture.h"
#include "support/game/test_master.h"
#include "vorn/client/screens/error_message_screen.h"
#include "vorn/client/screens/main_menu_screen.h"

namespace Vorn {
namespace {

using Texts = Vector<std::string>;

class HighScoresTest : public Test::ClientTest
{
protected:
    // Reads the screen's own groups, so every call reflects the latest answer.
    const auto& tables() const { return screen<HighScoresUserInterface>().getScoreGroups(); }
};

TEST_F(HighScoresTest, ShowsWhatTheMasterSendsInAnswerToEachVisit)
{
    // The master has to be running before the client restarts, as the restarted client is the one
    // that connects to it.
    Vorn::Test::TestMaster& master = Vorn::Test::TestMaster::start(*this);
    restartClient();
    Vorn::Test::TestMaster::Peer& peer = master.waitFor(client());

    open<HighScoresUserInterface>();
    settle();
    screenshot("high_scores_waiting");
    EXPECT_EQ(peer.highScoreRequestCount, 1);

    // Seven entries for three titles make 7 / 3 = 2 in each table, and the seventh is dropped. The
    // second table starts at entry 2 with Cid and Dot, the third at entry 4 with the scores 9 and
    // 8.
    peer.m2cSendHighScores({"Wins This Week", "Wins Last Week", "Games Played"},
                           {"Ann", "Bob", "Cid", "Dot", "Eve", "Fay", "left over"},
                           {"120", "7", "31", "30", "9", "8", "0"});
    settle();
    screenshot("high_scores");
    ASSERT_EQ(tables().size(), 3);
    EXPECT_EQ(tables()[1].title, "Wins Last Week");
    EXPECT_EQ(tables()[1].names, (Texts{"Cid", "Dot"}));
    EXPECT_EQ(tables()[2].scores, (Texts{"9", "8"}));

    press(InputCode::X);
    EXPECT_FALSE(isCurrent<HighScoresUserInterface>());

    open<HighScoresUserInterface>();
    // Opening the screen again drops the old tables at once, before the new answer arrives.
    EXPECT_TRUE(tables().empty());
    // Titles without entries still make tables, only empty ones.
    peer.m2cSendHighScores({"Wins This Week", "Wins Last Week"}, {}, {});
    settle();
    screenshot("high_scores_empty");
    EXPECT_EQ(tables().size(), 2);
}

TEST_F(HighScoresTest, SurvivesListsThatDoNotMatch)
{
    auto& scores = open<HighScoresUserInterface>();

    // No titles means nothing to divide the entries among, so the result is no tables.
    scores.setHighScores({}, {"Ann"}, {"1"});
    EXPECT_TRUE(tables().empty());

    // The shorter list decides: two scores for two titles give one entry each, and Cid and Dot are
    // left out. The second table therefore holds entry 1, Bob with 3.
    scores.setHighScores({"One", "Two"}, {"Ann", "Bob", "Cid", "Dot"}, {"4", "3"});
    render();
    EXPECT_EQ(tables()[1].names, Texts{"Bob"});
    EXPECT_EQ(tables()[1].scores, Texts{"3"});
}

TEST_F(HighScoresTest, WithoutAMasterItSaysSoAndLeavesARealMessageAlone)
{
    // The message box, above the master's status line
    constexpr Rect MessageArea(0, 100, 800, 500);

    open<HighScoresUserInterface>();
    const Vorn::Test::Picture noneNamed = screenshot("high_scores_no_master");
    EXPECT_GT(noneNamed.countLit(MessageArea), 0);

    // With none named there is nothing to blame a firewall for, so the message is another.
    *settings().getMasterServerList() = {"IP:127.0.0.1:1"};
    // Compares the amount of lit pixels, which is enough to tell the two texts apart without
    // reading them.
    EXPECT_NE(screenshot("high_scores_master_unreachable").countLit(MessageArea), noneNamed.countLit(MessageArea));
    settings().getMasterServerList()->clear();

    ui().displayMessageBox("TIMED OUT", PressEscToContinue, "The master is gone");
    // Drawing is the moment at which the screen could put its own notice over the real message, so
    // one frame has to pass before the title is checked.
    render();
    EXPECT_EQ(screen<ErrorMessageUserInterface>().getTitle(), "TIMED OUT");

    press(InputCode::Escape);
    EXPECT_TRUE(isCurrent<MainMenuUserInterface>());
}

}  // namespace
}  // namespace Vorn
