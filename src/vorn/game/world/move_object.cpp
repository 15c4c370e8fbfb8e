/*
 * Holds the actual, render and last-update states of a moving object and keeps its geometry and
 * extent in line with them. The actual position goes through `Item::setPos`, while the others are
 * stored in `mMoveStates`. The extent spans the actual and render positions, so the order in which
 * they are set matters. On clients `updateInterpolation` draws the render state towards the actual
 * one until it can catch up, then snaps.
 */
#include "vorn/game/world/move_object.h"

#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/game_client.h"

namespace Vorn {
namespace {

constexpr F32 ExtentMargin = 10;
constexpr F32 InterpolationSpeed = 900;  // or the object's own speed, when that is higher
constexpr F32 InterpolationAcceleration = 1800;
constexpr F32 DamageImpulseShare = 0.3f;

}  // namespace

MoveObject::MoveObject(const Point& pos, F32 radius, F32 mass) : Item(radius), mMass(mass)
{
    MoveObject::setPosVelAng(pos, {}, 0);
}

void MoveObject::onAddedToGame(Game* game)
{
    Item::onAddedToGame(game);
    if (isGhost())
        setControllingConnection(game->client().getConnectionToServer());
}

void MoveObject::idle(IdleCallPath)
{
    mHitLimit = PushesPerTick;
}

bool MoveObject::processArguments(S32 argc, const char** argv, Game* game)
{
    if (!Item::processArguments(argc, argv, game))
        return false;

    // Reading the position set the actual and render states; this also resets the last-update
    // state and stops the object.
    setPosVelAng(getPos(), {}, 0);
    updateExtentInDatabase();
    return true;
}

void MoveObject::setPos(U32 stateIndex, const Point& pos)
{
    if (stateIndex == ActualState) {
        Item::setPos(pos);
        return;
    }
    mMoveStates[stateIndex].pos = pos;
    updateOutline();
}

void MoveObject::setPos(const Point& pos)
{
    setActualPos(pos);
    setRenderPos(pos);
    setVert(pos, 0);
    // The extent was last worked out while the render position was still the old one, so it is
    // renewed now that both agree.
    updateExtentInDatabase();
}

void MoveObject::setActualPosBeforeExtent(const Point& pos)
{
    // `Item::setPos` but for the extent.
    setVert(pos, 0);
    updateOutline();
    setMaskBits(GeomMask);
}

void MoveObject::copyMoveState(U32 from, U32 to)
{
    // Goes by state index and not through `setActualPos`, so a copy into the actual state does not
    // run a subclass's override of that.
    setPos(to, getPos(from));
    setVel(to, getVel(from));
    setAngle(to, getAngle(from));
}

void MoveObject::setPosVelAng(const Point& pos, const Point& vel, F32 angle)
{
    // The actual state comes last, because setting it works out the extent from both positions.
    for (const U32 state : {LastUpdateState, RenderState, ActualState}) {
        setPos(state, pos);
        setVel(state, vel);
        setAngle(state, angle);
    }
}

void MoveObject::onPointsChanged()
{
    // Render first, for the same reason as in `setPosVelAng`.
    setPos(RenderState, getVert(0));
    setPos(ActualState, getVert(0));
    Item::onPointsChanged();
}

Rect MoveObject::calcExtents() const
{
    Rect extent(getPos(RenderState), getPos(ActualState));
    extent.expand({mRadius + ExtentMargin, mRadius + ExtentMargin});
    return extent;
}

void MoveObject::updateInterpolation()
{
    setRenderAngle(getActualAngle());

    const Point gap = getActualPos() - getRenderPos();
    const F32 distance = gap.len();
    // Also keeps the division by `distance` below from meeting zero.
    if (!mInterpolating || distance == 0)
        return snapToActualState();

    const F32 dt = getTickSeconds();
    if (dt == 0)
        return;

    const Point direction = gap / distance;
    // The speed already made towards the target; motion away from it counts as 0.
    F32 speed = std::max({direction.dot(getRenderVel()), direction.dot(getActualVel()), 0.0f});
    if (distance < speed * dt)
        return snapToActualState();

    const F32 neededSpeed = distance / dt;
    const F32 maxSpeed = std::max(InterpolationSpeed, getActualVel().len());
    const F32 neededAcceleration = (std::min(neededSpeed, maxSpeed) - speed) / dt;
    // At speed 300 with a tick of 0.01 s, a gap of 3.1 needs speed 310, an acceleration of 1000,
    // so it closes at once. From rest, a gap of 30 would need 3000, so the speed rises by just 18
    // this tick.
    if (neededSpeed <= maxSpeed && neededAcceleration <= InterpolationAcceleration)
        return snapToActualState();

    speed += std::min(neededAcceleration, InterpolationAcceleration) * dt;
    setRenderVel(direction * speed);
    setRenderPos(getRenderPos() + getRenderVel() * dt);
}

void MoveObject::snapToActualState()
{
    // Stays off until something sets it again, so from here on the render state copies the actual
    // one at each call.
    mInterpolating = false;
    copyMoveState(ActualState, RenderState);
}

void MoveObject::applyDamageImpulse(const DamageInfo* info)
{
    Point direction = getActualPos() - info->collisionPoint;
    direction.normalize();
    const F32 closingSpeed = (info->impulseVector - getActualVel()).dot(direction);
    // An impulse of 500 straight away from the collision point gives an object at rest 150 at mass
    // 1, and 50 at mass 3.
    setActualVel(getActualVel() + direction * closingSpeed * DamageImpulseShare / mMass);
}

}  // namespace Vorn
