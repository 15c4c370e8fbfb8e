// The game, played as somebody would who has never started it before.

#include "support/core/installation.h"
#include "system/desktop_test.h"
#include "vorn/core/base/file_utils.h"

namespace Vorn::Test {
namespace {

// The walls stand at y = -250 and 250 around the spawn at 0, which leaves flyAndShoot() room to
// get past y = -100.
constexpr const char* FirstLevel = "LevelFormat 2\nGameType 10 50\nLevelName Yard\nTeam Blue 0 0 1\nSpawn 0 0 0\n"
                                   "BarrierMaker 40 -350 -250 350 -250 350 250 -350 250 -350 -250\n";

class NewPlayerTest : public DesktopTest
{
protected:
    NewPlayerTest()
    {
        // Both levels have to be in the folder before the game starts; changeLevel() later moves
        // from the one to the other.
        folder().write("home/levels/00_yard.level", FirstLevel);
        copyFileToDir(installedPath("levels/07_drawbridge.level"), folder().path("home/levels"));
        startGame({"-hostaddr", address.toString()});
    }

    void enterName()
    {
        look("splash");
        waitForMenu();

        press({"Down", "ctrl+u"});
        desktop.act({"type", "Ann"});
        ASSERT_TRUE(showsMenu(look("name_entry")));
        press({"Up", "Return"});
        ASSERT_TRUE(showsMenu(look("main_menu")));
    }

    void hostGame()
    {
        press({"h"});
        ASSERT_TRUE(showsMenu(look("host_menu")));
        press({"Return"});
        // Ann's name in the server's log tells that the hosted game runs and has her in it, so the
        // visitor can connect.
        ASSERT_TRUE(waitUntil([&] {
            return folder().read("home/quarkblitz_server.log").find("Ann") != std::string::npos;
        })) << game->output();
        ASSERT_TRUE(connect(visitor, address));
        ASSERT_TRUE(waitUntil([&] { return seenShip(); }));
        ASSERT_FALSE(showsMenu(look("first_level")));
    }

    void addRobots()
    {
        press({"Escape"});
        ASSERT_TRUE(showsMenu(look("game_menu")));
        press({"b"});
        look("robots_menu");
        press({"m"});
        // Ann and the visitor are two clients, so a third must be a robot.
        ASSERT_TRUE(waitUntil([&] { return visitor.getClientCount() > 2; }));
        // Looks before each Escape, because one pressed in the game itself would open the menu
        // again.
        for (S32 depth = 0; depth < 2 && showsMenu(takeScreenshot()); ++depth)
            press({"Escape"});
    }

    /// The visitor cannot see these, and the fight makes every picture different: they are for a person to judge.
    void studyMapAndScores()
    {
        press({"c"});
        look("map");
        press({"c"});

        look("fight");
        // xdotool leaves the key down between calls, so the scoreboard stays up for the picture
        // until keyup.
        desktop.act({"keydown", "Tab"});
        look("scoreboard");
        desktop.act({"keyup", "Tab"});
    }

    void changeLevel()
    {
        press({"Escape", "l"});
        look("level_kinds");
        press({"Return"});
        look("level_list");
        press({"d", "Return"});
        ASSERT_TRUE(
            waitUntil([&] { return visitor.getGameType() && visitor.getGameType()->getLevelName() != "Yard"; }));
        look("second_level");
    }
};

TEST_F(NewPlayerTest, NamesHerselfHostsPlaysAndQuits)
{
    // An ASSERT in a helper leaves just that helper; the wrapper ends the whole test, since each
    // stage starts where the one before it stopped.
    ASSERT_NO_FATAL_FAILURE(enterName());
    ASSERT_NO_FATAL_FAILURE(hostGame());
    ASSERT_NO_FATAL_FAILURE(flyAndShoot());
    ASSERT_NO_FATAL_FAILURE(addRobots());
    ASSERT_NO_FATAL_FAILURE(studyMapAndScores());
    ASSERT_NO_FATAL_FAILURE(changeLevel());
    ASSERT_NO_FATAL_FAILURE(quit());
}

TEST(NoDisplayTest, ClientSaysWhyAndFails)
{
    const ScratchFolder home;
    // The child inherits this environment, so it is set before the start. An earlier
    // VirtualDesktop in the same process may have left its DISPLAY behind.
    setenv("SDL_VIDEODRIVER", "x11", true);
    unsetenv("DISPLAY");

    GameProcess game(home.path(), {});

    EXPECT_EQ(game.waitForExit(), 1);
    EXPECT_TRUE(game.hasPrinted("SDL Video initialization failed")) << game.output();
}

}  // namespace
}  // namespace Vorn::Test
