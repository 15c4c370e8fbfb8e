#include "vorn/core/geometry/clipping.h"

#include "qor/base/log.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/core/geometry/convex_mesh.h"
#include "vorn/core/geometry/seams.h"
#include "vorn/core/geometry/simple_contours.h"
#include "vorn/core/geometry/triangulation.h"
#include "vorn/core/geometry/union_work.h"

#include <algorithm>

namespace Vorn {

namespace {

using namespace ClipperLib;

using Polygons = Vector<Vector<Point>>;

static_assert(ClipIntersection == S32(ctIntersection) && ClipUnion == S32(ctUnion) &&
              ClipDifference == S32(ctDifference) && ClipXor == S32(ctXor));

constexpr F32 ToClipperScale = 1000.0f;
constexpr F32 FromClipperScale = 0.001f;

/// The offsetter checks no range before it computes, so it is kept to numbers whose results fit with room to spare.
constexpr F32 MaxOffsetMagnitude = 1e12f;

constexpr F64 NoMiterLimit = 0;
constexpr F64 MiterLimit = 50;
constexpr F64 ArcTolerance = 0;

/// A value that is too large stays too large for Clipper, which then refuses it.
cInt toClipperUnits(F32 coordinate)
{
    return std::max(saturatingCast<cInt>(coordinate * ToClipperScale), -hiRange - 1);
}

Paths toClipperPaths(const Polygons& polygons)
{
    Paths paths;
    paths.reserve(polygons.size());
    for (const Vector<Point>& polygon : polygons)
        paths.push_back(toClipperPath(polygon));
    return paths;
}

Polygons fromClipperPaths(const Paths& paths)
{
    Polygons polygons;
    polygons.reserve(static_cast<S32>(paths.size()));
    for (const Path& path : paths)
        polygons.push_back(fromClipperPath(path));
    return polygons;
}

/// False also when any is NaN.
bool coordinatesAreWithin(const Polygons& polygons, F32 limit)
{
    for (const Vector<Point>& polygon : polygons)
        for (const Point& point : polygon)
            if (!(std::abs(point.x) <= limit && std::abs(point.y) <= limit))
                return false;
    return true;
}

bool areFinite(const Polygons& polygons)
{
    return coordinatesAreWithin(polygons, F32Max);
}

/// One boolean operation.
class Operation
{
public:
    /// False when a coordinate is beyond Clipper's range; the polygons before that one stay added.
    bool add(const Polygons& polygons, PolyType role)
    {
        try {
            for (const Vector<Point>& polygon : polygons) {
                Path path = toClipperPath(polygon);
                removeStraightCorners(path);
                mHasInput |= mClipper.AddPath(path, role, true);
            }
            return true;
        } catch (const clipperException&) {
            return false;
        }
    }

    /// Clipper calls it a failure when it was given nothing with an area; for us that is an empty result.
    bool execute(ClipType type, Paths& result)
    {
        if (mHasInput && !mClipper.Execute(type, result, pftNonZero, pftNonZero))
            return false;
        cutAtTouchingCorners(result);
        dissolveSeams(result);
        return true;
    }

    bool execute(ClipType type, PolyTree& result, const Deadline& deadline = {})
    {
        Paths contours;
        if (!execute(type, contours))
            return false;

        result = buildPolyTree(std::move(contours), deadline);
        return true;
    }

private:
    /// Our own passes take out the straight corners of what goes in and cut what comes out at touching corners, so
    /// that the library is left to keep the corners of its result.
    Clipper mClipper{ioPreserveCollinear};
    bool mHasInput = false;
};

bool uniteAll(const Polygons& polygons, Paths& result)
{
    Operation operation;
    if (!operation.add(polygons, ptSubject))
        Qor::logMessage(Qor::LogError, "clipper.AddPolygons, something went wrong");
    return operation.execute(ctUnion, result);
}

/// Where uniting all at once would take long, each group of polygons that may meet is united on its own, so that the
/// library goes through no edges of the others at the same heights.
bool unite(const Polygons& polygons, Paths& result)
{
    if (!areFinite(polygons))
        return false;

    result.clear();
    const Vector<Vector<S32>> groups = findGroupsToUnite(polygons);
    if (groups.size() == 1)
        return uniteAll(polygons, result);
    for (const Vector<S32>& group : groups) {
        Polygons members;
        for (const S32 member : group)
            members.push_back(polygons[member]);
        Paths united;
        if (!uniteAll(members, united))
            return false;
        result.insert(result.end(), std::make_move_iterator(united.begin()), std::make_move_iterator(united.end()));
    }
    return true;
}

/// No contour of one group lies within another group's, whose boxes it would overlap.
bool unite(const Polygons& polygons, PolyTree& result)
{
    Paths contours;
    if (!unite(polygons, contours))
        return false;
    result = buildPolyTree(std::move(contours));
    return true;
}

bool uniteAtOnce(const Polygons& polygons, PolyTree& result)
{
    Paths contours;
    if (!areFinite(polygons) || !uniteAll(polygons, contours))
        return false;
    result = buildPolyTree(std::move(contours));
    return true;
}

Polygons offset(const Polygons& polygons, F32 amount, JoinType join, F64 miterLimit)
{
    if (!(std::abs(amount) <= MaxOffsetMagnitude && coordinatesAreWithin(polygons, MaxOffsetMagnitude)))
        return {};

    ClipperOffset offsetter(miterLimit, ArcTolerance);
    offsetter.AddPaths(toClipperPaths(polygons), join, etClosedPolygon);

    Paths result;
    offsetter.Execute(result, amount * ToClipperScale);
    return fromClipperPaths(result);
}

}  // namespace

Path toClipperPath(const Vector<Point>& polygon)
{
    Path path;
    path.reserve(polygon.size());
    for (const Point& point : polygon)
        path.emplace_back(toClipperUnits(point.x), toClipperUnits(point.y));
    return path;
}

Vector<Point> fromClipperPath(const Path& path)
{
    Vector<Point> polygon;
    polygon.reserve(static_cast<S32>(path.size()));
    for (const IntPoint& point : path)
        polygon.push_back(fromClipperUnits(static_cast<F64>(point.X), static_cast<F64>(point.Y)));
    return polygon;
}

Point fromClipperUnits(F64 x, F64 y)
{
    return {x * FromClipperScale, y * FromClipperScale};
}

bool unionPolygons(const Polygons& in, Polygons& out)
{
    Paths result;
    if (!unite(in, result))
        return false;

    out = fromClipperPaths(result);
    return true;
}

bool unionPolygonsToTree(const Polygons& in, PolyTree& out)
{
    return unite(in, out);
}

bool unionPolygonsAtOnceToTree(const Polygons& in, PolyTree& out)
{
    return uniteAtOnce(in, out);
}

bool clipPolygonsAsTree(S32 op, const Polygons& subject, const Polygons& clip, PolyTree& out, const Deadline& deadline)
{
    if (op < ClipIntersection || op > ClipXor || !areFinite(subject) || !areFinite(clip))
        return false;

    Operation operation;
    if (!operation.add(subject, ptSubject) || !operation.add(clip, ptClip)) {
        Qor::logMessage(Qor::LogError, "Exception thrown by Clipper::AddPolygons");
        return false;
    }
    return operation.execute(static_cast<ClipType>(op), out, deadline);
}

bool clipPolygons(S32 op, const Polygons& subject, const Polygons& clip, Polygons& out, bool merge,
                  const Deadline& deadline)
{
    PolyTree tree;
    if (!clipPolygonsAsTree(op, subject, clip, tree, deadline))
        return false;

    if (!polyTreeHasHoles(tree)) {
        out.clear();
        for (const PolyNode& solid : tree.children)
            out.push_back(fromClipperPath(solid.contour));
        return true;
    }

    Polygons triangles;
    if (!triangulateSolids(tree, triangles, deadline))
        return false;
    if (merge)
        return polyganize(triangles, out);

    out = std::move(triangles);
    return true;
}

void offsetPolygons(const Polygons& in, Polygons& out, F32 amount)
{
    out = offset(in, amount, jtSquare, NoMiterLimit);
}

void offsetPolygonsMiter(const Polygons& in, Polygons& out, F32 amount)
{
    out = offset(in, amount, jtMiter, MiterLimit);
}

void offsetPolygon(const Vector<Point>& in, Vector<Point>& out, F32 amount)
{
    Polygons result;
    offsetPolygons({in}, result, amount);
    out = result.empty() ? Vector<Point>() : std::move(result.front());
}

}  // namespace Vorn
