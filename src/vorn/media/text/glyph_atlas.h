#pragma once

#include "vorn/core/base/types.h"

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vorn {

class AtlasPage;
struct AtlasFont;
struct AtlasGlyph;
struct AtlasQuad;

/// Draws UTF-8 text in outline and bitmap fonts as batches of textured triangles.
///
/// A glyph is rasterised into a texture page the first time it is drawn or measured at a size, and
/// stays there; from then on drawing it allocates nothing. The pen moves right and y grows upwards.
/// A character the font lacks is skipped, and malformed UTF-8 ends the text. Font ids are unique in
/// the process, with 0 for "no font". The GL context must outlive the atlas.
class GlyphAtlas
{
public:
    /// The box around a text and the pen's origin, in pixels.
    struct TextBounds
    {
        F32 minX = 0;
        F32 minY = 0;
        F32 maxX = 0;
        F32 maxY = 0;
    };

    struct VerticalMetrics
    {
        F32 ascender = 0;
        F32 descender = 0;
        F32 lineHeight = 0;
    };

    /// A glyph of a bitmap font and where it lies in a texture that is as large as a page.
    struct BitmapGlyph
    {
        S32 size;  ///< The pixel size it was drawn at.
        S32 base;  ///< From the top of its line down to the baseline.
        S32 x, y, width, height;
        F32 xOffset, yOffset, advance;
    };

    /// Takes the size of every page. Null when the first page's texture cannot be made.
    static std::unique_ptr<GlyphAtlas> create(S32 width, S32 height);
    ~GlyphAtlas();

    /// The new font's id, or 0 when the file is unreadable or no whole font.
    S32 addFont(const std::string& path);

    /// As addFont, over bytes that the caller keeps alive.
    S32 addFontFromMemory(std::span<const U8> bytes);

    S32 addBitmapFont(S32 ascent, S32 descent, S32 lineGap);

    /// Adds a character to a bitmap font. The atlas takes over the texture.
    void addGlyph(S32 fontId, U32 textureId, std::string_view character, const BitmapGlyph& glyph);

    /// Text drawn between these two is on the screen once endDraw returns.
    void beginDraw();
    void endDraw();

    /// Returns the pen's x after the text.
    F32 drawText(S32 fontId, F32 pixelSize, F32 x, F32 y, std::string_view text);

    TextBounds measureText(S32 fontId, F32 pixelSize, std::string_view text);
    /// How far drawing the text would move the pen.
    F32 getAdvance(S32 fontId, F32 pixelSize, std::string_view text);
    VerticalMetrics getVerticalMetrics(S32 fontId, F32 pixelSize) const;

    /// Text in many sizes could otherwise take any amount of memory: past this many pages, the outline glyphs start
    /// over on a fresh page.
    static constexpr size_t MostPages = 32;
    size_t getPageCount() const { return mPages.size(); }

private:
    GlyphAtlas(S32 width, S32 height, std::unique_ptr<AtlasPage> firstPage);

    S32 adoptFont(std::unique_ptr<AtlasFont> font);
    S32 adoptOutlineFont(std::unique_ptr<AtlasFont> font, std::span<const U8> bytes);
    AtlasFont* findFont(S32 fontId) const;

    const AtlasGlyph* getGlyph(AtlasFont& font, char32_t codePoint, S32 sizeKey);
    std::optional<AtlasGlyph> rasterizeGlyph(const AtlasFont& font, char32_t codePoint, S32 sizeKey);
    AtlasQuad getQuad(const AtlasGlyph& glyph, F32 scale, F32 x, F32 y) const;

    /// Calls visit(page, quad) for each glyph of the text and returns the pen's x after it.
    template <typename Visitor>
    F32 layOut(S32 fontId, F32 pixelSize, F32 x, F32 y, std::string_view text, Visitor visit);

    void flushDraw();
    void startOver();

    S32 mWidth;
    S32 mHeight;
    std::vector<std::unique_ptr<AtlasPage>> mPages;
    std::map<U32, std::unique_ptr<AtlasPage>> mBitmapPages;  ///< By texture.
    std::map<S32, std::unique_ptr<AtlasFont>> mFonts;
    bool mDrawing = false;
};

}  // namespace Vorn
