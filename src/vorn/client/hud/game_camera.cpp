/*
 * Works out which rectangle of the world the canvas shows, by blending between the ship's view and
 * the map of the whole level. follow() supplies the first, idle() keeps the extents for the
 * second, and the zoom timer sets the share of each. worldToScreen() goes through the same
 * rectangle, so points stay in step with the view during a zoom.
 */
#include "vorn/client/hud/game_camera.h"

#include "vorn/game/rules/game.h"

#include <cmath>

namespace Vorn {
namespace {

/// Between the level and each side of the canvas.
constexpr F32 MapMargin = 15;
// Keeps the map's scale above zero for empty extents; worldToScreen() divides by the resulting
// size.
constexpr F32 SmallestMapSide = 1;

constexpr U32 ShrinkDelayMs = 500;
constexpr F32 ShrinkUnitsPerMs = 2;
constexpr F32 NegligibleEdgeChange = 0.1f;

Point blend(const Point& from, const Point& to, F32 fraction)
{
    return from + (to - from) * fraction;
}

}  // namespace

GameCamera::GameCamera() : mHalfExtent(Game::getScopeRange(false))
{
    mZoomTimer.setPeriod(ZoomMs);
    mViewExtentsHoldTimer.setPeriod(ShrinkDelayMs);
}

void GameCamera::forgetLevel()
{
    mViewExtents = {};
    forgetShip();
}

void GameCamera::follow(const Point& shipPos, const Point& halfExtent)
{
    mViewCenter = shipPos;
    mHalfExtent = halfExtent;
    mHasSeenShip = mHasShip = true;
}

void GameCamera::toggleCommanderMap()
{
    mCommanderMapOn = !mCommanderMapOn;
    // Swaps the time passed with the time left, so the view doesn't jump. At 0.75 of the way in, a
    // quarter is left; inverted, the fraction is 0.75 and the zoom out starts there.
    mZoomTimer.invert();
}

void GameCamera::resetCommanderMap()
{
    mCommanderMapOn = false;
    mZoomTimer.clear();
}

F32 GameCamera::getCommanderZoomFraction() const
{
    return mCommanderMapOn ? 1 - mZoomTimer.getFraction() : mZoomTimer.getFraction();
}

void GameCamera::idle(U32 timeDelta, const Rect& worldExtents)
{
    mZoomTimer.update(timeDelta);
    if (!isCommanderMapShown())
        return;

    // The pause must advance before the edges move, as they read it.
    mViewExtentsHoldTimer.update(timeDelta);
    moveEdge(mViewExtents.min.x, worldExtents.min.x, -1, timeDelta);
    moveEdge(mViewExtents.min.y, worldExtents.min.y, -1, timeDelta);
    moveEdge(mViewExtents.max.x, worldExtents.max.x, 1, timeDelta);
    moveEdge(mViewExtents.max.y, worldExtents.max.y, 1, timeDelta);
}

void GameCamera::moveEdge(F32& edge, F32 target, F32 outward, U32 timeDelta)
{
    const F32 growth = (target - edge) * outward;
    if (std::abs(growth) < NegligibleEdgeChange) {
        edge = target;
    } else if (growth > 0) {
        edge = target;
        // All four edges share this pause, so growth on one side also holds up shrinking on the
        // others.
        mViewExtentsHoldTimer.reset();
    } else if (mViewExtentsHoldTimer.getCurrent() == 0) {
        // A frame of 16 ms moves the edge by 32 units; a shorter remaining way ends exactly on the
        // target.
        const F32 step = ShrinkUnitsPerMs * F32(timeDelta);
        edge = -growth <= step ? target : edge - step * outward;
    }
}

Point GameCamera::getMapSize(const Point& canvasSize) const
{
    // The axis that needs more units per pixel decides, so the whole level fits. On a canvas of
    // 800 by 600, a level of 1540 by 570 needs 2 and 1, and the map becomes 1600 by 1200 units.
    // Each canvas side must be longer than both margins together.
    const F32 unitsPerPixel =
        std::max(std::max(mViewExtents.getWidth(), SmallestMapSide) / (canvasSize.x - 2 * MapMargin),
                 std::max(mViewExtents.getHeight(), SmallestMapSide) / (canvasSize.y - 2 * MapMargin));
    return canvasSize * unitsPerPixel;
}

Rect GameCamera::getVisibleArea(const Point& canvasSize) const
{
    const F32 zoom = getCommanderZoomFraction();
    const Point center = blend(mViewCenter, mViewExtents.getCenter(), zoom);
    const Point mapHalfSize = getMapSize(canvasSize) / 2;
    // Without a ship the map keeps its full size during a zoom, and only the centre moves. Once
    // the zoom out has ended, the last ship's extent applies again.
    const bool zoomsFromShip = mHasShip || !isCommanderMapShown();
    const Point halfSize = zoomsFromShip ? blend(mHalfExtent, mapHalfSize, zoom) : mapHalfSize;
    return {center - halfSize, center + halfSize};
}

Point GameCamera::worldToScreen(const Point& point, const Point& canvasSize) const
{
    const Rect visible = getVisibleArea(canvasSize);
    return {(point.x - visible.min.x) * canvasSize.x / visible.getWidth(),
            (point.y - visible.min.y) * canvasSize.y / visible.getHeight()};
}

}  // namespace Vorn
