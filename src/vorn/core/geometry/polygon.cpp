/*
 * Measures polygons held as vertex lists, finds points in and around them, and turns wall centre
 * lines into wall pieces. The functions share no state, so each result depends on its arguments
 * alone. Polygon loops reach the closing edge by wrapping indices, while wall lines are open
 * unless their first and last points are equal. Wall pieces are built in two steps: the ends of
 * each piece are first stretched to fill the joints, and a pair of ends with the same width then
 * gives one rectangle.
 */
#include "vorn/core/geometry/polygon.h"

#include "vorn/core/base/math_utils.h"

#include <algorithm>
#include <limits>

namespace Vorn {

namespace {

/// Edges whose squared lengths differ by less than this are equally good for a label.
constexpr F32 LabelEdgeTolerance = 0.1f;

/// Keeps the corner of a wall piece just inside its neighbour, so that none pokes out of the joint.
constexpr F32 JointInset = 0.01f;

// Neither neighbour lookup may be given an empty polygon; the loops here meet that by calling them
// only for an index below the size.
const Point& vertexBefore(const Vector<Point>& polygon, S32 index)
{
    return index == 0 ? polygon.back() : polygon[index - 1];
}

const Point& vertexAfter(const Vector<Point>& polygon, S32 index)
{
    return polygon[(index + 1) % polygon.size()];
}

// Needs at least one point, since it divides by their number.
Point findMean(const Vector<Point>& points)
{
    Point sum;
    for (const Point& point : points)
        sum += point;
    return sum / static_cast<F32>(points.size());
}

Point directionOf(const Point& from, const Point& to)
{
    Point direction = to - from;
    direction.normalize();
    return direction;
}

/// How far two wall pieces with these directions have to reach past their joint.
F32 jointExtension(const Point& before, const Point& after, F32 width)
{
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp. Taking the magnitude treats a turn beyond 90 degrees as its supplement, so
    // the extension never exceeds half the width.
    const F64 cosine = std::abs(std::clamp(after.dot(before), -1.0f, 1.0f));
    const F32 extension = static_cast<F32>(std::tan(std::acos(cosine) / 2)) * width * 0.5f;
    // A right angle at width 50 gives tan(45°) * 25 = 25, less the inset 24.99. An extension no
    // larger than the inset is left alone, so the result can't turn negative.
    return extension > JointInset ? extension - JointInset : extension;
}

/// Drops the inner vertices that the test accepts; it is given the last vertex kept, the vertex and the next one.
template <class Test>
void removeInnerVertices(Vector<Point>& line, Test isNeedless)
{
    if (line.size() < 3)
        return;

    Vector<Point> kept = {line.front()};
    // Testing against the last vertex kept, not the one just before, lets a whole run collapse: of
    // (0,0), (1,0), (2,0), (3,0) on one line only the two ends remain.
    for (S32 i = 1; i < line.size() - 1; i++)
        if (!isNeedless(kept.back(), line[i], line[i + 1]))
            kept.push_back(line[i]);
    kept.push_back(line.back());
    line = std::move(kept);
}

}  // namespace

// The sign follows the winding, and is opposite to that of the sum in isWoundClockwise. Callers
// that want a size must take the magnitude.
F32 polygonArea(const Vector<Point>& polygon)
{
    F32 doubleArea = 0;
    for (S32 i = 0; i < polygon.size(); i++)
        doubleArea += vertexBefore(polygon, i).determinant(polygon[i]);
    return doubleArea * 0.5f;
}

bool isWoundClockwise(const Vector<Point>& polygon)
{
    F32 edgeSum = 0;
    for (S32 i = 0; i < polygon.size(); i++) {
        const Point& previous = vertexBefore(polygon, i);
        edgeSum += (polygon[i].x - previous.x) * (polygon[i].y + previous.y);
    }
    // Polygons without area, the empty one included, count as clockwise.
    return edgeSum >= 0;
}

Point findPolygonCentroid(const Vector<Point>& polygon)
{
    if (polygon.empty())
        return {};

    F32 doubleArea = 0;
    F32 productSum = 0;
    Point weighted;
    for (S32 i = 0; i < polygon.size(); i++) {
        const Point& vertex = polygon[i];
        const Point& next = vertexAfter(polygon, i);
        const F32 cross = vertex.determinant(next);
        doubleArea += cross;
        productSum += std::abs(vertex.x * next.y) + std::abs(next.x * vertex.y);
        weighted += (vertex + next) * cross;
    }

    // A slanted straight line seldom sums to exactly 0, and dividing by a rounding error could land anywhere.
    const F32 roundingError = productSum * std::numeric_limits<F32>::epsilon();
    // The sign of the area cancels out, so either winding gives the same centroid.
    return std::abs(doubleArea) > roundingError ? weighted / (3 * doubleArea) : findMean(polygon);
}

F32 getPolygonLabelAngle(const Vector<Point>& polygon)
{
    // Starts below any squared length by more than the tolerance, so the first edge is always
    // taken, even one of length 0.
    F32 longestSq = -1;
    F32 angle = 0;
    for (S32 i = 0; i < polygon.size(); i++) {
        const Point edge = vertexAfter(polygon, i) - polygon[i];
        if (edge.lenSquared() > longestSq + LabelEdgeTolerance) {
            longestSq = edge.lenSquared();
            angle = edge.ATAN2();
        } else if (edge.lenSquared() > longestSq - LabelEdgeTolerance && std::abs(edge.ATAN2()) < std::abs(angle)) {
            angle = edge.ATAN2();
        }
    }
    // Half a turn keeps text from standing on its head: an edge that runs straight left has angle
    // pi and becomes 2 pi, which reads level.
    return std::abs(angle) > FloatHalfPi ? angle + FloatPi : angle;
}

// Returns -1 for an empty list; of several equally close points the first wins.
S32 findClosestPoint(const Point& p, const Vector<Point>& points)
{
    F32 bestDistSq = F32Max;
    S32 closest = -1;
    for (S32 i = 0; i < points.size(); i++) {
        const F32 distSq = points[i].distSquared(p);
        if (distSq < bestDistSq) {
            bestDistSq = distSq;
            closest = i;
        }
    }
    return closest;
}

// Appends to the list without clearing it, so earlier points stay in front.
void makePointsOnCircle(const Point& centre, S32 count, F32 radius, F32 startAngle, Vector<Point>& out)
{
    out.reserve(count);

    const F32 step = Float2Pi / static_cast<F32>(count);
    F32 theta = 0;
    for (S32 i = 0; i < count; i++, theta += step) {
        Point spoke;
        spoke.setPolar(radius, theta + startAngle);
        out.push_back(spoke + centre);
    }
}

Vector<Point> makePointsOnCircle(const Point& centre, F32 radius, S32 count, F32 startAngle)
{
    Vector<Point> points;
    makePointsOnCircle(centre, count, radius, startAngle, points);
    return points;
}

// Writes two points for each piece, its start and its end. The output is cleared first, so it must
// not be the centre line itself.
void computeWallSegmentEnds(const Vector<Point>& centreLine, F32 width, Vector<Point>& ends)
{
    ends.clear();
    if (centreLine.size() < 2)
        return;

    Vector<Point> directions;
    for (S32 i = 1; i < centreLine.size(); i++)
        directions.push_back(directionOf(centreLine[i - 1], centreLine[i]));

    const bool isLoop = centreLine.front() == centreLine.back();
    const auto extensionAt = [&](S32 vertex) {
        // Direction i runs from vertex i to vertex i + 1, so an inner vertex lies between
        // directions vertex - 1 and vertex. The first and last vertices have only one, and are
        // extended only where a loop joins them.
        if (vertex > 0 && vertex < directions.size())
            return jointExtension(directions[vertex - 1], directions[vertex], width);
        return isLoop ? jointExtension(directions.back(), directions.front(), width) : 0.0f;
    };

    for (S32 i = 0; i < directions.size(); i++) {
        ends.push_back(centreLine[i] - directions[i] * extensionAt(i));
        ends.push_back(centreLine[i + 1] + directions[i] * extensionAt(i + 1));
    }
}

void segmentToRectangle(const Point& a, const Point& b, F32 width, Vector<Point>& corners)
{
    // Dividing first keeps the width of a level or upright wall exact, so no hairline opens beside its neighbour.
    const Point along = b - a;
    const F32 length = along.len();
    // From (0,0) to (10,0) at width 4 the side is (0,-2), giving corners (0,-2), (10,-2), (10,2),
    // (0,2). A segment of length 0 has no direction, so a fixed one avoids dividing by 0.
    const Point side = (length == 0 ? Point(1, 0) : Point(along.y, -along.x) / length) * (width / 2);
    corners = {a + side, b + side, b - side, a - side};
}

void polygonToEdgeList(const Vector<Point>& polygon, Vector<Point>& edges)
{
    edges.clear();
    for (S32 i = 0; i < polygon.size(); i++) {
        edges.push_back(vertexBefore(polygon, i));
        edges.push_back(polygon[i]);
    }
}

void polygonsToEdgeList(const Vector<Vector<Point>>& polygons, Vector<Point>& edges)
{
    edges.clear();
    for (const Vector<Point>& polygon : polygons) {
        for (S32 i = 0; i < polygon.size(); i++) {
            edges.push_back(polygon[i]);
            edges.push_back(vertexAfter(polygon, i));
        }
    }
}

Vector<Point> pointsFromCoords(const Vector<F32>& coords)
{
    Vector<Point> line;
    line.reserve(coords.size() / 2);
    // Counting from the second number of each pair leaves out an odd one at the end.
    for (S32 i = 1; i < coords.size(); i += 2)
        line.emplace_back(coords[i - 1], coords[i]);

    removeCollinearPoints(line);
    return line;
}

void removeCollinearPoints(Vector<Point>& line)
{
    // Repeated points go first, because a vertex equal to the one before has no direction to
    // compare. The ends of the line are kept in any case.
    removeInnerVertices(line, [](const Point& before, const Point& vertex, const Point&) { return vertex == before; });
    removeInnerVertices(line, [](const Point& before, const Point& vertex, const Point& after) {
        return before.angleTo(vertex) == vertex.angleTo(after);
    });
}

// A distance beyond the segment's length lands behind a: with a at (0,0) and b at (10,0), 3 gives
// (7,0) but 12 gives (-2,0).
Point shortenSegmentEnd(const Point& a, const Point& b, F32 distance)
{
    return a + directionOf(a, b) * (a.distanceTo(b) - distance);
}

}  // namespace Vorn
