/*
 * Turns a ship's course into two hull corners and feeds their world positions to a pair of trails.
 * The chosen corners are remembered from one update to the next, and ageing or clearing the trails
 * doesn't touch them.
 */
#include "vorn/game/ship/engine_trails.h"

#include <limits>

namespace Vorn {
namespace {

/// The corner that reaches farthest in a direction; of equals, the last.
S32 findOutermostCorner(const Vector<Point>& outline, F32 angle, const Point& direction)
{
    S32 outermost = 0;
    F32 longestReach = std::numeric_limits<F32>::lowest();
    for (S32 i = 0; i < outline.size(); ++i) {
        const F32 reach = outline[i].rotate(angle).dot(direction);
        if (reach >= longestReach) {
            longestReach = reach;
            outermost = i;
        }
    }
    return outermost;
}

}  // namespace

// The outline must have at least one corner.
void EngineTrails::follow(const Vector<Point>& outline, const Pose& pose, const Point& velocity,
                          UI::TrailProfile profile)
{
    const Point side(velocity.y, -velocity.x);
    const S32 first = findOutermostCorner(outline, pose.angle, side);
    const S32 second = findOutermostCorner(outline, pose.angle, -side);
    // The same two corners in swapped roles are no change: with anchors {2, 5}, a search that
    // finds 5 and then 2 leaves each trail where it is.
    if (mAnchors != std::array{second, first})
        mAnchors = {first, second};

    for (size_t i = 0; i < mTrails.size(); ++i)
        mTrails[i].update(pose.pos + outline[mAnchors[i]].rotate(pose.angle) * pose.scale, profile);
}

void EngineTrails::age(U32 elapsedMs)
{
    for (UI::FxTrail& trail : mTrails)
        trail.tick(elapsedMs);
}

void EngineTrails::clear()
{
    for (UI::FxTrail& trail : mTrails)
        trail.reset();
}

}  // namespace Vorn
