/// The outlines of a force field and its projector, which are both what collides and what is drawn.
#pragma once

#include "vorn/core/base/point.h"

namespace Vorn {

/// The triangle of a projector that stands on a wall at `anchor`. The first corner is its tip.
Vector<Point> getForceFieldProjectorGeometry(const Point& anchor, const Point& normal);

/// The rectangle of the beam; `scale` multiplies its thickness.
Vector<Point> getForceFieldBeamGeometry(const Point& start, const Point& end, F32 scale = 1);

}  // namespace Vorn
