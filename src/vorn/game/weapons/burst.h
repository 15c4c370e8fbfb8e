#pragma once

#include "vorn/game/weapons/ordnance.h"

namespace Vorn {

/// A grenade. It slides and slows down, and explodes when its fuse ends, when it comes to rest, or when it touches
/// something with health other than its shooter. Mines and spy bugs share its explosion.
class Burst : public Ordnance
{
public:
    QOR_DECLARE_CLASS(Burst);

    static constexpr F32 Radius = 7;

    explicit Burst(const Point& pos = {}, const Point& vel = {}, QbObject* shooter = nullptr, F32 radius = 1);

    void idle(IdleCallPath path) override;
    bool collided(QbObject* other, U32 stateIndex) override;
    void damageObject(DamageInfo* info) override;
    /// Does nothing on a client.
    void explode(const Point& pos);

    /// Known on a client only, and only for mines and spy bugs.
    bool isOwnedByLocalClient() const { return mOwnedByLocalClient; }
    void setOwnedByLocalClient(bool owned) { mOwnedByLocalClient = owned; }

    U32 packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream) override;
    void unpackUpdate(GhostConnection* connection, BitStream* stream) override;

    bool isVisible() const override { return !mExploded; }
    void renderItem(const Point& pos) override;

protected:
    /// For the kinds that are laid and lie still.
    Burst(WeaponType weapon, const Point& pos, QbObject* shooter);

    /// Explodes when `other` is something that a weapon fired.
    void explodeIfShot(const QbObject* other);

    /// The team, and whether the receiving player is the owner.
    void packAllegiance(GhostConnection* connection, BitStream* stream) const;
    void unpackAllegiance(BitStream* stream);
    /// Whether the local player may see a hidden object: it is his or his team's, or his sensor is near.
    bool isRevealedToLocalPlayer() const;

private:
    void slide(IdleCallPath path);

    bool mOwnedByLocalClient = false;
};

}  // namespace Vorn
