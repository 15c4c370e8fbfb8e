/*
 * Fits a box around points, tests it against circles and line segments, and gives its corners as a
 * polygon.
 */
#include "vorn/core/base/rect.h"

#include "vorn/core/geometry/intersections.h"

#include <array>

namespace Vorn {

namespace {

F32 roundAwayFromZero(F32 value)
{
    return value < 0 ? std::floor(value) : std::ceil(value);
}

}  // namespace

void Rect::set(const Vector<Point>& points)
{
    // Starting from the first point keeps the origin from being drawn into the box; without points
    // the box is a single point at the origin.
    min = max = points.empty() ? Point() : points.front();
    for (const Point& point : points)
        unionPoint(point);
}

bool Rect::intersects(const Point& centre, F32 radius) const
{
    const Point half = getExtents() * 0.5f;
    const Point fromMiddle = centre - getCenter();
    const Point distance(std::abs(fromMiddle.x), std::abs(fromMiddle.y));

    if (distance.x > half.x + radius || distance.y > half.y + radius)
        return false;
    // The circle is within reach on both axes by now, so a centre level with the box on either
    // axis means a hit.
    if (distance.x <= half.x || distance.y <= half.y)
        return true;
    // Only a corner can be touched here. With half extents (2, 1), a centre (5, 5) from the middle
    // is (3, 4) from the corner, so radius 5 just reaches it.
    return distance.distSquared(half) <= radius * radius;
}

bool Rect::intersects(const Point& a, const Point& b) const
{
    F32 unused = 0;
    return intersects(a, b, unused);
}

bool Rect::intersects(const Point& a, const Point& b, F32& collisionTime) const
{
    const std::array<Point, 5> outline = {min, Point(min.x, max.y), max, Point(max.x, min.y), min};
    for (size_t i = 1; i < outline.size(); i++)
        if (segmentsIntersect(a, b, outline[i - 1], outline[i], collisionTime))
            return true;

    // No edge was met, so the segment lies wholly inside or misses; the time is 0 in both cases.
    collisionTime = 0;
    return contains(a) || contains(b);
}

void Rect::expandToInt(const Point& delta)
{
    expand(delta);
    min.set(roundAwayFromZero(min.x), roundAwayFromZero(min.y));
    max.set(roundAwayFromZero(max.x), roundAwayFromZero(max.y));
}

void Rect::toPoly(Vector<Point>& out) const
{
    // The corners are appended in order around the box, without clearing the list or repeating the
    // first one.
    out.push_back(max);
    out.emplace_back(max.x, min.y);
    out.push_back(min);
    out.emplace_back(min.x, max.y);
}

std::string Rect::toString() const
{
    return min.toString() + " " + max.toString();
}

}  // namespace Vorn
