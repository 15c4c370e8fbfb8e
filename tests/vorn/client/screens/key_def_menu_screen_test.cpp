/*
 * Works the key binding screen with keys and pointer and checks which row is selected, which is
 * captured and what gets bound. Enter or a click starts a capture, and the next acceptable key
 * becomes the row's binding, in the running game as well as in the stored settings. The rows form
 * one list laid out in two columns, with the right one a row shorter, and many of the expected
 * values follow from that.
 */
#include "vorn/client/screens/key_def_menu_screen.h"

#include "support/client/client_fixture.h"
#include "support/core/test_settings.h"
#include "vorn/core/config/input_code_manager.h"

namespace Vorn {
namespace {

class KeyDefMenuTest : public Test::ClientTest
{
protected:
    KeyDefMenuUserInterface& keys() const { return screen<KeyDefMenuUserInterface>(); }
    std::string selected() const { return keys().getSelectedItem().text; }
};

TEST_F(KeyDefMenuTest, AReboundKeyWorksAtOnceAndSurvivesARestart)
{
    hostAndPlay();
    open<KeyDefMenuUserInterface>();
    // The screen opens with Ship Up selected, so this captures the first row and K becomes its
    // key.
    press(InputCode::Enter);
    press(InputCode::K);
    press(InputCode::Escape);

    const F32 startY = ship(client()).getPos().y;
    hold(InputCode::K, 500);
    // Up is towards smaller y.
    EXPECT_LT(ship(client()).getPos().y, startY - 50);
    EXPECT_EQ(Vorn::Test::makeSettings(folder())->getInputCodeManager()->getBinding(BindingName::ShipUp), InputCode::K);
}

TEST_F(KeyDefMenuTest, AClickCapturesTheRowUnderThePointerOrElseTheSelectedOne)
{
    // A pointer that is on a row wins over the selection. At {100, 599} there is no row: the move
    // selects the last one of the left column, Down goes on to Select Weapon 1 at the top of the
    // right, and the click takes that. At {700, 470} Down wraps from the very last row to Ship Up
    // in the same way.
    const struct
    {
        Point pointer;
        const char* captured;
    } cases[] = {
        {{100, 175}, "Ship Down"},
        {{100, 50}, "Ship Down"},
        {{100, 599}, "Select Weapon 1"},
        {{700, 470}, "Ship Up"},  // the right column is a row shorter
    };

    for (const auto& [pointer, captured] : cases) {
        SCOPED_TRACE(captured);
        open<KeyDefMenuUserInterface>();
        moveMouse(pointer);
        // Moves the selection away from where the pointer put it, so that the two can be told
        // apart.
        press(InputCode::Down);

        press(InputCode::MouseLeft);
        ASSERT_TRUE(keys().isCapturing());
        EXPECT_EQ(selected(), captured);
    }
}

TEST_F(KeyDefMenuTest, KeysThatAreReservedOrHaveNoNameAreNotCaptured)
{
    const InputCode before = keyFor(BindingName::ShipUp);
    open<KeyDefMenuUserInterface>();
    press(InputCode::Enter);

    using enum InputCode;
    for (const InputCode code : {Ctrl, F3, Unknown, CapsLock, Stick1Left, Stick2Down}) {
        // Goes straight to the screen's handler. A refused key must leave the capture waiting, so
        // all the codes can be tried in a single capture.
        keys().onKeyDown(code);
        EXPECT_TRUE(keys().isCapturing()) << toIndex(code);
    }
    screenshot("key_def_capturing");

    press(Escape);
    // Escape ends the capture alone: the screen stays open and the old binding remains.
    EXPECT_FALSE(keys().isCapturing());
    EXPECT_TRUE(isCurrent<KeyDefMenuUserInterface>());
    EXPECT_EQ(keyFor(BindingName::ShipUp), before);
}

TEST_F(KeyDefMenuTest, BothRowsThatShareAKeyAreMarked)
{
    open<KeyDefMenuUserInterface>();
    press(InputCode::Enter);
    // Gives Ship Up the key of Ship Down. Rows 0 and 1 now share it and both are marked, while row
    // 2 is not.
    press(keyFor(BindingName::ShipDown));
    screenshot("key_def_keyboard");

    EXPECT_TRUE(keys().isDuplicateBinding(0));
    EXPECT_TRUE(keys().isDuplicateBinding(1));
    EXPECT_FALSE(keys().isDuplicateBinding(2));
}

TEST_F(KeyDefMenuTest, KeysAndPointerStayWithinTheColumns)
{
    open<KeyDefMenuUserInterface>();
    // Up from the first row wraps to the very last. Left keeps the height, landing one short of
    // the left column's end. From that end, Right finds no neighbour in the shorter column and
    // wraps to Ship Up.
    const std::pair<InputCode, const char*> steps[] = {
        {InputCode::Up, "Record Voice Msg"},      {InputCode::Left, "Show Scoreboard"},
        {InputCode::Down, "Toggle Level Rating"}, {InputCode::Right, "Ship Up"},
        {InputCode::Right, "Select Weapon 1"},    {InputCode::Up, "Toggle Level Rating"},
    };
    for (const auto& [key, expected] : steps) {
        press(key);
        EXPECT_EQ(selected(), expected);
    }

    settings().getInputCodeManager()->setInputMode(InputMode::Joystick);
    // Opened again so that the rows are those of the joystick mode. A pointer above or below the
    // rows selects the nearest end of its column.
    open<KeyDefMenuUserInterface>();
    const std::pair<Point, const char*> places[] = {
        {{100, 0}, "Advance Weapon"},
        {{100, 599}, "Toggle Level Rating"},
        {{700, 599}, "Record Voice Msg"},
        {{400, 165}, "Select Weapon 2"},
    };
    for (const auto& [place, expected] : places) {
        moveMouse(place);
        EXPECT_EQ(selected(), expected);
    }
    press(InputCode::Enter);
    screenshot("key_def_joystick");
}

}  // namespace
}  // namespace Vorn
