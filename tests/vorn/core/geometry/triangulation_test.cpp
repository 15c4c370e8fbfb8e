/*
 * Checks triangulation by area: a fill is right when its triangles add up to the area of the
 * shape, whatever way it was cut. Ear clipping is tried on single outlines, then on degenerate and
 * self-crossing ones, and finally walls are united into a tree whose remaining free space is
 * filled within bounds.
 */
#include "vorn/core/geometry/triangulation.h"

#include "support/core/build_speed.h"
#include "support/core/shapes.h"
#include "support/core/thread_clock.h"
#include "vorn/core/geometry/clipping.h"
#include "vorn/core/geometry/polygon.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace Vorn::Test {
namespace {

const Outline FigureEight = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};

F64 fillArea(const Vector<Point>& triangles)
{
    Outlines polygons;
    trianglesToPolygons(triangles, polygons);
    // Checked one by one, so that a flat triangle cannot hide in a correct sum.
    for (const Outline& triangle : polygons)
        EXPECT_GT(totalArea({triangle}), 0);
    return totalArea(polygons);
}

F64 freeArea(const Outlines& walls, const Rect& bounds)
{
    PolyTree tree;
    Vector<Point> triangles;
    // The walls must be united first, since overlapping ones would otherwise be subtracted twice.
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
        // Eight corners give 8 - 2 = 6 triangles of three points; the area is 900 less the notch
        // of 10 × 20.
        EXPECT_EQ(triangles.size(), 18);
        EXPECT_EQ(fillArea(triangles), 700);
        horseshoe.reverse();
    }
}

TEST(TriangulationTest, EarClippingFillsASpiralOfAThousandCornersAtOnce)
{
    // A thin band wound round, whose only ears are at its ends: going round the ring for each of them took
    // 0.2 s, and a level may have a hundred such walls.
    Outline spiral;
    // A turn takes about 21 steps and moves outward by about 63, so a band 1.5 wide never meets
    // its neighbouring turn.
    for (S32 i = 0; i < 500; i++)
        spiral.push_back(Point(std::cos(i * 0.3f), std::sin(i * 0.3f)) * (10 + i * 3.f));
    // Walks back along the outer side, closing the band into one outline of 1000 corners.
    for (S32 i = 499; i >= 0; i--)
        spiral.push_back(Point(std::cos(i * 0.3f), std::sin(i * 0.3f)) * (11.5f + i * 3.f));

    const auto start = ThreadClock::now();
    Vector<Point> triangles;
    for (S32 i = 0; i < 10; i++)
        ASSERT_TRUE(triangulatePolygon(spiral, triangles));
    // The limit covers all ten runs together.
    EXPECT_LT(ThreadClock::now() - start, std::chrono::milliseconds(300) * BuildSlowness);

    // The size fits a single run, so each call replaces the earlier output.
    EXPECT_EQ(triangles.size(), 3 * 998);
    EXPECT_NEAR(fillArea(triangles), std::abs(polygonArea(spiral)), 1e-3 * std::abs(polygonArea(spiral)));
}

TEST(TriangulationTest, DegeneratePolygonsGiveNoTriangles)
{
    const Outlines degenerate = {{}, {{1, 1}}, {{0, 0}, {1, 1}, {2, 2}}, {{0, 0}, {NAN, 0}, {5, 5}}};
    for (const Outline& polygon : degenerate) {
        // Filled beforehand to show that a failed call clears the output.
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
    // The strokes cross at (5, 5). The two pieces have opposite windings, so the signed area of
    // the whole figure is zero.
    EXPECT_EQ(pieces, (Outlines{{{10, 10}, {10, 0}, {5, 5}}, {{0, 10}, {0, 0}, {5, 5}}}));

    Outlines triangles;
    ASSERT_TRUE(triangulate({FigureEight}, triangles));
    // Each half has base 10 and height 5, hence 25 twice.
    EXPECT_NEAR(totalArea(triangles), 50, 1e-3);
}

TEST(TriangulationTest, FreeSpaceIsTheBoundsLessTheWalls)
{
    const Rect bounds(0, 0, 100, 100);
    const Outlines roomWithPillar = {box(10, 10, 90, 20), box(10, 80, 90, 90), box(10, 10, 20, 90), box(80, 10, 90, 90),
                                     box(45, 45, 55, 55)};

    EXPECT_NEAR(freeArea({}, bounds), 10000, 0.01);
    // The ring covers 80 × 80 - 60 × 60 = 2800, with its overlapping corners counted once, and the
    // pillar 100.
    EXPECT_NEAR(freeArea(roomWithPillar, bounds), 10000 - 2800 - 100, 1);
    // The wall sticks out on both sides; only its 100 × 20 within the bounds is taken away.
    EXPECT_NEAR(freeArea({box(-20, 40, 120, 60)}, bounds), 8000, 1);
}

}  // namespace
}  // namespace Vorn::Test
