#pragma once

/// Boolean operations and offsetting of polygons, through the Clipper library.
///
/// Clipper works in whole thousandths of a world unit, and coordinates are truncated to those. Every operation uses the
/// non-zero fill rule. One that returns false, as for coordinates that are not finite, leaves its output as it was.

#include "vorn/core/base/point.h"
#include "vorn/core/geometry/poly_tree.h"

namespace Vorn {

/// The operation codes, which scripts pass as numbers. Any other number is refused.
enum ClipOperation : S32
{
    ClipIntersection,
    ClipUnion,
    ClipDifference,
    ClipXor
};

ClipperLib::Path toClipperPath(const Vector<Point>& polygon);
Vector<Point> fromClipperPath(const ClipperLib::Path& path);

/// The world position of coordinates in Clipper's units.
Point fromClipperUnits(F64 x, F64 y);

/// No polygons make an empty union, which is no failure.
bool unionPolygons(const Vector<Vector<Point>>& in, Vector<Vector<Point>>& out);
bool unionPolygonsToTree(const Vector<Vector<Point>>& in, PolyTree& out);
/// The same for polygons already known to unite quickly all at once (see `unitesQuicklyAtOnce`), which are then not
/// weighed again.
bool unionPolygonsAtOnceToTree(const Vector<Vector<Point>>& in, PolyTree& out);

/// The clipping operations throw `DeadlinePassed` when the deadline passes before they are done.
bool clipPolygonsAsTree(S32 op, const Vector<Vector<Point>>& subject, const Vector<Vector<Point>>& clip, PolyTree& out,
                        const Deadline& deadline = {});

/// Gives polygons without holes: a result that has any is cut into triangles, or with merge into convex polygons
/// whose coordinates are rounded to whole numbers.
bool clipPolygons(S32 op, const Vector<Vector<Point>>& subject, const Vector<Vector<Point>>& clip,
                  Vector<Vector<Point>>& out, bool merge, const Deadline& deadline = {});

/// Grows polygons by the amount (or shrinks them by a negative one), with corners cut square or mitred. Input that
/// cannot be offset gives an empty result.
void offsetPolygons(const Vector<Vector<Point>>& in, Vector<Vector<Point>>& out, F32 amount);
void offsetPolygonsMiter(const Vector<Vector<Point>>& in, Vector<Vector<Point>>& out, F32 amount);

/// Gives the first polygon that offsetPolygons does, or an empty outline when none is left.
void offsetPolygon(const Vector<Point>& in, Vector<Point>& out, F32 amount);

}  // namespace Vorn
