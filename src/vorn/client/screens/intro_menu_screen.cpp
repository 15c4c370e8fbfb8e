/*
 * Hands over to the splash screen on activation until that has been shown, and sets up a timer and
 * a flag for the return: idle counts the timer down, render dims the menu by what is left of it,
 * and onKeyDown uses up the flag.
 */
#include "vorn/client/screens/intro_menu_screen.h"

#include "vorn/client/screens/splash_screen.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_startup.h"
#include "vorn/media/art/logo_art.h"

namespace Vorn {
namespace {

constexpr U32 FadeInMs = 400;

}  // namespace

MenuUserInterfaceWithIntroductoryAnimation::MenuUserInterfaceWithIntroductoryAnimation(ClientGame* game)
    : MenuUserInterface(game, "")
{
    mShowKeyFooter = false;
}

void MenuUserInterfaceWithIntroductoryAnimation::onActivate()
{
    auto* splash = getUIManager()->getUI<SplashUserInterface>();
    if (splash->hasBeenShown())
        return;

    mIntroFadeTimer.resetTo(FadeInMs);
    mSwallowNextKey = true;
    getUIManager()->activate(splash);
}

void MenuUserInterfaceWithIntroductoryAnimation::idle(U32 timeDelta)
{
    MenuUserInterface::idle(timeDelta);
    mIntroFadeTimer.update(timeDelta);
    // Limits the swallowing to the time before the next idle, so that a later key press is not
    // lost.
    mSwallowNextKey = false;
}

bool MenuUserInterfaceWithIntroductoryAnimation::onKeyDown(InputCode code)
{
    // Reads and clears the flag in one step, so a single key is reported as handled without
    // reaching the menu.
    return std::exchange(mSwallowNextKey, false) || MenuUserInterface::onKeyDown(code);
}

void MenuUserInterfaceWithIntroductoryAnimation::onEscape()
{
    requestShutdown();
}

void MenuUserInterfaceWithIntroductoryAnimation::render()
{
    MenuUserInterface::render();
    if (mIntroFadeTimer.getCurrent() > 0)
        dimUnderlyingUI(mIntroFadeTimer.getFraction());
    // Drawn after the dimming, so the logo stays bright while the menu fades in.
    renderLogoAndVersion();
}

}  // namespace Vorn
