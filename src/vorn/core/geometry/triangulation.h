#pragma once

/// Cutting polygons into triangles. Triangles come out counter-clockwise; a triangle list is a flat list of points,
/// three for each.

#include "vorn/core/base/deadline.h"
#include "vorn/core/base/rect.h"

namespace Vorn {

struct PolyNode;
using PolyTree = PolyNode;

/// Replaces triangles with the fill of one simple polygon, by ear clipping. False for fewer than three vertices or when
/// no ear is left to cut, as in a polygon that crosses itself; the triangles found until then stay.
bool triangulatePolygon(const Vector<Point>& polygon, Vector<Point>& triangles);

// The operations below that take a deadline throw `DeadlinePassed` when it passes before they are done.

/// Appends the triangles of a clipping result and tells whether the list holds any. With skipHoles they fill the
/// polygons; with skipSolids they fill the free space within the bounds and inside holes. The tree's contours are
/// changed by a thousandth of a unit on the way.
bool triangulatePolyTree(Vector<Point>& triangles, const Rect& bounds, PolyTree& tree, bool skipSolids, bool skipHoles,
                         const Deadline& deadline = {});

/// Replaces out with triangles that fill the polygons of a clipping result. False, with out left alone, when there are
/// none.
bool triangulateSolids(PolyTree& tree, Vector<Vector<Point>>& out, const Deadline& deadline = {});

/// Replaces out with triangles that fill the union of the polygons, which may cross themselves. False, with out left
/// alone, when there are none.
bool triangulate(const Vector<Vector<Point>>& in, Vector<Vector<Point>>& out, const Deadline& deadline = {});

/// Replaces out with one polygon for each triangle.
void trianglesToPolygons(const Vector<Point>& triangles, Vector<Vector<Point>>& out);

/// Appends the simple pieces into which a polygon falls at the points where it crosses itself.
void splitSelfIntersecting(Vector<Point> polygon, Vector<Vector<Point>>& out, const Deadline& deadline = {});

}  // namespace Vorn
