#pragma once

#include "glyph.h"

#include <iosfwd>

namespace StrokeFonts {

constexpr double RomanCapHeight = 100;
constexpr double RomanXHeight = RomanCapHeight * 2 / 3;
constexpr double RomanDescender = -RomanCapHeight / 3;

/// The single-stroke Roman font (codes 32 to 127), made from a Hershey font file.
/// Throws std::runtime_error when the file is damaged.
Font makeRoman(std::istream& hersheyFile);

}  // namespace StrokeFonts
