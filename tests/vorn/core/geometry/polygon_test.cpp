/*
 * Checks the polygon helpers for area, winding, centroid, label angle, wall pieces, edge lists and
 * point clean-up on small shapes. Exact results are compared directly; those that pass through
 * rounding go through expectNear, which compares point by point in order.
 */
#include "vorn/core/geometry/polygon.h"

#include "support/core/shapes.h"
#include "vorn/core/base/math_utils.h"

#include <gtest/gtest.h>

namespace Vorn::Test {
namespace {

void expectNear(const Outline& actual, const Outline& expected)
{
    // A size mismatch returns here, before the loop could index past the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (S32 i = 0; i < actual.size(); i++)
        EXPECT_LT(actual[i].distanceTo(expected[i]), 1e-3) << "point " << i << " is " << actual[i].toString();
}

Outline wallEnds(const Outline& centreLine)
{
    Outline ends;
    computeWallSegmentEnds(centreLine, 10, ends);
    return ends;
}

TEST(PolygonTest, WindingAndAreaAgree)
{
    Outline square = box(0, 0, 10, 10);
    EXPECT_EQ(polygonArea(square), 100);
    EXPECT_FALSE(isWoundClockwise(square));

    square.reverse();
    EXPECT_EQ(polygonArea(square), -100);
    EXPECT_TRUE(isWoundClockwise(square));
    // Two points enclose nothing, and zero area counts as clockwise.
    EXPECT_TRUE(isWoundClockwise({{0, 0}, {10, 0}}));
}

TEST(PolygonTest, TheCentroidOfAFlatPolygonIsItsMean)
{
    // The extra point at (1, 0) has no pull: the mean of the corners would give x = 4.2.
    EXPECT_EQ(findPolygonCentroid({{0, 0}, {1, 0}, {10, 0}, {10, 10}, {0, 10}}), Point(5, 5));
    EXPECT_EQ(findPolygonCentroid({}), Point(0, 0));
    EXPECT_EQ(findPolygonCentroid({{0, 7}, {3, 7}, {9, 7}}), Point(4, 7));
    // These points lie on one line of slope 2, but not exactly once rounded to floats, so the
    // near-zero area must still lead to the mean.
    expectNear({findPolygonCentroid({{100.1, 300.7}, {200.2, 500.9}, {600.6, 1301.7}})}, {{300.3, 701.1}});
}

TEST(PolygonTest, LabelsFollowTheLongestEdge)
{
    EXPECT_EQ(getPolygonLabelAngle(box(100, 50, 0, 0)), 0);
    EXPECT_EQ(getPolygonLabelAngle(box(0, 0, 50, 100)), FloatHalfPi);
    // The longest edge points left, at π; a half turn is added and the result stays 2π instead of
    // wrapping to 0.
    EXPECT_EQ(getPolygonLabelAngle({{0, 0}, {-100, 0}, {-50, 10}}), Float2Pi);

    // The second edge is shorter by exactly the tolerance, which is no longer a tie.
    EXPECT_EQ(getPolygonLabelAngle({{0, 0}, {-1, 0}, {-0x1.8cd98p-3f, 0.5}}), Float2Pi);
}

TEST(PolygonTest, WallPiecesOverlapAtTheirJoints)
{
    // At a bend both pieces run on by 4.99, just under half the width of 10; the free ends stay
    // put.
    expectNear(wallEnds({{0, 0}, {100, 0}, {100, 100}}), {{0, 0}, {104.99, 0}, {100, -4.99}, {100, 100}});
    // A straight joint needs no overlap.
    expectNear(wallEnds({{0, 0}, {100, 0}, {200, 0}}), {{0, 0}, {100, 0}, {100, 0}, {200, 0}});
    expectNear(wallEnds({{5, 5}}), {});

    const Outline loop = wallEnds({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
    // A line that ends where it starts is joined there too.
    expectNear({loop.front(), loop.back()}, {{-4.99, 0}, {0, -4.99}});

    Outline corners;
    segmentToRectangle({0, 0}, {10, 0}, 4, corners);
    expectNear(corners, box(0, -2, 10, 2));
}

TEST(PolygonTest, EdgeListsPlaceTheClosingEdge)
{
    const Point a(0, 0), b(1, 0), c(0, 1);
    Outline edges;
    polygonToEdgeList({a, b, c}, edges);
    // Here the closing edge comes first; polygonsToEdgeList below puts it last, skips the empty
    // polygon and replaces the old contents.
    EXPECT_EQ(edges, (Outline{c, a, a, b, b, c}));
    polygonsToEdgeList({{}, {a, b, c}}, edges);
    EXPECT_EQ(edges, (Outline{a, b, b, c, c, a}));
}

TEST(PolygonTest, LinesLoseRepeatedAndStraightInnerPoints)
{
    EXPECT_EQ(pointsFromCoords({0, 0, 2, 0, 5, 0, 10, 0, 10, 10, 99}), (Outline{{0, 0}, {10, 0}, {10, 10}}));
    EXPECT_EQ(pointsFromCoords({0, 0, 0, 0, 5, 5}), (Outline{{0, 0}, {5, 5}}));
    // The final point is kept even when it repeats the one before.
    EXPECT_EQ(pointsFromCoords({0, 0, 5, 5, 5, 5}), (Outline{{0, 0}, {5, 5}, {5, 5}}));
}

TEST(PolygonTest, PlacesAndPicksPoints)
{
    const Outline diamond = makePointsOnCircle({1, 1}, 10.0f, 4, FloatHalfPi);
    expectNear(diamond, {{1, 11}, {-9, 1}, {1, -9}, {11, 1}});
    // Squared distance 1 + 16 = 17, the smallest of the four.
    EXPECT_EQ(findClosestPoint({0, -5}, diamond), 2);
    EXPECT_EQ(findClosestPoint({0, 0}, {}), -1);
    expectNear({shortenSegmentEnd({0, 0}, {6, 8}, 5)}, {{3, 4}});
}

}  // namespace
}  // namespace Vorn::Test
