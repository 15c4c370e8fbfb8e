/*
 * Moves between screens by means of a stack: entering one normally pushes the screen that is left,
 * and returning cuts the stack back to the chosen entry. A move notes the window mode, changes the
 * stack, adjusts the window and only then calls the screens' hooks, so a hook sees the finished
 * state. Idle time, music and drawing follow from the same stack, whose pointers are borrowed from
 * the list that owns the screens.
 */
#include "vorn/client/screens/ui_manager.h"

#include "qor/base/log.h"
#include "vorn/client/screens/error_message_screen.h"
#include "vorn/client/session/client_game.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/media/audio/sound_system.h"
#include "vorn/media/gfx/video_system.h"

namespace Vorn {

UIManager::~UIManager()
{
    // Newest first, and one at a time: a screen's destructor may still ask for an older screen.
    mCurrentInterface = nullptr;
    mPrevUIs.clear();
    while (!mScreens.empty()) {
        // The entry leaves the list before its screen is destroyed at the end of the loop body, so
        // a lookup from the destructor cannot find the dying screen.
        const std::unique_ptr<UserInterface> leaving = std::move(mScreens.back().second);
        mScreens.pop_back();
    }
}

UserInterface* UIManager::findUI(std::type_index key) const
{
    // Matches the exact class: a screen stored as a derived class is not found under its base.
    for (const auto& [screenKey, screen] : mScreens)
        if (screenKey == key)
            return screen.get();
    return nullptr;
}

void UIManager::activate(UserInterface* ui, bool saveCurrent)
{
    // Taken before anything changes, for updateScreenMode to compare with the mode afterwards.
    const bool wasInEditorMode = isInEditorScreenMode();
    UserInterface* left = std::exchange(mCurrentInterface, ui);

    if (left && saveCurrent) {
        // This only logs. The screen is pushed all the same, and going back then meets it twice.
        if (left == getPrevUI())
            Qor::logMessage(Qor::LogError, "Pushing duplicate UI onto mPrevUIs stack.  Intentional?");
        mPrevUIs.push_back(left);
    }

    updateScreenMode(wasInEditorMode);
    if (left)
        left->onDeactivate(isInEditorScreenMode());
    ui->onActivate();
}

void UIManager::reactivatePrevUI()
{
    // An empty stack gives -1, which returnTo answers with the main menu.
    returnTo(mPrevUIs.size() - 1);
}

void UIManager::reactivate(const UserInterface* ui)
{
    // Without this, a current screen that also lies further down would be taken for a return to
    // that older entry, and everything above it would be lost.
    if (ui == mCurrentInterface)
        return;

    S32 index = mPrevUIs.size() - 1;
    // Searches from the top, so the latest of several entries wins. The index ends at -1 when
    // there is none.
    while (index >= 0 && mPrevUIs[index] != ui)
        --index;
    returnTo(index);
}

void UIManager::returnTo(S32 stackIndex)
{
    if (stackIndex < 0) {
        Qor::logMessage(Qor::LogError, "There has been a failure in previous UI queuing!");
        recoverFromEmptyStack();
        return;
    }

    const bool wasInEditorMode = isInEditorScreenMode();
    mCurrentInterface = mPrevUIs[stackIndex];
    // The entry itself goes too, as it is now current. With A, B and C in the stack, index 1 makes
    // B current and leaves only A.
    mPrevUIs.resize(stackIndex);
    updateScreenMode(wasInEditorMode);
    mCurrentInterface->onReactivate();
}

bool UIManager::isInEditorScreenMode() const
{
    const UserInterface* screen = mCurrentInterface;
    // Steps down past screens that inherit their mode. If even the lowest one inherits, the result
    // is null and counts as not the editor's.
    for (S32 i = mPrevUIs.size() - 1; screen && screen->inheritsScreenMode(); --i)
        screen = i >= 0 ? mPrevUIs[i] : nullptr;
    return screen && screen->usesEditorScreenMode();
}

void UIManager::updateScreenMode(bool wasInEditorMode)
{
    // The two modes differ here, so the negated old mode is the new one.
    if (isInEditorScreenMode() != wasInEditorMode)
        VideoSystem::actualizeScreenMode(mGame->getSettings(), true, !wasInEditorMode);
}

void UIManager::idle(U32 timeDelta)
{
    const IniSettings& settings = *mGame->getSettings()->getIniSettings();
    SoundSystem::processAudio(timeDelta, settings.effectsVolume, settings.getMusicVolume(), settings.voiceChatVolume,
                              getMusicLocation());

    // Kept because the call may switch screens. Comparing with the old pointer below stops a
    // screen that has just moved into the stack from idling twice in one frame.
    UserInterface* current = mCurrentInterface;
    if (current)
        current->idle(timeDelta);

    // Finds the lowest screen that wants background time; others above it get none.
    const auto* running = std::ranges::find_if(mPrevUIs, &UserInterface::idlesInBackground);
    if (running != mPrevUIs.end() && *running != current)
        (*running)->idle(timeDelta);
}

MusicLocation UIManager::getMusicLocation() const
{
    // The order sets the priority: with the credits open over a game, the game's music goes on.
    for (const MusicLocation location : {MusicLocationGame, MusicLocationEditor, MusicLocationCredits}) {
        const auto asksForIt = [location](const UserInterface* ui) { return ui && ui->getMusicLocation() == location; };
        if (asksForIt(mCurrentInterface) || std::ranges::any_of(mPrevUIs, asksForIt))
            return location;
    }
    return MusicLocationMenus;
}

void UIManager::renderCurrentUI()
{
    if (!mCurrentInterface) {
        Qor::logMessage(Qor::LogError, "NULL mCurrentInterface");
        return;
    }

    renderScreen(mCurrentInterface);
    mCurrentInterface->renderDiagnosticKeysOverlay();
    mCurrentInterface->renderMasterStatus();
}

void UIManager::renderPrevUI(const UserInterface* ui)
{
    S32 index = mPrevUIs.size();
    // Finds the level to start below: the top of the stack for the current screen, otherwise the
    // topmost entry of the given one. With A, B and C in the stack and C given, drawing starts at
    // B.
    if (ui != mCurrentInterface)
        do
            --index;
        while (index > 0 && mPrevUIs[index] != ui);

    // A screen that is both below and above another must not be drawn from within itself.
    while (--index >= 0)
        if (!mScreensBeingDrawn.contains(mPrevUIs[index]))
            return renderScreen(mPrevUIs[index]);
}

void UIManager::renderScreen(UserInterface* ui)
{
    // Marks the screen for as long as it draws, so that a nested renderPrevUI passes over it
    // instead of recursing without end.
    mScreensBeingDrawn.push_back(ui);
    ui->render();
    mScreensBeingDrawn.pop_back();
}

void UIManager::displayMessageBox(const std::string& title, const std::string& instruction, const std::string& message)
{
    auto* screen = getUI<ErrorMessageUserInterface>();
    screen->reset();
    screen->setTitle(title);
    screen->setInstr(instruction);
    screen->setMessage(message);

    // The new message takes the place of one that is showing, so one Esc closes the box.
    if (screen != mCurrentInterface)
        activate(screen);
}

void UIManager::displayMessageBox(const std::string& title, const std::string& instruction,
                                  const Vector<StringTableEntry>& lines)
{
    std::string message;
    for (const StringTableEntry& line : lines)
        message.append(line.getString()).append("\n");
    displayMessageBox(title, instruction, message);
}

}  // namespace Vorn
