#pragma once

/// Containment, crossing and collision tests between points, segments, circles and polygons.
///
/// A polygon is a list of vertices whose last joins its first. No test is ever true for an empty one. Arithmetic is
/// F32 with exact comparisons, so that client and server agree on every collision.

#include "vorn/core/base/point.h"

namespace Vorn {

// Containment

/// The non-zero winding rule. An edge whose cross product with p is below 1 in magnitude is not counted, so points
/// very close to the outline may fall on either side.
bool polygonContainsPoint(const Point* verts, S32 count, const Point& p);
bool polygonContainsPoint(const Vector<Point>& polygon, const Point& p);

/// The same for points given as (x, y) pairs of F64.
bool polygonContainsPoint(const F64* const* verts, S32 count, const F64* p);

/// A point on an edge is outside.
bool pointInTriangle(const Point& p, const Point& a, const Point& b, const Point& c);

/// The list holds three points for each triangle.
bool triangleListContainsPoint(const Vector<Point>& triangles, const Point& p);

// Crossings

/// Whether p1-p2 and p3-p4 cross or touch; parallel segments never do. t is the fraction of the way along p1-p2.
bool segmentsIntersect(const Point& p1, const Point& p2, const Point& p3, const Point& p4, F32& t);
bool segmentIntersectionPoint(const Point& p1, const Point& p2, const Point& p3, const Point& p4, Point& hit);

/// Whether the segment crosses an edge or lies inside.
bool polygonIntersectsSegment(const Vector<Point>& polygon, const Point& a, const Point& b);

/// Whether the outlines cross or one polygon lies inside the other.
bool polygonsIntersect(const Vector<Point>& polygonA, const Vector<Point>& polygonB);

/// Circles that only touch do not intersect.
bool circleCircleIntersect(const Point& centre1, F32 radius1, const Point& centre2, F32 radius2);

// Nearness

/// True when the foot of the perpendicular from p lies strictly between the ends.
bool projectPointOnSegment(const Point& p, const Point& segStart, const Point& segEnd, Point& foot);

/// Whether the squared distance from p to the segment is below distSq.
bool pointNearSegment(const Point& p, const Point& a, const Point& b, F32 distSq);

/// Whether a-b and c-d lie on one line.
bool segmentsAreCollinear(const Point& a, const Point& b, const Point& c, const Point& d);

/// Finds the ends of the stretch along which two segments run within the tolerance of one another.
bool findSharedSegment(const Point& a1, const Point& a2, const Point& b1, const Point& b2, Point& out1, Point& out2,
                       F32 tolerance);

/// Finds the first such stretch between an edge of one polygon and an edge of the other.
bool findSharedEdge(const Vector<Point>& polygonA, const Vector<Point>& polygonB, F32 tolerance, Point& out1,
                    Point& out2);

// Collision queries

/// Whether a circle touches the polygon. The contact is the closest point of the outline, or the centre when that is
/// inside. With a direction, only points of the outline that lie ahead count.
bool polygonCircleIntersect(const Point* verts, S32 count, const Point& centre, F32 radiusSq, Point& contact,
                            const Point* direction = nullptr);

/// Finds the first crossing on the way from start to end, as a fraction of that way, and the crossed edge's normal,
/// which is not normalised and points to the side that the winding gives. Unless closed is set, the vertices are a
/// list of separate edges, two points each.
bool polygonLineIntersect(const Point* verts, U32 count, bool closed, const Point& start, const Point& end, F32& time,
                          Point& normal);

/// Finds the first contact on the way from start to end, as a fraction of that way; 0 when start is inside.
bool circleSegmentIntersect(const Point& centre, F32 radius, const Point& start, const Point& end, F32& time);

/// Finds when (0..1) and where a circle that moves from pos to pos + vel first touches the polygon. Contacts behind
/// the motion don't count, so a circle can always move away.
bool polygonSweptCircleIntersect(const Point* verts, S32 count, const Point& pos, const Point& vel, F32 radius,
                                 Point& contact, F32& time);

}  // namespace Vorn
