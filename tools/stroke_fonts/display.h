#pragma once

#include "glyph.h"

namespace StrokeFonts {

/// The two weights of the wide display face: Roman's letters, widened and drawn as outlines.
Font makeDisplayLight(const Font& roman);
Font makeDisplayMedium(const Font& roman);

}  // namespace StrokeFonts
