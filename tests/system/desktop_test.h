#pragma once

#include "support/game/game_fixture.h"
#include "support/media/picture.h"
#include "system/virtual_desktop.h"

namespace Vorn::Test {

/// The real executable on a desktop, with a player called Ann at its keys, in real time. A windowless visitor joins
/// the same game, to witness what her keys do.
class DesktopTest : public GameTest
{
protected:
    DesktopTest();

    /// Starts her game, on the folder "home".
    void startGame(Vector<std::string> args);
    void press(Vector<std::string> keys);
    bool waitUntil(const std::function<bool()>& condition);

    /// Through the game's own key, so it shows the outcome of all earlier keys.
    Picture takeScreenshot();
    /// Waits for the screen to come to rest, and keeps it as pictures/<test suite>_<step>_<subject>.png.
    Picture look(const char* subject);
    static bool showsMenu(const Picture& picture);
    void waitForMenu();

    /// Her ship, as the visitor sees it.
    Ship* seenShip() const;
    /// From the origin of an open level.
    void flyAndShoot();
    /// From a game, through the menus.
    void quit();

    /// A loopback address that belongs to this process alone, so that tests can run side by side.
    const Qor::Address address;
    HeadlessClient& visitor = addClient("Visitor");
    VirtualDesktop desktop;
    std::optional<GameProcess> game;

private:
    S32 mShotCount = 0;
    S32 mStepCount = 0;
};

}  // namespace Vorn::Test
