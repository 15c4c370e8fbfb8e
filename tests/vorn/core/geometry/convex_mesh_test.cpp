/*
 * Covers the merging of triangles into convex polygons from two sides. Small hand-made triangle
 * lists pin down exact results: which pairs join, in what order, and which input is refused.
 * Seeded levels then go through the whole chain, from wall union to tree, triangles and merged
 * zones. Their areas are compared with free space computed by the clipping library alone, so a
 * mistake in the merging cannot hide in the expected value.
 */
#include "vorn/core/geometry/convex_mesh.h"

#include "support/core/shapes.h"
#include "vorn/core/geometry/clipping.h"
#include "vorn/core/geometry/triangulation.h"

#include <gtest/gtest.h>

namespace Vorn::Test {
namespace {

constexpr S32 ZoneCorners = 6;

Outlines merged(const Outlines& triangles)
{
    Outlines polygons;
    EXPECT_TRUE(polyganize(triangles, polygons));
    return polygons;
}

// Takes the signed area of every three consecutive corners, so the polygon must wind as box()
// does. Corners in a straight line give zero and pass.
bool isConvex(const Outline& polygon)
{
    const S32 count = polygon.size();
    for (S32 i = 0; i < count; i++)
        if (totalArea({{polygon[i], polygon[(i + 1) % count], polygon[(i + 2) % count]}}) < 0)
            return false;
    return true;
}

TEST(ConvexMeshTest, MergesOnlyWhatStaysConvex)
{
    const Outline first = {{-10, -10}, {0, -10}, {0, 0}};
    // Corners land on whole units: (-10.2, -9.8) becomes (-10, -10), which gives both triangles
    // the same diagonal. The box has four corners, is no triangle, and adds nothing to the result.
    EXPECT_EQ(merged({first, box(0, 0, 5, 5), {{-10.2, -9.8}, {0, 0}, {-10, 0}}}), Outlines{box(-10, -10, 0, 0)});
    // Joined, these would turn right at (0, 0), from direction (0, 10) to (5, 20), so they stay
    // apart.
    EXPECT_EQ(merged({first, {{-10, -10}, {0, 0}, {5, 20}}}).size(), 2);
}

TEST(ConvexMeshTest, KeepsASlotForEveryTriangleAndHonoursTheLimit)
{
    // The first triangle collapses, as 0.2 rounds to 0. It yields no polygon, but its corners
    // still take indices 0 and 1, so (0, 9) is numbered before (9, 0). Three triangles give three
    // slots, with the empty ones last.
    const Vector<Point> triangles = {{0, 0}, {0.2, 0}, {0, 9}, {0, 0}, {9, 0}, {9, 9}, {0, 0}, {9, 9}, {0, 9}};
    ConvexMesh mesh;
    ASSERT_TRUE(mergeTriangles(triangles, mesh, 3));
    EXPECT_EQ(mesh.verts.size(), 4);
    EXPECT_EQ(mesh.polys, (Vector<ConvexMesh::Polygon>{{0, 2, 3}, {0, 3, 1}, {}}));

    ASSERT_TRUE(mergeTriangles(triangles, mesh, 4));
    EXPECT_EQ(mesh.polys, (Vector<ConvexMesh::Polygon>{{0, 2, 3, 1}, {}, {}}));
}

TEST(ConvexMeshTest, TheLongestSharedEdgeGoesFirst)
{
    // The first triangle could join either other one and stay convex. The diagonal it shares with
    // the second is about 9.8 long, the side it shares with the third only 4. After the diagonal
    // goes, the third would make a fifth corner, over the limit of 4.
    const Vector<Point> triangles = {{0, 0}, {9, 0}, {9, 4}, {0, 0}, {9, 4}, {0, 4}, {9, 0}, {11, 2}, {9, 4}};
    ConvexMesh mesh;
    ASSERT_TRUE(mergeTriangles(triangles, mesh, 4));
    EXPECT_TRUE(mesh.polys[1].empty());
    EXPECT_EQ(mesh.polys[2].size(), 3);
}

TEST(ConvexMeshTest, WorksUpToTheLargestLevel)
{
    const auto halves = [](F32 size) {
        return Outlines{{{0, 0}, {size, 0}, {size, size}}, {{0, 0}, {size, size}, {0, size}}};
    };
    EXPECT_EQ(merged(halves(65534)), Outlines{box(0, 0, 65534, 65534)});

    Outlines result;
    EXPECT_FALSE(polyganize(halves(65535), result));
    EXPECT_FALSE(polyganize({{{0, 0}, {NAN, 0}, {5, 5}}}, result));
}

TEST(ConvexMeshTest, TakesAsManyTrianglesAsItHasIndicesForTheirDistinctCorners)
{
    // Squares cut along a diagonal share their corners, so 30,000 triangles have some 15,000 distinct points.
    const auto grid = [](S32 columns, S32 rows, F32 gap) {
        Vector<Point> triangles;
        for (S32 column = 0; column < columns; column++) {
            for (S32 row = 0; row < rows; row++) {
                const Outline square =
                    box(column * (1 + gap), row * (1 + gap), column * (1 + gap) + 1, row * (1 + gap) + 1);
                triangles.append({square[0], square[1], square[2], square[0], square[2], square[3]});
            }
        }
        return triangles;
    };

    ConvexMesh mesh;
    ASSERT_TRUE(mesh.setBounds(Rect(0, 0, 500, 500)));
    ASSERT_TRUE(mergeTriangles(grid(150, 100, 0), mesh, 4));
    EXPECT_EQ(mesh.verts.size(), 151 * 101);
    // The diagonals are longer than the sides, so each square is made whole before triangles of
    // neighbouring squares can pair up.
    EXPECT_EQ(std::ranges::count_if(mesh.polys, [](const ConvexMesh::Polygon& polygon) { return polygon.size() == 4; }),
              150 * 100);

    // Squares apart have four points each, more than the indices reach.
    EXPECT_FALSE(mergeTriangles(grid(128, 128, 1), mesh, 4));
}

TEST(ConvexMeshTest, AFanAroundAnInnerVertexLosesNothing)
{
    const Outline square = box(0, 0, 10, 10);
    Outlines fan;
    for (S32 i = 0; i < 4; i++)
        fan.push_back({square[i], square[(i + 1) % 4], {5, 5}});

    // Two neighbours joined along a spoke form half the square, with (5, 5) lying straight on its
    // long side. The halves then meet along two edges through that point and remain two polygons.
    const Outlines polygons = merged(fan);
    EXPECT_EQ(polygons.size(), 2);
    EXPECT_EQ(totalArea(polygons), 100);
}

/// The area of a boolean operation, taken straight from the library so that the code under test has no part in it.
F64 clippedArea(ClipperLib::ClipType type, const Outlines& subject, const Outlines& clip)
{
    ClipperLib::Clipper clipper;
    for (const Outline& polygon : subject)
        clipper.AddPath(toClipperPath(polygon), ClipperLib::ptSubject, true);
    for (const Outline& polygon : clip)
        clipper.AddPath(toClipperPath(polygon), ClipperLib::ptClip, true);

    ClipperLib::Paths paths;
    // Non-zero filling counts overlapping outlines once. Holes come back wound the other way, so
    // their signed areas subtract in the sum below.
    clipper.Execute(type, paths, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    F64 area = 0;
    for (const ClipperLib::Path& path : paths)
        area += totalArea({fromClipperPath(path)});
    return area;
}

F64 totalPerimeter(const Outlines& polygons)
{
    F64 length = 0;
    for (const Outline& polygon : polygons)
        for (S32 i = 0; i < polygon.size(); i++)
            length += polygon[i].distanceTo(polygon[(i + 1) % polygon.size()]);
    return length;
}

class GeneratedLevelTest : public testing::Test
{
protected:
    static constexpr U32 LevelCount = 200;
    static constexpr Rect WallArea = Rect(-500, -500, 500, 500);
    static constexpr Rect Bounds = Rect(-550, -550, 550, 550);

    /// Checks the triangles and the zones of a level. The outline of the zones may be off by the given distance.
    static void expectCoverage(const Outlines& walls, F64 zoneError)
    {
        PolyTree tree;
        Vector<Point> points;
        ConvexMesh mesh;
        ASSERT_TRUE(unionPolygonsToTree(walls, tree));
        ASSERT_TRUE(triangulatePolyTree(points, Bounds, tree, true, false));
        ASSERT_TRUE(mesh.setBounds(Bounds) && mergeTriangles(points, mesh, ZoneCorners));

        Outlines triangles;
        Outlines zones;
        trianglesToPolygons(points, triangles);
        polyMeshToPolygons(mesh, zones);

        constexpr F64 NudgeError = 0.002;
        expectToFillFreeSpace(triangles, walls, NudgeError);
        expectToFillFreeSpace(zones, walls, zoneError);

        // Rounding can turn a sliver over, and that one is then left unmerged.
        for (const Outline& zone : zones)
            ASSERT_TRUE(zone.size() == 3 || (zone.size() <= ZoneCorners && isConvex(zone)));
    }

    static void expectToFillFreeSpace(const Outlines& pieces, const Outlines& walls, F64 outlineError)
    {
        // An outline shifted by a distance changes the area by about that distance times its
        // length: 0.002 along 4000 units allows 8.
        const F64 tolerance = outlineError * totalPerimeter(walls);
        const F64 freeArea = Bounds.getWidth() * Bounds.getHeight() - clippedArea(ClipperLib::ctUnion, walls, {});
        ASSERT_NEAR(totalArea(pieces), freeArea, tolerance);
        // The plain sum above could let an overlap make up for a gap. Here overlaps count once and
        // whatever lies inside walls is removed, so neither can stand in for free space.
        ASSERT_NEAR(clippedArea(ClipperLib::ctDifference, pieces, walls), freeArea, tolerance);
    }
};

TEST_F(GeneratedLevelTest, ZonesFillTheSpaceBetweenTouchingWalls)
{
    // A failed assertion only leaves the helper it is in, so the loop itself has to stop at the
    // first bad seed.
    for (U32 seed = 0; seed < LevelCount && !HasFailure(); seed++) {
        SCOPED_TRACE(seed);
        expectCoverage(makeGridWalls(seed, 5 + seed % 60, WallArea, 100), 1e-4);
    }
}

TEST_F(GeneratedLevelTest, ZonesFillTheSpaceBetweenSlantedWalls)
{
    for (U32 seed = 0; seed < LevelCount && !HasFailure(); seed++) {
        SCOPED_TRACE(seed);
        // Slanted walls have corners off whole units, which merging rounds, so the zones get a far
        // wider allowance than those between grid walls.
        expectCoverage(makeScatteredWalls(seed, 5 + seed % 30, WallArea), 0.3);
    }
}

}  // namespace
}  // namespace Vorn::Test
