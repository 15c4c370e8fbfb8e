// The server browser's keys and mouse.

#include "vorn/client/screens/chat_screen.h"
#include "vorn/client/screens/query_servers_screen.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/core/config/input_code_manager.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/input/cursor.h"

#include <cmath>

namespace Vorn {
namespace {

constexpr S32 TitleBandHeight = 19;
constexpr S32 DividerReach = 4;
constexpr S32 MinRowsWithChat = 4;
constexpr S32 MaxRowsWithChat = 18;
/// Kept free for the list of players, below the typed line.
constexpr S32 PlayerListHeight = 22;

const Point& getPointer()
{
    return DisplayManager::getScreenInfo()->getMousePos();
}

}  // namespace

// Controller buttons are turned into keys first, so the tests below cover both. The divider is let
// go before the switch, where a click may grab it again.
bool QueryServersUserInterface::onKeyDown(InputCode code)
{
    code = InputCodeManager::convertJoystickToKeyboard(code);
    mMouseActive = isBetween(code, InputCode::MouseLeft, InputCode::MouseRight);
    mDividerGrabbed = false;

    // Tested before the base class and the fixed keys, so the player's binding for the chat wins
    // over them.
    if (checkInputCode(BindingName::OutOfGameChat, code)) {
        toggleChatPane();
        return true;
    }
    if (UserInterface::onKeyDown(code))
        return true;

    switch (code) {
    case InputCode::Left:
        mChosenColumn = std::max(mChosenColumn - 1, 0);
        return true;
    case InputCode::Right:
        mChosenColumn = std::min(mChosenColumn + 1, ServerList::ColumnCount - 1);
        return true;
    case InputCode::MouseLeft:
        handleClick(getPointer());
        return true;
    case InputCode::Enter:
    case InputCode::ButtonStart:
        // Enter serves both the chat and the table, and typed text decides which. The start button
        // joins even when text is waiting.
        if (code == InputCode::Enter && hasTypedText())
            sendTypedMessage();
        else
            joinSelectedServer();
        return true;
    case InputCode::Escape:
        playBoop();
        leaveLobby();
        getUIManager()->reactivatePrevUI();
        return true;
    default:
        // With no entries the selection keys are not used up and go on to the line editor.
        return handleSelectionKey(code) || mLineEditor.handleKey(code);
    }
}

void QueryServersUserInterface::toggleChatPane()
{
    mChatPaneShown = !mChatPaneShown;
    if (mChatPaneShown) {
        getUIManager()->activate<ChatUserInterface>();
        getUIManager()->getUI<ChatUserInterface>()->setDrawScreenBelow(false);
    }
}

bool QueryServersUserInterface::handleSelectionKey(InputCode code)
{
    // The steps below divide by the number of entries and select one of them, so they need at
    // least one.
    if (getEntries().empty())
        return false;

    if (code == InputCode::Up)
        moveSelection(-1);
    else if (code == InputCode::Down)
        moveSelection(1);
    else if (code == InputCode::PageUp)
        pageBack();
    else if (code == InputCode::PageDown)
        pageForward();
    else
        return false;

    // Cleared after the move, so that the first key press starts from the row under the pointer.
    // From then on the remembered row id counts.
    mMouseSelects = false;
    Cursor::disableCursor();
    return true;
}

void QueryServersUserInterface::handleClick(const Point& pointer)
{
    // The titles count as a row, and so does the description below a full page.
    const S32 rowsBottom = TitleBandTop + std::min(getEntries().size() + 1, rowsPerPage() + 2) * RowHeight;

    // With 3 entries and 8 rows to a page, rowsBottom is 65 + min(4, 10) * 18 = 137, so a click on
    // the blank space further down joins nothing.
    if (isOverTitles(pointer)) {
        // onMouseMoved has already set the chosen column to the title under the pointer.
        sortByChosenColumn();
    } else if (pointer.y < TitleBandTop) {
        // The same condition under which renderBanner draws the buttons, so hidden ones cannot be
        // clicked.
        if (lastPageIndex() > 0)
            for (const Button& button : mPageButtons)
                button.click(pointer);
    } else if (isOverDivider(pointer)) {
        mDividerGrabbed = true;
    } else if (pointer.y <= rowsBottom) {
        joinSelectedServer();
    }
}

void QueryServersUserInterface::onKeyUp(InputCode)
{
    if (std::exchange(mDividerGrabbed, false))
        Cursor::enableCursor();
    Cursor::select(Cursor::Shape::Arrow);
}

void QueryServersUserInterface::onTextInput(char character)
{
    if (character)
        mLineEditor.addChar(character);
}

void QueryServersUserInterface::onMouseMoved()
{
    // While the button is held, the selection and the chosen column stay as they are.
    if (InputCodeManager::getState(InputCode::MouseLeft)) {
        onMouseDragged();
        return;
    }

    const Point& pointer = getPointer();
    // Off the titles the choice falls back to the sorted column, which removes the outline of the
    // chosen title.
    mChosenColumn = mServers.getOrderColumn();
    if (isOverTitles(pointer)) {
        // Searches from the right for the last column that starts left of the pointer. At x 450,
        // the starts 616 and 493 are passed over and 449 fits, which is column 2. Column 0 takes
        // whatever remains.
        mChosenColumn = ServerList::ColumnCount - 1;
        while (mChosenColumn > 0 && Columns[mChosenColumn].x >= pointer.x)
            --mChosenColumn;
    }

    Cursor::enableCursor();
    Cursor::select(isOverDivider(pointer) ? Cursor::Shape::VerticalResize : Cursor::Shape::Arrow);
    mMouseSelects = mMouseActive = true;
}

void QueryServersUserInterface::onMouseDragged()
{
    if (!mDividerGrabbed)
        return;

    // A pointer at y 300 gives (300 - 137) / 18 = 9 rows, which puts the divider at 299. The
    // limits hold it between 209 and 461.
    const S32 rows = (static_cast<S32>(getPointer().y) - HeightAroundRows) / RowHeight;
    mRowsWithChat = std::clamp(rows, MinRowsWithChat, MaxRowsWithChat);
    // Has to follow the new row count, since getDividerY is computed from it.
    mChatLines = (getCanvasHeight() - getDividerY() - PlayerListHeight) / ChatLineHeight - 1;
}

bool QueryServersUserInterface::isOverTitles(const Point& pointer)
{
    return pointer.y >= TitleBandTop && pointer.y < TitleBandTop + TitleBandHeight;
}

bool QueryServersUserInterface::isOverDivider(const Point& pointer) const
{
    // With 8 rows the divider lies at 281 and can be grabbed from 277 to 285. Without the chat
    // pane there is nothing to grab.
    return mChatPaneShown && std::abs(pointer.y - getDividerY()) <= DividerReach;
}

}  // namespace Vorn
