#pragma once

#include "vorn/core/base/move.h"
#include "vorn/core/base/point.h"
#include "vorn/core/base/timer.h"

#include <span>

namespace Vorn {

/// What the player is doing with the trigger, the module keys and the aim, from which each tick's move is made.
class ShipControls
{
public:
    void aimAlong(const Point& direction);
    void setFireKeyDown(bool down) { mFireKeyDown = down; }

    /// A second press soon after the first also asks for the module's secondary effect, for as long as it is held.
    /// False when the key was down already.
    bool pressModuleKey(S32 slot);
    void releaseModuleKey(S32 slot);
    void releaseModuleKeys();

    void idle(U32 timeDelta);

    /// With `relative`, up thrusts where the ship aims, and the other directions turn with it.
    Move getMove(const Point& thrust, bool relative) const;
    /// While the keys belong to a menu: no thrust and no modules.
    Move getHandsOffMove() const;

    /// Replaces thrust, aim and fire with those of the sticks. A stick at rest leaves the aim where it was.
    void applyJoystick(Move& move, std::span<const F32, 8> axes);

private:
    struct ModuleKey
    {
        bool down = false;
        bool doubleTapped = false;
        Timer tapTimer;
    };

    F32 mAngle = 0;
    bool mFireKeyDown = false;
    std::array<ModuleKey, Move::ModuleSlots> mModuleKeys;
};

}  // namespace Vorn
