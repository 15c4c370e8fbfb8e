#include "vorn/client/screens/menu_screen.h"

#include "support/client/client_fixture.h"
#include "vorn/client/widgets/text_entry_menu_item.h"
#include "vorn/media/gfx/screen_info.h"

namespace Vorn::Test {
namespace {

using enum InputCode;

constexpr S32 RowsThatFit = 10;
/// Where the help of the selected row begins, on the canvas of 600 units
constexpr F32 HelpTop = 515;

/// Rows called "Row 0" and so on, with the digits as shortcuts.
class NumberedMenu : public MenuUserInterface
{
public:
    using MenuUserInterface::MenuUserInterface;

    void addRows(S32 count)
    {
        for (S32 i = 0; i < count; ++i) {
            const InputCode key = i <= 9 ? Digit0 + i : NoShortcut;
            addItem(
                "Row " + std::to_string(i), [this, i] { chosen.push_back(i); }, "Some help", key);
        }
    }

    S32 getTopRow() { return updateTopRowItem(); }

    Vector<S32> chosen;
    S32 escapes = 0;

private:
    void onEscape() override { ++escapes; }
};

class MenuScreenTest : public ClientTest
{
protected:
    NumberedMenu& openMenu(S32 rowCount)
    {
        NumberedMenu& list = screen<NumberedMenu>();
        list.clearMenuItems();
        list.chosen.clear();
        list.addRows(rowCount);
        return open<NumberedMenu>();
    }
};

TEST_F(MenuScreenTest, KeysControllerAndMouseChooseRows)
{
    const NumberedMenu& list = openMenu(3);

    for (const InputCode key : {Up, Enter, Tab, Space, DPadDown, ButtonStart, Digit2, ButtonBack, Escape})
        press(key);
    press({Shift, Tab});
    press(Enter);
    click({400, 245});

    EXPECT_EQ(list.chosen, (Vector<S32>{2, 0, 1, 2, 1, 0}));
    EXPECT_EQ(list.escapes, 2);
}

TEST_F(MenuScreenTest, AClickChoosesTheRowUnderThePointerWhicheverRowIsSelected)
{
    NumberedMenu& list = openMenu(3);
    const Point onLastRow(400, 331);
    moveMouse(onLastRow);
    ASSERT_EQ(list.getChosenIndex(), 2);

    press(Up);
    press(MouseLeft);

    // Opened anew, the menu selects its first row, but the pointer still rests on the last.
    open<NumberedMenu>();
    ASSERT_EQ(list.getChosenIndex(), 0);
    press(MouseLeft);

    EXPECT_EQ(list.chosen, (Vector<S32>{2, 2}));
}

TEST_F(MenuScreenTest, AClickOffTheShownRowsActsOnTheSelectedOne)
{
    constexpr F32 AboveTheRows = 20;
    constexpr F32 OnTheFirstShownRow = 100;
    constexpr F32 BelowTheRows = 560;
    const struct
    {
        S32 rows;
        F32 pointerY;
        InputCode key;
        S32 expected;
    } cases[] = {
        {3, AboveTheRows, Down, 1},
        {3, BelowTheRows, Up, 1},
        {25, OnTheFirstShownRow, Up, 15},
        {25, AboveTheRows, Up, 24},
    };

    for (const auto& [rows, pointerY, key, expected] : cases) {
        SCOPED_TRACE(testing::Message() << rows << " rows, pointer at " << pointerY);
        NumberedMenu& list = openMenu(rows);
        moveMouse({400, pointerY});
        press(key);
        render();
        step(500);

        press(MouseLeft);
        EXPECT_EQ(list.chosen, (Vector<S32>{expected}));
        EXPECT_EQ(list.getChosenIndex(), expected);
    }
}

TEST_F(MenuScreenTest, TextRowTakesTheKeysThatAreOtherwiseShortcuts)
{
    NumberedMenu& list = openMenu(2);
    list.addItem<TextEntryMenuItem>("NAME:", "", "", "", 20);

    selectRow("NAME:");
    type("1 0");

    EXPECT_EQ(row("NAME:").getValue(), "1 0");
    EXPECT_TRUE(list.chosen.empty());
}

TEST_F(MenuScreenTest, LongListScrollsAndAHeldKeyStopsAtItsEnd)
{
    NumberedMenu& list = openMenu(25);

    for (S32 repeat = 0; repeat < 40; ++repeat)
        keyDown(Down);
    keyUp(Down);
    EXPECT_EQ(list.getChosenIndex(), 24);
    EXPECT_EQ(list.getTopRow(), 25 - RowsThatFit);

    press(Down);
    EXPECT_EQ(list.getChosenIndex(), 0);
    EXPECT_EQ(list.getTopRow(), 0);

    moveMouse({400, 300});
    press(MouseWheelDown);
    EXPECT_EQ(list.getTopRow(), 1);
    screenshot("long_menu");

    moveMouse({400, 560});
    EXPECT_GT(list.getTopRow(), 1);
}

TEST_F(MenuScreenTest, TheDownArrowEndsAboveTheSelectedRowsHelp)
{
    openMenu(RowsThatFit);
    const Picture allRows = render();
    openMenu(RowsThatFit + 1);
    const Rect arrow = allRows.changedBounds(screenshot("menu_down_arrow"));

    EXPECT_GT(arrow.getHeight(), 10);
    EXPECT_LT(arrow.max.y, HelpTop);
}

TEST_F(MenuScreenTest, AScrolledListDrawsAndFindsEachRowAtItsOwnItemsSize)
{
    /// Tells the size and the top at which it was last drawn.
    class SizedRow : public MenuItem
    {
    public:
        using MenuItem::MenuItem;

        void render(S32 x, S32 y, S32 textSize, bool isSelected) const override
        {
            drawnAt = {y, textSize};
            MenuItem::render(x, y, textSize, isSelected);
        }

        mutable std::optional<std::pair<S32, S32>> drawnAt;
    };

    NumberedMenu& list = screen<NumberedMenu>();
    list.clearMenuItems();
    Vector<SizedRow*> rows;
    for (S32 i = 0; i < 15; ++i)
        rows.push_back(list.addItem<SizedRow>("Row " + std::to_string(i)));
    // Small rows above those that the list shows once scrolled to its end, and some among them: the first rows of the
    // list are not the sizes of the first rows shown.
    for (const S32 small : {0, 1, 2, 3, 4, 9, 12})
        rows[small]->setSize(MenuItemSizeSmall);
    open<NumberedMenu>();
    press(Up);
    ASSERT_EQ(list.getTopRow(), 15 - RowsThatFit);
    render();

    constexpr S32 NormalSize = 23;
    constexpr S32 SmallSize = 15;
    constexpr S32 Gap = 18;
    std::optional<S32> nextTop;
    for (S32 i = 0; i < 15; ++i) {
        SCOPED_TRACE(rows[i]->getPromptText());
        if (i < list.getTopRow()) {
            EXPECT_FALSE(rows[i]->drawnAt);
            continue;
        }
        ASSERT_TRUE(rows[i]->drawnAt);
        const auto [top, size] = *rows[i]->drawnAt;
        EXPECT_EQ(size, rows[i]->getSize() == MenuItemSizeSmall ? SmallSize : NormalSize);
        EXPECT_EQ(top, nextTop.value_or(top));
        nextTop = top + size + Gap;
    }

    // The pointer finds the rows where they are drawn. On the first or last one shown it would scroll the list.
    for (S32 i = list.getTopRow() + 1; i < list.getMenuItemCount() - 1; ++i) {
        const auto [top, size] = *rows[i]->drawnAt;
        moveMouse({400, F32(top + size / 2)});
        EXPECT_EQ(list.getChosenIndex(), i);
    }
}

TEST_F(MenuScreenTest, RowsAreCountedForTheCanvasOnWhichTheMenuIsShown)
{
    DisplayManager::getScreenInfo()->setGameCanvasSize(1600, 1200);
    screen<NumberedMenu>();
    DisplayManager::getScreenInfo()->resetGameCanvasSize();

    NumberedMenu& list = openMenu(15);
    press(Up);

    EXPECT_EQ(list.getTopRow(), 15 - RowsThatFit);
}

TEST_F(MenuScreenTest, RowMayEmptyItsOwnMenu)
{
    NumberedMenu& list = openMenu(2);
    list.addItem("CLEAR", [&list] { list.clearMenuItems(); });

    chooseRow("CLEAR");
    render();
    moveMouse({400, 300});
    press(X);

    EXPECT_EQ(list.escapes, 1);
}

}  // namespace
}  // namespace Vorn::Test
