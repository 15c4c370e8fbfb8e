#include "vorn/core/geometry/clipping.h"

#include "support/core/build_speed.h"
#include "support/core/shapes.h"
#include "support/core/thread_clock.h"
#include "vorn/core/base/script_clock.h"
#include "vorn/core/geometry/intersections.h"
#include "vorn/core/geometry/polygon.h"
#include "vorn/core/geometry/seams.h"
#include "vorn/core/geometry/union_work.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace Vorn::Test {
namespace {

const Outline Square = box(0, 0, 10, 10);
const Outlines Untouched = {{{1, 2}}};

/// How many edges of the union have wall on both sides.
S32 countSeams(const Outlines& walls)
{
    Outlines united;
    EXPECT_TRUE(unionPolygons(walls, united));
    Vector<Point> edges;
    polygonsToEdgeList(united, edges);

    const auto isInWall = [&](const Point& place) {
        return std::ranges::any_of(walls, [&](const Outline& wall) { return polygonContainsPoint(wall, place); });
    };
    S32 seams = 0;
    for (S32 i = 0; i < edges.size(); i += 2) {
        const Point along = edges[i + 1] - edges[i];
        const Point place = edges[i] + along * 0.37f;
        Point side(along.y, -along.x);
        side.normalize();
        seams += along.len() > 1 && isInWall(place + side) && isInWall(place - side);
    }
    return seams;
}

TEST(ClippingTest, WallsThatOnlyAbutUniteWithoutASeam)
{
    for (U32 seed = 0; seed < 30; seed++)
        EXPECT_EQ(countSeams(makeGridWalls(seed, 60, Rect(0, 0, 1000, 1000), 100)), 0) << seed;

    // Whether the half width survives rounding must not depend on a wall's length.
    for (S32 length = 100; length < 400; length++) {
        Outlines sideBySide = {{}, {}};
        segmentToRectangle({0, 0}, {length, 0}, 50, sideBySide[0]);
        segmentToRectangle({0, 50}, {length, 50}, 50, sideBySide[1]);
        EXPECT_EQ(countSeams(sideBySide), 0) << length;
    }
}

TEST(ClippingTest, DissolvingSeamsJoinsOnlyWhatSharesAStretch)
{
    const Outline touchingAtACorner = box(30, 30, 40, 40);
    ClipperLib::Paths contours;
    for (const Outline& piece :
         {box(0, 0, 30, 10), box(0, 10, 10, 20), box(20, 10, 30, 20), box(0, 20, 30, 30), touchingAtACorner})
        contours.push_back(toClipperPath(piece));

    dissolveSeams(contours);

    EXPECT_EQ(contours, (ClipperLib::Paths{toClipperPath(touchingAtACorner), toClipperPath(box(0, 0, 30, 30)),
                                           toClipperPath({{10, 10}, {10, 20}, {20, 20}, {20, 10}})}));
}

TEST(ClippingTest, EachOperationGivesItsArea)
{
    const std::pair<S32, F64> cases[] = {
        {ClipIntersection, 25}, {ClipUnion, 175}, {ClipDifference, 75}, {ClipXor, 150}};
    for (const auto& [op, area] : cases) {
        Outlines result;
        ASSERT_TRUE(clipPolygons(op, {Square}, {box(5, 5, 15, 15)}, result, false));
        EXPECT_NEAR(totalArea(result), area, 1e-3) << op;
        EXPECT_GT(result.front().size(), 3) << "an outline without holes stays whole";
    }
}

TEST(ClippingTest, AResultWithAHoleIsCutUp)
{
    Outlines triangles;
    ASSERT_TRUE(clipPolygons(ClipDifference, {Square}, {box(4, 4, 6, 6)}, triangles, false));
    EXPECT_EQ(triangles.size(), 8);
    EXPECT_NEAR(totalArea(triangles), 96, 0.02);

    Outlines merged;
    ASSERT_TRUE(clipPolygons(ClipDifference, {Square}, {box(4, 4, 6, 6)}, merged, true));
    EXPECT_EQ(merged.size(), 4);
    EXPECT_EQ(totalArea(merged), 96);
}

TEST(ClippingTest, ATreeNestsByPositionWhateverTheOrderAndWinding)
{
    const Outline island = box(4, 4, 6, 6);
    const Outline lakeTouchingTheShore = {{5, 0}, {10, 5}, {5, 10}, {0, 5}};
    const Outline neighbour = box(10, 10, 12, 12);
    const PolyTree tree = buildPolyTree(
        {toClipperPath(island), toClipperPath(lakeTouchingTheShore), toClipperPath(Square), toClipperPath(neighbour)});

    ASSERT_EQ(tree.children.size(), 2);
    ASSERT_EQ(tree.children[0].children.size(), 1);
    const PolyNode& lake = tree.children[0].children[0];
    EXPECT_TRUE(lake.isHole);
    EXPECT_FALSE(ClipperLib::Orientation(lake.contour));
    ASSERT_EQ(lake.children.size(), 1);
    EXPECT_FALSE(lake.children[0].isHole);
    EXPECT_EQ(lake.children[0].contour, toClipperPath(island));
}

/// An outline with a square hole between every four points of a grid of `side` by `side` within it, nested within the
/// two seconds that a long nesting is given.
void expectGridOfHolesNestedInTime(const Outline& outline, S32 side)
{
    ClipperLib::Paths contours{toClipperPath(outline)};
    for (S32 row = 0; row < side; row++)
        for (S32 column = 0; column < side; column++)
            contours.push_back(
                toClipperPath(box(column * 10.f + 1, row * 10.f + 1, column * 10.f + 9, row * 10.f + 9)));

    // Counted as the scripts' time is, in a call: what a busy machine takes from the thread is not the nesting's.
    const ScriptClock::Call call;
    const PolyTree tree = buildPolyTree(contours, Deadline(Deadline::Clock::now() + std::chrono::seconds(2)));

    ASSERT_EQ(tree.children.size(), 1);
    EXPECT_EQ(tree.children[0].children.size(), side * side);
    EXPECT_TRUE(tree.children[0].children.back().isHole);
}

/// A grid of walls that cross leaves a hole between every four. Comparing each contour with every other took a tree
/// of 40,000 holes seconds.
TEST(ClippingTest, ATreeOfManyHolesIsNestedInAFractionOfASecond)
{
    constexpr S32 Side = 200;
    expectGridOfHolesNestedInTime(box(0, 0, Side * 10, Side * 10), Side);
}

/// The stretches of one wall, each drawn as a box from one point to the next, as a level's walls are.
Outlines stretchesOf(const Vector<Point>& points, F32 width)
{
    Outlines stretches;
    for (S32 i = 0; i + 1 < points.size(); i++) {
        Outline stretch;
        segmentToRectangle(points[i], points[i + 1], width, stretch);
        stretches.push_back(stretch);
    }
    return stretches;
}

/// A union is one long outline here, which the clipping library's own pass against touching corners went through
/// corner by corner for each corner: 3 s for a wall of 12,000 points, and four times that for twice as many.
TEST(ClippingTest, ALongWallWhoseStretchesOverlapIsJoinedInAFractionOfASecond)
{
    Vector<Point> zigzag;
    for (S32 i = 0; i < 30000; i++)
        zigzag.push_back({static_cast<F32>(i % 2 * 30), static_cast<F32>(i * 5)});
    const Outlines stretches = stretchesOf(zigzag, 10);

    const auto start = ThreadClock::now();
    Outlines united;
    ASSERT_TRUE(unionPolygons(stretches, united));

    EXPECT_LT(ThreadClock::now() - start, std::chrono::milliseconds(500) * BuildSlowness);
    EXPECT_EQ(united.size(), 1);
}

TEST(ClippingTest, WallsApartAtTheSameHeightsAreUnitedInGroupsAndAFewAtOnce)
{
    // Side by side, each a little lower than the last: at once, the library went through all of them at every corner.
    Outlines stripes;
    for (S32 i = 0; i < 3000; i++)
        stripes.push_back(box(static_cast<F32>(i * 4), static_cast<F32>(i) * 0.37f - 1000, static_cast<F32>(i * 4 + 2),
                              static_cast<F32>(i) * 0.37f + 1000));
    // The last two overlap.
    stripes.back() = box(11993, 500, 11999, 510);

    const auto start = ThreadClock::now();
    Outlines united;
    ASSERT_TRUE(unionPolygons(stripes, united));

    EXPECT_LT(ThreadClock::now() - start, std::chrono::milliseconds(200) * BuildSlowness);
    EXPECT_EQ(findGroupsToUnite(stripes).size(), 2999);
    EXPECT_EQ(united.size(), 2999);
    // A few are united at once, in the order and from the corners that the library gives, as they always were.
    Outlines few;
    for (S32 i = 0; i < 10; i++)
        few.push_back(stripes[i]);
    EXPECT_EQ(findGroupsToUnite(few).size(), 1);
}

TEST(ClippingTest, WallsAreUnitedAtOnceExactlyWhereTheirSweepIsQuick)
{
    // The choice is mostly made without sorting the heights, and must be the one that the sweep gives.
    const auto stripes = [](S32 count, F32 step) {
        Outlines walls;
        for (S32 i = 0; i < count; i++)
            walls.push_back(box(static_cast<F32>(i * 4), static_cast<F32>(i) * step - 1000, static_cast<F32>(i * 4 + 2),
                                static_cast<F32>(i) * step + 1000));
        return walls;
    };
    const auto pillars = [](S32 side) {
        Outlines walls;
        for (S32 i = 0; i < side * side; i++)
            walls.push_back(box(static_cast<F32>(i % side * 60), static_cast<F32>(i / side * 60),
                                static_cast<F32>(i % side * 60 + 30), static_cast<F32>(i / side * 60 + 30)));
        return walls;
    };
    const Outlines cases[] = {
        makeScatteredWalls(1, 400, Rect(0, 0, 8000, 8000)),
        makeGridWalls(1, 400, Rect(0, 0, 8000, 8000), 200),
        stripes(600, 0.37f),
        stripes(800, 0.37f),
        stripes(1000, 0.37f),
        stripes(3000, 0),
        pillars(100),
        {box(0, 0, 10, 0)},
        {},
    };
    for (const Outlines& walls : cases) {
        SCOPED_TRACE(walls.size());
        Vector<S32> all;
        for (S32 i = 0; i < walls.size(); i++)
            all.push_back(i);
        const bool quick = !walls.empty() && measureUnionWork(walls, {all}).sweep <= QuickUnionSweep;
        EXPECT_EQ(unitesQuicklyAtOnce(walls), quick || walls.empty());
        EXPECT_EQ(findGroupsToUnite(walls), quick ? Vector<Vector<S32>>{all} : findGroupsThatMeet(walls));
    }
}

TEST(ClippingTest, TheBoundOfTheWorkOfAUnionIsAtLeastItsMeasureInEveryPart)
{
    // A level whose bound is within the limits is not measured, so the bound must hold for fair and hostile walls,
    // united at once or in groups.
    const auto star = [](S32 corners, F32 radius) {
        Outline outline;
        for (S32 i = 0; i < corners; i++) {
            const F32 angle =
                6.2831853f * static_cast<F32>(i * (corners / 2 - 1) % corners) / static_cast<F32>(corners);
            outline.push_back(Point(radius * std::cos(angle), radius * std::sin(angle)));
        }
        return outline;
    };
    // On whole units and winding along, as the robots' outlines of walls are: the bound counts each height once, and
    // the pairs of their own edges by a sweep along them.
    const auto zigzag = [](S32 corners, Point at) {
        Outline outline;
        for (S32 i = 0; i < corners / 2; i++)
            outline.push_back(at + Point(static_cast<F32>(i * 4), static_cast<F32>(i % 2 * 30)));
        for (S32 i = corners / 2 - 1; i >= 0; i--)
            outline.push_back(at + Point(static_cast<F32>(i * 4), static_cast<F32>(i % 2 * 30 + 6)));
        return outline;
    };
    // Each long edge beside the next, whose boxes overlap only their neighbours' along one side of the outline.
    const auto sawtooth = [](S32 corners) {
        Outline outline;
        for (S32 i = 0; i < corners; i++)
            outline.push_back(Point(static_cast<F32>(i % 2 * 3000), static_cast<F32>(i)));
        return outline;
    };
    Outlines stripes;
    Outlines crossing;
    Outlines zigzags;
    for (S32 i = 0; i < 300; i++) {
        stripes.push_back(box(static_cast<F32>(i * 4), static_cast<F32>(i) * 0.37f - 1000, static_cast<F32>(i * 4 + 2),
                              static_cast<F32>(i) * 0.37f + 1000));
        crossing.push_back(box(0, static_cast<F32>(i * 40), 12000, static_cast<F32>(i * 40 + 5)));
        crossing.push_back(box(static_cast<F32>(i * 40), 0, static_cast<F32>(i * 40 + 5), 12000));
        zigzags.push_back(zigzag(40, Point(static_cast<F32>(i % 20 * 90), static_cast<F32>(i / 20 * 20))));
    }
    const Outlines cases[] = {
        makeScatteredWalls(1, 400, Rect(0, 0, 8000, 8000)),
        makeGridWalls(1, 400, Rect(0, 0, 8000, 8000), 200),
        stripes,
        crossing,
        zigzags,
        {star(9, 100), star(300, 1000)},
        {Square, Square, box(5, 5, 15, 15)},
        {{{0, 0}, {10, 0}, {5, 8}}, {{3, 1}, {9, 9}}, {{4, 4}}, Square},
        {zigzag(400, Point(0, 0)), sawtooth(1000), sawtooth(3000)},
        // Every edge across every other: past what the bound compares of one outline's own edges.
        {star(3000, 1000)},
        {},
    };
    for (const Outlines& walls : cases) {
        SCOPED_TRACE(walls.size());
        const auto expectBounded = [&](const UnionWork& bound, UnionWork work) {
            work.crossingsFound = countCrossingsBetween(walls, work.crossings);
            EXPECT_EQ(bound.corners, work.corners);
            EXPECT_GE(bound.sweep, work.sweep);
            EXPECT_GE(bound.crossings, work.crossings);
            EXPECT_GE(bound.widest, work.widest);
            EXPECT_GE(bound.widestAtOnce, work.widestAtOnce);
            EXPECT_GE(bound.crossingsFound, work.crossingsFound);
        };
        expectBounded(boundUnionWork(walls), measureUnionWork(walls));
        const Vector<Vector<S32>> groups = findGroupsThatMeet(walls);
        expectBounded(boundUnionWork(walls, groups), measureUnionWork(walls, groups));
        // The rough bound counts the crossings of each outline with itself too.
        if (const std::optional<UnionWork> rough = roughlyBoundUnionWork(walls)) {
            expectBounded(*rough, measureUnionWork(walls));
            S64 selfCrossings = 0;
            for (const Outline& wall : walls)
                selfCrossings += countSelfCrossings(wall, std::numeric_limits<S64>::max());
            EXPECT_GE(rough->selfCrossings, selfCrossings);
        }
    }
    // Fair walls need no finer bound.
    EXPECT_TRUE(roughlyBoundUnionWork(cases[0]));
}

void countContours(const PolyNode& node, S32& solids, S32& holes)
{
    for (const PolyNode& child : node.children) {
        (child.isHole ? holes : solids)++;
        countContours(child, solids, holes);
    }
}

/// Each contour passes each of its corners once: where an outline touches itself, it is cut there into loops, which
/// the tree then nests as holes or as solids of their own.
TEST(ClippingTest, OutlinesThatTouchThemselvesAreCutWhereTheyTouch)
{
    const struct
    {
        const char* name;
        Outlines walls;
        S32 solids;
        S32 holes;
    } cases[] = {
        {"two holes that meet at a corner",
         {box(0, 0, 30, 10), box(0, 20, 30, 30), box(0, 10, 10, 20), box(20, 10, 30, 20), box(10, 10, 15, 15),
          box(15, 15, 20, 20)},
         1,
         2},
        {"two walls that meet at a corner", {box(0, 0, 10, 10), box(10, 10, 20, 20)}, 2, 0},
        {"a ring closed at a corner",
         {box(0, 0, 30, 10), box(20, 10, 30, 30), box(0, 20, 20, 30), box(0, 10, 10, 20)},
         1,
         1},
        {"a ring closed at a corner, around an island",
         {box(0, 0, 100, 10), box(90, 10, 100, 90), box(-10, 90, 100, 100), box(-10, 10, 0, 90), box(50, 50, 60, 60)},
         2,
         1},
    };

    for (const auto& [name, walls, solids, holes] : cases) {
        SCOPED_TRACE(name);
        Outlines united;
        ASSERT_TRUE(unionPolygons(walls, united));
        for (const Outline& contour : united) {
            std::set<std::pair<F32, F32>> corners;
            for (const Point& corner : contour)
                corners.emplace(corner.x, corner.y);
            EXPECT_EQ(corners.size(), contour.size());
        }

        PolyTree tree;
        ASSERT_TRUE(unionPolygonsToTree(walls, tree));
        S32 solidsFound = 0;
        S32 holesFound = 0;
        countContours(tree, solidsFound, holesFound);
        EXPECT_EQ(solidsFound, solids);
        EXPECT_EQ(holesFound, holes);
    }
}

/// The same within an outline of many corners, as of a grid of long walls that cross: each hole was compared with
/// every edge of it.
TEST(ClippingTest, ATreeOfManyHolesInAnOutlineOfManyCornersIsNestedInAFractionOfASecond)
{
    constexpr S32 Side = 200;
    constexpr S32 Teeth = 20000;
    Outline jagged{{Side * 10, Side * 10}, {0, Side * 10}};
    for (S32 i = 0; i < Teeth; i++) {
        const F32 x = static_cast<F32>(i) * Side * 10 / Teeth;
        jagged.append({{x, 0}, {x + 0.05f, -1}});
    }
    expectGridOfHolesNestedInTime(jagged, Side);
}

TEST(ClippingTest, CoordinatesAreTruncatedToThousandths)
{
    EXPECT_EQ(fromClipperPath(toClipperPath({{0.0019, -0.0019}})), (Outline{{0.001, -0.001}}));
}

TEST(ClippingTest, NothingUnitesToNothing)
{
    for (const Outlines& input : {Outlines(), Outlines{{}, {{1, 1}}, {{0, 0}, {1, 1}, {2, 2}}}}) {
        Outlines result = Untouched;
        EXPECT_TRUE(unionPolygons(input, result));
        EXPECT_TRUE(result.empty());

        PolyTree tree;
        ASSERT_TRUE(unionPolygonsToTree({Square}, tree));
        EXPECT_TRUE(unionPolygonsToTree(input, tree));
        EXPECT_TRUE(tree.children.empty());
    }
}

TEST(ClippingTest, BadInputIsRefused)
{
    Outlines result = Untouched;
    for (const S32 op : {-1, 4})
        EXPECT_FALSE(clipPolygons(op, {Square}, {Square}, result, false));

    for (const F32 bad : {NAN, INFINITY, 1e30f, -1e30f}) {
        EXPECT_FALSE(clipPolygons(ClipUnion, {box(1, 1, bad, 5)}, {Square}, result, false)) << bad;
        EXPECT_FALSE(clipPolygons(ClipUnion, {Square}, {box(1, 1, bad, 5)}, result, false)) << bad;
    }
    EXPECT_FALSE(unionPolygons({box(1, 1, NAN, 5)}, result));
    EXPECT_EQ(result, Untouched);
}

TEST(ClippingTest, AUnionGoesOnWithoutAPolygonThatIsTooLarge)
{
    Outlines result;
    for (const Outline& tooLarge : {box(1, 1, 1e30, 5), box(-1e30, -1e30, 1e30, 1e30), box(-3e38, 1, 3e38, 3e38)}) {
        ASSERT_TRUE(unionPolygons({Square, tooLarge}, result));
        EXPECT_NEAR(totalArea(result), 100, 1e-3);
    }
}

TEST(ClippingTest, OffsetCornersAreCutOrMitred)
{
    Outline cut;
    offsetPolygon(Square, cut, 0.5f);
    EXPECT_EQ(cut.size(), 8);
    EXPECT_NEAR(Rect(cut).getWidth(), 11, 1e-4);

    Outlines mitred;
    offsetPolygonsMiter({Square}, mitred, 0.5f);
    EXPECT_NEAR(totalArea(mitred), 121, 1e-3);
}

TEST(ClippingTest, WhatCannotBeOffsetGivesAnEmptyOutline)
{
    const std::pair<Outline, F32> cases[] = {{Square, -6}, {Square, NAN}, {Square, 1e30f},
                                             {{}, 5},      {{{1, 1}}, 5}, {box(0, 0, NAN, 5), 5}};
    for (const auto& [polygon, amount] : cases) {
        Outline result = Square;
        offsetPolygon(polygon, result, amount);
        EXPECT_EQ(result, Outline()) << amount;
    }
}

}  // namespace
}  // namespace Vorn::Test
