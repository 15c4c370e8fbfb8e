/*
 * Lets the player pick an action from two columns and bind a key or button to it. onActivate fills
 * mItems from the tables of the current input mode, left column first, so one index covers both
 * columns and mFirstColumnItemCount tells where the right one begins. onKeyDown sends a key to
 * navigate, which moves the selection or starts a capture, or, while mCapturingIndex is set, to
 * capture, which stores the binding or refuses the key. The render methods draw from the same
 * state, and leaving the screen saves the settings.
 */
#include "vorn/client/screens/key_def_menu_screen.h"

#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/shapes.h"
#include "vorn/media/input/cursor.h"
#include "vorn/media/input/joystick.h"
#include "vorn/media/input/joystick_render.h"

namespace Vorn {
namespace {

constexpr S32 Margin = 15;
constexpr S32 TitleY = 15;
constexpr S32 TitleSize = 30;
constexpr S32 NoteY = 78;
constexpr S32 NoteSize = 14;
constexpr S32 FooterHeight = 35;
constexpr S32 FooterSize = 18;

constexpr S32 ItemsTop = 130;
constexpr S32 RowHeight = 30;
constexpr S32 TextOffset = 5;
constexpr S32 TextSize = 15;
constexpr S32 PromptSize = 13;
constexpr S32 KeyColumnPercent = 70;

constexpr S32 HintsGap = 10;
constexpr S32 HintPitch = 20;
constexpr U32 ErrorMs = 6000;
// The fade is the last part of ErrorMs, not an addition to it: a message stands at full strength
// for five seconds and fades during the sixth.
constexpr F32 ErrorFadeMs = 1000;

constexpr const char* CycleHelp = "Toggles your weapons, use as an alternative to Select Weapon commands";
constexpr const char* SelectHelp = "Use as an alternative to Advance Weapon";

using enum BindingName;

// The actions that both input modes list

constexpr KeyDefMenuItem NextWeapon{"Advance Weapon", SelNextWeapon, CycleHelp};
constexpr KeyDefMenuItem NextWeaponAlt{"Advance Weapon (alt.)", SelNextWeapon2,
                                       "Alternate toggle key to give you more flexibility"};
constexpr KeyDefMenuItem PreviousWeapon{"Previous Weapon", SelPrevWeapon, CycleHelp};
constexpr KeyDefMenuItem Weapon1{"Select Weapon 1", SelWeapon1, SelectHelp};
constexpr KeyDefMenuItem Weapon2{"Select Weapon 2", SelWeapon2, SelectHelp};
constexpr KeyDefMenuItem Weapon3{"Select Weapon 3", SelWeapon3, SelectHelp};
constexpr KeyDefMenuItem Module1{"Activate Module 1", ActivateModule1,
                                 "Module 1 will be active while this key/button is held down"};
constexpr KeyDefMenuItem Module2{"Activate Module 2", ActivateModule2,
                                 "Module 2 will be active while this key/button is held down"};
constexpr KeyDefMenuItem MapMode{"Toggle Map Mode", ShowCmdrMap};
constexpr KeyDefMenuItem Scores{"Show Scoreboard", ShowScoreboard,
                                "Scoreboard will be visible while this key/button is held down"};
constexpr KeyDefMenuItem Rating{"Toggle Level Rating", ToggleRating};

/// These close the right column.
constexpr KeyDefMenuItem ChatItems[] = {
    {"Quick Chat", QuickChat},  {"Team Chat", TeamChat},         {"Global Chat", GlobalChat},
    {"Enter Command", Command}, {"Record Voice Msg", VoiceChat},
};

// The order is that of the rows on screen. These twelve fill the left column; the right one gets
// six weapon rows and the five chat rows, which makes 23 items.
constexpr KeyDefMenuItem KeyboardLeft[] = {
    {"Ship Up", ShipUp},
    {"Ship Down", ShipDown},
    {"Ship Left", ShipLeft},
    {"Ship Right", ShipRight},
    {"Fire", Fire, "The mouse will always be used to aim your ship"},
    Module1,
    Module2,
    {"Drop Flag", DropItem, "Drop flag when this key is pressed"},
    {"Configure Ship Loadouts", ShowLoadoutMenu},
    MapMode,
    Scores,
    Rating,
};
constexpr KeyDefMenuItem KeyboardRight[] = {Weapon1, Weapon2, Weapon3, NextWeapon, NextWeaponAlt, PreviousWeapon};

// Steering and firing have no rows here, since the sticks do both in this mode.
constexpr KeyDefMenuItem JoystickLeft[] = {
    NextWeapon,
    NextWeaponAlt,
    PreviousWeapon,
    Module1,
    Module2,
    {"Drop Flag", DropItem},
    {"Configure Loadout", ShowLoadoutMenu},
    MapMode,
    Scores,
    Rating,
};
constexpr KeyDefMenuItem JoystickRight[] = {Weapon1, Weapon2, Weapon3};

// Asked both when navigating and when capturing. A capture treats these two as a way out, so
// neither can be bound on this screen.
bool isCancelKey(InputCode code)
{
    return code == InputCode::Escape || code == InputCode::ButtonBack;
}

/// The settings file holds keys by name, so one without a name would be lost at the next start.
bool canBeBound(InputCode code)
{
    // Turns the code into its name and back. A code whose name is missing or belongs to another
    // code does not come back as itself and is turned down.
    const bool hasName = code != InputCode::Unknown &&
                         InputCodeManager::stringToInputCode(InputCodeManager::inputCodeToString(code)) == code;
    // The directions of both sticks are kept for steering and firing. The test relies on their
    // codes lying together in the enumeration.
    return hasName && !isBetween(code, InputCode::Stick1Left, InputCode::Stick2Down);
}

}  // namespace

void KeyDefMenuUserInterface::onActivate()
{
    mSelectedIndex = 0;
    mCapturingIndex.reset();
    mErrorMessageTimer.clear();

    // The input mode is read here alone, so the tables stay the same for as long as the screen is
    // up.
    mForJoystick = getGame()->getInputMode() == InputMode::Joystick;
    if (mForJoystick)
        setColumns(JoystickLeft, JoystickRight);
    else
        setColumns(KeyboardLeft, KeyboardRight);
}

void KeyDefMenuUserInterface::setColumns(std::span<const KeyDefMenuItem> left, std::span<const KeyDefMenuItem> right)
{
    // Must match the length of the left span: selection, mouse handling and drawing all use it to
    // tell the columns apart.
    mFirstColumnItemCount = static_cast<S32>(left.size());
    // The screen can be activated many times, and without this the rows of the last visit would
    // stay in front of the new ones.
    mItems.clear();
    for (const std::span<const KeyDefMenuItem> items : {left, right, std::span<const KeyDefMenuItem>(ChatItems)})
        std::ranges::copy(items, std::back_inserter(mItems));
}

// The count includes the item itself, hence the comparison with 1: two actions on the same key
// give 2, and both rows are marked. Only actions listed for the current mode are compared.
bool KeyDefMenuUserInterface::isDuplicateBinding(S32 index) const
{
    const auto getKey = [this](const KeyDefMenuItem& item) { return getInputCode(item.binding); };
    return std::ranges::count(mItems, getKey(mItems[index]), getKey) > 1;
}

void KeyDefMenuUserInterface::idle(U32 timeDelta)
{
    mErrorMessageTimer.update(timeDelta);
}

// Input

bool KeyDefMenuUserInterface::onKeyDown(InputCode code)
{
    // The base class goes first, so a key that it handles can be neither captured nor used to
    // navigate.
    if (UserInterface::onKeyDown(code))
        return true;

    // A capture takes any key that gets here, even one it refuses or ignores, so the sound plays
    // and the key counts as handled. When navigating, an unknown key is passed back without a
    // sound.
    if (isCapturing())
        capture(code);
    else if (!navigate(code))
        return false;

    playBoop();
    return true;
}

// The order of the tests matters: cancelling and the reserved keys come before the general check.
// A refused key leaves mCapturingIndex set, so the player can try another at once, and so does a
// key that canBeBound turns down, though without a message.
void KeyDefMenuUserInterface::capture(InputCode code)
{
    if (isCancelKey(code)) {
        mCapturingIndex.reset();
    } else if (isBetween(code, InputCode::F1, InputCode::F12)) {
        refuse("Keys F1 - F12 are reserved.  You cannot redefine them.  Sorry!");
    } else if (code == InputCode::Ctrl) {
        refuse("Control key is reserved.  You cannot use it for binding.  Sorry!");
    } else if (canBeBound(code)) {
        // Other actions on the same key keep it. The clash is shown in red by renderRow and left
        // for the player to settle.
        setInputCode(mItems[*mCapturingIndex].binding, code);
        mCapturingIndex.reset();
    }
}

void KeyDefMenuUserInterface::refuse(const char* message)
{
    mErrorMessage = message;
    mErrorMessageTimer.resetTo(ErrorMs);
}

bool KeyDefMenuUserInterface::navigate(InputCode code)
{
    using enum InputCode;
    if (code == MouseLeft) {
        chooseRowUnderPointer();
        // After a click off the rows this is the row that was already selected, so the capture
        // starts there.
        mCapturingIndex = mSelectedIndex;
    } else if (code == Space || code == Enter || code == ButtonStart) {
        // The key that opens the capture is not itself captured, because onKeyDown has already
        // chosen navigate for it; the next key is the one that counts.
        mCapturingIndex = mSelectedIndex;
    } else if (code == Left || code == Right || code == DPadLeft || code == DPadRight) {
        moveSelectionTo(getIndexInOtherColumn());
    } else if (code == Up || code == DPadUp) {
        // Adding the size before taking 1 away keeps the remainder from going negative: from row 0
        // of 23 it gives 22 % 23 = 22, the last item.
        moveSelectionTo((mSelectedIndex + mItems.size() - 1) % mItems.size());
    } else if (code == Down || code == DPadDown) {
        moveSelectionTo((mSelectedIndex + 1) % mItems.size());
    } else if (isCancelKey(code)) {
        // Bindings change as soon as they are captured, but this screen writes them out only here,
        // on the way back to the previous one.
        getSettings()->save();
        getUIManager()->reactivatePrevUI();
    } else {
        return false;
    }
    return true;
}

void KeyDefMenuUserInterface::moveSelectionTo(S32 index)
{
    mSelectedIndex = index;
    // Turns the pointer off while the keys steer the selection; onMouseMoved turns it on again.
    Cursor::disableCursor();
}

S32 KeyDefMenuUserInterface::getIndexInOtherColumn() const
{
    // The limit matters if the right column is the longer one: a row beyond the end of the left
    // column leads to its last row.
    if (!isInLeftColumn(mSelectedIndex))
        return std::min(mSelectedIndex - mFirstColumnItemCount, mFirstColumnItemCount - 1);

    const S32 beside = mSelectedIndex + mFirstColumnItemCount;
    // With twelve rows on the left, row 3 leads to item 15. Row 11 would lead to item 23, which
    // does not exist in a list of 23, so the selection goes to the top of the left column.
    return mItems.isValidIndex(beside) ? beside : 0;
}

/// The keys may have chosen another row since the pointer last moved. Off the rows, the selection stays.
void KeyDefMenuUserInterface::chooseRowUnderPointer()
{
    const Point& mouse = DisplayManager::getScreenInfo()->getMousePos();
    const S32 y = static_cast<S32>(mouse.y) - ItemsTop;
    const bool isLeft = isOnLeftSide(mouse.x);
    // Integer division rounds towards zero, so without the test a pointer 10 above the rows would
    // give -10 / 30 = 0 and choose the first row.
    const S32 row = y < 0 ? -1 : y / RowHeight;
    const S32 rowsInColumn = isLeft ? mFirstColumnItemCount : mItems.size() - mFirstColumnItemCount;
    if (row < 0 || row >= rowsInColumn)
        return;

    Cursor::enableCursor();
    mSelectedIndex = isLeft ? row : mFirstColumnItemCount + row;
}

bool KeyDefMenuUserInterface::isOnLeftSide(F32 x) const
{
    return static_cast<S32>(x) < (getCanvasWidth() - Margin) / 2;
}

// Unlike a click, a movement always selects something: above the rows it takes the first of the
// column and below them the last. In keyboard mode, row 15 on the right gives min(12 + 15, 22) =
// 22.
void KeyDefMenuUserInterface::onMouseMoved()
{
    Cursor::enableCursor();

    const Point& mouse = DisplayManager::getScreenInfo()->getMousePos();
    const S32 row = std::max(0, (static_cast<S32>(mouse.y) - ItemsTop) / RowHeight);
    if (isOnLeftSide(mouse.x))
        mSelectedIndex = std::min(row, mFirstColumnItemCount - 1);
    else
        mSelectedIndex = std::min(mFirstColumnItemCount + row, mItems.size() - 1);
}

// Drawing

void KeyDefMenuUserInterface::render()
{
    // The game is drawn behind the menu only while there is a connection to a server.
    if (getGame()->getConnectionToServer())
        getUIManager()->renderGameScreenDimmed();

    renderHeader();
    for (S32 i = 0; i < mItems.size(); ++i)
        renderRow(i);
    renderHints();
}

void KeyDefMenuUserInterface::renderHeader() const
{
    setGLColor(Colors::White);
    drawCenteredString(TitleY, TitleSize, mForJoystick ? "Define Keys: [Joystick]" : "Define Keys: [Keyboard]");
    drawCenteredString(getCanvasHeight() - FooterHeight, FooterSize,
                       "UP, DOWN, LEFT, RIGHT to choose | ENTER to select | ESC exits menu");

    setGLColor(Colors::Green);
    drawCenteredString(NoteY, NoteSize,
                       "You can define different keys for keyboard or joystick mode.  Switch in Options menu.");
}

void KeyDefMenuUserInterface::renderRow(S32 index) const
{
    const S32 columnWidth = getCanvasWidth() / 2 - Margin;
    const bool isLeft = isInLeftColumn(index);
    const S32 x = 2 * Margin + (isLeft ? 0 : columnWidth);
    // Rows on the right count from zero again. With twelve items on the left, item 14 is row 2, so
    // y is 130 + 2 * 30 = 190.
    const S32 y = ItemsTop + (isLeft ? index : index - mFirstColumnItemCount) * RowHeight;

    // The text starts one margin inside the bar, so the bar begins at x - Margin. On a canvas 800
    // wide a column is 385 wide and the left bar runs from 15 to 400, where the right one begins.
    if (index == mSelectedIndex)
        drawFilledRect(x - Margin, y, x + columnWidth - Margin, y + RowHeight + 1, Colors::Blue40, Colors::Blue);

    setGLColor(Colors::Cyan);
    drawString(x, y + TextOffset, TextSize, mItems[index].text);

    // Multiplies before dividing, as 70 / 100 would be 0 in integers. A column of 385 puts the key
    // 269 to the right of the text.
    const S32 keyX = x + columnWidth * KeyColumnPercent / 100;
    // An empty optional equals no index, so without a capture every row shows its key.
    if (index == mCapturingIndex) {
        setGLColor(Colors::Red);
        drawStringcTop(keyX, y + TextOffset + 1, PromptSize, "Press Key or Button");
    } else {
        setGLColor(Colors::White);
        JoystickRender::renderControllerButton(keyX, y + TextOffset, Joystick::selectedPresetIndex,
                                               getInputCode(mItems[index].binding),
                                               isDuplicateBinding(index) ? &Colors::Red : nullptr);
    }
}

void KeyDefMenuUserInterface::renderHints() const
{
    const S32 y = ItemsTop + getRowCount() * RowHeight + HintsGap;

    setGLColor(Colors::Green);
    drawCenteredString(y, TextSize, getSelectedItem().help);

    setGLColor(Colors::Yellow);
    drawCenteredString(y + HintPitch, TextSize,
                       mForJoystick
                           ? "HINT: You will be using the left joystick to steer, the right to fire"
                           : "HINT: You will be using the mouse to aim, so make good use of your mouse buttons");

    if (const U32 timeLeft = mErrorMessageTimer.getCurrent()) {
        // More than a second before the end the quotient exceeds 1 and is capped; with 250 ms left
        // the message is drawn at an alpha of 0.25.
        setGLColor(Colors::Red, std::min(1.0f, static_cast<F32>(timeLeft) / ErrorFadeMs));
        drawCenteredString(y + 2 * HintPitch, TextSize, mErrorMessage);
    }
}

}  // namespace Vorn
