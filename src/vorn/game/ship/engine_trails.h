#pragma once

#include "vorn/media/effects/fx_trail.h"

#include <array>

namespace Vorn {

/// The two trails behind a ship. They hang from the corners of the hull that lie farthest to either side of its
/// course, and each stays with its corner for as long as it can, so that they don't cross when the ship turns.
class EngineTrails
{
public:
    /// Where a hull is drawn.
    struct Pose
    {
        Point pos;
        F32 angle;
        F32 scale;
    };

    /// `outline` is in ship space.
    void follow(const Vector<Point>& outline, const Pose& pose, const Point& velocity, UI::TrailProfile profile);
    void age(U32 elapsedMs);
    void clear();

private:
    std::array<UI::FxTrail, 2> mTrails;
    std::array<S32, 2> mAnchors{-1, -1};
};

}  // namespace Vorn
