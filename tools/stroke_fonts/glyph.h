#pragma once

#include <map>
#include <vector>

/// Glyphs as the stroke-font generator shapes them: polylines in font units, with the origin at the
/// left end of the baseline and y growing upwards.
namespace StrokeFonts {

struct Vertex
{
    double x = 0;
    double y = 0;

    bool operator==(const Vertex&) const = default;
};

using Strip = std::vector<Vertex>;
using Strips = std::vector<Strip>;

struct Glyph
{
    double advance = 0;
    Strips strips;
};

/// Glyphs by character code.
using Font = std::map<int, Glyph>;

struct Bounds
{
    Vertex min;
    Vertex max;

    double width() const { return max.x - min.x; }
    double height() const { return max.y - min.y; }
    Vertex centre() const { return {(min.x + max.x) / 2, (min.y + max.y) / 2}; }
};

/// The box around all points; there must be at least one.
Bounds boundsOf(const Strips& strips);

void translate(Strips& strips, Vertex offset);

/// A glyph of the given advance with the strips in its middle.
Glyph centredGlyph(Strips strips, double advance);

}  // namespace StrokeFonts
