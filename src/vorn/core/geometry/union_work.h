#pragma once

/// What uniting a set of polygons will cost, worked out before the union starts, since the clipping library cannot be
/// stopped once it has.
///
/// The library traces the polygons from top to bottom. At each height where corners lie, and again at each corner
/// where an outline turns back, it goes through the edges that reach across that height, so its work grows with the
/// sum of those edges (`sweep`): many polygons side by side over different heights make it large. Corners at the same
/// height, as in rows of pillars, cost it one stop. Where edges cross, it works out and sorts the crossings, each of
/// which costs it far more; `crossings` bounds how many there can be: for every two polygons whose bounding boxes
/// overlap, the product of their corners.

#include "vorn/core/base/point.h"

namespace Vorn {

struct UnionWork
{
    S64 corners = 0;
    S64 sweep = 0;
    S64 crossings = 0;
};

/// Takes a time that grows as the corners times their logarithm.
UnionWork measureUnionWork(const Vector<Vector<Point>>& polygons);

}  // namespace Vorn
