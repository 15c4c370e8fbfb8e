/*
 * Checks the built-in stroke fonts as plain data, without a window: which characters they have,
 * how their strips are formed, how far each character advances and how high the letters reach.
 * Layouts depend on these numbers, so a change to a glyph that shifts them fails here.
 */
#include "vorn/media/text/stroke_font.h"

#include "vorn/core/base/rect.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

constexpr F32 Tolerance = 0.06f;

// The character must be in the font, as the result of find is used unchecked. The box starts
// inside out, so that the first vertex sets all four sides; a character without strips, such as
// the space, would return it that way.
Rect boundsOf(const StrokeFont& font, char character)
{
    Point low(F32Max, F32Max);
    Point high = -low;
    for (const StrokeStrip& strip : font.find(character)->strips) {
        for (const auto [x, y] : strip.vertices) {
            low = {std::min(low.x, x), std::min(low.y, y)};
            high = {std::max(high.x, x), std::max(high.y, y)};
        }
    }
    return {low, high};
}

TEST(StrokeFontTest, CoversThePrintableCodesWithDrawableStrips)
{
    for (const StrokeFont* font : {&RomanFont, &DisplayLightFont, &DisplayMediumFont}) {
        const bool isDisplay = font != &RomanFont;
        for (S32 code = 0; code < 256; code++) {
            SCOPED_TRACE(testing::Message() << font->name << " " << code);
            // The display fonts lack '^' and 127. Codes from 128 on become negative where char is
            // signed, and find has to return null for them too.
            const bool expected = code >= ' ' && code <= 127 && !(isDisplay && (code == '^' || code == 127));
            const StrokeChar* glyph = font->find(static_cast<char>(code));
            ASSERT_EQ(glyph != nullptr, expected);
            if (!glyph)
                continue;

            // The space is a glyph with an advance but nothing to draw.
            EXPECT_EQ(glyph->strips.empty(), code == ' ');
            for (const auto& [vertices] : glyph->strips) {
                EXPECT_GE(vertices.size(), 2u);
                EXPECT_LE(vertices.size(), 64u);
                // A strip of a display font has to end on the vertex it began with, since its
                // letters are outlines. Roman strips may be open lines.
                const bool closed = vertices.front().x == vertices.back().x && vertices.front().y == vertices.back().y;
                EXPECT_TRUE(closed || !isDisplay);
            }
        }
    }
}

TEST(StrokeFontTest, KeepsTheAdvancesThatLayoutsRelyOn)
{
    const std::tuple<const StrokeFont*, char, F32> advances[] = {
        {&RomanFont, ' ', 104.762f},       {&RomanFont, '0', 77.0667f},      {&RomanFont, 'O', 88.8305f},
        {&RomanFont, 'm', 123.962f},       {&RomanFont, '\'', 13.62f},       {&RomanFont, '^', 90.2305f},
        {&RomanFont, 'H', 66.6667f + 13},  {&DisplayLightFont, ' ', 29},     {&DisplayLightFont, 'W', 117.9f},
        {&DisplayMediumFont, 'W', 117.9f}, {&DisplayMediumFont, '.', 21.4f},
    };
    for (const auto& [font, character, advance] : advances)
        EXPECT_NEAR(font->find(character)->right, advance, 0.001) << font->name << " " << character;

    for (char character = ' '; character <= '~'; character++) {
        // '^' would be a null pointer here, and 'w' is exempt from the rule that both weights
        // advance alike.
        if (character == '^' || character == 'w')
            continue;
        EXPECT_EQ(DisplayLightFont.find(character)->right, DisplayMediumFont.find(character)->right) << character;
    }
}

TEST(StrokeFontTest, LettersMeetTheVerticalMetrics)
{
    // The columns are cap height, x-height, descender and the width of a stem. The Roman stem is 0
    // because its l is a single line, while the display fonts trace around the stem.
    const std::tuple<const StrokeFont*, F32, F32, F32, F32> metrics[] = {
        {&RomanFont, 100, 66.667f, -33.333f, 0},
        {&DisplayLightFont, 72, 58, -24.3f, 8.1f},
        {&DisplayMediumFont, 72, 58, -23, 10.8f},
    };
    for (const auto& [font, capHeight, xHeight, descender, stem] : metrics) {
        SCOPED_TRACE(font->name);
        for (const char capital : std::string_view("AEHMOSVWZ")) {
            EXPECT_NEAR(boundsOf(*font, capital).min.y, 0, Tolerance) << capital;
            EXPECT_NEAR(boundsOf(*font, capital).max.y, capHeight, Tolerance) << capital;
        }
        EXPECT_NEAR(boundsOf(*font, 'x').max.y, xHeight, Tolerance);
        EXPECT_NEAR(boundsOf(*font, 'p').min.y, descender, Tolerance);
        // A width is the difference of two edges, each of which may be off by the tolerance, hence
        // twice as much.
        EXPECT_NEAR(boundsOf(*font, 'l').max.x - boundsOf(*font, 'l').min.x, stem, 2 * Tolerance);
    }
}

}  // namespace
}  // namespace Vorn
