/*
 * Plays the real executable from outside: keys and mouse clicks go in through the virtual desktop,
 * and what they did is read from pictures that the game takes of itself, from the visitor's view
 * of the same game, and at the end from the exit code and the log. startGame() has to come first,
 * since it creates the process that takeScreenshot() and quit() rely on. waitUntil() steps the
 * visitor's side while the game runs on by itself, and gives up after PatienceMs.
 */
#include "system/desktop_test.h"

#include "support/core/installation.h"
#include "support/game/test_master.h"
#include "system/own_address.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/weapons/projectile.h"

namespace Vorn::Test {
namespace {

constexpr U32 PatienceMs = 60000;
constexpr U32 ScreenshotRetryMs = 10000;
constexpr U32 AnimationMs = 800;

}  // namespace

DesktopTest::DesktopTest() : address(getOwnLoopbackAddress())
{
    // The game runs in real time in a process of its own, so the fixture's ticks have to last as
    // long; without the sleep a wait could use up its time before the game had reacted.
    onEachTick([] { Qor::sleepMilliseconds(TickMs); });
}

void DesktopTest::startGame(Vector<std::string> args)
{
    // A master that does not answer would bring up the notice of its silence at some point of the walk.
    args.append({"-master", TestMaster::start(*this).getFirstBoundInterfaceAddress().toString()});
    args.append({"-robotdir", installedPath("robots"), "-fontsdir", installedPath("fonts"), "-sfxdir",
                 installedPath("sfx"), "-musicdir", installedPath("music")});
    game.emplace(folder().path("home"), args);
    // --sync waits until a visible window of that name exists; keys sent earlier would reach
    // nobody.
    desktop.act({"search", "--sync", "--onlyvisible", "--name", "Quarkblitz", "windowfocus"});
}

bool DesktopTest::waitUntil(const std::function<bool()>& condition)
{
    return stepUntil(condition, PatienceMs);
}

bool DesktopTest::showsMenu(const Picture& picture)
{
    constexpr S32 SelectionBarPixels = 20000;
    return picture.count(Colors::Blue40) > SelectionBarPixels;
}

void DesktopTest::waitForMenu()
{
    for (S32 tries = 0; tries < 100 && !showsMenu(takeScreenshot()); ++tries)
        step(AnimationMs);
}

void DesktopTest::flyAndShoot()
{
    desktop.act({"keydown", "w"});
    ASSERT_TRUE(waitUntil([&] { return seenShip() && seenShip()->getActualPos().y < -100; }));
    desktop.act({"keyup", "w", "mousemove", "900", "400", "mousedown", "1"});
    ASSERT_TRUE(waitUntil([&] { return !visitor.objects<Projectile>().empty(); }));
    look("shooting");
    desktop.act({"mouseup", "1"});
}

void DesktopTest::press(Vector<std::string> keys)
{
    keys.insert(0, "key");
    desktop.act(keys);
}

Picture DesktopTest::takeScreenshot()
{
    std::string path;
    // Takes the first number without a file, so that the wait below cannot mistake an older shot
    // for the new one.
    do
        path = folder().path(formatString("home/screenshots/screenshot_%d.png", mShotCount++));
    while (fileExists(path));

    // A player who has been made to sit out spends her keys on coming back, until the server has let her.
    Picture picture;
    for (U32 waited = 0; waited < PatienceMs; waited += ScreenshotRetryMs) {
        if (visitor.isInGame()) {
            press({"shift"});
            settle();
        }
        press({"Print"});
        if (stepUntil([&] { return (picture = Picture::ofFile(path)).width() > 0; }, ScreenshotRetryMs))
            return picture;
    }
    throw std::runtime_error("The game took no screenshot:\n" + game->output());
}

Picture DesktopTest::look(const char* subject)
{
    step(AnimationMs);
    Picture picture = takeScreenshot();
    picture.save(formatString("%s_%02d_%s", ::testing::UnitTest::GetInstance()->current_test_suite()->name(),
                              ++mStepCount, subject));
    return picture;
}

Ship* DesktopTest::seenShip() const
{
    const ClientInfo* player = visitor.findClientInfo("Ann");
    return player ? player->getShip() : nullptr;
}

void DesktopTest::quit()
{
    press({"Escape", "q"});
    // The visitor is cut off if Ann hosted the game herself, but merely sees her leave if she was
    // on a dedicated server.
    ASSERT_TRUE(waitUntil([&] { return visitor.termination || !visitor.findClientInfo("Ann"); }));
    ASSERT_TRUE(showsMenu(look("back_in_the_menus")));
    press({"q"});

    EXPECT_EQ(game->waitForExit(), 0) << game->output();
    EXPECT_TRUE(folder().read("home/quarkblitz.log").ends_with("Bye!\n"));
}

}  // namespace Vorn::Test
