#include "vorn/core/geometry/triangulation.h"

#include "support/core/shapes.h"
#include "vorn/core/geometry/clipping.h"

#include <gtest/gtest.h>

namespace Vorn::Test {
namespace {

const Outline FigureEight = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};

F64 fillArea(const Vector<Point>& triangles)
{
    Outlines polygons;
    trianglesToPolygons(triangles, polygons);
    for (const Outline& triangle : polygons)
        EXPECT_GT(totalArea({triangle}), 0);
    return totalArea(polygons);
}

F64 freeArea(const Outlines& walls, const Rect& bounds)
{
    PolyTree tree;
    Vector<Point> triangles;
    EXPECT_TRUE(unionPolygonsToTree(walls, tree));
    EXPECT_TRUE(triangulatePolyTree(triangles, bounds, tree, true, false));
    return fillArea(triangles);
}

TEST(TriangulationTest, EarClippingFillsAConcavePolygonOfEitherWinding)
{
    Outline horseshoe = {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}};
    for (S32 winding = 0; winding < 2; winding++) {
        Vector<Point> triangles;
        EXPECT_TRUE(triangulatePolygon(horseshoe, triangles));
        EXPECT_EQ(triangles.size(), 18);
        EXPECT_EQ(fillArea(triangles), 700);
        horseshoe.reverse();
    }
}

TEST(TriangulationTest, DegeneratePolygonsGiveNoTriangles)
{
    const Outlines degenerate = {{}, {{1, 1}}, {{0, 0}, {1, 1}, {2, 2}}, {{0, 0}, {NAN, 0}, {5, 5}}};
    for (const Outline& polygon : degenerate) {
        Vector<Point> fill = {{9, 9}};
        EXPECT_FALSE(triangulatePolygon(polygon, fill));
        EXPECT_TRUE(fill.empty());

        Outlines triangles;
        EXPECT_FALSE(triangulate({polygon}, triangles));
    }
}

TEST(TriangulationTest, ASelfCrossingPolygonIsSplitFirst)
{
    Vector<Point> fill;
    EXPECT_FALSE(triangulatePolygon(FigureEight, fill));

    Outlines pieces;
    splitSelfIntersecting(FigureEight, pieces);
    EXPECT_EQ(pieces, (Outlines{{{10, 10}, {10, 0}, {5, 5}}, {{0, 10}, {0, 0}, {5, 5}}}));

    Outlines triangles;
    ASSERT_TRUE(triangulate({FigureEight}, triangles));
    EXPECT_NEAR(totalArea(triangles), 50, 1e-3);
}

TEST(TriangulationTest, FreeSpaceIsTheBoundsLessTheWalls)
{
    const Rect bounds(0, 0, 100, 100);
    const Outlines roomWithPillar = {box(10, 10, 90, 20), box(10, 80, 90, 90), box(10, 10, 20, 90), box(80, 10, 90, 90),
                                     box(45, 45, 55, 55)};

    EXPECT_NEAR(freeArea({}, bounds), 10000, 0.01);
    EXPECT_NEAR(freeArea(roomWithPillar, bounds), 10000 - 2800 - 100, 1);
    EXPECT_NEAR(freeArea({box(-20, 40, 120, 60)}, bounds), 8000, 1);
}

}  // namespace
}  // namespace Vorn::Test
