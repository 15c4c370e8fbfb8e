#pragma once

/// Measures of polygons, and outlines built from other shapes. "Clockwise" is meant with the y axis pointing up.

#include "vorn/core/base/point.h"

namespace Vorn {

// Measures

/// Positive for a counter-clockwise polygon.
F32 polygonArea(const Vector<Point>& polygon);

/// True also for a list without area.
bool isWoundClockwise(const Vector<Point>& polygon);

/// The centre of mass; the mean of the vertices for a list without area, and (0, 0) for an empty one.
Point findPolygonCentroid(const Vector<Point>& polygon);

/// The direction in which a label is written: along the longest edge, and never upside down.
F32 getPolygonLabelAngle(const Vector<Point>& polygon);

/// The index of the point nearest to p, or -1 for an empty list.
S32 findClosestPoint(const Point& p, const Vector<Point>& points);

// Builders

/// Appends the corners of a regular polygon.
void makePointsOnCircle(const Point& centre, S32 count, F32 radius, F32 startAngle, Vector<Point>& out);

/// Returns them; here the radius comes before the count.
Vector<Point> makePointsOnCircle(const Point& centre, F32 radius, S32 count, F32 startAngle);

/// Replaces ends with two points for each segment of a wall's centre line, drawn out at the joints just far enough
/// for pieces of that width to close the corner.
void computeWallSegmentEnds(const Vector<Point>& centreLine, F32 width, Vector<Point>& ends);

/// Replaces corners with those of a rectangle of that width around the segment.
void segmentToRectangle(const Point& a, const Point& b, F32 width, Vector<Point>& corners);

/// Replaces edges with two points for each edge. The closing edge comes first.
void polygonToEdgeList(const Vector<Point>& polygon, Vector<Point>& edges);

/// The same for several polygons. The closing edge of each comes last.
void polygonsToEdgeList(const Vector<Vector<Point>>& polygons, Vector<Point>& edges);

/// Turns x, y, x, y, ... into an open line, cleaned by removeCollinearPoints.
Vector<Point> pointsFromCoords(const Vector<F32>& coords);

/// Drops the inner vertices of an open line that repeat the one before or lead straight on.
void removeCollinearPoints(Vector<Point>& line);

/// The point on a-b that lies this far short of b.
Point shortenSegmentEnd(const Point& a, const Point& b, F32 distance);

}  // namespace Vorn
