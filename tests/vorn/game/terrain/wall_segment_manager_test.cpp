/*
 * Checks how wall outlines are joined, parted and redrawn as walls are added, moved, selected or
 * batched, how a turret follows the wall it sits on, and how wall widths step. The fixture puts
 * objects into a level database and tells each one when its points change. The tests then read the
 * result from that database's segment manager, mostly as edge points stored in pairs, two to an
 * edge. A batch holds outline work back, so each begin needs its matching end.
 */
#include "vorn/game/terrain/wall_segment_manager.h"

#include "support/core/build_speed.h"
#include "support/core/shapes.h"
#include "support/core/thread_clock.h"
#include "vorn/core/geometry/intersections.h"
#include "vorn/game/items/turret.h"
#include "vorn/game/terrain/poly_wall.h"
#include "vorn/game/terrain/wall_item.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <random>

namespace Vorn::Test {
namespace {

/// In whole units, because clipping rounds.
Rect boundsOf(const Vector<Point>& points)
{
    const Rect exact(points);
    return {std::round(exact.min.x), std::round(exact.min.y), std::round(exact.max.x), std::round(exact.max.y)};
}

bool liesOn(const Vector<Point>& edges, const Point& point)
{
    // Steps by two, so the gap between the end of one edge and the start of the next is never
    // taken for an edge.
    for (S32 i = 0; i + 1 < edges.size(); i += 2)
        if (pointNearSegment(point, edges[i], edges[i + 1], 0.01f))
            return true;
    return false;
}

/// The places along `edges` that `others` does not pass through.
Vector<Point> findMissed(const Vector<Point>& edges, const Vector<Point>& others)
{
    // Places are compared rather than edges, so the same line may be cut or ordered differently in
    // the two lists. An edge from 0 to 100 is tried at 10, 45 and 90.
    Vector<Point> missed;
    for (S32 i = 0; i + 1 < edges.size(); i += 2)
        for (const F32 share : {0.1f, 0.45f, 0.9f})
            if (const Point place = edges[i] + (edges[i + 1] - edges[i]) * share; !liesOn(others, place))
                missed.push_back(place);
    return missed;
}

class WallSegmentManagerTest : public testing::Test
{
protected:
    template <typename T>
    T& add(const Vector<Point>& points)
    {
        auto* object = new T;
        // The geometry and extent are set before the object enters the database, and the change is
        // announced last, when the object can be found in the level.
        object->setGeom(points);
        object->updateExtentInDatabase();
        object->addToDatabase(&level);
        object->onPointsChanged();
        return *object;
    }

    static void move(QbObject& wall, const Point& delta)
    {
        wall.offset(delta);
        wall.onPointsChanged();
    }

    // Two points make one edge, so 24 points count as 12.
    S32 edgeCount() { return walls.getWallEdgePoints()->size() / 2; }
    S32 segmentCount() { return walls.getWallSegmentDatabase()->getObjectCount(); }

    // Must stay above `walls`, which is initialised from it: members are set up in the order they
    // are declared.
    GridDatabase level;
    WallSegmentManager& walls = *level.getWallSegmentManager();
};

TEST_F(WallSegmentManagerTest, OutlinesMergeAndPartAsWallsMove)
{
    WallItem& across = add<WallItem>({{-200, 0}, {200, 0}});
    PolyWall& upright = add<PolyWall>(box(-10, -200, 10, 200));
    EXPECT_EQ(across.getExtent(), Rect(-200, -25, 200, 25));
    // Two crossing bars merge into a plus sign with 12 sides; once parted they are two rectangles
    // with 4 sides each.
    EXPECT_EQ(edgeCount(), 12);
    EXPECT_EQ(walls.getWallEdgeDatabase()->getObjectCount(), 12);

    move(upright, {1000, 0});
    EXPECT_EQ(segmentCount(), 2);
    EXPECT_EQ(edgeCount(), 8);
    EXPECT_EQ(walls.getWallEdgeDatabase()->getObjectCount(), 8);

    walls.deleteSegments(upright.getSerialNumber());
    walls.rebuildEdges();
    EXPECT_EQ(boundsOf(*walls.getWallEdgePoints()), across.getExtent());
}

TEST_F(WallSegmentManagerTest, OutlineKeptUpMoveByMoveIsThatOfAFreshBuild)
{
    const Rect area(0, 0, 2000, 2000);
    for (const Outlines& shapes : {makeScatteredWalls(1, 120, area), makeGridWalls(2, 200, area, 100)}) {
        level.removeEverythingFromDatabase();
        Vector<PolyWall*> added;
        for (const Outline& shape : shapes)
            added.push_back(&add<PolyWall>(shape));

        std::mt19937 random(3);
        // Gives -100, -50, 0, 50 or 100, so walls keep meeting and parting, and some moves go
        // nowhere.
        const auto randomStep = [&] { return 50 * (static_cast<S32>(random() % 5) - 2); };
        for (S32 i = 0; i < 200; ++i) {
            const S32 dx = randomStep();
            move(*added[random() % added.size()], {dx, randomStep()});
        }

        // A copy, because the rebuild below works on the list that this pointer leads to.
        const Vector<Point> kept = *walls.getWallEdgePoints();
        walls.rebuildEdges();
        const Vector<Point>& fresh = *walls.getWallEdgePoints();

        // Both directions are needed: the first finds edges the kept outline lacks, the second
        // finds stale ones it still has.
        EXPECT_EQ(findMissed(fresh, kept), Vector<Point>());
        EXPECT_EQ(findMissed(kept, fresh), Vector<Point>());
    }
}

/// As a client does, the editor draws walls that would take too long to join with the edges of each: joining these
/// froze it for seconds when a level was opened.
TEST_F(WallSegmentManagerTest, WallsThatWouldTakeTooLongToJoinAreDrawnWithTheEdgesOfEach)
{
    const auto star = [] {
        constexpr S32 Corners = 1000;
        Outline corners;
        for (S32 i = 0; i < Corners; i++) {
            // Steps 499 corners at a time, visiting 0, 499, 998, 497 and so on. As 499 and 1000
            // share no factor, each corner comes up once, and the long sides cross one another
            // almost everywhere.
            const F32 angle = 2 * std::numbers::pi_v<F32> * static_cast<F32>(i * (Corners / 2 - 1) % Corners) / Corners;
            corners.push_back(Point(std::cos(angle), std::sin(angle)) * 3000);
        }
        return Outlines{corners};
    };
    // Thin walls side by side, each a little lower than the last, and a bar across them all.
    const auto stripes = [] {
        Outlines walls{box(-10, -5, 12010, 5)};
        for (S32 i = 0; i < 3000; i++)
            walls.push_back(box(i * 4.f, i * 0.37f - 1000, i * 4.f + 2, i * 0.37f + 1000));
        return walls;
    };

    for (const Outlines& shapes : {star(), stripes()}) {
        level.removeEverythingFromDatabase();
        const auto start = ThreadClock::now();
        WallSegmentManager::beginBatchGeomUpdate();
        for (const Outline& shape : shapes)
            add<PolyWall>(shape);
        WallSegmentManager::endBatchGeomUpdate(&level, true);
        walls.rebuildEdges();

        EXPECT_LT(ThreadClock::now() - start, std::chrono::seconds(1) * BuildSlowness);
        S32 corners = 0;
        for (const Outline& shape : shapes)
            corners += shape.size();
        // A closed outline has as many edges as corners, so an equal count shows that nothing was
        // cut at the crossings: 1000 for the star, 12004 for the stripes.
        EXPECT_EQ(edgeCount(), corners);
    }
}

TEST_F(WallSegmentManagerTest, BatchPutsOffTheOutlines)
{
    WallItem& wall = add<WallItem>({{0, 0}, {100, 0}});
    wall.setSelected(true);
    EXPECT_TRUE(walls.getSelectedWallEdgePoints()->empty());

    WallSegmentManager::beginBatchGeomUpdate();
    move(wall, {0, 500});
    // The wall has already moved, but its edges stay at the old place until the batch ends.
    EXPECT_EQ(boundsOf(*walls.getWallEdgePoints()), Rect(0, -25, 100, 25));

    WallSegmentManager::endBatchGeomUpdate(&level, true);
    EXPECT_EQ(boundsOf(*walls.getWallEdgePoints()), Rect(0, 475, 100, 525));
    EXPECT_EQ(boundsOf(*walls.getSelectedWallEdgePoints()), Rect(0, 475, 100, 525));
}

TEST_F(WallSegmentManagerTest, TurretFollowsItsWallAndComesLooseWhenThatLeaves)
{
    WallItem& wall = add<WallItem>({{-200, 0}, {200, 0}});
    Turret& turret = add<Turret>({{0, 60}});
    walls.snapAllEngineeredItems(&level);
    // The wall is 50 wide around y = 0, so its upper side, the one nearest the turret, lies at 25.
    EXPECT_NEAR(turret.getPos().y, 25, 0.01f);

    move(wall, {0, -20});
    EXPECT_NEAR(turret.getPos().y, 5, 0.01f);

    move(wall, {0, -1000});
    EXPECT_FALSE(turret.isSnapped());
    EXPECT_EQ(turret.getMountSegment(), nullptr);

    // Adding a wall within reach is enough to mount the loose turret again, here on the side at y
    // = 40.
    add<PolyWall>(box(-50, 40, 50, 90));
    EXPECT_NEAR(turret.getPos().y, 40, 0.01f);
}

TEST_F(WallSegmentManagerTest, WidthStepsToMultiples)
{
    WallItem& wall = add<WallItem>({{0, 0}, {100, 0}});
    const struct
    {
        // A step goes to the next multiple, not by the full amount: 52 up by 5 gives 55, not 57.
        // The ends hold too: 2500 stays put, and 5 down by 5 gives 1, not 0.
        S32 from, step, to;
    } cases[] = {{52, 5, 55}, {55, 5, 60}, {52, -5, 50}, {50, -5, 45}, {2500, 5, 2500}, {5, -5, 1}};

    for (const auto& [from, step, to] : cases) {
        wall.setWidth(from);
        wall.changeWidth(step);
        // The wall runs level, so the height of its extent is its width.
        EXPECT_NEAR(wall.getExtent().getHeight(), to, 0.001f) << from << " by " << step;
    }
}

}  // namespace
}  // namespace Vorn::Test
