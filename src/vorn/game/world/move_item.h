#pragma once

#include "vorn/game/world/move_object.h"

namespace Vorn {

/// A loose object that drifts and bounces. Clients move it themselves; the server sends its position again when
/// its velocity changes, and otherwise the more often the faster it goes.
class MoveItem : public MoveObject
{
public:
    static constexpr U32 ExplodedMask = 0x10;
    static constexpr U32 PositionMask = 0x20;
    static constexpr U32 WarpPositionMask = 0x40;  ///< Place the ghost at once, without interpolation.

    MoveItem(const Point& pos, bool collideable, F32 radius, F32 mass);

    void idle(IdleCallPath path) override;

    bool collide(QbObject* other) override;
    /// The zones take no note of an item, and never stop one.
    TestFunc getCollisionTestFunc() const override { return isItemContactType; }
    void setCollideable(bool collideable) { mCollideable = collideable; }

    void setActualPos(const Point& pos) override;
    void setActualVel(const Point& vel) override;
    void markPositionDirty() { setMaskBits(PositionMask); }

    U32 packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream) override;
    void unpackUpdate(GhostConnection* connection, BitStream* stream) override;

    void render() override;
    void renderItem(const Point& pos) override;
    /// Draws the item on a ship that may be cloaking.
    virtual void renderItemAlpha(const Point& pos, F32 alpha);

private:
    void undoUnconfirmedHit(F32 dt);
    void sendPositionIfDue(F32 dt);

    /// On the server, the travel left before the position is sent again. On a client, the seconds left before a
    /// collision that the server has not confirmed is undone.
    F32 mUpdateTimer = 0;
    Point mLastSentVel;
    bool mCollideable;
};

/// An item that is launched in a random direction and keeps its velocity when it is placed.
class VelocityItem : public MoveItem
{
public:
    VelocityItem(const Point& pos, F32 speed, F32 radius, F32 mass);

    /// Launches the item from `pos` at its initial speed.
    void setPosAng(Point pos, F32 angle);
    void setPosVelAng(const Point& pos, const Point& vel, F32 angle) override;

private:
    F32 mInitialSpeed;
};

}  // namespace Vorn
