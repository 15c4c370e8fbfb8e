/*
 * Measures, shifts and centres the polylines of glyphs.
 */
#include "glyph.h"

#include <algorithm>
#include <utility>

namespace StrokeFonts {

Bounds boundsOf(const Strips& strips)
{
    // Starting from a real point keeps the origin out of the box. The first strip must not be
    // empty.
    Bounds bounds{strips.front().front(), strips.front().front()};
    for (const Strip& strip : strips) {
        for (const Vertex& vertex : strip) {
            bounds.min = {std::min(bounds.min.x, vertex.x), std::min(bounds.min.y, vertex.y)};
            bounds.max = {std::max(bounds.max.x, vertex.x), std::max(bounds.max.y, vertex.y)};
        }
    }
    return bounds;
}

void translate(Strips& strips, Vertex offset)
{
    for (Strip& strip : strips)
        for (Vertex& vertex : strip)
            vertex = {vertex.x + offset.x, vertex.y + offset.y};
}

Glyph centredGlyph(Strips strips, double advance)
{
    // Only x moves. Strips from 0 to 10 with advance 22 shift by 11 - 5 = 6.
    if (!strips.empty())
        translate(strips, {advance / 2 - boundsOf(strips).centre().x, 0});
    return {advance, std::move(strips)};
}

}  // namespace StrokeFonts
