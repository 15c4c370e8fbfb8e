#pragma once

#include "vorn/game/world/item.h"

#include <array>

namespace Vorn {

/// An item that moves under its own velocity, bouncing off obstacles and other movers.
///
/// Physics advances the `ActualState`. A client does so too between the server's updates, but draws the
/// `RenderState`, which chases the actual one so that corrections don't jump. Times here are seconds.
class MoveObject : public Item
{
public:
    /// The movers that are pushing an object, outermost first.
    using Displacers = Vector<SafePtr<MoveObject>>;

    MoveObject(const Point& pos, F32 radius, F32 mass);

    bool isMoveObject() const override { return true; }
    void onAddedToGame(Game* game) override;
    void idle(IdleCallPath path) override;
    bool processArguments(S32 argc, const char** argv, Game* game) override;
    /// Scripts can make a bare mover, which no level line could name.
    bool canAddToEditor() const override { return getNetClassRep() != nullptr; }

    F32 getMass() const { return mMass; }
    void setMass(F32 mass) { mMass = mass; }

    // Any state

    Point getPos(U32 stateIndex) const { return stateIndex == ActualState ? getVert(0) : mMoveStates[stateIndex].pos; }
    void setPos(U32 stateIndex, const Point& pos);
    Point getVel(U32 stateIndex) const { return mMoveStates[stateIndex].vel; }
    void setVel(U32 stateIndex, const Point& vel) { mMoveStates[stateIndex].vel = vel; }
    F32 getAngle(U32 stateIndex) const { return mMoveStates[stateIndex].angle; }
    void setAngle(U32 stateIndex, F32 angle) { mMoveStates[stateIndex].angle = angle; }
    void copyMoveState(U32 from, U32 to);
    /// Sets every state.
    virtual void setPosVelAng(const Point& pos, const Point& vel, F32 angle);

    // The actual state. Subclasses tell clients of what is set here.

    Point getPos() const override { return getActualPos(); }
    Point getVel() const override { return getActualVel(); }
    /// Puts the object there at once, as it is drawn too.
    void setPos(const Point& pos) override;
    virtual Point getActualPos() const { return getPos(ActualState); }
    virtual void setActualPos(const Point& pos) { setPos(ActualState, pos); }
    virtual Point getActualVel() const { return getVel(ActualState); }
    virtual void setActualVel(const Point& vel) { setVel(ActualState, vel); }
    F32 getActualAngle() const { return getAngle(ActualState); }
    void setActualAngle(F32 angle) { setAngle(ActualState, angle); }

    // The drawn state

    Point getRenderPos() const override { return getPos(RenderState); }
    void setRenderPos(const Point& pos) { setPos(RenderState, pos); }
    virtual Point getRenderVel() const { return getVel(RenderState); }
    void setRenderVel(const Point& vel) { setVel(RenderState, vel); }
    F32 getRenderAngle() const { return getAngle(RenderState); }
    void setRenderAngle(F32 angle) { setAngle(RenderState, angle); }
    /// Moves the drawn state towards the actual one, by the current move's time.
    virtual void updateInterpolation();

    void onPointsChanged() override;
    /// Covers both the drawn and the actual position.
    Rect calcExtents() const override;

    // Collisions

    bool collide(QbObject* other) override;
    bool getCollisionCircle(U32 stateIndex, Point& centre, F32& radius) const override;
    /// Chooses what the object can run into, or what can notice it: each candidate costs a test of its outline.
    virtual TestFunc getCollisionTestFunc() const { return isShipContactType; }

    /// Moves one state through `moveTime`, resolving what it hits. Returns how far it ended from where it began.
    F32 advance(F32 moveTime, U32 stateIndex, bool isBeingDisplaced = false, Displacers displacers = {});
    /// The first object met within `collisionTime`, which becomes the time until then. Null when the way is free.
    /// Without `meetsSpeedZones`, the search leaves the speed zones out.
    QbObject* findEarliestCollision(U32 stateIndex, F32& collisionTime, Point& collisionPoint,
                                    bool meetsSpeedZones = true);
    void bounceOffObstacle(U32 stateIndex, const Point& collisionPoint);
    void resolveMoverCollision(U32 stateIndex, MoveObject* other);
    /// How long `other` needs to get out of the way of this object standing at `targetPos`; -1 if it never does.
    F32 timeUntilClear(U32 stateIndex, const MoveObject* other, Point targetPos) const;
    void applyDamageImpulse(const DamageInfo* info);

protected:
    virtual void playCollisionSound(U32 stateIndex, MoveObject* other, F32 speed);

    /// This class's own `setActualPos`, not an override's, leaving the grid as it was. Only for a mover whose next
    /// `updateExtentInDatabase`, with nothing searching meanwhile, is for this position and its drawn one unchanged:
    /// the grid then moves its entries once, and they end as two moves would have left them.
    void setActualPosBeforeExtent(const Point& pos);

    /// The length of the current tick.
    F32 getTickSeconds() const { return static_cast<F32>(mCurrentMove.time) * 0.001f; }

    bool mInterpolating = false;  ///< The drawn state has not caught up with the actual one.
    bool mPredictedHit = false;   ///< A collision that only this client has seen changed the velocity.

private:
    /// How many movers one object may push in one tick.
    static constexpr S32 PushesPerTick = 16;

    struct MoveState
    {
        Point pos;  ///< Unused for the actual state, whose position is the geometry's vertex.
        F32 angle = 0;
        Point vel;
    };

    /// One object's way through the rest of a tick, which each contact found cuts shorter.
    struct Sweep
    {
        U32 stateIndex;
        Point delta;
        F32 time;
        Point contact;
    };

    bool acceptsContact(QbObject* candidate);
    bool sweepAgainstPolygon(Sweep& sweep, QbObject* candidate, const Vector<Point>& polygon);
    bool sweepAgainstCircle(Sweep& sweep, QbObject* candidate);
    bool meetMover(MoveObject* other, F32 moveTime, U32 stateIndex, bool isBeingDisplaced, Displacers& displacers);
    void emitBounceEffects(const Point& collisionPoint, const Point& normal, const Point& newVel);
    void snapToActualState();

    std::array<MoveState, MoveStateCount> mMoveStates;
    F32 mMass;
    S32 mHitLimit = PushesPerTick;
};

}  // namespace Vorn
