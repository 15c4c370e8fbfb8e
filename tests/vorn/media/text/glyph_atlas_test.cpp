/*
 * Tests the packer that places rectangles in rows on a page, and the atlas that draws and measures
 * text with glyphs kept on such pages. The fixture owns a roomy 512 by 512 atlas with one font,
 * and its drawText brackets each string with beginDraw and endDraw. Several tests draw the same
 * text from a tiny atlas and demand an equal picture, so where a glyph is stored must never show.
 */
#include "vorn/media/text/glyph_atlas.h"

#include "support/core/installation.h"
#include "support/core/scratch_folder.h"
#include "support/media/canvas_test.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/media/gfx/gl_utils.h"
#include "vorn/media/text/atlas_page.h"

namespace Vorn::Test {
namespace {

using Position = ShelfPacker::Position;

TEST(ShelfPackerTest, RectanglesOfSimilarHeightShareARow)
{
    ShelfPacker packer(64, 64);
    // Neighbours are kept 1 pixel apart: the second rectangle starts at 10 + 1 = 11, the next row
    // at 16 + 1 = 17 and the one after it at 17 + 8 + 1 = 26. The third is only 8 high and gets a
    // new row, although the first still has width to spare.
    EXPECT_EQ(packer.place(10, 9), (Position{0, 0}));
    EXPECT_EQ(packer.place(20, 16), (Position{11, 0}));
    EXPECT_EQ(packer.place(5, 8), (Position{0, 17}));
    EXPECT_EQ(packer.place(32, 12), (Position{0, 26}));
    EXPECT_EQ(packer.place(5, 24), std::nullopt);
}

TEST(ShelfPackerTest, APageHoldsAtMost128Rows)
{
    ShelfPacker packer(512, 512);
    // Each rectangle takes up the whole width, and with a height of 0 its row is just the 1 pixel
    // gap. After 128 rows most of the 512 pixels of height are still free, so the refusal below
    // comes from the limit on rows.
    for (S32 row = 0; row < 128; row++)
        ASSERT_EQ(packer.place(511, 0), (Position{0, row}));
    EXPECT_EQ(packer.place(511, 0), std::nullopt);
}

class GlyphAtlasTest : public CanvasTest
{
protected:
    Picture drawText(GlyphAtlas& with, S32 fontId, F32 size, std::string_view text)
    {
        return draw([&] {
            // The baseline is moved to y = 300 and the y axis is then turned upwards, as text is
            // measured. A measured height of maxY therefore shows up at 300 - maxY in the picture.
            MatrixScope scope({10, 300});
            setGLScale(1, -1);
            with.beginDraw();
            with.drawText(fontId, size, 0, 0, text);
            with.endDraw();
        });
    }

    // The order of these three matters, since members are initialized as declared: the font needs
    // both the path and the atlas.
    const std::string sansPath = installedPath("fonts/sans.ttf");
    std::unique_ptr<GlyphAtlas> atlas = GlyphAtlas::create(512, 512);
    S32 sans = atlas->addFont(sansPath);
};

TEST_F(GlyphAtlasTest, DrawsWithinTheMeasuredBox)
{
    const auto bounds = atlas->measureText(sans, 60, "Hejy");
    const Rect lit = drawText(*atlas, sans, 60, "Hejy").litBounds();

    EXPECT_EQ(bounds.minX, 0);
    EXPECT_NEAR(lit.max.x, 10 + bounds.maxX, 2);
    EXPECT_NEAR(lit.min.y, 300 - bounds.maxY, 2);
    EXPECT_NEAR(lit.max.y, 300 - bounds.minY, 2);
    EXPECT_GT(atlas->measureText(sans, 60, " ").maxX, 0);
}

TEST_F(GlyphAtlasTest, SkipsWhatItCannotDrawAndStopsAtBadBytes)
{
    // The line break and the emoji leave no gap, so "a" and "b" stand as in "ab". The byte 0xE9 is
    // different: it is malformed before an x, and everything after it is dropped.
    const Picture plain = drawText(*atlas, sans, 40, "ab");
    EXPECT_EQ(drawText(*atlas, sans, 40,
                       "a\n\xF0\x9F\x9A\x80"
                       "b"),
              plain);
    EXPECT_EQ(drawText(*atlas, sans, 40, "ab\xE9xy"), plain);

    for (const F32 size : {0.0f, -5.0f, 2000.0f, 1e30f, std::nanf("")})
        EXPECT_EQ(drawText(*atlas, sans, size, "M").countLit(), 0) << size;
    // 0 is what addFont returns for a font it refuses, so drawing with it must do nothing.
    EXPECT_EQ(drawText(*atlas, 0, 40, "ab").countLit(), 0);
}

TEST_F(GlyphAtlasTest, GlyphsMeasuredOntoManyPagesLookTheSame)
{
    constexpr std::string_view Text = "Wide.Quarks,fly-HIGH";
    const auto cramped = GlyphAtlas::create(64, 64);
    const S32 font = cramped->addFont(sansPath);
    cramped->measureText(font, 50, Text);

    // The fonts belong to different atlases and still get different ids, so ids are not counted
    // anew for each atlas.
    EXPECT_GT(font, sans);
    EXPECT_EQ(drawText(*cramped, font, 50, Text), drawText(*atlas, sans, 50, Text));
}

TEST_F(GlyphAtlasTest, TextInEverySizeStaysWithinTheAtlasAndLooksTheSame)
{
    // What a server's text items can ask for: each size of each character is a glyph of its own. Some of these strings
    // meet the limit halfway, and are drawn whole all the same.
    constexpr std::string_view Text = "Wide.Quarks,fly-HIGH";
    const auto cramped = GlyphAtlas::create(64, 64);
    const S32 font = cramped->addFont(sansPath);
    // The text has 19 different characters, and 50 sizes of them make 950 glyphs for pages of 64
    // by 64.
    for (F32 size = 10; size < 60; size += 1)
        ASSERT_EQ(drawText(*cramped, font, size, Text), drawText(*atlas, sans, size, Text)) << size;
    EXPECT_LE(cramped->getPageCount(), GlyphAtlas::MostPages);
}

TEST_F(GlyphAtlasTest, TextLongerThanABatchIsDrawnWhole)
{
    const std::string text(200, '|');
    const Rect lit = drawText(*atlas, sans, 10, text).litBounds();

    EXPECT_LT(lit.min.x, 13);
    EXPECT_NEAR(lit.max.x, 10 + atlas->measureText(sans, 10, text).maxX, 3);
}

TEST_F(GlyphAtlasTest, RefusesDamagedFontFiles)
{
    const std::string whole = *readFileBytes(sansPath);

    std::string flat = whole;
    // A font's table directory has 16 bytes for each table: tag, checksum, offset and length, 4
    // bytes each. The offset of the table is thus 8 bytes after the start of its tag.
    const size_t entry = whole.find("hhea");
    size_t header = 0;
    // The offset is stored with its highest byte first. Without the cast, a byte above 127 could
    // be negative as a char and would spoil the bits above it.
    for (const char byte : whole.substr(entry + 8, 4))
        header = header << 8 | static_cast<U8>(byte);
    flat.replace(header + 4, 4, 4, '\0');  // ascent and descent

    const ScratchFolder folder;
    // From nothing at all to a whole file with a wrong signature, and last the font whose height
    // is zero.
    for (const std::string& bytes : {std::string(), whole.substr(0, 8), whole.substr(0, 40),
                                     whole.substr(0, whole.size() / 2), "JUNK" + whole.substr(4), flat})
        EXPECT_EQ(atlas->addFont(folder.write("font.ttf", bytes)), 0) << bytes.size();

    EXPECT_EQ(atlas->addFont(folder.path("missing.ttf")), 0);
    // The undamaged bytes do load, which shows that the refusals above are due to the damage.
    EXPECT_NE(atlas->addFontFromMemory({reinterpret_cast<const U8*>(whole.data()), whole.size()}), 0);
}

TEST_F(GlyphAtlasTest, BitmapGlyphsScaleToAnySize)
{
    const auto texture = AtlasPage::create(512, 512);
    texture->store(8, 8, std::vector<U8>(64, 255));
    // At size 30 the glyph made for size 10 is scaled by 3. That gives 8 * 3 = 24 and -2 * 3 = -6,
    // and a line height of (8 + 2 + 5) * 3 = 45, so the last argument is extra space between
    // lines.
    const S32 font = atlas->addBitmapFont(8, -2, 5);
    atlas->addGlyph(
        font, texture->getTextureId(), "x",
        {.size = 10, .base = 8, .x = 0, .y = 0, .width = 8, .height = 8, .xOffset = 0, .yOffset = 0, .advance = 10});

    // The font has no question mark, which takes no room. The second x starts one advance in, at
    // 10 + 10 * 3 = 40, and ends 8 * 3 = 24 later.
    const Rect lit = drawText(*atlas, font, 30, "x?x").litBounds();
    EXPECT_NEAR(lit.max.x, 10 + 30 + 24, 1);
    EXPECT_NEAR(lit.min.y, 300 - 24, 1);

    const auto metrics = atlas->getVerticalMetrics(font, 30);
    EXPECT_EQ(std::tuple(metrics.ascender, metrics.descender, metrics.lineHeight), std::tuple(24.f, -6.f, 45.f));
}

}  // namespace
}  // namespace Vorn::Test
