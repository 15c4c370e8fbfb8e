/*
 * Checks the intersection routines against a 10 by 10 square and a few hand-worked shapes whose
 * answers can be verified on paper. The cases move from containment through segments, polygon
 * overlap and shared edges to circles, lines of sight and moving circles. Results come back
 * through reference arguments beside a bool, so small lambdas fix the square and radius and leave
 * the varying inputs visible. Many cases sit exactly on a boundary or just past it, which pins
 * down how each routine treats touching.
 */
#include "vorn/core/geometry/intersections.h"

#include "support/core/shapes.h"

#include <gtest/gtest.h>

namespace Vorn::Test {
namespace {

// Corners run (0, 0), (10, 0), (10, 10), (0, 10); the edge tests below depend on this order.
const Outline Square = box(0, 0, 10, 10);

TEST(IntersectionsTest, ContainmentIgnoresEdgesThatAreVeryClose)
{
    EXPECT_TRUE(polygonContainsPoint(Square, {5, 5}));
    EXPECT_TRUE(polygonContainsPoint(Square, {0, 5}));
    EXPECT_FALSE(polygonContainsPoint(Square, {10, 5}));
    // A point 0.01 inside the right edge already counts as outside, whereas one on the left edge
    // counts as inside.
    EXPECT_FALSE(polygonContainsPoint(Square, {9.99, 5}));
}

TEST(IntersectionsTest, ContainmentHoldsOnHugeLevels)
{
    // Products of such coordinates pass 10^10, beyond the integers a 32-bit float holds exactly.
    const Outline huge = box(-60000, -60000, 60000, 60000);
    EXPECT_TRUE(polygonContainsPoint(huge, {0, 0}));
    EXPECT_FALSE(polygonContainsPoint(huge, {-90000, 0}));

    const F64 corners[][2] = {{0, 0}, {1e6, 0}, {0, 1e6}};
    const F64* triangle[] = {corners[0], corners[1], corners[2]};
    const F64 inside[] = {10, 10};
    const F64 outside[] = {-10, 10};
    EXPECT_TRUE(polygonContainsPoint(triangle, 3, inside));
    EXPECT_FALSE(polygonContainsPoint(triangle, 3, outside));
}

TEST(IntersectionsTest, ATriangleExcludesItsEdges)
{
    // The first three points form a flat triangle, which must neither match nor stop the search;
    // the second one decides.
    const Outline triangles = {{0, 0}, {1, 1}, {2, 2}, {0, 0}, {8, 0}, {0, 8}};
    EXPECT_TRUE(triangleListContainsPoint(triangles, {1, 2}));
    EXPECT_FALSE(triangleListContainsPoint(triangles, {4, 0}));
    // On the slanted edge, as 4 + 4 = 8.
    EXPECT_FALSE(triangleListContainsPoint(triangles, {4, 4}));
}

TEST(IntersectionsTest, SegmentsMayTouchButNotRunAlongside)
{
    Point hit;
    EXPECT_TRUE(segmentIntersectionPoint({0, 0}, {8, 0}, {2, -5}, {2, 3}, hit));
    EXPECT_EQ(hit, Point(2, 0));
    EXPECT_TRUE(segmentIntersectionPoint({0, 0}, {8, 0}, {8, 0}, {8, 5}, hit));
    EXPECT_FALSE(segmentIntersectionPoint({0, 0}, {8, 0}, {2, 1}, {2, 5}, hit));
    // Overlapping parallel segments have no single crossing point, so they report none.
    EXPECT_FALSE(segmentIntersectionPoint({0, 0}, {8, 0}, {2, 0}, {6, 0}, hit));

    // Collinear means on one line; the gap from 8 to 20 does not matter.
    EXPECT_TRUE(segmentsAreCollinear({0, 0}, {8, 0}, {20, 0}, {30, 0}));
    EXPECT_FALSE(segmentsAreCollinear({0, 0}, {8, 0}, {0, 1}, {8, 1}));
}

TEST(IntersectionsTest, PolygonsMeetByCrossingOrEnclosing)
{
    // The bar passes right through, so neither shape has a corner inside the other and only the
    // edge crossings reveal the overlap.
    EXPECT_TRUE(polygonsIntersect(Square, box(-5, 4, 15, 6)));
    EXPECT_TRUE(polygonsIntersect(Square, box(4, 4, 6, 6)));
    EXPECT_TRUE(polygonsIntersect(box(4, 4, 6, 6), Square));
    EXPECT_FALSE(polygonsIntersect(Square, box(11, 0, 20, 10)));

    EXPECT_TRUE(polygonIntersectsSegment(Square, {-5, 5}, {1, 5}));
    EXPECT_TRUE(polygonIntersectsSegment(Square, {4, 4}, {6, 6}));
    EXPECT_FALSE(polygonIntersectsSegment(Square, {-5, 5}, {-1, 5}));
}

TEST(IntersectionsTest, FindsTheStretchThatNeighboursShare)
{
    const auto shared = [](const Outline& other) {
        Point from;
        Point to;
        // An empty outline stands for no shared edge.
        return findSharedEdge(Square, other, 0.5f, from, to) ? Outline{from, to} : Outline();
    };
    EXPECT_EQ(shared(box(10, -5, 20, 15)), (Outline{{10, 0}, {10, 10}}));
    // The overlap runs from y = 4 to y = 10. Its ends come back top first here but bottom first
    // above, so the direction is not fixed.
    EXPECT_EQ(shared(box(10, 4, 20, 15)), (Outline{{10, 10}, {10, 4}}));
    EXPECT_EQ(shared(box(10, 4, 20, 6)), (Outline{{10, 6}, {10, 4}}));
    // Touching at a single corner is not a shared stretch.
    EXPECT_EQ(shared(box(10, 10, 20, 20)), Outline());
}

TEST(IntersectionsTest, ACircleTouchesAtTheClosestPointAhead)
{
    const auto contact = [](Point centre, const Point* direction = nullptr) {
        Point found;
        // The 25 is the radius squared, so the circle reaches 5.
        return polygonCircleIntersect(Square.data(), 4, centre, 25, found, direction) ? std::optional(found)
                                                                                      : std::nullopt;
    };
    const Point away(1, 0);
    EXPECT_EQ(contact({3, 3}), Point(3, 3));
    EXPECT_EQ(contact({12, 2.5}), Point(10, 2.5));
    // The corner is 3 and 4 away, and 9 + 16 = 25 still touches; the next case gives 16 + 16 = 32.
    EXPECT_EQ(contact({13, 14}), Point(10, 10));
    EXPECT_EQ(contact({14, 14}), std::nullopt);
    // The contact lies to the left of the centre, behind a direction pointing right, so it is
    // discarded.
    EXPECT_EQ(contact({12, 2.5}, &away), std::nullopt);
}

TEST(IntersectionsTest, ALineOfSightEndsAtTheNearestEdge)
{
    F32 time = 0;
    Point normal;
    ASSERT_TRUE(polygonLineIntersect(Square.data(), 4, true, {15, 5}, {-5, 5}, time, normal));
    // The right edge lies 5 along a path of 20; the left one, at 0.75, is farther.
    EXPECT_EQ(time, 0.25f);
    // The normal is not unit length: it is as long as the edge.
    EXPECT_EQ(normal, Point(10, 0));

    // As a list of edges the square has only its top and bottom.
    EXPECT_FALSE(polygonLineIntersect(Square.data(), 4, false, {15, 5}, {-5, 5}, time, normal));
    EXPECT_TRUE(polygonLineIntersect(Square.data(), 4, false, {5, 15}, {5, -5}, time, normal));
    EXPECT_EQ(normal, Point(0, 10));

    EXPECT_TRUE(circleSegmentIntersect({10, 0}, 2, {0, 0}, {16, 0}, time));
    // Here the radius is plain, not squared: the circle begins at x = 8, halfway to 16.
    EXPECT_EQ(time, 0.5f);
    EXPECT_FALSE(circleSegmentIntersect({10, 0}, 2, {0, 0}, {7, 0}, time));
}

TEST(IntersectionsTest, AMovingCircleHitsEdgesAndCornersButCanLeave)
{
    Point contact;
    F32 time = -1;
    const auto sweep = [&](Point pos, Point vel) {
        // The velocity is the whole movement, and time is the fraction of it covered at contact.
        return polygonSweptCircleIntersect(Square.data(), 4, pos, vel, 5, contact, time);
    };

    ASSERT_TRUE(sweep({-15, 5}, {40, 0}));
    // The circle touches when its centre reaches x = -5, after 10 of 40.
    EXPECT_FLOAT_EQ(time, 0.25f);
    EXPECT_EQ(contact, Point(0, 5));

    ASSERT_TRUE(sweep({-14, 13}, {20, 0}));
    // Passing 3 above the corner, a radius of 5 touches it 4 before, at x = -4: 10 of 20.
    EXPECT_FLOAT_EQ(time, 0.5f);
    EXPECT_EQ(contact, Point(0, 10));

    ASSERT_TRUE(sweep({-4, 5}, {1, 0}));
    EXPECT_EQ(time, 0);

    // It already overlaps the edge but is moving away, so it is not held there.
    EXPECT_FALSE(sweep({-4, 5}, {-10, 0}));
    // The centre stops at -6, one short of touching.
    EXPECT_FALSE(sweep({-15, 5}, {9, 0}));
    EXPECT_FALSE(sweep({-15, 16}, {40, 0}));
}

TEST(IntersectionsTest, NothingHitsAnEmptyPolygon)
{
    const Outline empty;
    Point point;
    F32 time = 0;
    EXPECT_FALSE(polygonContainsPoint(empty, {0, 0}));
    EXPECT_FALSE(polygonIntersectsSegment(empty, {0, 0}, {1, 1}));
    EXPECT_FALSE(polygonsIntersect(empty, Square));
    EXPECT_FALSE(polygonsIntersect(Square, empty));
    // With a count of zero the null pointer must not be read.
    EXPECT_FALSE(polygonLineIntersect(nullptr, 0, true, {0, 0}, {1, 1}, time, point));
    EXPECT_FALSE(polygonLineIntersect(nullptr, 0, false, {0, 0}, {1, 1}, time, point));
    EXPECT_FALSE(polygonSweptCircleIntersect(nullptr, 0, {0, 0}, {1, 1}, 5, point, time));
}

}  // namespace
}  // namespace Vorn::Test
