#pragma once

#include "glyph.h"

namespace StrokeFonts {

/// Traces the closed outlines of centre lines drawn with a square pen `stem` units wide. A strip of
/// one point is a dot. Strokes that end at the top or bottom of the figure are cut off level.
Strips traceOutlines(const Strips& centreLines, double stem);

}  // namespace StrokeFonts
