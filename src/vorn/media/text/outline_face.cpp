/*
 * Wraps stb_truetype: parse checks the file's table directory before the library sees it,
 * findGlyph gives a character's box and advance at a size, and rasterize fills a bitmap of that
 * box. The face keeps no copy of the font's bytes.
 */
#include "vorn/media/text/outline_face.h"

#include <stb/stb_truetype.h>

#include <algorithm>

namespace Vorn {

namespace {

constexpr U32 Signatures[] = {0x00010000, 0x74727565 /* "true" */, 0x4F54544F /* "OTTO" */};

constexpr size_t TableCountOffset = 4;
constexpr size_t DirectoryOffset = 12;
constexpr size_t DirectoryEntrySize = 16;
constexpr size_t EntryStartOffset = 8;
constexpr size_t EntryLengthOffset = 12;

// The caller makes sure that offset + size lies within the bytes. A size above 4 would not fit the
// result.
U32 readBigEndian(std::span<const U8> bytes, size_t offset, size_t size)
{
    U32 value = 0;
    for (const U8 byte : bytes.subspan(offset, size))
        value = value << 8 | byte;
    return value;
}

/// stb_truetype checks no bounds, so an empty or truncated file must never reach it.
bool isWholeFontFile(std::span<const U8> bytes)
{
    if (bytes.size() < DirectoryOffset || std::ranges::count(Signatures, readBigEndian(bytes, 0, 4)) == 0)
        return false;

    // Ten tables give 12 + 10 * 16 = 172. The loop below reads entries up to this point, so it has
    // to lie within the file.
    const size_t directoryEnd = DirectoryOffset + readBigEndian(bytes, TableCountOffset, 2) * DirectoryEntrySize;
    if (directoryEnd > bytes.size())
        return false;

    for (size_t entry = DirectoryOffset; entry < directoryEnd; entry += DirectoryEntrySize) {
        // Held in 64 bits, so that the sum of two large 32-bit values cannot wrap around and pass
        // the test.
        const U64 start = readBigEndian(bytes, entry + EntryStartOffset, 4);
        const U64 length = readBigEndian(bytes, entry + EntryLengthOffset, 4);
        if (start + length > bytes.size())
            return false;
    }
    return true;
}

}  // namespace

// The header only declares stbtt_fontinfo, so the constructor and destructor are defined here,
// where the type is complete.
OutlineFace::OutlineFace() : mInfo(std::make_unique<stbtt_fontinfo>()) {}

OutlineFace::~OutlineFace() = default;

std::unique_ptr<OutlineFace> OutlineFace::parse(std::span<const U8> bytes)
{
    std::unique_ptr<OutlineFace> face(new OutlineFace);
    // The order matters: stbtt_InitFont already reads through the table directory.
    if (!isWholeFontFile(bytes) || !stbtt_InitFont(face->mInfo.get(), bytes.data(), 0))
        return nullptr;

    // Every scale is a quotient with the font's height.
    const Metrics metrics = face->getMetrics();
    if (metrics.ascent == metrics.descent)
        return nullptr;
    return face;
}

OutlineFace::Metrics OutlineFace::getMetrics() const
{
    Metrics metrics{};
    stbtt_GetFontVMetrics(mInfo.get(), &metrics.ascent, &metrics.descent, &metrics.lineGap);
    return metrics;
}

std::optional<OutlineFace::Glyph> OutlineFace::findGlyph(char32_t codePoint, F32 pixelSize) const
{
    const S32 index = stbtt_FindGlyphIndex(mInfo.get(), static_cast<int>(codePoint));
    // Index 0 is the font's picture for a missing character; refusing it lets the caller skip the
    // character instead of drawing a box.
    if (index == 0)
        return std::nullopt;

    // With ascent 800 and descent -200, size 20 gives a scale of 0.02, and an advance of 600 units
    // becomes 12 pixels.
    const F32 scale = stbtt_ScaleForPixelHeight(mInfo.get(), pixelSize);
    int advance = 0;
    stbtt_GetGlyphHMetrics(mInfo.get(), index, &advance, nullptr);
    int left = 0, top = 0, right = 0, bottom = 0;
    stbtt_GetGlyphBitmapBox(mInfo.get(), index, scale, scale, &left, &top, &right, &bottom);
    return Glyph{index, scale, left, top, right - left, bottom - top, advance * scale};
}

std::vector<U8> OutlineFace::rasterize(const Glyph& glyph) const
{
    // Rows are packed without gaps, so the stride passed below is the width. A glyph without ink,
    // such as a space, gives an empty vector.
    std::vector<U8> pixels(glyph.width * glyph.height);
    stbtt_MakeGlyphBitmap(mInfo.get(), pixels.data(), glyph.width, glyph.height, glyph.width, glyph.scale, glyph.scale,
                          glyph.index);
    return pixels;
}

}  // namespace Vorn
