/*
 * Draws text in two ways and compares the resulting pictures, or compares measured widths, so that
 * few expectations depend on the exact shape of the letters. A plain call such as drawString
 * serves as the reference for the more elaborate forms. Wrapping is tested on the returned lines
 * alone, with limits measured from sample strings in the same font.
 */
#include "vorn/media/gfx/draw_text.h"

#include "support/media/canvas_test.h"
#include "vorn/media/gfx/gl_utils.h"

namespace Vorn::Test {
namespace {

using DrawTextTest = CanvasTest;
using Lines = Vector<std::string>;

constexpr S32 Size = 20;

TEST_F(DrawTextTest, EveryFormAnchorsTheTextWhereItSays)
{
    // At the design size, two equal letters are an even number of whole units wide.
    const S32 size = 120;
    const S32 width = getStringWidth(size, "HH");
    // The canvas centre is at x = 400, so this left edge puts the text where the centred forms
    // must put it.
    const S32 left = 400 - width / 2;
    ASSERT_GT(width, 0);
    const Picture expected = draw([&] { drawStringAtBaseline(left, 320, size, "HH"); });
    // Checks the reference itself, since the forms below are only compared with it. An H has no
    // part below the baseline, so its lowest lit row is the baseline.
    ASSERT_NEAR(expected.litBounds().max.y, 320, 2);

    // Each form gets the anchor that should give the same picture. The top is 320 - 120 = 200, and
    // the middle used for the point is 260.
    const std::pair<const char*, std::function<void()>> forms[] = {
        {"top", [&] { drawStringf(left, 200, size, "%cH", 'H'); }},
        {"right, top", [&] { drawStringfr(left + width, 200, size, "HH"); }},
        {"right, baseline", [&] { drawStringfr(F32(left + width), 320.0f, F32(size), "HH"); }},
        {"centre, baseline", [&] { drawStringc(left + width / 2.0f, 320, size, "HH"); }},
        {"centre, top", [&] { drawStringcTop(400, 200, size, "HH"); }},
        {"on a point",
         [&] {
             renderCenteredString({left + width / 2.0f, 260}, size, "HH");
         }},
        {"on the canvas", [&] { drawCenteredStringAtBaseline(320, size, "HH"); }},
        {"along a line",
         [&] {
             // The text is centred along the line, with its baseline the size plus the gap away:
             // 450 - 120 - 10 = 320.
             drawStringfAlongLine({left - 50, 450}, {left + width + 50, 450}, size, 10, "HH");
         }},
        {"along it backward",
         [&] {
             // Swapping the ends must not turn the text upside down or move it to the other side
             // of the line.
             drawStringfAlongLine({left + width, 450}, {left, 450}, size, 10, "HH");
         }},
    };
    for (const auto& [name, form] : forms)
        EXPECT_TRUE(draw(form) == expected) << name;
}

TEST_F(DrawTextTest, ColumnsAndPairsAreSpacedOut)
{
    EXPECT_TRUE(draw([] { drawStringInQuarterColumn(50, Size, 4, "x"); }) ==
                draw([] { drawString(591, 50, Size, "x"); }));
    // The second of two columns is centred at three quarters of the width, 600 of 800.
    EXPECT_EQ(getColumnStringStartingPos(Size, false, "word"), 600 - getStringWidth(Size, "word") / 2);

    const S32 label = getStringWidth(Size, "Name:");
    // The result is the x just after the label and its gap of 5, without the width of the second
    // string. The form that takes font contexts adds no gap.
    EXPECT_EQ(drawStringPair(10, 0, Size, Colors::Red, Colors::Blue, "Name:", "Ann"), 10 + label + 5);
    EXPECT_EQ(drawStringPair(10, 0, Size, MenuContext, InputContext, Colors::Red, Colors::Blue, "Name:", "Ann"),
              10 + label);

    const Picture centred = draw([] {
        drawCenteredStringPair(400, 50, Size, MenuContext, MenuContext, Colors::Red, Colors::Blue, "HHHH", "H");
    });
    EXPECT_NEAR(centred.litBounds().getCenter().x, 400, 2);
    // Four red letters against one blue one give about four times the pixels, so swapped colours
    // would fail here.
    EXPECT_GT(centred.count(Colors::Red), 3 * centred.count(Colors::Blue));
}

TEST_F(DrawTextTest, TimeIsShownInMinutesAndSeconds)
{
    // Times are in milliseconds and are cut, not rounded: 125999 is 125 whole seconds, or 02:05.
    // Minutes run on past 59 instead of turning into hours.
    for (const auto& time : {std::pair(125999, "T 02:05"), std::pair(0, "T 00:00"), std::pair(3600000, "T 60:00")})
        EXPECT_TRUE(draw([&] { drawTime(10, 10, Size, time.first, "T "); }) ==
                    draw([&] { drawString(10, 10, Size, time.second); }))
            << time.second;
}

TEST_F(DrawTextTest, BracketedPartsAreHighlightedEvenWhenLeftOpen)
{
    const Picture expected = draw([] {
        S32 x = getCenteredStringStartingPos(Size, "Press [F1] or [Esc");
        bool highlighted = false;
        for (const char* piece : {"Press ", "[F1]", " or ", "[Esc"}) {
            // The exchange yields the old value and flips it, so the pieces alternate blue, red,
            // blue, red. The brackets themselves take the highlight colour.
            setGLColor(std::exchange(highlighted, !highlighted) ? Colors::Red : Colors::Blue);
            x += drawStringAndGetWidth(x, 50, Size, piece);
        }
    });

    EXPECT_TRUE(expected ==
                draw([] { drawCenteredBracketedString(50, Size, "Press [F1] or [Esc", Colors::Blue, Colors::Red); }));
}

TEST_F(DrawTextTest, FormattedTextIsCutAt2047Characters)
{
    const std::string text(3000, 'x');
    EXPECT_EQ(getStringWidthf(Size, "%s", text.c_str()), getStringWidth(Size, text.substr(0, 2047)));
}

TEST_F(DrawTextTest, WrappingBreaksAtNewlinesThenBlanksThenAnywhere)
{
    struct Case
    {
        const char* text;
        // The limit is given as a sample string and measured at run time, so the cases hold for
        // whatever widths the font has.
        const char* widestLine;
        Lines lines;
    };
    // Blanks at the end of a line don't count towards its width, and a final newline adds no empty
    // line. The prefix isn't counted either: \">xxx\" is accepted at the width of \"xxx\". A
    // character wider than the limit still gets a line of its own, after an empty one, so wrapping
    // always moves on.
    const Case cases[] = {
        {"", "x", {}},
        {"one two three", "one two", {"one two", ">three"}},
        {"one two   ", "one two", {"one two   "}},
        {"a\n\nb", "wide", {"a", ">", ">b"}},
        {"abc\n", "wide", {"abc"}},
        {"xxxxxxx", "xxx", {"xxx", ">xxx", ">x"}},
        {"W", "i", {"", ">W"}},
    };

    for (const Case& c : cases)
        EXPECT_EQ(wrapString(c.text, getStringWidth(Size, c.widestLine), Size, ">"), c.lines) << c.text;
}

TEST_F(DrawTextTest, WrappingNeverSplitsACharacter)
{
    // A limit of 1 forces a break at each chance. The two bytes C3 A9 form one UTF-8 character and
    // must stay together.
    for (const std::string& line : wrapString("W\xC3\xA9W\xC3\xA9", 1, Size))
        EXPECT_TRUE(line.empty() || line == "W" || line == "\xC3\xA9") << line;
}

TEST_F(DrawTextTest, AWrappedBlockLosesTheLinesAboveItsLimit)
{
    const auto drawBlock = [](bool visible) {
        // The block grows upward from y = 200 in steps of 20, so its lines start at 180, 160 and
        // 140. The next would start at 120, above the limit of 130, and is dropped. The count is
        // the same when nothing is drawn.
        EXPECT_EQ(drawWrappedString("1\n2\n3\n4\n5", 10, 200, 500, 130, 20, 15, visible), 3);
    };

    EXPECT_EQ(draw([&] { drawBlock(false); }).countLit(), 0);
    EXPECT_TRUE(draw([&] { drawBlock(true); }) == draw([] {
                    drawString(10, 140, 15, "3");
                    drawString(10, 160, 15, "4");
                    drawString(10, 180, 15, "5");
                }));
}

}  // namespace
}  // namespace Vorn::Test
