// The real executable on a desktop, played as somebody would who has never started it before. A windowless visitor
// joins the game that she hosts, to witness what her keys do. Her screen at each step is kept as pictures/walk_*.png.

#include "support/core/installation.h"
#include "support/game/game_fixture.h"
#include "support/game/test_master.h"
#include "support/media/picture.h"
#include "system/virtual_desktop.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/weapons/projectile.h"

#include <unistd.h>

namespace Vorn::Test {
namespace {

constexpr U32 PatienceMs = 30000;
constexpr U32 AnimationMs = 800;

constexpr const char* FirstLevel = "LevelFormat 2\nGameType 10 50\nLevelName Yard\nTeam Blue 0 0 1\nSpawn 0 0 0\n"
                                   "BarrierMaker 40 -350 -250 350 -250 350 250 -350 250 -350 -250\n";

bool showsMenu(const Picture& picture)
{
    constexpr S32 SelectionBarPixels = 20000;
    return picture.count(Colors::Blue40) > SelectionBarPixels;
}

class NewPlayerTest : public GameTest
{
protected:
    NewPlayerTest()
    {
        onEachTick([] { Qor::sleepMilliseconds(TickMs); });
        folder().write("home/levels/00_yard.level", FirstLevel);
        copyFileToDir(installedPath("levels/07_drawbridge.level"), folder().path("home/levels"));

        // Without a master, the notice of its silence would come up at some point of the walk.
        const std::string master = TestMaster::start(*this).getFirstBoundInterfaceAddress().toString();

        game.emplace(folder().path("home"),
                     Vector<std::string>{"-master", master, "-hostaddr", address.toString(), "-robotdir",
                                         installedPath("robots"), "-fontsdir", installedPath("fonts"), "-sfxdir",
                                         installedPath("sfx"), "-musicdir", installedPath("music")});
        desktop.act({"search", "--sync", "--onlyvisible", "--name", "Quarkblitz", "windowfocus"});
    }

    void press(Vector<std::string> keys)
    {
        keys.insert(0, "key");
        desktop.act(keys);
    }

    bool waitUntil(const std::function<bool()>& condition) { return stepUntil(condition, PatienceMs); }

    /// Through the game's own key, so it shows the outcome of all earlier keys.
    Picture takeScreenshot()
    {
        const std::string path = folder().path(formatString("home/screenshots/screenshot_%d.png", shotCount++));

        // A player who has been made to sit out spends her next key on coming back.
        if (visitor.isInGame())
            press({"shift"});
        press({"Print"});

        Picture picture;
        if (!waitUntil([&] { return (picture = Picture::ofFile(path)).width() > 0; }))
            throw std::runtime_error("The game took no screenshot:\n" + game->output());
        return picture;
    }

    Picture look(const char* subject)
    {
        step(AnimationMs);
        Picture picture = takeScreenshot();
        picture.save(formatString("walk_%02d_%s", ++stepCount, subject));
        return picture;
    }

    Ship* seenShip() const
    {
        const ClientInfo* player = visitor.findClientInfo("Ann");
        return player ? player->getShip() : nullptr;
    }

    void enterName()
    {
        look("splash");
        for (S32 tries = 0; tries < 100 && !showsMenu(takeScreenshot()); ++tries)
            step(AnimationMs);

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
        ASSERT_TRUE(waitUntil([&] {
            return folder().read("home/quarkblitz_server.log").find("Ann") != std::string::npos;
        })) << game->output();
        ASSERT_TRUE(connect(visitor, address));
        ASSERT_TRUE(waitUntil([&] { return seenShip(); }));
        ASSERT_FALSE(showsMenu(look("first_level")));
    }

    void flyAndShoot()
    {
        desktop.act({"keydown", "w"});
        ASSERT_TRUE(waitUntil([&] { return seenShip() && seenShip()->getActualPos().y < -100; }));
        desktop.act({"keyup", "w", "mousemove", "900", "400", "mousedown", "1"});
        ASSERT_TRUE(waitUntil([&] { return !visitor.objects<Projectile>().empty(); }));
        look("shooting");
        desktop.act({"mouseup", "1"});
    }

    void addRobots()
    {
        press({"Escape"});
        ASSERT_TRUE(showsMenu(look("game_menu")));
        press({"b"});
        look("robots_menu");
        press({"m"});
        ASSERT_TRUE(waitUntil([&] { return visitor.getClientCount() > 2; }));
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

    void quit()
    {
        press({"Escape", "q"});
        ASSERT_TRUE(waitUntil([&] { return visitor.termination.has_value(); }));
        ASSERT_TRUE(showsMenu(look("back_in_the_menus")));
        press({"q"});

        EXPECT_EQ(game->waitForExit(), 0) << game->output();
        EXPECT_TRUE(folder().read("home/quarkblitz.log").ends_with("Bye!\n"));
    }

    /// A loopback address that belongs to this process alone, so that tests can run side by side.
    const Qor::Address address{Qor::IPAddress{0x7F400000u + U32(getpid()), GameSettings::DefaultGamePort}};
    HeadlessClient& visitor = addClient("Visitor");
    VirtualDesktop desktop;
    std::optional<GameProcess> game;
    S32 shotCount = 0;
    S32 stepCount = 0;
};

TEST_F(NewPlayerTest, NamesHerselfHostsPlaysAndQuits)
{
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
    setenv("SDL_VIDEODRIVER", "x11", true);
    unsetenv("DISPLAY");

    GameProcess game(home.path(), {});

    EXPECT_EQ(game.waitForExit(), 1);
    EXPECT_TRUE(game.hasPrinted("SDL Video initialization failed")) << game.output();
}

}  // namespace
}  // namespace Vorn::Test
