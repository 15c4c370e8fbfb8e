#include "vorn/app/window_frontend.h"

#include "qor/base/platform.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/client/session/client_startup.h"
#include "vorn/client/session/console.h"
#include "vorn/client/session/event.h"
#include "vorn/core/config/program_log.h"
#include "vorn/game/rules/game_manager.h"
#include "vorn/media/gfx/alert_box.h"
#include "vorn/media/gfx/video_system.h"

#include <SDL.h>

namespace Vorn {
namespace {

bool showAlert(Qor::AlertButtons kind, const char* title, const char* text)
{
    return AlertBox(kind, title, text).show();
}

}  // namespace

bool WindowFrontend::start()
{
    if (!openClientWindow(mSettings.get()))
        return false;

    Qor::setAlertHandler(showAlert);
    mLog.setConsoleOutput([](const char* line) { Console::get().output("%s", line); });

    const U16 port = mSettings->getIniSettings()->clientPortNumber;
    mGame = &startClientGame(mSettings, Qor::Address(Qor::TransportIP, Qor::Address::Any, port));
    return true;
}

void WindowFrontend::renderFrame()
{
    VideoSystem::clearFrame();
    mGame->getUIManager()->renderCurrentUI();
    VideoSystem::swapBuffers();
}

bool WindowFrontend::handleEvents()
{
    for (SDL_Event event; SDL_PollEvent(&event);) {
        if (event.type == SDL_QUIT)
            return false;
        Event::onEvent(mGame, &event);
    }
    return true;
}

/// Until the next frame is due, the window's events are taken as they come. The last millisecond is slept exactly: a
/// frame that starts late is not made up for, but followed by one long tick.
void WindowFrontend::rest(bool hasTicked, U32 nextTickMs)
{
    // A host reads one level's header a pass, so while it reads them the loop comes round as often as it can.
    if (GameManager::getHostingModePhase() == HostingModePhase::LoadingLevels) {
        Qor::sleepMilliseconds(hasTicked ? 0 : 1);
        return;
    }

    const auto msToFrame = S32(nextTickMs - Qor::getRealMilliseconds());
    if (msToFrame <= 0) {
        Qor::sleepMilliseconds(0);
        return;
    }

    // Counted in whole milliseconds, a wait for one less ends before the frame is due.
    const bool hasEvent = msToFrame > 1 && SDL_WaitEventTimeout(nullptr, msToFrame - 1) == 1;
    if (!hasEvent)
        Qor::sleepUntilMilliseconds(nextTickMs);
}

void WindowFrontend::shutDown()
{
    mGame = nullptr;
    Qor::setAlertHandler(nullptr);
    closeClientWindow(mSettings.get());
    SDL_Quit();
}

}  // namespace Vorn
