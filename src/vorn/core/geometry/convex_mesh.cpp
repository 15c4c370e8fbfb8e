#include "vorn/core/geometry/convex_mesh.h"

#include "qor/base/log.h"
#include "vorn/core/base/math_utils.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <optional>
#include <tuple>

namespace Vorn {

namespace {

using Polygon = ConvexMesh::Polygon;
using Vertex = ConvexMesh::Vertex;

constexpr S32 MaxCount = ConvexMesh::MaxCount;

/// The corner limit of the polygons that scripts get.
constexpr S32 MaxScriptPolygonVerts = 255;
/// Every polygon has room for this many corners from the start, or for the limit if that is less, so that merging
/// small ones allocates nothing: the allocator gives as much for three as for eight.
constexpr S32 CornersMadeRoomFor = 8;

/// Two triangles that could become one polygon. The value is the squared length of their shared edge.
struct MergeCandidate
{
    S32 a;
    S32 b;
    S64 value;

    bool operator<(const MergeCandidate& other) const
    {
        return std::tie(value, a, b) < std::tie(other.value, other.a, other.b);
    }
};

/// Where two polygons meet: the corner at which the shared edge starts in each, and the edge's squared length.
struct Seam
{
    S32 edgeA;
    S32 edgeB;
    S64 value;
};

U32 makeKey(U16 first, U16 second)
{
    return static_cast<U32>(first) << 16 | second;
}

/// Indices by 32-bit keys, in one table with room for twice the most keys that it will be given, where a map would
/// allocate a node for every vertex and every edge of the mesh.
class IndexByKey
{
public:
    explicit IndexByKey(size_t mostKeys)
        : mBits(std::max(MinBits, static_cast<int>(std::bit_width(2 * mostKeys)))), mEntries(size_t{1} << mBits, Empty)
    {}

    /// The index of the key, and whether it is new: a new key is given `index`, and a known one keeps its own.
    std::pair<S32, bool> tryEmplace(U32 key, S32 index)
    {
        for (size_t at = slotOf(key);; at = (at + 1) & mask()) {
            if (mEntries[at] == Empty) {
                mEntries[at] = U64{key} << 32 | static_cast<U32>(index);
                return {index, true};
            }
            if (static_cast<U32>(mEntries[at] >> 32) == key)
                return {static_cast<S32>(static_cast<U32>(mEntries[at])), false};
        }
    }

    /// The index of the key, or -1.
    S32 find(U32 key) const
    {
        for (size_t at = slotOf(key);; at = (at + 1) & mask()) {
            if (mEntries[at] == Empty)
                return -1;
            if (static_cast<U32>(mEntries[at] >> 32) == key)
                return static_cast<S32>(static_cast<U32>(mEntries[at]));
        }
    }

private:
    /// No index that is kept is as large, so no entry is all ones.
    static constexpr U64 Empty = ~U64{0};
    static constexpr int MinBits = 4;
    static constexpr U32 GoldenRatio = 0x9E3779B9u;

    size_t mask() const { return (size_t{1} << mBits) - 1; }
    size_t slotOf(U32 key) const { return static_cast<U32>(key * GoldenRatio) >> (32 - mBits); }

    int mBits;
    std::vector<U64> mEntries;
};

F64 roundToWhole(F32 coordinate)
{
    return std::floor(coordinate + 0.5);
}

/// A corner by an index that may have run one corner before the start, or up to once round past the end.
U16 cornerAt(const Polygon& polygon, S32 index)
{
    const S32 size = polygon.size();
    return polygon[index < 0 ? index + size : index >= size ? index - size : index];
}

bool isLeftOrOn(const Vertex& a, const Vertex& b, const Vertex& c)
{
    return S64(b.x - a.x) * (c.y - a.y) - S64(c.x - a.x) * (b.y - a.y) >= 0;
}

S64 squaredDistance(const Vertex& a, const Vertex& b)
{
    const S64 dx = a.x - b.x;
    const S64 dy = a.y - b.y;
    return dx * dx + dy * dy;
}

S32 roomFor(S32 maxVertsPerPoly)
{
    return std::clamp(maxVertsPerPoly, 3, CornersMadeRoomFor);
}

/// Fills unique with each position once, and returns the index in it of every given vertex.
Vector<U16> weldVertices(const Vector<Vertex>& vertices, Vector<Vertex>& unique)
{
    unique.clear();
    IndexByKey indexOfPosition(static_cast<size_t>(vertices.size()));
    Vector<U16> indices;
    indices.reserve(vertices.size());
    for (const Vertex& vertex : vertices) {
        const auto [index, isNew] = indexOfPosition.tryEmplace(makeKey(vertex.x, vertex.y), unique.size());
        if (isNew)
            unique.push_back(vertex);
        indices.push_back(static_cast<U16>(index));
    }
    return indices;
}

/// The slots of the triangles that collapsed are the last ones.
Vector<Polygon> makeSlots(const Vector<S32>& triangles, const Vector<U16>& weldedIndices, S32 maxVertsPerPoly)
{
    const S32 room = roomFor(maxVertsPerPoly);
    Vector<Polygon> slots;
    slots.reserve(triangles.size() / 3);
    for (S32 i = 0; i + 2 < triangles.size(); i += 3) {
        const U16 a = weldedIndices[triangles[i]];
        const U16 b = weldedIndices[triangles[i + 1]];
        const U16 c = weldedIndices[triangles[i + 2]];
        if (a != b && b != c && c != a) {
            Polygon& slot = slots.emplace_back();
            slot.reserve(room);
            for (const U16 corner : {a, b, c})
                slot.push_back(corner);
        }
    }
    slots.resize(triangles.size() / 3);
    return slots;
}

/// Whether the corner where the edge starts in one polygon is still convex once the other is joined on. A straight
/// corner passes, but not one that doubles back along a second shared edge.
bool staysConvex(const Polygon& own, S32 ownEdge, const Polygon& other, S32 otherEdge, const Vector<Vertex>& verts)
{
    const U16 before = cornerAt(own, ownEdge - 1);
    const U16 after = cornerAt(other, otherEdge + 2);
    return before != after && isLeftOrOn(verts[before], verts[own[ownEdge]], verts[after]);
}

/// The edge across which two polygons can be merged into a convex one. Neighbours run along it in opposite directions.
std::optional<Seam> findSeam(const Polygon& a, const Polygon& b, const Vector<Vertex>& verts)
{
    for (S32 edgeA = 0; edgeA < a.size(); edgeA++) {
        const U16 start = a[edgeA];
        const U16 end = cornerAt(a, edgeA + 1);
        const S32 edgeB = b.indexOf(end);
        if (edgeB < 0 || cornerAt(b, edgeB + 1) != start)
            continue;

        if (!staysConvex(a, edgeA, b, edgeB, verts) || !staysConvex(b, edgeB, a, edgeA, verts))
            return std::nullopt;
        return Seam{edgeA, edgeB, squaredDistance(verts[start], verts[end])};
    }
    return std::nullopt;
}

/// Replaces a by the merged polygon, made in `spare`, which is left with the room that a had.
void mergePolygons(Polygon& a, const Polygon& b, const Seam& seam, Polygon& spare)
{
    spare.clear();
    for (S32 i = 1; i < a.size(); i++)
        spare.push_back(cornerAt(a, seam.edgeA + i));
    for (S32 i = 1; i < b.size(); i++)
        spare.push_back(cornerAt(b, seam.edgeB + i));
    std::swap(a, spare);
}

/// All pairs of triangles that can be merged, best first.
Vector<MergeCandidate> findCandidates(const ConvexMesh& mesh)
{
    Vector<MergeCandidate> candidates;
    IndexByKey slotOfEdge(3 * static_cast<size_t>(mesh.polys.size()));
    for (S32 slot = 0; slot < mesh.polys.size(); slot++) {
        // Rounding can turn a sliver over, and merging that would dent its neighbour.
        const Polygon& triangle = mesh.polys[slot];
        if (triangle.empty() || !isLeftOrOn(mesh.verts[triangle[0]], mesh.verts[triangle[1]], mesh.verts[triangle[2]]))
            continue;

        for (S32 i = 0; i < triangle.size(); i++) {
            const U16 start = triangle[i];
            const U16 end = cornerAt(triangle, i + 1);
            const S32 neighbour = slotOfEdge.find(makeKey(end, start));
            if (neighbour < 0)
                slotOfEdge.tryEmplace(makeKey(start, end), slot);
            else if (const std::optional<Seam> seam = findSeam(mesh.polys[neighbour], triangle, mesh.verts))
                candidates.push_back({neighbour, slot, seam->value});
        }
    }

    // Candidates that compare equal are the same, so the order among them needs no keeping.
    std::sort(candidates.begin(), candidates.end(),
              [](const MergeCandidate& a, const MergeCandidate& b) { return b < a; });
    return candidates;
}

void mergeNeighbours(ConvexMesh& mesh, S32 maxVertsPerPoly)
{
    // Where the polygon of each slot went; one that is still in place points at itself.
    Vector<S32> mergedInto;
    mergedInto.resize(mesh.polys.size());
    std::iota(mergedInto.begin(), mergedInto.end(), 0);

    const auto resolve = [&](S32 slot) {
        while (mergedInto[slot] != slot)
            slot = mergedInto[slot];
        return slot;
    };

    Polygon spare;
    spare.reserve(roomFor(maxVertsPerPoly));
    for (const MergeCandidate& candidate : findCandidates(mesh)) {
        const S32 slotA = resolve(candidate.a);
        const S32 slotB = resolve(candidate.b);
        Polygon& a = mesh.polys[slotA];
        Polygon& b = mesh.polys[slotB];
        if (slotA == slotB || a.size() + b.size() - 2 > maxVertsPerPoly)
            continue;

        if (const std::optional<Seam> seam = findSeam(a, b, mesh.verts)) {
            mergePolygons(a, b, *seam, spare);
            b.clear();
            mergedInto[slotB] = slotA;
        }
    }
}

bool checkCount(const char* what, S32 count)
{
    if (count > MaxCount)
        Qor::logMessage(Qor::LogError,
                        "buildConvexMesh: The resulting mesh has too many %s %d (max %d). Data can be corrupted.", what,
                        count, MaxCount);
    return count <= MaxCount;
}

std::optional<Vertex> toVertex(const Point& point, const ConvexMesh& mesh)
{
    const F64 x = roundToWhole(point.x) + mesh.offsetX;
    const F64 y = roundToWhole(point.y) + mesh.offsetY;
    if (x >= 0 && x <= ConvexMesh::MaxExtent && y >= 0 && y <= ConvexMesh::MaxExtent)
        return Vertex{static_cast<U16>(x), static_cast<U16>(y)};
    return std::nullopt;
}

}  // namespace

bool ConvexMesh::setBounds(const Rect& bounds)
{
    offsetX = saturatingCast<S32>(-roundToWhole(bounds.min.x));
    offsetY = saturatingCast<S32>(-roundToWhole(bounds.min.y));
    return bounds.getWidth() < MaxExtent && bounds.getHeight() < MaxExtent;
}

Point ConvexMesh::getPoint(U16 vertexIndex) const
{
    const Vertex& vertex = verts[vertexIndex];
    return {S64(vertex.x) - offsetX, S64(vertex.y) - offsetY};
}

bool buildConvexMesh(S32 maxVertsPerPoly, const Vector<Vertex>& vertices, const Vector<S32>& triangles,
                     ConvexMesh& mesh)
{
    if (!checkCount("polygons", triangles.size() / 3))
        return false;
    const Vector<U16> weldedIndices = weldVertices(vertices, mesh.verts);
    if (!checkCount("vertices", mesh.verts.size()))
        return false;

    mesh.polys = makeSlots(triangles, weldedIndices, maxVertsPerPoly);

    mergeNeighbours(mesh, maxVertsPerPoly);
    return true;
}

bool mergeTriangles(const Vector<Point>& triangles, ConvexMesh& mesh, S32 maxVertsPerPoly)
{
    QOR_ASSERT(triangles.size() % 3 == 0, "Triangles are not triangles?");
    // Neighbouring triangles share their corners, so there are far fewer distinct points than corners.
    if (triangles.size() / 3 > MaxCount)
        return false;

    Vector<Vertex> vertices;
    Vector<S32> indices;
    vertices.reserve(triangles.size());
    indices.reserve(triangles.size());
    for (const Point& point : triangles) {
        const std::optional<Vertex> vertex = toVertex(point, mesh);
        if (!vertex)
            return false;

        indices.push_back(vertices.size());
        vertices.push_back(*vertex);
    }
    return buildConvexMesh(maxVertsPerPoly, vertices, indices, mesh);
}

void polyMeshToPolygons(const ConvexMesh& mesh, Vector<Vector<Point>>& out)
{
    out.clear();
    for (const Polygon& polygon : mesh.polys) {
        if (polygon.empty())
            continue;

        Vector<Point>& outline = out.emplace_back();
        for (const U16 corner : polygon)
            outline.push_back(mesh.getPoint(corner));
    }
}

bool polyganize(const Vector<Vector<Point>>& triangles, Vector<Vector<Point>>& out)
{
    Vector<Point> points;
    for (const Vector<Point>& triangle : triangles)
        if (triangle.size() == 3)
            points.append(triangle);

    ConvexMesh mesh;
    if (!mesh.setBounds(Rect(points)) || !mergeTriangles(points, mesh, MaxScriptPolygonVerts))
        return false;

    polyMeshToPolygons(mesh, out);
    return true;
}

}  // namespace Vorn
