/*
 * Supplies what the helpers share: the keys that cancel, the way out through the manager, and
 * lookups between options and keys. A cancel key leads through cancel and exitHelper to
 * HelperManager::closeHelper, and once the widget has closed, onWidgetClosed reports back to the
 * manager. Time goes to two bases, one for the slide and one for the scroll between item lists.
 */
#include "vorn/client/helpers/helper_menu.h"

#include "vorn/client/helpers/helper_manager.h"
#include "vorn/client/screens/instructions_screen.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/core/config/game_settings.h"

namespace Vorn {

OverlayMenuItem OverlayMenuItem::numbered(U32 number, S32 itemIndex, std::string name)
{
    OverlayMenuItem item;
    // Relies on the digits and the buttons being consecutive in InputCode. Buttons count from 1,
    // hence the subtraction: number 3 gives Digit0 + 3 and Button1 + 2. A number of 0 would fall
    // before Button1.
    item.key = InputCode::Digit0 + number;
    item.button = InputCode::Button1 + (number - 1);
    item.itemIndex = itemIndex;
    item.name = std::move(name);
    return item;
}

void HelperMenu::idle(U32 timeDelta)
{
    SlideOutWidget::idle(timeDelta);
    AToBScroller::idle(timeDelta);
}

void HelperMenu::onActivated()
{
    // The object is reused, so a shift or scroll left from the last opening has to be cleared.
    mHorizLabelOffset = 0;
    SlideOutWidget::onActivated();
    clearScrollTimer();
}

void HelperMenu::onWidgetClosed()
{
    mHelperManager->doneClosingHelper();
}

void HelperMenu::setWidth(S32 width)
{
    // Must be taken before the new width is stored: going from 250 to 300 gives 50, and afterwards
    // the difference would be 0.
    mHorizLabelOffset = width - getWidth();
    SlideOutWidget::setWidth(width);
}

bool HelperMenu::processInputCode(InputCode code)
{
    const bool isCancelKey = code == InputCode::Escape || code == InputCode::ButtonBack || code == InputCode::DPadLeft;
    const bool isClosingActivationKey =
        code == getActivationKey() && activationKeyClosesHelper() && mClientGame->getInputMode() == InputMode::Keyboard;
    if (!isCancelKey && !isClosingActivationKey)
        return false;

    cancel();
    return true;
}

void HelperMenu::cancel()
{
    exitHelper();
    // Passed through "%s", so that a percent sign in the text is not read as a format.
    if (areMessagesVerbose())
        mClientGame->displayMessage(Colors::PaleRed, "%s", getCancelMessage());
}

void HelperMenu::exitHelper()
{
    mHelperManager->closeHelper(this);
}

void HelperMenu::activateHelp(UIManager* uiManager) const
{
    uiManager->getUI<InstructionsUserInterface>()->activatePage(getHelpPage());
}

OverlayMenuItem* HelperMenu::findOption(OverlayMenuItems& items, InputCode code)
{
    const auto found = std::ranges::find_if(items, [&](const OverlayMenuItem& item) { return item.isPickedBy(code); });
    // Points into the caller's list, so it holds only until that list changes.
    return found == items.end() ? nullptr : found;
}

InputCode HelperMenu::getInputCodeForOption(const OverlayMenuItems& items, S32 itemIndex, bool keyboard)
{
    // Hidden options are found too, since showOnMenu is not looked at here, unlike in isPickedBy.
    const auto found = std::ranges::find(items, itemIndex, &OverlayMenuItem::itemIndex);
    if (found == items.end())
        return InputCode::Unknown;
    return keyboard ? found->key : found->button;
}

DisplayMode HelperMenu::getDisplayMode() const
{
    return mClientGame->getSettings()->getIniSettings()->settings.getValue<DisplayMode>("WindowMode");
}

bool HelperMenu::areMessagesVerbose() const
{
    return mClientGame->getSettings()->getIniSettings()->settings.getValue<YesNo>("VerboseHelpMessages") == YesNo::Yes;
}

}  // namespace Vorn
