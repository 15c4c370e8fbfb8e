/*
 * Turns UTF-8 text into textured quads, rasterising outline glyphs on demand and caching where
 * they lie. Drawing and measuring share one walk over the text, layOut, which asks getGlyph for
 * each character and hands its quad to a visitor; drawing queues the quad on the glyph's page,
 * measuring only reads it. Cached glyphs hold raw pointers to pages, so pages and the outline
 * glyphs on them have to go together, as in startOver. Queued quads are drawn by flushDraw, which
 * must run before their page is destroyed.
 */
#include "vorn/media/text/glyph_atlas.h"

#include "vorn/core/base/file_utils.h"
#include "vorn/media/text/atlas_page.h"
#include "vorn/media/text/outline_face.h"
#include "vorn/media/text/utf8.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace Vorn {

struct AtlasGlyph
{
    // Not owned. The atlas holds each page through a unique_ptr, so its address stays the same
    // when mPages or mBitmapPages grows.
    AtlasPage* page;
    S32 sizeKey;  ///< The size of its bitmap.
    S32 x, y, width, height;
    F32 xOffset, yOffset;  ///< From the pen to the top-left corner, y downwards.
    F32 advance;
};

struct AtlasFont
{
    // Declared before the face, and so destroyed after it, because the face keeps reading these
    // bytes.
    std::string fileBytes;              ///< Empty unless the atlas read the file itself.
    std::unique_ptr<OutlineFace> face;  ///< Null for a bitmap font.
    OutlineFace::Metrics metrics{};
    std::unordered_map<U64, AtlasGlyph> glyphs;
};

namespace {

// Sizes are cached in tenths of a pixel.
constexpr S32 SizeKeysPerPixel = 10;
constexpr F32 LargestPixelSize = 3000;

// A bitmap font has one picture of each character, which is scaled to any size.
constexpr S32 AnySize = 0;

S32 gNextFontId = 1;

U64 cacheKey(char32_t codePoint, S32 sizeKey)
{
    // The size fills the upper half and the code point the lower, so different pairs never
    // collide. The cast comes first because shifting a 32-bit value by 32 bits is undefined.
    return static_cast<U64>(sizeKey) << 32 | codePoint;
}

}  // namespace

std::unique_ptr<GlyphAtlas> GlyphAtlas::create(S32 width, S32 height)
{
    auto firstPage = AtlasPage::create(width, height);
    if (!firstPage)
        return nullptr;
    return std::unique_ptr<GlyphAtlas>(new GlyphAtlas(width, height, std::move(firstPage)));
}

GlyphAtlas::GlyphAtlas(S32 width, S32 height, std::unique_ptr<AtlasPage> firstPage) : mWidth(width), mHeight(height)
{
    mPages.push_back(std::move(firstPage));
}

GlyphAtlas::~GlyphAtlas() = default;

S32 GlyphAtlas::addFont(const std::string& path)
{
    auto font = std::make_unique<AtlasFont>();
    font->fileBytes = readFileBytes(path).value_or("");
    // The span points into the string inside the heap-allocated AtlasFont. Moving the unique_ptr
    // hands over only the pointer, so the bytes stay where they are.
    const std::span bytes(reinterpret_cast<const U8*>(font->fileBytes.data()), font->fileBytes.size());
    return adoptOutlineFont(std::move(font), bytes);
}

S32 GlyphAtlas::addFontFromMemory(std::span<const U8> bytes)
{
    return adoptOutlineFont(std::make_unique<AtlasFont>(), bytes);
}

S32 GlyphAtlas::addBitmapFont(S32 ascent, S32 descent, S32 lineGap)
{
    auto font = std::make_unique<AtlasFont>();
    font->metrics = {ascent, descent, lineGap};
    return adoptFont(std::move(font));
}

S32 GlyphAtlas::adoptOutlineFont(std::unique_ptr<AtlasFont> font, std::span<const U8> bytes)
{
    font->face = OutlineFace::parse(bytes);
    if (!font->face)
        return 0;

    font->metrics = font->face->getMetrics();
    return adoptFont(std::move(font));
}

S32 GlyphAtlas::adoptFont(std::unique_ptr<AtlasFont> font)
{
    const S32 id = gNextFontId++;
    mFonts[id] = std::move(font);
    return id;
}

AtlasFont* GlyphAtlas::findFont(S32 fontId) const
{
    const auto found = mFonts.find(fontId);
    return found == mFonts.end() ? nullptr : found->second.get();
}

void GlyphAtlas::addGlyph(S32 fontId, U32 textureId, std::string_view character, const BitmapGlyph& glyph)
{
    // The page is made before the font is checked, so the atlas holds the texture even when the
    // glyph is turned down.
    std::unique_ptr<AtlasPage>& page = mBitmapPages[textureId];
    if (!page)
        page = std::make_unique<AtlasPage>(textureId, mWidth, mHeight);

    AtlasFont* font = findFont(fontId);
    const auto codePoint = decodeUtf8(character);
    if (!font || font->face || !codePoint)
        return;

    // The given yOffset counts down from the top of the line; subtracting the base makes it count
    // from the baseline. A yOffset of 5 with a base of 30 becomes -25, a top edge 25 pixels above
    // the pen.
    font->glyphs[cacheKey(*codePoint, AnySize)] = {.page = page.get(),
                                                   .sizeKey = glyph.size * SizeKeysPerPixel,
                                                   .x = glyph.x,
                                                   .y = glyph.y,
                                                   .width = glyph.width,
                                                   .height = glyph.height,
                                                   .xOffset = glyph.xOffset,
                                                   .yOffset = glyph.yOffset - glyph.base,
                                                   .advance = glyph.advance};
}

// The result points into the font's map. It survives later insertions but not startOver, so use it
// before asking for another glyph.
const AtlasGlyph* GlyphAtlas::getGlyph(AtlasFont& font, char32_t codePoint, S32 sizeKey)
{
    const U64 key = cacheKey(codePoint, font.face ? sizeKey : AnySize);
    if (const auto cached = font.glyphs.find(key); cached != font.glyphs.end())
        return &cached->second;
    if (!font.face)
        return nullptr;

    const auto glyph = rasterizeGlyph(font, codePoint, sizeKey);
    // Rasterising may run startOver, which clears this very map, so the entry is made only
    // afterwards.
    return glyph ? &(font.glyphs[key] = *glyph) : nullptr;
}

std::optional<AtlasGlyph> GlyphAtlas::rasterizeGlyph(const AtlasFont& font, char32_t codePoint, S32 sizeKey)
{
    const auto outline = font.face->findGlyph(codePoint, static_cast<F32>(sizeKey) / SizeKeysPerPixel);
    if (!outline || outline->width >= mWidth || outline->height >= mHeight)
        return std::nullopt;

    const std::vector<U8> pixels = font.face->rasterize(*outline);
    const auto storeOn = [&](AtlasPage& page) -> std::optional<AtlasGlyph> {
        const auto position = page.store(outline->width, outline->height, pixels);
        if (!position)
            return std::nullopt;
        return AtlasGlyph{.page = &page,
                          .sizeKey = sizeKey,
                          .x = position->x,
                          .y = position->y,
                          .width = outline->width,
                          .height = outline->height,
                          .xOffset = static_cast<F32>(outline->xOffset),
                          .yOffset = static_cast<F32>(outline->yOffset),
                          .advance = outline->advance};
    };

    for (const auto& page : mPages)
        if (const auto glyph = storeOn(*page))
            return glyph;

    if (mPages.size() >= MostPages)
        startOver();
    auto newPage = AtlasPage::create(mWidth, mHeight);
    const auto glyph = newPage ? storeOn(*newPage) : std::nullopt;
    // A page on which the glyph did not fit is not kept. Moving the unique_ptr leaves the page at
    // the address the glyph already holds.
    if (glyph)
        mPages.push_back(std::move(newPage));
    return glyph;
}

AtlasQuad GlyphAtlas::getQuad(const AtlasGlyph& glyph, F32 scale, F32 x, F32 y) const
{
    // The pen's y grows upwards but yOffset downwards, hence the minus: at y 100 and scale 1, a
    // yOffset of -20 puts the top at 120, and a height of 24 puts the bottom at 96.
    const F32 left = std::floor(x + scale * glyph.xOffset);
    const F32 top = std::floor(y - scale * glyph.yOffset);
    return {.x0 = left,
            .y0 = top,
            .s0 = static_cast<F32>(glyph.x) / mWidth,
            .t0 = static_cast<F32>(glyph.y) / mHeight,
            .x1 = left + scale * glyph.width,
            .y1 = top - scale * glyph.height,
            .s1 = static_cast<F32>(glyph.x + glyph.width) / mWidth,
            .t1 = static_cast<F32>(glyph.y + glyph.height) / mHeight};
}

template <typename Visitor>
F32 GlyphAtlas::layOut(S32 fontId, F32 pixelSize, F32 x, F32 y, std::string_view text, Visitor visit)
{
    AtlasFont* font = findFont(fontId);
    // Zero, negative and NaN sizes fail this test too, so sizeKey below is at least 1.
    const bool isDrawableSize = pixelSize * SizeKeysPerPixel >= 1 && pixelSize <= LargestPixelSize;
    if (!font || !isDrawableSize)
        return x;

    // Truncates to tenths of a pixel: sizes 12.34 and 12.38 both become 123 and share their
    // glyphs.
    const S32 sizeKey = static_cast<S32>(pixelSize * SizeKeysPerPixel);
    while (const auto codePoint = decodeUtf8(text)) {
        const AtlasGlyph* glyph = getGlyph(*font, *codePoint, sizeKey);
        if (!glyph)
            continue;

        // This is 1 for an outline glyph, which was rasterised at this very key. A bitmap glyph of
        // size 24 has key 240, so text at size 12 scales it by 120 / 240 = 0.5.
        const F32 scale = static_cast<F32>(sizeKey) / glyph->sizeKey;
        visit(*glyph->page, getQuad(*glyph, scale, x, y));
        x += scale * glyph->advance;
    }
    return x;
}

F32 GlyphAtlas::drawText(S32 fontId, F32 pixelSize, F32 x, F32 y, std::string_view text)
{
    return layOut(fontId, pixelSize, x, y, text, [this](AtlasPage& page, const AtlasQuad& quad) {
        if (page.isBatchFull())
            flushDraw();
        page.addQuad(quad);
    });
}

GlyphAtlas::TextBounds GlyphAtlas::measureText(S32 fontId, F32 pixelSize, std::string_view text)
{
    TextBounds bounds;
    const F32 penX = layOut(fontId, pixelSize, 0, 0, text, [&bounds](AtlasPage&, const AtlasQuad& quad) {
        bounds.minX = std::min(bounds.minX, quad.x0);
        bounds.maxX = std::max(bounds.maxX, quad.x1);
        bounds.minY = std::min(bounds.minY, quad.y1);
        bounds.maxY = std::max(bounds.maxY, quad.y0);
    });
    // Trailing spaces have no ink but move the pen, so its end counts as well: a last quad ending
    // at 40 and a pen at 46.7 give 46.
    bounds.maxX = std::max(bounds.maxX, std::floor(penX));
    return bounds;
}

F32 GlyphAtlas::getAdvance(S32 fontId, F32 pixelSize, std::string_view text)
{
    return layOut(fontId, pixelSize, 0, 0, text, [](AtlasPage&, const AtlasQuad&) {});
}

GlyphAtlas::VerticalMetrics GlyphAtlas::getVerticalMetrics(S32 fontId, F32 pixelSize) const
{
    const AtlasFont* font = findFont(fontId);
    if (!font)
        return {};

    const auto [ascent, descent, lineGap] = font->metrics;
    // Makes ascent minus descent as high as pixelSize. With 800, -200 and a gap of 100, size 20
    // gives a scale of 0.02: ascender 16, descender -4 and line height 20 + 2 = 22.
    const F32 scale = pixelSize / (ascent - descent);
    return {ascent * scale, descent * scale, pixelSize + lineGap * scale};
}

void GlyphAtlas::beginDraw()
{
    // Draws what an earlier beginDraw left open before the new batch starts.
    endDraw();
    mDrawing = true;
}

void GlyphAtlas::endDraw()
{
    if (mDrawing)
        flushDraw();
    mDrawing = false;
}

void GlyphAtlas::startOver()
{
    // The quads that wait for their pages are drawn first, and only bitmap fonts keep their glyphs.
    flushDraw();
    mPages.clear();
    // These glyphs point at the pages just destroyed. Bitmap glyphs point into mBitmapPages, which
    // stays.
    for (const auto& [id, font] : mFonts)
        if (font->face)
            font->glyphs.clear();
}

void GlyphAtlas::flushDraw()
{
    for (const auto& page : mPages)
        page->flush();
    for (const auto& [textureId, page] : mBitmapPages)
        page->flush();
}

}  // namespace Vorn
