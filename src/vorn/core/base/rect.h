#pragma once

#include "vorn/core/base/point.h"

#include <algorithm>
#include <string>

namespace Vorn {

/// An axis-aligned rectangle. Constructors and setters order the corners, so that min <= max on both axes.
class Rect
{
public:
    Point min;
    Point max;

    constexpr Rect() = default;
    constexpr Rect(const Point& p1, const Point& p2) { set(p1, p2); }
    constexpr Rect(F32 x1, F32 y1, F32 x2, F32 y2) { set(Point(x1, y1), Point(x2, y2)); }
    constexpr Rect(const Point& centre, F32 halfSize) { set(centre, halfSize); }
    explicit Rect(const Vector<Point>& points) { set(points); }

    constexpr bool operator==(const Rect&) const = default;

    constexpr void set(Point p1, Point p2)
    {
        min.set(p2.x > p1.x ? p1.x : p2.x, p2.y > p1.y ? p1.y : p2.y);
        max.set(p2.x > p1.x ? p2.x : p1.x, p2.y > p1.y ? p2.y : p1.y);
    }
    constexpr void set(Point centre, F32 halfSize)
    {
        set(centre - Point(halfSize, halfSize), centre + Point(halfSize, halfSize));
    }
    constexpr void set(const Rect& r) { *this = r; }

    /// Becomes the bounding box of the points, or (0, 0)-(0, 0) when there are none.
    void set(const Vector<Point>& points);

    constexpr Point getCenter() const { return (max + min) * 0.5f; }
    constexpr F32 getWidth() const { return max.x - min.x; }
    constexpr F32 getHeight() const { return max.y - min.y; }
    constexpr Point getExtents() const { return max - min; }

    /// A point on the border is inside.
    constexpr bool contains(const Point& p) const
    {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }

    /// Rectangles that only touch do not intersect.
    constexpr bool intersects(const Rect& r) const
    {
        return r.max.x > min.x && r.max.y > min.y && r.min.x < max.x && r.min.y < max.y;
    }

    /// True also for rectangles that touch or very nearly do.
    constexpr bool intersectsOrBorders(const Rect& r) const
    {
        constexpr F32 Tolerance = 0.001f;
        return min.x <= r.max.x + Tolerance && min.y <= r.max.y + Tolerance && max.x >= r.min.x - Tolerance &&
               max.y >= r.min.y - Tolerance;
    }

    /// Whether the circle overlaps or touches the rectangle.
    bool intersects(const Point& centre, F32 radius) const;

    /// Whether the segment from a to b crosses an edge or lies inside.
    bool intersects(const Point& a, const Point& b) const;

    /// Also gives the fraction of the way from a to b at which the segment crosses the first edge that it crosses at
    /// all, in the order min.x, max.y, max.x, min.y. It is 0 for a segment wholly inside.
    bool intersects(const Point& a, const Point& b, F32& collisionTime) const;

    constexpr void unionPoint(const Point& p)
    {
        min.set(std::min(min.x, p.x), std::min(min.y, p.y));
        max.set(std::max(max.x, p.x), std::max(max.y, p.y));
    }

    constexpr void unionRect(const Rect& r)
    {
        min.set(std::min(min.x, r.min.x), std::min(min.y, r.min.y));
        max.set(std::max(max.x, r.max.x), std::max(max.y, r.max.y));
    }

    constexpr void expand(const Point& delta)
    {
        min -= delta;
        max += delta;
    }

    /// Expands, then rounds every coordinate away from zero (so a positive minimum rounds up).
    void expandToInt(const Point& delta);

    constexpr void offset(const Point& delta)
    {
        min += delta;
        max += delta;
    }

    /// Appends the four corners, starting at max.
    void toPoly(Vector<Point>& out) const;

    std::string toString() const;
};

/// An ordered rectangle of whole numbers, such as a range of grid buckets.
struct IntRect
{
    S32 minx = 0;
    S32 miny = 0;
    S32 maxx = 0;
    S32 maxy = 0;

    constexpr IntRect() = default;
    constexpr IntRect(S32 x1, S32 y1, S32 x2, S32 y2) { set(x1, y1, x2, y2); }

    constexpr bool operator==(const IntRect&) const = default;

    constexpr void set(S32 x1, S32 y1, S32 x2, S32 y2)
    {
        minx = std::min(x1, x2);
        miny = std::min(y1, y2);
        maxx = std::max(x1, x2);
        maxy = std::max(y1, y2);
    }
};

}  // namespace Vorn
