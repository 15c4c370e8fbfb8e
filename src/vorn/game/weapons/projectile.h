#pragma once

#include "vorn/core/catalog/weapon_info.h"
#include "vorn/game/world/qb_object.h"

namespace Vorn {

/// The bullet of the phaser, the bouncer, the triple and the turret. It flies straight until it hits something or
/// its time is up, and bounces off shields; a bouncer's also off walls.
///
/// Each tick's whole path is tested, so that it cannot pass through anything. Clients fly their copies with the same
/// code, which needs few updates, but only the server deals damage.
class Projectile : public QbObject
{
public:
    QOR_DECLARE_CLASS(Projectile);

    static constexpr F32 Radius = 10;

    /// The weapon must be one that has a projectile style.
    explicit Projectile(WeaponType weapon = WeaponPhaser, const Point& pos = {}, const Point& vel = {},
                        QbObject* shooter = nullptr);

    WeaponType getWeapon() const { return mWeaponType; }
    QbObject* getShooter() const { return mShooter; }
    F32 getRadius() const { return Radius; }
    Point getVel() const override { return mVelocity; }
    /// Clients are not told until the next position update.
    void setVel(const Point& vel) { mVelocity = vel; }

    void idle(IdleCallPath path) override;
    /// Any damage ends the flight.
    void damageObject(DamageInfo* info) override;

    U32 packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream) override;
    void unpackUpdate(GhostConnection* connection, BitStream* stream) override;

    bool isVisible() const override { return mAlive && !mCollided; }
    void render() override;
    void renderItem(const Point& pos) const;
    bool canAddToEditor() const override { return false; }

private:
    static constexpr U32 InitialMask = 0x4;
    static constexpr U32 FlightEndedMask = 0x8;
    static constexpr U32 PositionMask = 0x10;

    struct Hit
    {
        QbObject* object = nullptr;
        F32 fraction = 1;  ///< Of the stretch that was tested.
        Point point;
        Point normal;
    };

    U32 getAge() const;
    void fly(F32 timeLeftMs);
    Hit findHit(const Point& start, const Point& end);
    bool bouncesOff(const QbObject* object) const;
    void bounce(const Hit& hit);
    void stayOutside(const QbObject& mover);
    void resolveHit(QbObject* object, const Point& collisionPoint);
    void showImpact(const QbObject* object, const Point& collisionPoint) const;
    void countDownLife(U32 elapsedMs);

    SafePtr<QbObject> mShooter;
    Point mVelocity;
    S32 mLifeLeftMs;
    ProjectileStyle mStyle;
    WeaponType mWeaponType;
    bool mCollided = false;
    bool mHitShip = false;
    bool mAlive = true;
    bool mHasBounced = false;
    U32 mBounceCount = 0;  ///< Only those bounces that lengthened its life.
};

}  // namespace Vorn
