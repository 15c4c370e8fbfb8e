/*
 * Pages through the instructions and checks their pictures and the order of the pages. Layout is
 * judged by counting lit pixels in parts of the picture, and changes of content by comparing whole
 * pictures. Pages wrap around at both ends, and opening the screen normally starts at the first
 * page, whereas activatePage() starts at a given one.
 */
#include "vorn/client/screens/instructions_screen.h"

#include "support/client/client_fixture.h"
#include "vorn/client/screens/main_menu_screen.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/input_code_manager.h"

namespace Vorn::Test {
namespace {

using Instructions = InstructionsUserInterface;

class InstructionsTest : public ClientTest
{
protected:
    S32 page() const { return screen<Instructions>().getPage(); }
};

TEST_F(InstructionsTest, EveryPageStaysWithinItsFrame)
{
    open<Instructions>();
    for (S32 number = 1; number <= Instructions::PageCount; ++number) {
        SCOPED_TRACE(number);
        const Picture picture = screenshot(formatString("instructions_%02d", number));
        // The page must have real content, while narrow strips along the right and bottom edges
        // must stay dark. Text that is too long or too low would light them.
        EXPECT_GT(picture.countLit(Rect(0, 36, 800, 566)), 2000);
        EXPECT_EQ(picture.countLit(Rect(797, 36, 800, 566)), 0);
        EXPECT_EQ(picture.countLit(Rect(0, 564, 800, 567)), 0);
        press(InputCode::Right);
    }
    // One press of Right per page has led past the last one and back to the first.
    EXPECT_EQ(page(), Instructions::ControlsPage);
}

TEST_F(InstructionsTest, OpensAtAnyPageAndNextTimeAtTheFirst)
{
    screen<Instructions>().activatePage(Instructions::AdvancedCommandsPage);
    // The key that opens the help also turns to the next page while it is open.
    press(keyFor(BindingName::Help));
    EXPECT_EQ(page(), Instructions::SoundCommandsPage);

    press(InputCode::Escape);
    EXPECT_TRUE(isCurrent<MainMenuUserInterface>());

    open<Instructions>();
    // Going left from the first page wraps to the last, which also proves that the page left
    // earlier was not remembered.
    press(InputCode::Left);
    EXPECT_EQ(page(), Instructions::TestCommandsPage);
}

TEST_F(InstructionsTest, ShowsTheControlsOfTheMoment)
{
    const auto look = [this] {
        open<Instructions>();
        const Picture picture = render();
        press(InputCode::Escape);
        return picture;
    };
    const Picture before = look();
    // Two pictures with nothing changed have to match first; otherwise a difference after the
    // rebinding would prove nothing.
    EXPECT_TRUE(look() == before);

    screen<Instructions>().setInputCode(BindingName::DropItem, InputCode::F9);
    EXPECT_FALSE(look() == before);

    settings().getInputCodeManager()->setInputMode(InputMode::Joystick);
    open<Instructions>();
    screenshot("instructions_joystick");
}

}  // namespace
}  // namespace Vorn::Test
