/*
 * Runs a list menu: it holds the rows, the chosen row and the first row shown, and moves them by
 * keyboard, joystick or pointer. A key passes through the general screen keys, wheel scrolling,
 * the check for hosting in progress and the shortcuts before the chosen item and the navigation
 * see it. mPointerChoseItem tells which device chose last, which sets the scroll margin and
 * whether idle scrolls at the list's edges. Derived menus replace single stages, such as
 * processMenuSpecificKeys or onEscape.
 */
#include "vorn/client/screens/menu_screen.h"

#include "vorn/client/session/client_game.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/input_code_manager.h"
#include "vorn/game/rules/game_manager.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/input/cursor.h"

namespace Vorn {
namespace {

constexpr S32 NormalTextSize = 23;
constexpr S32 SmallTextSize = 15;
constexpr S32 RowGap = 18;
constexpr S32 HeaderAndFooterHeight = 150;
constexpr U32 EdgeScrollMs = 100;

}  // namespace

MenuUserInterface::MenuUserInterface(ClientGame* game, std::string title)
    : UserInterface(game), mTitle(std::move(title))
{
    updateRowsThatFit();
}

// The returned index holds only until the list is sorted or cleared.
S32 MenuUserInterface::addMenuItem(MenuItemPtr item)
{
    mItems.push_back(std::move(item));
    return mItems.size() - 1;
}

void MenuUserInterface::sortItemsByPrompt()
{
    mItems.sort([](const MenuItemPtr& a, const MenuItemPtr& b) {
        return compareStringsNoCase(a->getPromptText(), b->getPromptText()) < 0;
    });
}

MenuItemPtr MenuUserInterface::getChosenItem() const
{
    return mItems.isValidIndex(mChosenIndex) ? mItems[mChosenIndex] : nullptr;
}

void MenuUserInterface::setSubtitle(std::string subtitle, const Color& color)
{
    mSubtitle = std::move(subtitle);
    mSubtitleColor = color;
}

void MenuUserInterface::showNotice(U32 timeMs, S32 top, std::string message)
{
    mNoticeTimer.resetTo(timeMs);
    mNoticeTop = top;
    mNoticeText = std::move(message);
}

void MenuUserInterface::onActivate()
{
    // The canvas may have changed its height since the last visit.
    updateRowsThatFit();
    mChosenIndex = 0;
    mTopRowItem = 0;
    hideNotice();
}

void MenuUserInterface::onReactivate()
{
    hideNotice();
}

void MenuUserInterface::idle(U32 timeDelta)
{
    mEdgeScrollTimer.update(timeDelta);
    mNoticeTimer.update(timeDelta);
    if (mPointerChoseItem)
        scrollAtListEdges();
}

S32 MenuUserInterface::getTextSize(MenuItemSize size) const
{
    return size == MenuItemSizeNormal ? NormalTextSize : SmallTextSize;
}

S32 MenuUserInterface::getGap(MenuItemSize) const
{
    return RowGap;
}

void MenuUserInterface::updateRowsThatFit()
{
    // A canvas 600 high fits (600 - 150) / (23 + 18) = 10 rows. At least one row is kept, so that
    // a very low canvas cannot give zero or less.
    mRowsThatFit = std::max(1, (getCanvasHeight() - HeaderAndFooterHeight) / (NormalTextSize + RowGap));
}

S32 MenuUserInterface::getCentredListTop() const
{
    // A list longer than the screen counts only as the rows that fit, so it is centred as one full
    // page.
    return (getCanvasHeight() - std::min(mItems.size(), mRowsThatFit) * getRowPitch(MenuItemSizeNormal)) / 2;
}

S32 MenuUserInterface::getAllRowsHeight() const
{
    S32 height = 0;
    for (const MenuItemPtr& item : mItems)
        height += getRowPitch(item->getSize());
    return height;
}

S32 MenuUserInterface::updateTopRowItem()
{
    // The keyboard keeps a row of context on either side of the selection; the pointer can reach the edge.
    const S32 margin = mPointerChoseItem ? 0 : 1;
    // With 10 rows fitting, row 0 on top and row 9 chosen, the keyboard's margin of 1 gives 9 - 8
    // = 1 as the new top, which leaves one row visible below. The pointer's margin of 0 gives 9 -
    // 9 = 0, and nothing moves.
    if (mChosenIndex - mTopRowItem < margin)
        mTopRowItem = mChosenIndex - margin;
    else
        mTopRowItem = std::max(mTopRowItem, mChosenIndex - (mRowsThatFit - margin - 1));
    // The clamp comes last because the margin can ask for a row outside the list: choosing row 0
    // by keyboard gives -1.
    return mTopRowItem = clampTopRowItem(mTopRowItem);
}

void MenuUserInterface::onMouseMoved()
{
    // The flag is tested first, so it is used up even by a move that would be ignored during
    // loading.
    if (std::exchange(mSkipNextMouseMove, false) ||
        GameManager::getHostingModePhase() == HostingModePhase::LoadingLevels)
        return;
    chooseItemAtPointer();
}

void MenuUserInterface::chooseItemAtPointer()
{
    mPointerChoseItem = true;
    Cursor::enableCursor();
    mChosenIndex = getSelectedMenuItemAtMouse();
    scrollAtListEdges();
}

/// A click off the rows leaves the selection alone, and one on the edge of a long list does not scroll it.
void MenuUserInterface::chooseRowUnderPointer()
{
    // The row is looked up before mPointerChoseItem changes, since that flag sets the margin in
    // updateTopRowItem and so the top row against which the click is measured.
    const S32 row = getVisibleRowAtPointer();
    if (row == NoRow)
        return;
    mPointerChoseItem = true;
    Cursor::enableCursor();
    mChosenIndex = row;
}

S32 MenuUserInterface::getVisibleRowAtPointer()
{
    const S32 mouseY = static_cast<S32>(DisplayManager::getScreenInfo()->getMousePos().y);
    const S32 first = updateTopRowItem();

    S32 y = getYStart();
    for (S32 i = first; i < mItems.size() && i - first < mRowsThatFit; ++i) {
        const MenuItemSize size = mItems[i]->getSize();
        if (isInRowBand(mouseY, y, getTextSize(size), getGap(size)))
            return i;
        y += getRowPitch(size);
    }
    return NoRow;
}

/// Measured as the rows are drawn, from the first one shown. Below the last one shown it goes on through the list, so
/// that a pointer there scrolls it.
S32 MenuUserInterface::getSelectedMenuItemAtMouse() const
{
    const S32 mouseY = static_cast<S32>(DisplayManager::getScreenInfo()->getMousePos().y);

    S32 y = getYStart();
    S32 item = mTopRowItem;
    // The loop stops short of the last item, so a pointer below everything yields the last one. A
    // pointer above the list yields the top row.
    for (; item < mItems.size() - 1; ++item) {
        const MenuItemSize size = mItems[item]->getSize();
        // The gap is split between neighbours. For rows of normal size the first reaches 23 + 9 =
        // 32 below the start, and the second 41 further, to 73.
        y += getTextSize(size) + getGap(size) / 2;
        if (mouseY < y)
            break;
        y += getGap(size) / 2;
    }
    return item;
}

void MenuUserInterface::scrollAtListEdges()
{
    if (listScrolls()) {
        // With row 5 on top and 10 rows fitting, a choice of 5 or less scrolls up and 15 or more
        // scrolls down, while 14 is the last row shown and scrolls nothing.
        const S32 direction = mChosenIndex <= mTopRowItem ? -1 : mChosenIndex >= mTopRowItem + mRowsThatFit ? 1 : 0;
        if (direction == 0) {
            // An expired or cleared timer reads zero, so the next arrival at an edge scrolls at
            // once and later steps wait 100 ms each.
            mEdgeScrollTimer.clear();
        } else {
            if (mEdgeScrollTimer.getCurrent() == 0) {
                mTopRowItem = clampTopRowItem(mTopRowItem + direction);
                mEdgeScrollTimer.resetTo(EdgeScrollMs);
            }
            // The choice is pulled back onto a visible row: with row 6 on top and 10 fitting, it
            // becomes 6 or 15.
            mChosenIndex = direction < 0 ? mTopRowItem : mTopRowItem + mRowsThatFit - 1;
        }
    }

    // The order of min and max matters for an empty list, where min gives -1 and max brings it
    // back to 0.
    mChosenIndex = std::max(0, std::min(mChosenIndex, mItems.size() - 1));
    mTopRowItem = clampTopRowItem(mTopRowItem);
}

bool MenuUserInterface::onKeyDown(InputCode code)
{
    if (UserInterface::onKeyDown(code) || code == InputCode::Unknown)
        return true;

    if (listScrolls() && (code == InputCode::MouseWheelDown || code == InputCode::MouseWheelUp)) {
        mTopRowItem = clampTopRowItem(mTopRowItem + (code == InputCode::MouseWheelDown ? 1 : -1));
        // The rows have moved under a pointer that stood still, so the row now beneath it is
        // chosen. In a list that fits, the wheel is handled like other keys below.
        onMouseMoved();
        return true;
    }

    // A key that arrives while another press has not been released counts as a repeat. onKeyUp
    // ends this for whichever key is released.
    mHeldKeyRepeat = std::exchange(mAnyKeyDown, true);
    if (handleKeyWhileHostingStarts(code))
        return true;

    // The keys or the menu's opening may have chosen another row since the pointer last moved.
    if (isBetween(code, InputCode::MouseLeft, InputCode::MouseRight))
        chooseRowUnderPointer();

    // Shortcuts come before navigation, and a derived menu can claim keys such as Space this way.
    const bool used = processMenuSpecificKeys(code) || processKeys(code);
    if (!InputCodeManager::isMouseButton(code) && code != InputCode::Escape)
        Cursor::disableCursor();
    return used;
}

/// While the levels are being read, Esc calls hosting off and no other key does anything.
bool MenuUserInterface::handleKeyWhileHostingStarts(InputCode code)
{
    if (GameManager::getHostingModePhase() == HostingModePhase::NotHosting)
        return false;

    if (code == InputCode::Escape) {
        GameManager::setHostingModePhase(HostingModePhase::NotHosting);
        // The client's connection is closed while the server object still exists, and only then is
        // the server deleted.
        getGame()->closeConnectionToGameServer();
        GameManager::deleteServerGame();
    }
    return true;
}

void MenuUserInterface::onKeyUp(InputCode)
{
    mAnyKeyDown = false;
    mHeldKeyRepeat = false;
}

void MenuUserInterface::onTextInput(char character)
{
    if (const MenuItemPtr item = getChosenItem())
        item->handleTextInput(character);
}

bool MenuUserInterface::processMenuSpecificKeys(InputCode code)
{
    // While the chosen item takes text, letters belong to it and must not set off another row's
    // shortcut.
    if (const MenuItemPtr chosen = getChosenItem(); chosen && chosen->hasTextInput())
        return false;

    for (S32 i = 0; i < mItems.size(); ++i) {
        if (mItems[i]->hasShortcut(code)) {
            // The choice is set before the activation, because getChosenItem reads it. If two rows
            // share a shortcut, the upper one wins.
            mChosenIndex = i;
            mPointerChoseItem = false;
            getChosenItem()->activate();
            return true;
        }
    }
    return false;
}

bool MenuUserInterface::processKeys(InputCode pressed)
{
    using enum InputCode;
    const InputCode code = InputCodeManager::convertJoystickToKeyboard(pressed);
    // onKeyDown has offered only the raw code to UserInterface, so a translated one gets its own
    // turn. An unchanged code is not offered twice.
    if (code != pressed && UserInterface::onKeyDown(code))
        return true;

    const MenuItemPtr item = getChosenItem();
    // Without a chosen item, as in an empty list, a key that gets this far leaves the menu.
    if (!item) {
        onEscape();
        return true;
    }
    // The item comes before the navigation, so it can use up even Enter or the arrows.
    if (item->handleKey(code))
        return true;

    if (code == Enter || (code == Space && !item->hasTextInput())) {
        mPointerChoseItem = false;
        if (item->advancesAfterKey())
            chooseNextItem();
        else
            playBoop();
    } else if (code == Escape) {
        playBoop();
        onEscape();
    } else if (code == Up || (code == Tab && InputCodeManager::checkModifier(Shift))) {
        moveSelection(-1);
    } else if (code == Down || code == Tab) {
        chooseNextItem();
    } else {
        return false;
    }
    return true;
}

void MenuUserInterface::moveSelection(S32 direction)
{
    mPointerChoseItem = false;

    // A held key stops at the ends of a long list, where a single press wraps around.
    const S32 next = mChosenIndex + direction;
    // In a list of 20 that scrolls, a held Down stops at 19, while a fresh press gives (20 + 20) %
    // 20 = 0. Short lists wrap even when the key is held. The test for an empty list also guards
    // the division below.
    if (mItems.empty() || (!mItems.isValidIndex(next) && listScrolls() && mHeldKeyRepeat))
        return;

    mChosenIndex = (next + mItems.size()) % mItems.size();
    playBoop();
}

}  // namespace Vorn
