// The members of the screen framework that name particular screens.

#include "vorn/client/hud/game_screen.h"
#include "vorn/client/screens/chat_screen.h"
#include "vorn/client/screens/diagnostic_screen.h"
#include "vorn/client/screens/main_menu_screen.h"
#include "vorn/client/screens/name_entry_screen.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/console.h"
#include "vorn/client/session/screen_shooter.h"
#include "vorn/core/config/input_code_manager.h"
#include "vorn/media/gfx/opengl.h"

namespace Vorn {
namespace {

/// False on that screen itself, which then gives the key a meaning of its own.
template <typename Screen>
bool openFromAnywhere(UIManager& screens)
{
    // Returning false here also ends the caller's handling of the key, because the caller returns
    // this result as it stands.
    if (screens.isCurrentUI<Screen>())
        return false;

    // The screen that is left goes onto the stack, so closing the new one leads back to it.
    screens.activate<Screen>();
    UserInterface::playBoop();
    return true;
}

bool isScreenshotKey(const UserInterface& ui, InputCode code)
{
    const std::string keys = InputCodeManager::getCurrentInputString(code);
    // Without the test for an empty string, a code that has no text would match a screenshot
    // binding that is empty too.
    return !keys.empty() && (keys == ui.getSpecialBindingString(SpecialBindingName::Screenshot_1) ||
                             keys == ui.getSpecialBindingString(SpecialBindingName::Screenshot_2));
}

}  // namespace

bool UserInterface::onKeyDown(InputCode code)
{
    UIManager& screens = *getUIManager();

    // The first binding that matches decides. A key bound both to diagnostics and to a screenshot
    // takes no shot, even on the diagnostics screen, where the answer is false.
    if (checkInputCode(BindingName::Diagnostics, code))
        return openFromAnywhere<DiagnosticUserInterface>(screens);
    // On the name entry screen the chat key counts as unused, so its character can still be typed
    // into the name.
    if (checkInputCode(BindingName::OutOfGameChat, code))
        return !screens.isCurrentUI<NameEntryUserInterface>() && openFromAnywhere<ChatUserInterface>(screens);
    if (!isScreenshotKey(*this, code))
        return false;

    ScreenShooter::takeShot(&screens, getSettings());
    return true;
}

void UserInterface::renderConsole()
{
    if (!Console::get().isVisible())
        return;

    // Saves both the scissor switch and its rectangle, so that the caller's clipping is back in
    // force after the console has drawn outside it.
    glPushAttrib(GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    Console::get().render();
    glPopAttrib();
}

void UIManager::showGameScreen()
{
    activate<GameUserInterface>();
}

void UIManager::returnToGameScreen()
{
    // Does nothing when the game screen is current. If it is not in the stack either, the search
    // fails and the main menu comes up instead.
    reactivate(getUI<GameUserInterface>());
}

void UIManager::renderGameScreenDimmed()
{
    getUI<GameUserInterface>()->render();
    UserInterface::dimUnderlyingUI();
}

void UIManager::renderLevelLoadList()
{
    getUI<GameUserInterface>()->getLevelLoadList().render();
}

/// The main menu is a place from which the player can always go on.
void UIManager::recoverFromEmptyStack()
{
    // Must be read before the stack is cleared, because the mode is worked out from the stack and
    // the current screen.
    const bool wasInEditorMode = isInEditorScreenMode();
    mPrevUIs.clear();
    mCurrentInterface = getUI<MainMenuUserInterface>();
    updateScreenMode(wasInEditorMode);
    mCurrentInterface->onReactivate();
}

}  // namespace Vorn
