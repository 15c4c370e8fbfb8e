/*
 * Sends keys and characters to the menu rows and checks what they store, what they show and what
 * they report to their callbacks. The stored and the shown value can differ, as with units,
 * placeholders and masked text, so both are checked.
 */
#include "vorn/client/widgets/counter_menu_item.h"
#include "vorn/client/widgets/text_entry_menu_item.h"
#include "vorn/client/widgets/toggle_menu_item.h"
#include "vorn/core/config/input_code_manager.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

using enum InputCode;

void press(MenuItem& item, std::initializer_list<InputCode> keys)
{
    for (const InputCode key : keys)
        item.handleKey(key);
}

TEST(MenuItemTest, ToggleWrapsOrStopsAndReportsEveryStep)
{
    for (const bool wrap : {true, false}) {
        Vector<S32> reported;
        // The start index 9 is brought down to 2, the last option. From there Right wraps to 0 or
        // stays at 2, and the s picks the next option with that initial. A step that changes
        // nothing is still reported.
        ToggleMenuItem item("Size:", {"Small", "Medium", "Super"}, 9, wrap, [&](S32 i) { reported.push_back(i); });

        press(item, {Right, Left});
        item.handleTextInput('s');

        EXPECT_EQ(reported, wrap ? (Vector<S32>{0, 2, 0}) : (Vector<S32>{2, 1, 2}));
    }
}

TEST(MenuItemTest, CounterStepsWithinItsRangeAndIsTypedBelowIt)
{
    CounterMenuItem item("Players:", 5, S32Max, 2, S32Max, "players", "Fewest");

    // The step is S32Max, so 5 plus one step must stop at S32Max instead of overflowing. One step
    // back gives 0, which is raised to the minimum of 2.
    press(item, {Right, Right});
    EXPECT_EQ(item.getIntValue(), S32Max);
    press(item, {Left});
    EXPECT_EQ(item.getValueDisplayText(), "Fewest");
    press(item, {Backspace, Digit1, Keypad7});
    EXPECT_EQ(item.getValueDisplayText(), "17 players");
}

TEST(MenuItemTest, TimeIsTypedAsMinutesAndSecondsAndStoredAsMinutes)
{
    TimeCounterMenuItem item("Time:", 0, 6000, "Unlimited", "", 5);
    EXPECT_EQ(item.getValueDisplayText(), "Unlimited");

    // The semicolon ends the minutes. The 7 leaves no trace, as no minute has 70 seconds, so 125
    // seconds remain, or 2.083 minutes.
    press(item, {Digit2, Semicolon, Digit7, Digit5});
    EXPECT_EQ(item.getValueDisplayText(), "2:05 mins");
    EXPECT_EQ(item.getValue(), "2.083");

    // 0.74 minutes are 44.4 seconds, rounded to 45 in steps of 5. With Shift, Right adds 60
    // seconds.
    item.setValue("0.74");
    EXPECT_EQ(item.getValueDisplayText(), "45 secs");

    InputCodeManager::setState(Shift, true);
    press(item, {Right});
    InputCodeManager::resetStates();
    EXPECT_EQ(item.getIntValue(), 105);
}

TEST(MenuItemTest, PlaceholderStandsInForTheValueOnly)
{
    MaskedTextEntryMenuItem item("Password:", "", "<none>", "", 8);
    EXPECT_EQ(item.getValue(), "<none>");
    EXPECT_EQ(item.getPrompt(), "");

    item.handleTextInput('x');

    EXPECT_EQ(item.getValue(), "x");
    EXPECT_EQ(item.getValueDisplayText(), "*");
}

TEST(MenuItemTest, ATextRowReportsEveryKeyAndAPromptOnlyItsEdits)
{
    TextEntryMenuItem row("Name:", "ab", "", "", 8);
    SimpleTextEntryMenuItem prompt("Id:", 8, {});
    prompt.setValue("ab");

    const std::pair<TextEntryMenuItem*, Vector<std::string>> cases[] = {
        {&row, {"a", "a", "a", "xa"}},
        {&prompt, {"a", "a", "xa"}},
    };
    for (const auto& [item, expected] : cases) {
        Vector<std::string> reported;
        item->setChangeCallback([&](const std::string& text) { reported.push_back(text); });

        // The row reports all three keys, the prompt only two of them. Left puts the cursor before
        // the a, so x gives xa, and character 0 is not reported by either.
        press(*item, {Backspace, Up, Left});
        item->handleTextInput('x');
        item->handleTextInput(0);

        EXPECT_EQ(reported, expected);
    }
}

}  // namespace
}  // namespace Vorn
