#pragma once

#include "vorn/core/base/types.h"

#include <array>
#include <span>

namespace Vorn {

/// A point of a glyph in font units: the origin is the left end of the baseline, y grows upwards.
struct StrokeVertex
{
    F32 x;
    F32 y;
};

/// One open polyline. A closed outline repeats its first point at the end.
struct StrokeStrip
{
    std::span<const StrokeVertex> vertices;
};

struct StrokeChar
{
    F32 right;  ///< How far the pen moves after the glyph.
    std::span<const StrokeStrip> strips;
};

/// A vector font that is drawn as lines and measured without a window or a file.
struct StrokeFont
{
    static constexpr S32 characterCount = 128;

    const char* name;
    F32 height;
    std::array<const StrokeChar*, characterCount> characters;

    /// Null for a byte that has no glyph.
    const StrokeChar* find(char character) const
    {
        const U8 code = static_cast<U8>(character);
        return code < characterCount ? characters[code] : nullptr;
    }
};

// The tables are generated during the build by tools/stroke_fonts.
extern const StrokeFont RomanFont;
extern const StrokeFont DisplayLightFont;
extern const StrokeFont DisplayMediumFont;

}  // namespace Vorn
