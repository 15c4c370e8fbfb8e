/*
 * Keeps the state of keys and aim between ticks and turns it into moves. The time for a second tap
 * runs down in idle, so that must be called regularly. applyJoystick works on a finished move and
 * leaves its modules as they are.
 */
#include "vorn/client/hud/ship_controls.h"

#include <algorithm>
#include <cmath>

namespace Vorn {
namespace {

constexpr U32 DoubleTapMs = 200;

// How far the aiming stick must be pushed.
constexpr F32 TurnDeflection = 0.25f;
constexpr F32 FireDeflection = 0.66f;

Point getDeflection(std::span<const F32, 4> leftRightUpDown)
{
    return {leftRightUpDown[1] - leftRightUpDown[0], leftRightUpDown[3] - leftRightUpDown[2]};
}

void setThrust(Move& move, const Point& thrust)
{
    move.x = std::clamp(thrust.x, -1.0f, 1.0f);
    move.y = std::clamp(thrust.y, -1.0f, 1.0f);
}

}  // namespace

void ShipControls::aimAlong(const Point& direction)
{
    mAngle = std::atan2(direction.y, direction.x);
}

bool ShipControls::pressModuleKey(S32 slot)
{
    ModuleKey& key = mModuleKeys[size_t(slot)];
    // A repeated press of a held key must not count as a second tap.
    if (key.down)
        return false;

    key.down = true;
    // Read before the timer restarts: a press 150 ms after the last one counts, one after 250 ms
    // does not.
    key.doubleTapped = key.tapTimer.getCurrent() > 0;
    key.tapTimer.resetTo(DoubleTapMs);
    return true;
}

void ShipControls::releaseModuleKey(S32 slot)
{
    ModuleKey& key = mModuleKeys[size_t(slot)];
    key.down = false;
    key.doubleTapped = false;
}

void ShipControls::releaseModuleKeys()
{
    for (S32 slot = 0; slot < Move::ModuleSlots; ++slot)
        releaseModuleKey(slot);
}

void ShipControls::idle(U32 timeDelta)
{
    for (ModuleKey& key : mModuleKeys)
        key.tapTimer.update(timeDelta);
}

Move ShipControls::getHandsOffMove() const
{
    Move move;
    move.angle = mAngle;
    move.fire = mFireKeyDown;
    return move;
}

Move ShipControls::getMove(const Point& thrust, bool relative) const
{
    const Point forward(std::cos(mAngle), std::sin(mAngle));
    const Point side(-forward.y, forward.x);

    Move move = getHandsOffMove();
    // Up is negative y, hence the minus: aiming along (1, 0), an upward thrust of (0, -1) becomes
    // (1, 0).
    setThrust(move, relative ? side * thrust.x - forward * thrust.y : thrust);
    for (size_t slot = 0; slot < mModuleKeys.size(); ++slot) {
        move.modulePrimary[slot] = mModuleKeys[slot].down;
        move.moduleSecondary[slot] = mModuleKeys[slot].doubleTapped;
    }
    return move;
}

void ShipControls::applyJoystick(Move& move, std::span<const F32, 8> axes)
{
    setThrust(move, getDeflection(axes.first<4>()));

    const Point aim = getDeflection(axes.last<4>());
    // Between the two thresholds the stick turns the ship without firing.
    if (aim.len() > TurnDeflection)
        aimAlong(aim);
    move.angle = mAngle;
    move.fire = aim.len() > FireDeflection;
}

}  // namespace Vorn
