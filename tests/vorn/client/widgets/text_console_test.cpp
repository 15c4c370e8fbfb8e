/*
 * Checks the console in two layers: ScrollBack, which breaks written text into rows and keeps them
 * in a ring, and TextConsole, which adds the input line, its history and the keys. The fixture
 * shows its console first, since a hidden one takes no input. Entered lines are fetched with
 * takeEnteredLine(), which hands a line out once.
 */
#include "vorn/client/widgets/text_console.h"

#include "vorn/core/base/heap_tally.h"

#include <gtest/gtest.h>

namespace Vorn::UI {
namespace {

using enum InputCode;
using Rows = Vector<std::string>;

TEST(ScrollBackTest, BreaksRowsAtLineEndsTabsAndTheRightEdge)
{
    const std::pair<const char*, Rows> cases[] = {
        {"one\r\ntwo\n", {"one", "two"}},
        {"a\tb", {"a       b"}},
        {"twelve chars\tb", {"twelve chars", "b"}},
        {"nineteen characters and more", {"nineteen characters", " and more"}},
    };
    for (const auto& [text, rows] : cases) {
        // A width of 20 holds 19 characters in a row. The tab after a fills up to column 8, while
        // the one after twelve characters starts a new row. The last line end adds no empty row.
        ScrollBack scrollBack(20, 5);
        scrollBack.write(text);
        EXPECT_EQ(scrollBack.getAllRows(), rows);
        EXPECT_EQ(scrollBack.getVisibleRow(4), rows.back());
    }
}

TEST(ScrollBackTest, KeepsItsOrderWhenResizedAfterTheRingHasWrapped)
{
    ScrollBack scrollBack(20, 5);
    for (S32 i = 0; i < 300; ++i)
        scrollBack.write(std::to_string(i) + '\n');

    // Of the 300 rows the ring keeps the newest 256, from 44 to 299. They stay in order and fill
    // the taller view from its bottom.
    scrollBack.resize(40, 300);

    EXPECT_EQ(scrollBack.getAllRows().front(), "44");
    EXPECT_EQ(scrollBack.getVisibleRow(298), "298");
    EXPECT_EQ(scrollBack.getVisibleRow(299), "299");
}

class TextConsoleTest : public testing::Test
{
protected:
    TextConsoleTest() { console.show(); }

    bool press(InputCode code) { return console.onKey(code, false, false); }

    void type(std::string_view text)
    {
        // A line end stands for the Enter key, so one string can hold several entered lines.
        for (const char character : text)
            character == '\n' ? press(Enter) : console.onChar(character);
    }

    TextConsole console{800, 600};
};

TEST_F(TextConsoleTest, BrowsesTheHistoryAndComesBackToTheTypedLine)
{
    // The blank line is not kept in the history. Up stops at the oldest line, and Down past the
    // newest brings back the unfinished text.
    type("first\n  \nsecond\nunfinished");

    Rows shown;
    for (const InputCode key : {Up, Up, Up, Down, Down, Down}) {
        press(key);
        shown.push_back(console.getShownLine());
    }
    EXPECT_EQ(shown, (Rows{"second", "first", "first", "second", "unfinished", "unfinished"}));

    // A recalled line has the cursor at its end, so Backspace makes secon of second. Home and
    // Delete leave econ, and the typed b gives becon.
    for (const InputCode key : {Up, Backspace, Home, Delete})
        press(key);
    type("b\n");
    EXPECT_EQ(console.takeEnteredLine(), "becon");
    EXPECT_FALSE(console.takeEnteredLine());
}

TEST_F(TextConsoleTest, KeysAllocateNothingAlsoOnceTheHistoryIsFull)
{
    // More lines than the history keeps, of every length that the input line takes, with a blank one among them.
    Vector<std::string> lines;
    for (S32 i = 0; i < TextConsole::MaxHistory + 45; ++i) {
        std::string& line = lines.emplace_back(std::to_string(i));
        line.resize(std::max<size_t>(line.size(), i % (TextConsole::MaxInputLength + 1)), 'x');
    }
    lines[100] = "   ";
    std::string oldest;
    // Reserved before the tally starts, so that storing the oldest line below needs no new block.
    oldest.reserve(TextConsole::MaxInputLength);

    std::size_t blocksMade = 0;
    {
        const HeapTally tally;
        for (const std::string& line : lines) {
            type(line);
            press(Enter);
            console.takeEnteredLine();
        }
        // One press more than the history has lines, to try the stop at the oldest as well.
        for (S32 i = 0; i <= TextConsole::MaxHistory; ++i)
            press(Up);
        oldest = console.getShownLine();

        for (const InputCode key : {Down, Down, End, Left, Backspace, Home, Delete, End, PageUp, PageDown})
            press(key);
        console.onKey(Up, true, false);
        type(" and more");
        press(Enter);
        // Read before the checks and copies below, which may allocate themselves.
        blocksMade = tally.getBlocksMade();
    }
    EXPECT_EQ(blocksMade, 0u);

    // The 44 oldest lines have made room for the newest.
    EXPECT_EQ(oldest, lines[44]);
    std::string edited = lines[46];
    edited.erase(edited.size() - 2, 1);
    edited.erase(0, 1);
    EXPECT_EQ(console.takeEnteredLine(), edited + " and more");
}

TEST_F(TextConsoleTest, RecalledFullLineTakesNoMore)
{
    const std::string full(255, 'x');
    type(full + "y\n");

    press(Up);
    // The character counts as handled although the full line of 255 has no room for it.
    EXPECT_TRUE(console.onChar('z'));
    EXPECT_EQ(console.getShownLine(), full);
}

TEST_F(TextConsoleTest, ScrollingDownRoundTheRingTakesTheCursorToTheEnd)
{
    type("abc");
    press(Left);
    press(Left);
    for (S32 i = 0; i < ScrollBack::MaxLines; ++i)
        console.onKey(Up, true, false);
    type("x");
    EXPECT_EQ(console.getShownLine(), "axbc");

    // Scrolling up left the cursor after the a, where x went in. Scrolling down moves it to the
    // end, so y comes last.
    for (S32 i = 0; i < ScrollBack::MaxLines; ++i)
        console.onKey(Down, true, false);
    type("y");
    EXPECT_EQ(console.getShownLine(), "axbcy");
}

TEST_F(TextConsoleTest, KeypadScrollsOnlyWithoutNumLockAndNothingWorksWhileHidden)
{
    console.output("older\nnewest\n");
    // With Num Lock on, the key is refused and nothing scrolls. Row 45 is the bottom row of a
    // console of this size.
    EXPECT_FALSE(console.onKey(Keypad8, true, true));
    EXPECT_EQ(console.getScrollBack().getVisibleRow(45), "newest");
    EXPECT_TRUE(console.onKey(Keypad8, true, false));
    EXPECT_EQ(console.getScrollBack().getVisibleRow(45), "older");

    TextConsole hidden(800, 600);
    EXPECT_FALSE(hidden.onKey(Enter, false, false));
    EXPECT_FALSE(hidden.onChar('a'));
}

}  // namespace
}  // namespace Vorn::UI
