#pragma once

#include "vorn/game/weapons/ordnance.h"
#include "vorn/media/effects/fx_trail.h"

namespace Vorn {

/// A homing missile. It turns towards the nearest enemy that it can see ahead, and explodes on whatever it touches
/// except a shield, off which it bounces. Out of fuel it does no harm. Only the server steers.
class Seeker : public Ordnance
{
public:
    QOR_DECLARE_CLASS(Seeker);

    Seeker();
    Seeker(const Point& pos, const Point& vel, F32 angle, QbObject* shooter);

    void idle(IdleCallPath path) override;
    bool collide(QbObject* other) override;
    bool collided(QbObject* other, U32 stateIndex) override;
    void damageObject(DamageInfo* info) override;
    /// Without an object that was hit there is no blast.
    void explode(const QbObject* hit, const Point& pos);

    U32 packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream) override;
    void unpackUpdate(GhostConnection* connection, BitStream* stream) override;

    bool isVisible() const override { return isCollisionEnabled(); }
    void renderItem(const Point& pos) override;

private:
    static constexpr S32 SeekerRetargetMs = 100;

    void steer(U32 elapsedMs);
    void pickTarget();
    bool hasClearPathTo(const Point& pos);
    void turnTowards(const Point& pos, F32 maxTurn);

    bool meetSeeker(Seeker& other, U32 stateIndex);
    void bounceOffShield(const MoveObject& ship, U32 stateIndex);
    void emitTrailPoint();

    SafePtr<QbObject> mTarget;
    S32 mRetargetMs = SeekerRetargetMs;
    bool mBounced = false;
    UI::FxTrail mTrail;
};

/// The same direction, as an angle in (-pi, pi].
F32 normalizeAngle(F32 angle);

}  // namespace Vorn
