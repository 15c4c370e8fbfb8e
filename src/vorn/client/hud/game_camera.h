#pragma once

#include "vorn/core/base/rect.h"
#include "vorn/core/base/timer.h"

namespace Vorn {

/// Which part of the world fills the canvas: the surroundings of a ship, the whole level on the commander's map, or
/// a stage of the zoom from one to the other.
class GameCamera
{
public:
    static constexpr U32 ZoomMs = 350;

    GameCamera();

    /// Nothing can be shown of a new level until a ship has been seen in it.
    void forgetLevel();
    void forgetShip() { mHasSeenShip = mHasShip = false; }
    /// `halfExtent` is how far the ship sees along each axis.
    void follow(const Point& shipPos, const Point& halfExtent);
    /// The view stays where the ship was, but the commander's map is then as large as the level all through its zoom.
    void loseShip() { mHasShip = false; }
    bool hasSeenShip() const { return mHasSeenShip; }

    /// During a zoom this turns it back from where it stands.
    void toggleCommanderMap();
    /// Leaves the map without a zoom.
    void resetCommanderMap();
    bool isCommanderMapOn() const { return mCommanderMapOn; }
    bool isZooming() const { return mZoomTimer.getCurrent() > 0; }
    bool isCommanderMapShown() const { return mCommanderMapOn || isZooming(); }
    /// From 0 in the ship's own view to 1 on the map.
    F32 getCommanderZoomFraction() const;

    /// The map grows with the level at once, but shrinks only after a pause and then slowly, so that a stray shot
    /// does not make it pump.
    void idle(U32 timeDelta, const Rect& worldExtents);
    void setViewExtents(const Rect& extents) { mViewExtents = extents; }
    const Rect& getViewExtents() const { return mViewExtents; }

    /// The part of the world that a canvas of this size shows.
    Rect getVisibleArea(const Point& canvasSize) const;
    Point worldToScreen(const Point& point, const Point& canvasSize) const;

private:
    Point getMapSize(const Point& canvasSize) const;
    /// `outward` is 1 for an edge that grows towards larger numbers, and -1 for the others.
    void moveEdge(F32& edge, F32 target, F32 outward, U32 timeDelta);

    Point mViewCenter;
    Point mHalfExtent;
    bool mHasSeenShip = false;
    bool mHasShip = false;

    bool mCommanderMapOn = false;
    Timer mZoomTimer;
    Rect mViewExtents;
    Timer mViewExtentsHoldTimer;
};

}  // namespace Vorn
