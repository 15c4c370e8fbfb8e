#include "vorn/core/geometry/triangulation.h"

#include "vorn/core/geometry/clipping.h"
#include "vorn/core/geometry/delaunay.h"
#include "vorn/core/geometry/intersections.h"
#include "vorn/core/geometry/polygon.h"

#include <optional>

namespace Vorn {

namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

/// A corner that turns less than this is straight, and no ear.
constexpr F32 MinEarTurn = 1e-10f;

/// Positive when p lies to the left of the way from a to b.
F32 sideOf(const Point& a, const Point& b, const Point& p)
{
    return (b - a).determinant(p - a);
}

/// Whether the corner at index tip is convex and no other vertex lies in or on its triangle.
bool isEar(const Vector<Point>& ring, S32 before, S32 tip, S32 after)
{
    const Point& a = ring[before];
    const Point& b = ring[tip];
    const Point& c = ring[after];
    if (!(sideOf(a, b, c) >= MinEarTurn))
        return false;

    for (S32 i = 0; i < ring.size(); i++) {
        const Point& p = ring[i];
        const bool isCorner = i == before || i == tip || i == after;
        if (!isCorner && sideOf(b, c, p) >= 0 && sideOf(c, a, p) >= 0 && sideOf(a, b, p) >= 0)
            return false;
    }
    return true;
}

/// Moves every vertex of a hole by one of Clipper's units, so that it shares no point with its neighbours.
void nudge(Path& hole)
{
    for (size_t i = 0; i < hole.size(); i++) {
        const IntPoint previous = i == 0 ? hole.back() : hole[i - 1];
        hole[i].X += hole[i].X <= previous.X ? 1 : -1;
        hole[i].Y += hole[i].Y <= previous.Y ? 1 : -1;
    }
}

/// Leaves out a sliver that is too thin to keep an area, and so its winding, in F32.
void appendTriangle(const DelaunayTriangle& triangle, Vector<Point>& triangles)
{
    const Point a = fromClipperUnits(triangle[0].X, triangle[0].Y);
    const Point b = fromClipperUnits(triangle[1].X, triangle[1].Y);
    const Point c = fromClipperUnits(triangle[2].X, triangle[2].Y);

    const F64 doubleArea = (F64(b.x) - a.x) * (F64(c.y) - a.y) - (F64(b.y) - a.y) * (F64(c.x) - a.x);
    if (doubleArea > 0)
        for (const Point& corner : {a, b, c})
            triangles.push_back(corner);
}

/// Fills the node, except for its children, and then the nodes below it.
bool triangulateNodes(PolyNode& node, bool skipSolids, bool skipHoles, Vector<DelaunayTriangle>& triangles,
                      const Deadline& deadline)
{
    const bool skip = node.isHole ? skipHoles : skipSolids;
    if (!skip) {
        Paths holes;
        for (PolyNode& child : node.children) {
            nudge(child.contour);
            holes.push_back(child.contour);
        }
        if (!triangulateRegion(node.contour, holes, triangles, deadline))
            return false;
    }

    for (PolyNode& child : node.children)
        if (!triangulateNodes(child, skipSolids, skipHoles, triangles, deadline))
            return false;
    return true;
}

/// Two edges that meet, each named by the index of its first vertex.
struct Crossing
{
    S32 firstEdge;
    S32 secondEdge;
    Point point;
};

std::optional<Crossing> findSelfCrossing(const Vector<Point>& polygon, const Deadline& deadline)
{
    const S32 count = polygon.size();
    for (S32 i = 0; i < count; i++) {
        deadline.check();
        // The last edge is a neighbour of the first.
        const S32 end = i == 0 ? count - 1 : count;
        for (S32 j = i + 2; j < end; j++) {
            Point hit;
            if (segmentIntersectionPoint(polygon[i], polygon[i + 1], polygon[j], polygon[(j + 1) % count], hit))
                return Crossing{i, j, hit};
        }
    }
    return std::nullopt;
}

/// The loop that leaves the crossing along one edge and comes back to it along the other.
Vector<Point> cutLoop(const Vector<Point>& polygon, S32 leavingEdge, S32 returningEdge, const Point& crossing)
{
    Vector<Point> loop;
    for (S32 i = leavingEdge; i != returningEdge;) {
        i = (i + 1) % polygon.size();
        loop.push_back(polygon[i]);
    }
    loop.push_back(crossing);
    return loop;
}

}  // namespace

bool triangulatePolygon(const Vector<Point>& polygon, Vector<Point>& triangles)
{
    triangles.clear();
    if (polygon.size() < 3)
        return false;

    Vector<Point> ring = polygon;
    if (polygonArea(polygon) <= 0)
        ring.reverse();

    S32 tip = ring.size() - 1;
    S32 misses = 0;
    while (ring.size() > 2) {
        if (misses >= 2 * ring.size())
            return false;

        const S32 before = tip % ring.size();
        tip = (before + 1) % ring.size();
        const S32 after = (tip + 1) % ring.size();
        if (!isEar(ring, before, tip, after)) {
            misses++;
            continue;
        }

        for (const S32 corner : {before, tip, after})
            triangles.push_back(ring[corner]);
        ring.erase(tip);
        misses = 0;

        // Cutting an ear may make an ear of the corner before it, which is tried next: in a spiral the next ear is
        // only ever there, and going on round the ring for it took a time that grew as the cube of the corners.
        const S32 beforeNow = before < tip ? before : before - 1;
        tip = (beforeNow + ring.size() - 1) % ring.size();
    }
    return true;
}

bool triangulatePolyTree(Vector<Point>& triangles, const Rect& bounds, PolyTree& tree, bool skipSolids, bool skipHoles,
                         const Deadline& deadline)
{
    Vector<Point> frame;
    bounds.toPoly(frame);
    tree.contour = toClipperPath(frame);

    Vector<DelaunayTriangle> found;
    if (!triangulateNodes(tree, skipSolids, skipHoles, found, deadline))
        return false;

    triangles.reserve(triangles.size() + 3 * found.size());
    for (const DelaunayTriangle& triangle : found)
        appendTriangle(triangle, triangles);
    return !triangles.empty();
}

bool triangulateSolids(PolyTree& tree, Vector<Vector<Point>>& out, const Deadline& deadline)
{
    Vector<Point> triangles;
    if (!triangulatePolyTree(triangles, Rect(), tree, /*skipSolids=*/false, /*skipHoles=*/true, deadline))
        return false;

    trianglesToPolygons(triangles, out);
    return true;
}

bool triangulate(const Vector<Vector<Point>>& in, Vector<Vector<Point>>& out, const Deadline& deadline)
{
    Vector<Vector<Point>> pieces;
    for (const Vector<Point>& polygon : in)
        splitSelfIntersecting(polygon, pieces, deadline);

    PolyTree tree;
    return clipPolygonsAsTree(ClipUnion, pieces, {}, tree, deadline) && triangulateSolids(tree, out, deadline);
}

void trianglesToPolygons(const Vector<Point>& triangles, Vector<Vector<Point>>& out)
{
    QOR_ASSERT(triangles.size() % 3 == 0, "triangles.size() is not a multiple of three");

    out.clear();
    for (S32 i = 0; i < triangles.size(); i += 3)
        out.push_back({triangles[i], triangles[i + 1], triangles[i + 2]});
}

void splitSelfIntersecting(Vector<Point> polygon, Vector<Vector<Point>>& out, const Deadline& deadline)
{
    if (polygon.size() < 3)
        return;

    // Not recursive, because a script decides how many crossings there are.
    Vector<Vector<Point>> pending;
    pending.push_back(std::move(polygon));
    while (!pending.empty()) {
        Vector<Point> piece = std::move(pending.back());
        pending.pop_back();

        if (const std::optional<Crossing> crossing = findSelfCrossing(piece, deadline)) {
            pending.push_back(cutLoop(piece, crossing->secondEdge, crossing->firstEdge, crossing->point));
            pending.push_back(cutLoop(piece, crossing->firstEdge, crossing->secondEdge, crossing->point));
        } else {
            out.push_back(std::move(piece));
        }
    }
}

}  // namespace Vorn
