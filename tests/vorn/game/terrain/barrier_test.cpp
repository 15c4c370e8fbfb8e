/*
 * Builds walls from level lines or wall records and checks the geometry that results. Most tests
 * go through the fixture's build function, which hosts a fresh arena with the given lines and
 * returns its barriers in order. The others make records or a barrier directly, or join a client
 * to compare what it receives, outlines and collides with.
 */
#include "vorn/game/terrain/barrier.h"

#include "support/core/shapes.h"
#include "support/game/game_fixture.h"
#include "vorn/core/geometry/intersections.h"

namespace Vorn::Test {
namespace {

class BarrierTest : public GameTest
{
protected:
    Vector<Barrier*> build(const std::string& lines)
    {
        host(OpenArena + lines);
        return objects<Barrier>();
    }
};

TEST_F(BarrierTest, WidthsAreClampedAndShortLinesSkipped)
{
    const Vector<Barrier*> barriers =
        build("BarrierMaker 30 0 100 90 100\nBarrierMaker 0 0 200 90 200\n"
              "BarrierMaker 9999 0 3000 90 3000\nBarrierMaker 30 0 0 90\nPolyWall 0 0 9 9 5\n");

    // Two of the five lines build nothing: the maker with a single point and the PolyWall with two
    // points and a stray number. A width of 30 around y = 100 gives 85 to 115, and the free ends
    // stay at x = 0 and 90.
    ASSERT_EQ(barriers.size(), 3);
    EXPECT_EQ(Rect(*barriers[0]->getCollisionPoly()), Rect(0, 85, 90, 115));
    EXPECT_EQ(barriers[1]->getWidth(), 1);
    EXPECT_EQ(barriers[2]->getWidth(), 2500);
}

TEST_F(BarrierTest, StretchesAreDrawnOutAtJointsOnly)
{
    const Vector<Barrier*> corner = build("BarrierMaker 20 100 100 150 100 200 100 200 200\n");

    // The point at x = 150 lies on a straight run and is merged away. At the corner each stretch
    // grows by just under half the width of 20: from 200 to 209.99, and from 100 back to 90.01.
    ASSERT_EQ(corner.size(), 2);
    EXPECT_EQ(corner[0]->getPoints()[0], Point(100, 100));
    EXPECT_NEAR(corner[0]->getPoints()[1].x, 209.99f, 0.001f);
    EXPECT_NEAR(corner[1]->getPoints()[0].y, 90.01f, 0.001f);
    EXPECT_EQ(corner[1]->getPoints()[1], Point(200, 200));

    // A stretch without length is drawn out by half a unit, so that it has a direction.
    EXPECT_EQ(build("BarrierMaker 20 100 100 100 100\n")[0]->getPoints()[1], Point(100, 100.5f));
}

TEST_F(BarrierTest, OldSolidKeywordIsReadWithAWarning)
{
    const Vector<Barrier*> barriers = build("barriermakers 40 100 100 200 100 200 200\n");

    ASSERT_EQ(barriers.size(), 1);
    EXPECT_TRUE(barriers[0]->isSolid());
    EXPECT_EQ(barriers[0]->getExtent(), Rect(100, 100, 200, 200));
    EXPECT_TRUE(log().contains("BarrierMakerS has been deprecated."));
}

TEST_F(BarrierTest, RecordsThatDescribeNoWallBuildNothing)
{
    host();
    for (const WallRec& record :
         {WallRec(1, true, {5, 5, 5, 5}), WallRec(0, false, {0, 0, 9, 9}), WallRec(NAN, false, {0, 0, 9, 9}),
          WallRec(1, true, {0, 0, 9, 0, INFINITY, 9}), WallRec(10, false, {1, 2, 3})})
        record.constructBarriers(&server());

    EXPECT_TRUE(objects<Barrier>().empty());
    EXPECT_TRUE(log().contains("has only one point"));
}

TEST_F(BarrierTest, ClientsGetEveryWallDespiteAnEmptyOneAndOutlineThemAsOne)
{
    build("BarrierMaker 20 100 -100 100 100\nPolyWall 5 5 5 5 5 5\nPolyWall 100 -10 200 -10 200 10 100 10\n");
    HeadlessClient& ann = join("Ann");

    EXPECT_EQ(ann.objects<Barrier>().size(), 2);
    // The upright and the bar overlap in a T with eight sides, and the render list holds two
    // points for each side, hence 16.
    constexpr S32 EdgesOfATee = 8;
    EXPECT_EQ(Barrier::getRenderEdges().size(), 2 * EdgesOfATee);

    fly(ann, {1, 0}, 1500);
    EXPECT_LT(ship(ann).getActualPos().x, 90);
}

TEST_F(BarrierTest, RobotBufferIsAnOctagonAroundAStretch)
{
    Vector<Point> outline;
    Barrier({{0, 0}, {100, 0}}, 20, false).getBufferForBotZone(10, outline);

    ASSERT_EQ(outline.size(), 8);
    EXPECT_EQ(Rect(outline), Rect(-10, -20, 110, 20));
    EXPECT_NEAR(outline[0].y, -14.071f, 0.001f);
    EXPECT_NEAR(outline[1].x, -4.071f, 0.001f);
    // The point is inside the bounding box but beyond the cut corner, which runs from (-10,
    // -14.071) to (-4.071, -20). Along that cut x + y is -24.071, and here it is -28.
    EXPECT_FALSE(polygonContainsPoint(outline, {-9, -19}));
}

}  // namespace
}  // namespace Vorn::Test
