#pragma once

/// Shapes for geometry tests and benchmarks, and readable failure messages for them.

#include "vorn/core/base/rect.h"

#include <iosfwd>

namespace Vorn {

void PrintTo(const Point& point, std::ostream* stream);
void PrintTo(const Rect& rect, std::ostream* stream);

}  // namespace Vorn

namespace Vorn::Test {

using Outline = Vector<Point>;
using Outlines = Vector<Outline>;

/// A counter-clockwise rectangle that starts at (x1, y1).
Outline box(F32 x1, F32 y1, F32 x2, F32 y2);

/// The sum of the signed areas, in double precision.
F64 totalArea(const Outlines& polygons);

/// Wall pieces of any direction, scattered over the area. The same seed gives the same walls.
Outlines makeScatteredWalls(U32 seed, S32 count, const Rect& area);

/// Walls that fill cells of a grid, so that many share edges or touch at a corner.
Outlines makeGridWalls(U32 seed, S32 count, const Rect& area, F32 cellSize);

}  // namespace Vorn::Test
