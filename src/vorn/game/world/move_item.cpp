/*
 * Moves loose items on both sides of the connection and decides when the server sends them again.
 * Each idle advances the actual state; the server then checks whether an update is due, while a
 * client eases the render state towards the actual one. An arriving update replaces the client's
 * prediction and is kept as `LastUpdateState`, to which an unconfirmed hit falls back.
 * `VelocityItem` adds a launch at a fixed speed.
 */
#include "vorn/game/world/move_item.h"

#include "qor/crypto/random.h"
#include "qor/ghost/ghost_connection.h"
#include "qor/stream/bit_stream.h"

namespace Vorn {
namespace {

constexpr U32 MaxCompressedSpeed = 511;

constexpr F32 TravelPerUpdate = 100;
constexpr F32 SlowItemAllowance = 20;  // added to the speed, so that a slow item is refreshed too
constexpr F32 MaxUnsentVelocityChange = 10;

// Compared with a squared length, so it stands for a speed of 0.01.
constexpr F32 RestingSpeedSquared = 0.0001f;
constexpr F32 RestingPredictionSeconds = 0.5f;
constexpr F32 MovingPredictionSeconds = 5;

}  // namespace

MoveItem::MoveItem(const Point& pos, bool collideable, F32 radius, F32 mass)
    : MoveObject(pos, radius, mass), mCollideable(collideable)
{}

void MoveItem::idle(IdleCallPath path)
{
    if (!isInDatabase())
        return;

    // Renews the hit limit, so it has to come before the advance.
    MoveObject::idle(path);
    const F32 dt = getTickSeconds();
    advance(dt, ActualState);

    if (path == IdleCallPath::ServerMainLoop) {
        // Must come before the copy: the render state still holds the position before this tick,
        // which is how a motionless item that was displaced is noticed.
        sendPositionIfDue(dt);
        copyMoveState(ActualState, RenderState);
        return;
    }

    if (path == IdleCallPath::ClientOtherObject && mPredictedHit)
        undoUnconfirmedHit(dt);
    updateInterpolation();
}

void MoveItem::undoUnconfirmedHit(F32 dt)
{
    mUpdateTimer -= dt;
    if (mUpdateTimer < 0) {
        copyMoveState(LastUpdateState, ActualState);
        mPredictedHit = false;
    }
}

void MoveItem::sendPositionIfDue(F32 dt)
{
    const Point vel = getActualVel();
    if (vel == Point()) {
        if (mLastSentVel == Point() && getActualPos() == getRenderPos())
            return;
    } else {
        // At speed 80 the timer loses 100 a second, so the position goes out about once a second;
        // at 380 it goes out four times a second. A velocity more than 10 away from the last one
        // sent doesn't wait for that.
        mUpdateTimer -= (vel.len() + SlowItemAllowance) * dt;
        if (mUpdateTimer >= 0 && vel.distSquared(mLastSentVel) <= MaxUnsentVelocityChange * MaxUnsentVelocityChange)
            return;
        mUpdateTimer = TravelPerUpdate;
    }

    // An item that has just stopped gets here once more, since its last sent velocity was not
    // zero; after that it stays silent until it is moved.
    markPositionDirty();
    mLastSentVel = vel;
}

bool MoveItem::collide(QbObject*)
{
    return mCollideable;
}

void MoveItem::setActualPos(const Point& pos)
{
    if (pos == getPos(ActualState))
        return;
    setPos(ActualState, pos);
    markPositionDirty();
}

void MoveItem::setActualVel(const Point& vel)
{
    setVel(ActualState, vel);
    markPositionDirty();
}

U32 MoveItem::packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream)
{
    packItemId(updateMask, stream);
    if (stream->writeFlag(updateMask & PositionMask)) {
        writePosition(connection, getActualPos(), stream);
        writeCompressedVelocity(getActualVel(), MaxCompressedSpeed, stream);
        stream->writeFlag(updateMask & WarpPositionMask);
    }
    return 0;
}

void MoveItem::unpackUpdate(GhostConnection* connection, BitStream* stream)
{
    unpackItemId(stream);
    if (!stream->readFlag())
        return;

    const Point pos = readPosition(connection, stream);
    // A new ghost has no earlier place to slide from. The render position goes first, because
    // setting the actual one works out the extent from both.
    if (mInitial)
        setRenderPos(pos);
    setActualPos(pos);

    Point vel;
    readCompressedVelocity(vel, MaxCompressedSpeed, stream);
    setActualVel(vel);

    // The server's item has moved on while this update travelled.
    const bool warp = stream->readFlag();
    mInterpolating = !warp;
    if (warp)
        copyMoveState(ActualState, RenderState);
    else
        advance(connection->getRoundTripTime() * 0.5f * 0.001f, ActualState);

    // Taken after the advance, so undoing a hit returns to the estimated present and not to the
    // older position that was sent.
    copyMoveState(ActualState, LastUpdateState);
    updateExtentInDatabase();
    mPredictedHit = false;
    const bool resting = getActualVel().lenSquared() < RestingSpeedSquared;
    mUpdateTimer = resting ? RestingPredictionSeconds : MovingPredictionSeconds;
}

void MoveItem::render()
{
    renderItem(getRenderPos());
}

void MoveItem::renderItem(const Point&)
{
    QOR_FAIL("Unimplemented function!");
}

void MoveItem::renderItemAlpha(const Point&, F32)
{
    QOR_FAIL("Unimplemented function!");
}

VelocityItem::VelocityItem(const Point& pos, F32 speed, F32 radius, F32 mass)
    : MoveItem(pos, true, radius, mass), mInitialSpeed(speed)
{
    setPosAng(pos, Qor::Random::readF() * Float2Pi);
}

void VelocityItem::setPosAng(Point pos, F32 angle)
{
    Point vel;
    vel.setPolar(mInitialSpeed, angle);
    // The base version is named because this class's own override would drop `vel` and keep the
    // current velocity.
    MoveItem::setPosVelAng(pos, vel, angle);
}

void VelocityItem::setPosVelAng(const Point& pos, const Point&, F32 angle)
{
    MoveItem::setPosVelAng(pos, getActualVel(), angle);
}

}  // namespace Vorn
