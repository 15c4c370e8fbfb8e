/*
 * Checks the camera by itself, without a client or a server: follow() and setViewExtents() set the
 * scene, idle() passes the time, and the results are read as screen points and visible areas.
 */
#include "vorn/client/hud/game_camera.h"

#include "support/core/shapes.h"

#include <gtest/gtest.h>

namespace Vorn::Test {
namespace {

constexpr Point Canvas(800, 600);
constexpr Rect Level(0, 0, 7700, 1000);

GameCamera makeCamera()
{
    GameCamera camera;
    camera.follow({100, 200}, {600, 450});
    camera.setViewExtents(Level);
    return camera;
}

TEST(GameCameraTest, ZoomsFromTheShipToTheWholeLevelAndTurnsBackMidway)
{
    GameCamera camera = makeCamera();
    EXPECT_EQ(camera.worldToScreen({100, 200}, Canvas), Point(400, 300));
    // The view reaches 600 by 450 units to each side of the ship, so its corner (700, 650) falls
    // on the canvas's corner.
    EXPECT_EQ(camera.worldToScreen({700, 650}, Canvas), Canvas);

    camera.toggleCommanderMap();
    camera.idle(GameCamera::ZoomMs, Level);
    // At 0.1 pixels per unit the level is 770 pixels wide, which leaves 15 on either side.
    EXPECT_EQ(camera.worldToScreen({0, 500}, Canvas), Point(15, 300));
    EXPECT_EQ(camera.worldToScreen({7700, 0}, Canvas), Point(785, 250));

    camera.toggleCommanderMap();
    camera.idle(70, Level);
    EXPECT_NEAR(camera.getCommanderZoomFraction(), 0.8f, 0.01f);
    camera.toggleCommanderMap();
    // Turning back must not make the zoom jump.
    EXPECT_NEAR(camera.getCommanderZoomFraction(), 0.8f, 0.01f);
}

TEST(GameCameraTest, WithoutAShipTheMapIsAsLargeAsTheLevelAllThroughItsZoom)
{
    GameCamera camera = makeCamera();
    camera.loseShip();
    EXPECT_EQ(camera.getVisibleArea(Canvas), Rect(-500, -250, 700, 650)) << "the last view stays";

    camera.toggleCommanderMap();
    camera.idle(GameCamera::ZoomMs / 2, Level);
    const Rect halfway = camera.getVisibleArea(Canvas);
    EXPECT_NEAR(halfway.getWidth(), 8000, 1);
    EXPECT_NEAR(halfway.getHeight(), 6000, 1);
    // The mean of (100, 200) and (3850, 500).
    EXPECT_EQ(halfway.getCenter(), Point(1975, 350)) << "halfway from the ship's last place to the level's middle";

    camera.follow({100, 200}, {600, 450});
    EXPECT_LT(camera.getVisibleArea(Canvas).getWidth(), 8000);
}

TEST(GameCameraTest, MapGrowsAtOnceButShrinksSlowlyAfterAPause)
{
    GameCamera camera = makeCamera();
    camera.toggleCommanderMap();

    camera.idle(10, Rect(-1000, 0, 7700, 1000));
    EXPECT_EQ(camera.getViewExtents().min.x, -1000);
    camera.idle(400, Level);
    EXPECT_EQ(camera.getViewExtents().min.x, -1000);
    camera.idle(100, Level);
    // After the pause, 100 ms move the edge by 200 units.
    EXPECT_EQ(camera.getViewExtents().min.x, -800);
    camera.idle(1000, Level);
    EXPECT_EQ(camera.getViewExtents(), Level);
}

}  // namespace
}  // namespace Vorn::Test
