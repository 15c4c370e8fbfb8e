/*
 * Answers whether points, segments, circles and polygons meet, and where or when. Containment sums
 * winding numbers, crossings come from determinants, and moving circles from the roots of
 * quadratic equations. The larger tests are built from the small ones: polygon tests look for
 * crossing edges first and then check containment of a single point. Polygons are closed
 * implicitly, from the last vertex to the first. Times are fractions of the path from 0 to 1, and
 * output parameters are meaningful only after a result of true.
 */
#include "vorn/core/geometry/intersections.h"

#include "vorn/core/base/math_utils.h"

#include <optional>

namespace Vorn {

namespace {

// Lets edgeWinding do its arithmetic in F64 for coordinates that arrive as pairs of doubles.
struct PrecisePoint
{
    F64 x;
    F64 y;
};

/// What the edge from a to b adds to the winding number around p.
template <class PointType>
S32 edgeWinding(const PointType& a, const PointType& b, const PointType& p)
{
    // Twice the signed area of the triangle a, b, p. For a (10, 0), b (10, 10) and p (5, 5) it is
    // 50, so this rising edge adds 1. Values between -1 and 1 add nothing.
    const auto side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
    // The lower end of an edge belongs to its height range and the upper end does not, so a corner
    // level with p isn't counted for both of its edges when the outline passes through that
    // height.
    if (p.y >= a.y)
        return p.y < b.y && side >= 1 ? 1 : 0;
    return p.y >= b.y && side <= -1 ? -1 : 0;
}

bool isFraction(F32 value)
{
    return value >= 0 && value <= 1;
}

/// The vertex before the one at the index, which for the first is the last.
const Point& previousVertex(const Point* verts, S32 count, S32 index)
{
    return verts[index == 0 ? count - 1 : index - 1];
}

const Point& previousVertex(const Vector<Point>& polygon, S32 index)
{
    return previousVertex(polygon.data(), polygon.size(), index);
}

// Merely touching the outline counts, as segmentsIntersect accepts the ends of both segments.
bool segmentCrossesOutline(const Vector<Point>& polygon, const Point& a, const Point& b)
{
    F32 unused = 0;
    for (S32 i = 0; i < polygon.size(); i++)
        if (segmentsIntersect(a, b, previousVertex(polygon, i), polygon[i], unused))
            return true;
    return false;
}

/// The point of an edge that is nearest to p. Nothing when that is the far end, which belongs to the next edge.
std::optional<Point> nearestOnEdge(const Point& vertex, const Point& farEnd, const Point& p)
{
    const Point edge = farEnd - vertex;
    // The projection times the edge's length, which is compared with the squared length to avoid a
    // square root. For an edge of (10, 0) and p at (4, 3) from the vertex it is 40, and 40 / 100
    // places the result at 0.4 of the edge.
    const F32 along = (p - vertex).dot(edge);
    if (along < 0)
        return vertex;
    if (edge.lenSquared() >= along)
        return vertex + edge * (along / edge.lenSquared());
    return std::nullopt;
}

}  // namespace

bool polygonContainsPoint(const Point* verts, S32 count, const Point& p)
{
    S32 winding = 0;
    for (S32 i = 0; i < count; i++)
        winding += edgeWinding(previousVertex(verts, count, i), verts[i], p);
    // Any sum but 0 means inside, so the direction in which the vertices run doesn't matter.
    // Without vertices the sum is 0.
    return winding != 0;
}

bool polygonContainsPoint(const Vector<Point>& polygon, const Point& p)
{
    return polygonContainsPoint(polygon.data(), polygon.size(), p);
}

bool polygonContainsPoint(const F64* const* verts, S32 count, const F64* p)
{
    const auto toPoint = [](const F64* pair) { return PrecisePoint{pair[0], pair[1]}; };

    S32 winding = 0;
    for (S32 i = 0; i < count; i++)
        winding += edgeWinding(toPoint(verts[i]), toPoint(verts[(i + 1) % count]), toPoint(p));
    return winding != 0;
}

bool pointInTriangle(const Point& p, const Point& a, const Point& b, const Point& c)
{
    // Solves p - a = u * s + v * t.
    const Point s = c - a;
    const Point t = b - a;
    const Point w = p - a;
    // With a (0, 0), b (4, 0), c (0, 4) and p (1, 1), this is 1 / 256 and both u and v become
    // 0.25. The comparisons below are strict, so a point on an edge is outside; the triangle's
    // winding has no influence.
    const F32 inverse = 1 / (s.dot(s) * t.dot(t) - s.dot(t) * s.dot(t));
    const F32 u = (t.dot(t) * s.dot(w) - s.dot(t) * t.dot(w)) * inverse;
    const F32 v = (s.dot(s) * t.dot(w) - s.dot(t) * s.dot(w)) * inverse;
    return u > 0 && v > 0 && u + v < 1;
}

bool triangleListContainsPoint(const Vector<Point>& triangles, const Point& p)
{
    for (S32 i = 0; i + 2 < triangles.size(); i += 3)
        if (pointInTriangle(p, triangles[i], triangles[i + 1], triangles[i + 2]))
            return true;
    return false;
}

bool segmentsIntersect(const Point& p1, const Point& p2, const Point& p3, const Point& p4, F32& t)
{
    const Point first = p2 - p1;
    const Point second = p4 - p3;
    const F32 denominator = first.determinant(second);
    // Parallel segments never intersect here, even when they overlap, and neither does a segment
    // of length 0.
    if (denominator == 0)
        return false;

    const Point between = p1 - p3;
    // For (0, 0) to (10, 0) against (4, -5) to (4, 5) this is 40 / 100 = 0.4. It is written before
    // the ranges are checked, so t can change although the result is false.
    t = second.determinant(between) / denominator;
    return isFraction(t) && isFraction(first.determinant(between) / denominator);
}

bool segmentIntersectionPoint(const Point& p1, const Point& p2, const Point& p3, const Point& p4, Point& hit)
{
    F32 t = 0;
    if (!segmentsIntersect(p1, p2, p3, p4, t))
        return false;

    hit = p1 + (p2 - p1) * t;
    return true;
}

bool polygonIntersectsSegment(const Vector<Point>& polygon, const Point& a, const Point& b)
{
    // A segment that crosses no edge is wholly inside or wholly outside, so testing one end is
    // enough.
    return segmentCrossesOutline(polygon, a, b) || polygonContainsPoint(polygon, a);
}

bool polygonsIntersect(const Vector<Point>& polygonA, const Vector<Point>& polygonB)
{
    if (polygonA.empty() || polygonB.empty())
        return false;

    for (S32 i = 0; i < polygonA.size(); i++)
        if (segmentCrossesOutline(polygonB, previousVertex(polygonA, i), polygonA[i]))
            return true;
    // Without a crossing, one polygon can still lie within the other, which one vertex of each
    // reveals.
    return polygonContainsPoint(polygonA, polygonB.front()) || polygonContainsPoint(polygonB, polygonA.front());
}

bool circleCircleIntersect(const Point& centre1, F32 radius1, const Point& centre2, F32 radius2)
{
    const F32 reach = radius1 + radius2;
    // Circles that just touch don't count: radii 3 and 4 at distance 7 compare 49 with 49.
    return centre1.distSquared(centre2) < reach * reach;
}

bool projectPointOnSegment(const Point& p, const Point& segStart, const Point& segEnd, Point& foot)
{
    const Point segment = segEnd - segStart;
    const F32 along = (p - segStart).dot(segment);
    // Both ends are excluded, which also rejects a segment of length 0 before the division.
    const bool isBetweenEnds = along > 0 && along < segment.lenSquared();
    if (isBetweenEnds)
        foot = segStart + segment * (along / segment.lenSquared());
    return isBetweenEnds;
}

bool pointNearSegment(const Point& p, const Point& a, const Point& b, F32 distSq)
{
    // The projection below leaves out the ends, so they are tested here. The comparison is strict,
    // so a distSq of 0 accepts nothing.
    if (p.distSquared(a) < distSq || p.distSquared(b) < distSq)
        return true;

    Point foot;
    return projectPointOnSegment(p, a, b, foot) && p.distSquared(foot) < distSq;
}

bool segmentsAreCollinear(const Point& a, const Point& b, const Point& c, const Point& d)
{
    constexpr F32 Tolerance = 1e-7f;
    const auto areParallel = [](const Point& u, const Point& v) { return std::abs(u.determinant(v)) < Tolerance; };
    // The third pair matters when c equals d: the first two determinants are then 0, and only this
    // one tests whether the point lies on the line through a and b.
    return areParallel(b - a, d - c) && areParallel(d - c, a - c) && areParallel(b - a, a - c);
}

// For (0, 0) to (10, 0) and (4, 0) to (20, 0) with tolerance 1, a2 and b1 qualify, giving (10, 0)
// and (4, 0). The tolerance has to be above 0 for anything to be found.
bool findSharedSegment(const Point& a1, const Point& a2, const Point& b1, const Point& b2, Point& out1, Point& out2,
                       F32 tolerance)
{
    const F32 toleranceSq = tolerance * tolerance;
    const auto liesOnB = [&](const Point& p) { return pointNearSegment(p, b1, b2, toleranceSq); };
    const auto liesWithinA = [&](const Point& p) {
        // Ends of B close to an end of A are left out, or one common corner could pass as two
        // different points.
        return a1.distSquared(p) > toleranceSq && a2.distSquared(p) > toleranceSq &&
               pointNearSegment(p, a1, a2, toleranceSq);
    };

    // The stretch runs between the first two different end points that lie on the other segment.
    const std::pair<Point, bool> ends[] = {
        {a1, liesOnB(a1)}, {a2, liesOnB(a2)}, {b1, liesWithinA(b1)}, {b2, liesWithinA(b2)}};

    const Point* start = nullptr;
    for (const auto& [end, isShared] : ends) {
        if (!isShared)
            continue;
        // Equal ends are passed over, so segments that share a single point have no shared
        // stretch.
        if (start && *start != end) {
            out1 = *start;
            out2 = end;
            return true;
        }
        start = &end;
    }
    return false;
}

bool findSharedEdge(const Vector<Point>& polygonA, const Vector<Point>& polygonB, F32 tolerance, Point& out1,
                    Point& out2)
{
    const S32 countA = polygonA.size();
    const S32 countB = polygonB.size();
    if (countA < 3 || countB < 3)
        return false;

    for (S32 i = 0; i < countA; i++)
        for (S32 j = 0; j < countB; j++)
            if (findSharedSegment(polygonA[i], polygonA[(i + 1) % countA], polygonB[j], polygonB[(j + 1) % countB],
                                  out1, out2, tolerance))
                return true;
    // The search stops at the first pair of edges that qualifies, which need not be the longest
    // stretch.
    return false;
}

bool polygonCircleIntersect(const Point* verts, S32 count, const Point& centre, F32 radiusSq, Point& contact,
                            const Point* direction)
{
    // A centre inside is a hit whatever the direction, with the centre itself as the contact.
    if (polygonContainsPoint(verts, count, centre)) {
        contact = centre;
        return true;
    }

    F32 bestDistSq = radiusSq;
    bool found = false;
    for (S32 i = 0; i < count; i++) {
        const std::optional<Point> nearest = nearestOnEdge(verts[i], previousVertex(verts, count, i), centre);
        if (!nearest)
            continue;

        const F32 distSq = nearest->distSquared(centre);
        // The limit shrinks with each hit, so the nearest contact remains, and of equally near
        // ones the last. With a direction given, contacts behind or exactly beside the centre are
        // skipped.
        if (distSq <= bestDistSq && (!direction || direction->dot(*nearest - centre) > 0)) {
            found = true;
            contact = *nearest;
            bestDistSq = distSq;
        }
    }
    return found;
}

bool polygonLineIntersect(const Point* verts, U32 count, bool closed, const Point& start, const Point& end, F32& time,
                          Point& normal)
{
    const S32 vertCount = static_cast<S32>(count);
    // A closed outline starts with the edge from the last vertex to the first. Otherwise the
    // vertices form separate pairs: six of them give the edges 0-1, 2-3 and 4-5.
    const S32 firstEdgeEnd = closed ? 0 : 1;
    const S32 step = closed ? 1 : 2;

    bool found = false;
    for (S32 i = firstEdgeEnd; i < vertCount; i += step) {
        const Point& edgeStart = previousVertex(verts, vertCount, i);
        F32 crossing = 0;
        if (segmentsIntersect(start, end, edgeStart, verts[i], crossing) && (!found || crossing < time)) {
            const Point edge = verts[i] - edgeStart;
            found = true;
            time = crossing;
            // At right angles to the edge and as long as it, not normalized. Its side depends on
            // the order of the vertices, not on where the line comes from.
            normal.set(edge.y, -edge.x);
        }
    }
    return found;
}

bool circleSegmentIntersect(const Point& centre, F32 radius, const Point& start, const Point& end, F32& time)
{
    const Point toCentre = centre - start;
    const Point path = end - start;
    const F32 radiusSq = radius * radius;
    // A start inside the circle is a hit at once; the lower root would lie before the path begins.
    if (toCentre.lenSquared() <= radiusSq) {
        time = 0;
        return true;
    }
    // From (0, 0) to (10, 0) with a circle of radius 2 at (8, 0), the roots are 0.6 and 1, and the
    // lower one is the entry at x = 6.
    return lowestRootInRange(path.lenSquared(), -2 * toCentre.dot(path), toCentre.lenSquared() - radiusSq, 1, time);
}

bool polygonSweptCircleIntersect(const Point* verts, S32 count, const Point& pos, const Point& vel, F32 radius,
                                 Point& contact, F32& time)
{
    const F32 radiusSq = radius * radius;
    // Passing the velocity lets a circle that already touches the polygon move away from it,
    // provided its centre is outside.
    if (polygonCircleIntersect(verts, count, pos, radiusSq, contact, &vel)) {
        time = 0;
        return true;
    }

    F32 earliest = 1;
    bool found = false;
    const auto acceptIfAhead = [&](const Point& touched, F32 t) {
        // Only contacts ahead are accepted, so a velocity of 0 yields none. Lowering the limit
        // makes each later search look for an earlier touch.
        if (vel.dot(touched - pos) > 0) {
            found = true;
            contact = touched;
            time = earliest = t;
        }
    };

    for (S32 i = 0; i < count; i++) {
        // The circle touches the vertex when a*t*t + b*t + c is 0.
        const Point& vertex = verts[i];
        const Point toVertex = vertex - pos;
        const F32 a = -vel.lenSquared();
        const F32 b = 2 * vel.dot(toVertex);
        const F32 c = radiusSq - toVertex.lenSquared();

        F32 t = 0;
        if (lowestRootInRange(a, b, c, earliest, t))
            acceptIfAhead(vertex, t);

        // Leaving out the part of that distance that runs along the edge gives the time it touches the edge's line.
        const Point edge = previousVertex(verts, count, i) - vertex;
        // The equation for the edge is multiplied by this squared length, which avoids a division.
        const F32 edgeLenSq = edge.lenSquared();
        const F32 velAlong = edge.dot(vel);
        const F32 vertexAlong = edge.dot(toVertex);
        if (!lowestRootInRange(edgeLenSq * a + velAlong * velAlong, edgeLenSq * b - velAlong * 2 * vertexAlong,
                               edgeLenSq * c + vertexAlong * vertexAlong, earliest, t))
            continue;

        // Where the centre then stands along the edge. For vertex (10, -5), previous vertex (10,
        // 5), pos (0, 0), vel (20, 0) and radius 2, t is 0.4 and this is 50 of 100, so the contact
        // is (10, 0). Outside the edge's range the circle meets only the extended line, and the
        // vertex tests cover the corners.
        const F32 touchedAlong = t * velAlong - vertexAlong;
        if (touchedAlong >= 0 && touchedAlong <= edgeLenSq)
            acceptIfAhead(vertex + edge * (touchedAlong / edgeLenSq), t);
    }
    return found;
}

}  // namespace Vorn
