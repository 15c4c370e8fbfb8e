/*
 * Builds wall outlines for geometry tests, measures their area and prints points and rectangles in
 * failure messages. Both generators draw from a local engine seeded by the caller, so the order of
 * the draws is part of the result: changing it gives other walls for the same seed.
 */
#include "support/core/shapes.h"

#include "vorn/core/base/math_utils.h"
#include "vorn/core/geometry/polygon.h"

#include <ostream>
#include <random>

namespace Vorn {

void PrintTo(const Point& point, std::ostream* stream)
{
    *stream << "(" << point.toString() << ")";
}

void PrintTo(const Rect& rect, std::ostream* stream)
{
    *stream << "(" << rect.toString() << ")";
}

}  // namespace Vorn

namespace Vorn::Test {

Outline box(F32 x1, F32 y1, F32 x2, F32 y2)
{
    return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
}

F64 totalArea(const Outlines& polygons)
{
    // Sums the cross products of neighbouring corners, which is twice the area. box(0, 0, 2, 3)
    // gives 0 + 6 + 6 + 0 = 12, so 6. A clockwise outline counts as negative.
    F64 doubleArea = 0;
    for (const Outline& polygon : polygons) {
        for (S32 i = 0; i < polygon.size(); i++) {
            const Point& a = polygon[i];
            const Point& b = polygon[(i + 1) % polygon.size()];
            doubleArea += F64(a.x) * b.y - F64(a.y) * b.x;
        }
    }
    return doubleArea / 2;
}

Outlines makeScatteredWalls(U32 seed, S32 count, const Rect& area)
{
    std::mt19937 random(seed);
    const auto between = [&](F32 low, F32 high) { return std::uniform_real_distribution(low, high)(random); };

    Outlines walls;
    // A piece whose middle line ends outside the area is drawn anew, so the area must have room
    // for lengths from 50 up, or the loop does not end.
    while (walls.size() < count) {
        const Point start{between(area.min.x, area.max.x), between(area.min.y, area.max.y)};
        const F32 length = between(50, 500);
        Point reach;
        reach.setPolar(length, between(0, Float2Pi));
        if (area.contains(start + reach))
            segmentToRectangle(start, start + reach, between(10, 60), walls.emplace_back());
    }
    return walls;
}

Outlines makeGridWalls(U32 seed, S32 count, const Rect& area, F32 cellSize)
{
    std::mt19937 random(seed);
    const auto pickLine = [&](F32 low, F32 high) {
        // The last line is left out, so a wall has at least one cell before the edge: from 0 to
        // 100 by 10, corners fall on 0 to 90.
        const S32 cells = static_cast<S32>((high - low) / cellSize);
        return low + cellSize * std::uniform_int_distribution(0, cells - 1)(random);
    };
    const auto pickLength = [&] { return cellSize * std::uniform_int_distribution(1, 3)(random); };

    Outlines walls;
    for (S32 i = 0; i < count; i++) {
        const Point corner{pickLine(area.min.x, area.max.x), pickLine(area.min.y, area.max.y)};
        // Odd walls run along x and even ones along y, one cell thick and one to three long. What
        // passes the far edge is cut off below.
        const Point end = corner + (i % 2 ? Point(pickLength(), cellSize) : Point(cellSize, pickLength()));
        walls.push_back(box(corner.x, corner.y, std::min(end.x, area.max.x), std::min(end.y, area.max.y)));
    }
    return walls;
}

}  // namespace Vorn::Test
