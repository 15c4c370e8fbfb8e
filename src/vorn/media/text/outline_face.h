#pragma once

#include "vorn/core/base/types.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

struct stbtt_fontinfo;

namespace Vorn {

/// A parsed TrueType or OpenType font that turns code points into coverage bitmaps.
class OutlineFace
{
public:
    /// In the font's own units; the descent is negative.
    struct Metrics
    {
        S32 ascent;
        S32 descent;
        S32 lineGap;
    };

    /// One glyph at one size, in pixels. The offsets lead from the pen to the top-left corner, y down.
    struct Glyph
    {
        S32 index;
        F32 scale;
        S32 xOffset;
        S32 yOffset;
        S32 width;
        S32 height;
        F32 advance;
    };

    /// Gives null unless the bytes are a whole font. They must outlive the face.
    static std::unique_ptr<OutlineFace> parse(std::span<const U8> bytes);
    ~OutlineFace();

    Metrics getMetrics() const;
    std::optional<Glyph> findGlyph(char32_t codePoint, F32 pixelSize) const;

    /// One byte of coverage for each pixel, row by row from the top.
    std::vector<U8> rasterize(const Glyph& glyph) const;

private:
    OutlineFace();

    std::unique_ptr<stbtt_fontinfo> mInfo;
};

}  // namespace Vorn
