/*
 * Builds both outlines from a vector at right angles to the wall's normal or to the beam, half as
 * long as the shape is wide.
 */
#include "vorn/core/geometry/force_field_shapes.h"

namespace Vorn {

namespace {

constexpr F32 ProjectorHeight = 15;
constexpr F32 ProjectorHalfWidth = 12;
constexpr F32 BeamHalfWidth = 2.5f;

Point sideways(const Point& direction, F32 length)
{
    Point side(direction.y, -direction.x);
    side.normalize(length);
    return side;
}

}  // namespace

Vector<Point> getForceFieldProjectorGeometry(const Point& anchor, const Point& normal)
{
    const Point side = sideways(normal, ProjectorHalfWidth);
    // The normal is used unscaled, so the tip stands 15 units out only when its length is 1.
    return {anchor + normal * ProjectorHeight, anchor - side, anchor + side};
}

Vector<Point> getForceFieldBeamGeometry(const Point& start, const Point& end, F32 scale)
{
    const Point side = sideways(end - start, BeamHalfWidth * scale);
    return {start + side, end + side, end - side, start - side};
}

}  // namespace Vorn
