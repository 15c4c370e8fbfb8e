/*
 * Opens the in-game menu over hosted levels and checks which rows a player is offered and what
 * they do to the server. Most tests host a level, go through the menu with choose(), and then read
 * the result from the server's side, such as a team index, a robot count or the level index. The
 * rows depend on the player's role and on the state of the game, so the same menu is looked at as
 * host, as guest, and after a change of rights or team.
 */
#include "vorn/client/screens/game_menu_screen.h"

#include "support/client/client_fixture.h"
#include "vorn/client/hud/game_screen.h"
#include "vorn/client/screens/main_menu_screen.h"
#include "vorn/client/screens/options_menu_screen.h"
#include "vorn/client/screens/player_menu_screen.h"
#include "vorn/game/rules/game_manager.h"

namespace Vorn {
namespace {

using Prompts = Vector<std::string>;

// The order of the Team lines gives the team indices used below: Blue is 0, Red is 1 and Green is
// 2.
constexpr const char* ThreeTeams = "GameType 10 8\nLevelName Triad\nTeam Blue 0 0 1\nTeam Red 1 0 0\nTeam Green 0 1 0\n"
                                   "Spawn 0 0 0\nSpawn 1 400 0\nSpawn 2 0 400\n";

class GameMenuTest : public Test::ClientTest
{
protected:
    /// Opens the menu from the game, and follows these rows.
    void choose(std::initializer_list<const char*> prompts)
    {
        // Needs the game screen to be current, since it is there that Escape opens the menu. An
        // empty list stops at the menu itself, so that its rows can be read.
        press(InputCode::Escape);
        for (const char* prompt : prompts)
            chooseRow(prompt);
        // Gives the requests sent by the last row time to be carried out before the test looks at
        // their effect.
        settle();
    }
};

TEST_F(GameMenuTest, TheHostIsOfferedAllButPasswordsAndDownloadsAndCanQuit)
{
    // Recording is on, yet the host gets no DOWNLOAD RECORDED GAME row. A guest does with the same
    // setting, as the test further down shows.
    ini().gameRecording = true;
    hostAndPlay(ThreeTeams);
    press(InputCode::Escape);
    screenshot("game_menu");

    EXPECT_EQ(rowPrompts(),
              (Prompts{"OPTIONS", "INSTRUCTIONS", "SWITCH TEAMS", "ROBOTS", "PLAY DIFFERENT LEVEL", "ADD TIME (2 MINS)",
                       "RESTART LEVEL", "CHANGE A PLAYER'S TEAM", "KICK A PLAYER", "QUIT GAME"}));

    press(InputCode::Q);
    settle();
    EXPECT_TRUE(isCurrent<MainMenuUserInterface>());
    // The host's leaving also ends the server, not just his own connection to it.
    EXPECT_EQ(GameManager::getServerGame(), nullptr);
}

TEST_F(GameMenuTest, AClickBelowTheRowsOpensTheSelectedRowRatherThanQuitting)
{
    hostAndPlay();
    // The pointer is parked below the last row before the menu opens. Taking the nearest row would
    // mean QUIT GAME, so a click that hits no row must fall back to the selection, which is
    // OPTIONS.
    moveMouse({400, 595});
    press(InputCode::Escape);
    press(InputCode::MouseLeft);
    settle();

    EXPECT_TRUE(isCurrent<OptionsMenuUserInterface>());
    EXPECT_NE(GameManager::getServerGame(), nullptr);
}

TEST_F(GameMenuTest, AGuestGainsRowsAsSoonAsHisPasswordIsAccepted)
{
    ini().gameRecording = true;
    settings().setLevelChangePassword("sesame", false);
    host();
    playAsGuest();

    choose({});
    EXPECT_EQ(rowPrompts(),
              (Prompts{"OPTIONS", "INSTRUCTIONS", "ENTER PASSWORD", "DOWNLOAD RECORDED GAME", "QUIT GAME"}));

    chooseRow("ENTER PASSWORD");
    // The newline submits the password.
    type("sesame\n");
    settle();
    screenshot("game_menu_guest");

    // The menu is not opened anew after the password: the rows of the one on screen have to
    // change. This password brings the rights over levels but not those over players, so KICK A
    // PLAYER stays away.
    ASSERT_TRUE(isCurrent<GameMenuUserInterface>());
    EXPECT_TRUE(rowPrompts().contains("RESTART LEVEL"));
    EXPECT_FALSE(rowPrompts().contains("KICK A PLAYER"));
}

TEST_F(GameMenuTest, AddsTimeAndRestartsTheSameLevel)
{
    hostLevels({Vorn::Test::OpenArena, ThreeTeams});
    playAsHost();

    choose({"ADD TIME (2 MINS)"});
    // The level's 10 minutes and the 2 added make 720 seconds. The restart is recognised below by
    // the total falling back to 600.
    EXPECT_EQ(gameType().getTotalGameTimeInSeconds(), 12u * 60);

    choose({"RESTART LEVEL"});
    // The request waits for as long again as the load before it took, which a busy machine makes longer.
    EXPECT_TRUE(stepUntilInRealTime([&] { return gameType().getTotalGameTimeInSeconds() == 10u * 60; }))
        << gameType().getTotalGameTimeInSeconds();
    // Two levels are hosted, so index 0 shows that the level was restarted and not followed by the
    // next one.
    EXPECT_EQ(server().getCurrentLevelIndex(), 0);
    EXPECT_TRUE(isCurrent<GameUserInterface>());
}

TEST_F(GameMenuTest, RobotsComeAndGo)
{
    hostAndPlay();

    choose({"ROBOTS"});
    screenshot("game_menu_robots");
    // With no robots in the game, the row still closes the menus and answers with a message.
    press(InputCode::F);
    ASSERT_TRUE(isCurrent<GameUserInterface>());
    EXPECT_EQ(screen<GameUserInterface>().getMessageArea().getServerMessages().getLines().back().text,
              "!!! There are no robots to kick");

    for (S32 i = 0; i < 3; ++i)
        choose({"ROBOTS", "MORE ROBOTS"});
    EXPECT_EQ(server().getRobotCount(), 3);
    choose({"ROBOTS", "FEWER ROBOTS"});
    EXPECT_EQ(server().getRobotCount(), 2);
    choose({"ROBOTS", "REMOVE ALL ROBOTS"});
    EXPECT_EQ(server().getRobotCount(), 0);
}

TEST_F(GameMenuTest, ThePlayerListFollowsTheGameAndKicksTheRowThatWasChosen)
{
    hostAndPlay(ThreeTeams);
    // Zed joins before the list is opened and bob while it is showing. Bob's row goes in above the
    // others and shifts them down, so the kick must go by the player chosen and not by an old
    // position. The sorting ignores case, or Tester would come before bob.
    Vorn::Test::HeadlessClient& zed = join("zed");
    choose({"KICK A PLAYER"});

    Vorn::Test::HeadlessClient& bob = join("bob");
    screenshot("player_menu");
    EXPECT_EQ(rowPrompts(), (Prompts{"bob", "Tester", "zed"}));

    chooseRow("bob");
    settle();
    EXPECT_FALSE(bob.isConnectedToServer());
    EXPECT_TRUE(zed.isConnectedToServer());
    EXPECT_TRUE(isCurrent<GameUserInterface>());
}

TEST_F(GameMenuTest, AnAdminMovesAnotherPlayerAndNotHimself)
{
    hostAndPlay(ThreeTeams);
    Vorn::Test::HeadlessClient& bob = join("Bob", 1);

    choose({"CHANGE A PLAYER'S TEAM", "Bob"});
    screenshot("team_menu");
    // The star marks the team the player is on now, which is Red because Bob joined with index 1.
    EXPECT_EQ(row("Red").getRowText(), "* Red  [ 1 | 0 | 0 ]");

    chooseRow("Green");
    settle();
    EXPECT_EQ(info(bob).getTeamIndex(), 2);
    EXPECT_EQ(info(client()).getTeamIndex(), 0);
    EXPECT_TRUE(isCurrent<GameUserInterface>());
}

TEST_F(GameMenuTest, AGuestWhoHasSwitchedTeamsMustWait)
{
    host(ThreeTeams);
    // Bob takes Blue first so that the guest is put on another team. Otherwise the guest's switch
    // to Blue would change nothing, which is what the assertion below guards against.
    join("Bob", 0);
    playAsGuest();
    ASSERT_NE(info(client()).getTeamIndex(), 0);

    choose({"SWITCH TEAMS", "Blue"});
    EXPECT_EQ(info(client()).getTeamIndex(), 0);

    // The switch closed the menu, so it is opened again to see the row replaced by the notice to
    // wait.
    choose({});
    screenshot("game_menu_must_wait");
    EXPECT_TRUE(rowPrompts().contains("WAITING FOR SERVER TO ALLOW"));
    EXPECT_FALSE(rowPrompts().contains("SWITCH TEAMS"));
}

}  // namespace
}  // namespace Vorn
