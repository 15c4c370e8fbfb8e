/*
 * Checks how wide the font manager says strings are, where their pixels land when drawn, and what
 * is left to draw with when font files are bad. The windowless fixture hands the manager no
 * settings, so its tests only measure; the canvas tests draw, and judge the lit pixels or compare
 * whole pictures. The current font is state that all callers of the static FontManager share, so a
 * test that needs a certain font opens a FontContextScope, whose end brings back the font from
 * before.
 */
#include "vorn/media/text/font_manager.h"

#include "support/core/installation.h"
#include "support/core/scratch_folder.h"
#include "support/media/canvas_test.h"
#include "support/media/shipped_fonts.h"
#include "support/qor/log_capture.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/gl_utils.h"

namespace Vorn::Test {
namespace {

// The manager is static, so the destructor must undo what the constructor set up, or one test's
// fonts would still be there for the next.
class WindowlessFontTest : public testing::Test
{
protected:
    WindowlessFontTest() { FontManager::initialize(nullptr, false); }
    ~WindowlessFontTest() override { FontManager::cleanup(); }
};

TEST_F(WindowlessFontTest, MeasuresTheLongestLineOfKnownCharacters)
{
    const std::pair<std::string_view, S32> lengths[] = {
        {"", 0}, {" ", 105}, {"II", 100}, {"II\nI", 100}, {"I\nIII", 150}, {"I\xC3\xA9\tI", 100},
    };
    for (const auto& [text, length] : lengths)
        EXPECT_EQ(FontManager::getStringLength(text), length) << text;
}

TEST_F(WindowlessFontTest, RomanStandsInForOutlineFonts)
{
    FontContextScope scope(MenuHeaderContext);
    EXPECT_EQ(FontManager::getAtlas(), nullptr);
    EXPECT_EQ(FontManager::getStringLength("I"), 50);
}

TEST_F(WindowlessFontTest, LeavingAContextRestoresTheFontThatWasCurrent)
{
    {
        FontContextScope outer(MenuContext);
        // This overrides the font that the context chose. The inner scope must bring back this
        // very font and not the default of MenuContext: a space is 29 wide in it, but 105 in the
        // font outside and in the tiny text.
        FontManager::setFont(FontDisplayMedium);
        {
            FontContextScope inner(TinyTextContext);
            EXPECT_EQ(FontManager::getStringLength(" "), 105);
        }
        EXPECT_EQ(FontManager::getStringLength(" "), 29);
    }
    EXPECT_EQ(FontManager::getStringLength(" "), 105);
}

using FontManagerTest = CanvasTest;

TEST_F(FontManagerTest, EveryFontDrawsAsWideAsItMeasuresAndOnTheBaseline)
{
    loadShippedFonts();
    FontContextScope restore(MenuContext);

    for (S32 id = 0; id < FontCount; id++) {
        SCOPED_TRACE(id);
        const FontId font = static_cast<FontId>(id);
        // The icon font is asked for U+F00B, a code point for private use, instead of letters.
        const char* text = font == FontIcons ? "\xEF\x80\x8B" : "HELLO";
        FontManager::setFont(font);
        const Rect lit = draw([&] { drawStringAtBaseline(100, 200, 40, text); }).litBounds();

        // This relies on the order of the font ids: the stroke fonts come first and
        // FontDisplayMedium is the last of them. A new stroke font has to go before it.
        EXPECT_EQ(FontManager::getFont(font)->isStrokeFont(), font <= FontDisplayMedium);
        // The text starts at x = 100 with its baseline at y = 200. Lit pixels begin about 2
        // further in and end about 2 short of the measured width, because glyphs have some space
        // at their sides. Y grows downwards, so the top of the text is the smaller y, about 32
        // above the baseline at size 40.
        EXPECT_NEAR(lit.min.x, 102, 4);
        EXPECT_NEAR(lit.max.x, 98 + getStringWidth(40, text), 4);
        EXPECT_NEAR(lit.max.y, 200, 2);
        EXPECT_NEAR(lit.min.y, 168, 10);
    }
}

TEST_F(FontManagerTest, StrokeTextDrawsLettersPastAsciiAtItsSizeAndAsWideAsItMeasures)
{
    loadShippedFonts();
    FontContextScope scope(MenuContext);

    struct Name
    {
        // The second string is the first without its letters past ASCII. The test wants the full
        // text to be wider by more than 15, so those letters can't have been skipped in measuring.
        std::string_view text;
        std::string_view asciiPart;
    };
    // The literals are split because a hex escape takes in every hex digit that follows: "\xA9e"
    // would be read as one number that is too large for a char. The last name is all Cyrillic, so
    // its ASCII part is empty.
    const Name names[] = {
        {"Zo\xC3\xAB", "Zo"},
        {"Ren\xC3\xA9"
         "e M\xC3\xBCller",
         "Rene Mller"},
        {"\xCE\xA9me", "me"},
        {"\xD0\x92\xD0\xB0\xD1\x81\xD1\x8F", ""},
    };
    for (const auto& [text, asciiPart] : names) {
        SCOPED_TRACE(text);
        const F32 width = getStringWidth(40.0f, text);
        const Rect lit = draw([&] { drawStringAtBaseline(100, 200, 40, text); }).litBounds();

        EXPECT_GT(width, getStringWidth(40.0f, asciiPart) + 15);
        EXPECT_NEAR(lit.min.x, 102, 4);
        EXPECT_NEAR(lit.max.x, 98 + width, 4);
        EXPECT_NEAR(lit.max.y, 200, 2);
    }

    // Small letters past ASCII are as tall as their ASCII twins, on the same baseline.
    for (const auto& [ascii, twin] : {std::pair{"x", "\xD1\x85"}, {"o", "\xD0\xBE"}, {"o", "\xCE\xBF"}}) {
        // The twins are the Cyrillic letters U+0445 and U+043E and the Greek omicron U+03BF, which
        // look like x, o and o. That makes their heights and widths comparable pixel by pixel.
        SCOPED_TRACE(twin);
        const Rect asciiLit = draw([&] { drawStringAtBaseline(100, 200, 40, ascii); }).litBounds();
        const Rect twinLit = draw([&] { drawStringAtBaseline(100, 200, 40, twin); }).litBounds();
        EXPECT_NEAR(twinLit.min.y, asciiLit.min.y, 2);
        EXPECT_NEAR(twinLit.max.y, asciiLit.max.y, 1);
        EXPECT_NEAR(getStringWidth(40.0f, twin), getStringWidth(40.0f, ascii), 2);
    }
}

TEST_F(FontManagerTest, StrokeTextKeepsItsAsciiAsItWasAndPassesOverBrokenBytes)
{
    loadShippedFonts();
    FontContextScope scope(MenuContext);

    EXPECT_EQ(FontManager::getStringLength("II"), 100);
    // 0xEB announces a sequence of three bytes, but the b after it can't continue one. Only that
    // byte may be dropped, and measuring has to go on with the rest of the text.
    EXPECT_EQ(FontManager::getStringLength("Bad\xEB"
                                           "byte"),
              FontManager::getStringLength("Badbyte"));

    // What comes before a letter past ASCII is drawn as it is alone.
    const Picture ascii = draw([] { drawStringAtBaseline(100, 200, 40, "Zo"); });
    const Picture mixed = draw([] { drawStringAtBaseline(100, 200, 40, "Zo\xC3\xAB"); });
    // The leftmost pixel that differs between the pictures must not lie before the end of "Zo",
    // give or take 2 pixels.
    EXPECT_GE(mixed.changedBounds(ascii).min.x, 100 + getStringWidth(40.0f, "Zo") - 2);
}

TEST_F(FontManagerTest, LettersPastAsciiInAScaledViewLookAsTextOfTheSizeOnTheScreen)
{
    loadShippedFonts();
    FontContextScope scope(MenuContext);
    const std::string_view name = "Ren\xC3\xA9"
                                  "e M\xC3\xBCller";

    const Picture unscaled = draw([&] { drawStringAtBaseline(100, 200, 14, name); });
    // Size 28 in a view scaled by 0.5 is size 14 on the screen, and the view's origin is the point
    // where the other text starts. The pictures have to be equal to the pixel, so glyphs must be
    // chosen by their size on the screen and not by the size asked for.
    const Picture zoomedOut = draw([&] {
        const MatrixScope view({100, 200}, 0.5f);
        drawStringAtBaseline(0, 0, 28, name);
    });

    EXPECT_EQ(zoomedOut, unscaled);
}

TEST_F(FontManagerTest, SmallStrokeTextHasThinnerLines)
{
    // Counts the lit pixels of one row that crosses the upright of an l, 4 pixels above the
    // baseline.
    const auto stemWidth = [this](F32 size) {
        const Picture picture = draw([&] { drawStringAtBaseline(100, 200, size, "l"); });
        S32 width = 0;
        for (S32 x = 90; x < 120; x++)
            width += picture.at(x, 196) != Colors::Black;
        return width;
    };
    // The line is thinner only for small text: it has 2 pixels at size 20 and still 2 at size 80.
    EXPECT_EQ(stemWidth(10), 1);
    EXPECT_EQ(stemWidth(20), 2);
    EXPECT_EQ(stemWidth(80), 2);
}

TEST_F(FontManagerTest, RebuildingKeepsTheContextAndItsLook)
{
    GameSettings settings;
    settings.getFolderManager()->fontsDir = installedPath("fonts");
    FontManager::initialize(&settings, true);
    FontContextScope scope(InputContext);
    const auto sample = [] { drawString(10, 10, 20, "typed"); };
    const Picture before = draw(sample);

    // The scope is still open here, so the rebuilt manager has to keep InputContext current as
    // well as load the same fonts again.
    FontManager::reinitialize(&settings);

    EXPECT_EQ(draw(sample), before);
}

TEST_F(FontManagerTest, ABadFontFileIsLoggedByNameAndItsTextStaysReadable)
{
    const ScratchFolder folder;
    // One font file exists but is empty, and the others are absent, so both kinds of failure occur
    // in a single run.
    folder.write("sans.ttf", "");
    GameSettings settings;
    settings.getFolderManager()->fontsDir = folder.path();
    const auto sample = [] { drawString(10, 10, 20, "Help"); };
    // This reference must be drawn before the manager is set up from the broken folder.
    const Picture roman = draw(sample);

    // The capture has to exist before initialize, which is what writes the messages.
    const LogCapture log;
    FontManager::initialize(&settings, true);

    EXPECT_TRUE(log.contains("Invalid font id! Cannot load " + folder.path("sans.ttf")));
    EXPECT_TRUE(log.contains("mono.ttf"));
    FontContextScope scope(HelpContext);
    EXPECT_EQ(draw(sample), roman);
}

}  // namespace
}  // namespace Vorn::Test
