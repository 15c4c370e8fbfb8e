#pragma once

#include "vorn/core/catalog/weapon_info.h"
#include "vorn/game/world/move_item.h"

namespace Vorn {

/// What a weapon fires that moves under the common physics and ends in a blast: bursts, mines, spy bugs and
/// seekers. The server decides every explosion, and clients learn of it from a flag in the object's update.
///
/// Once it has gone off it lies where it did, out of every collision, until it is deleted, on the server and on
/// every client that has heard. Its blast goes through the game's `BlastChain`, so that what the blast sets off goes
/// off before the blast reaches the next object, and it is deleted a little after its blast.
class Ordnance : public MoveItem
{
public:
    WeaponType getWeapon() const { return mWeaponType; }
    QbObject* getShooter() const { return mShooter; }
    bool hasExploded() const { return mExploded; }
    bool isSpent() const override { return mExploded; }

    // The blast that its explosion left to the game's chain of blasts

    /// False once a script has taken it out of the game: its blast, begun or not, deals nothing more.
    bool canDealBlast() const { return !isDeleted() && isInDatabase(); }
    BlastSearch searchBlast() const;
    /// Damages one object that the blast found, and counts the hit of a ship for its owner.
    void dealBlastTo(QbObject& victim);
    void endBlast();

    bool canAddToEditor() const override { return false; }

protected:
    struct Blast
    {
        S32 innerRadius;
        S32 outerRadius;
        F32 force;
    };

    /// Takes the side of its shooter, and without one is hostile to all.
    Ordnance(WeaponType weapon, const Point& pos, F32 radius, QbObject* shooter);

    U32 getAge() const;
    /// Burns the fuse for one tick. True when it has run out.
    bool burnFuse();
    /// The movement of a loose item, until it has gone off.
    void drift(IdleCallPath path);
    /// Ends the object, with damage if there is a blast. Only the first call counts.
    void detonate(const Point& pos, const Blast* blast);
    /// For a hit that does not set the object off.
    void bePushedBy(const DamageInfo& info);

    /// Whether the object has exploded, and whether it has just been launched.
    void packFlightFlags(U32 updateMask, BitStream* stream) const;
    /// Reads the exploded flag. True when it tells this client of the explosion for the first time.
    bool unpackExploded(BitStream* stream);
    void showExplosion(const Point& pos, U32 size) const;

    SafePtr<QbObject> mShooter;
    S32 mFuseMs = 0;
    bool mExploded = false;

private:
    WeaponType mWeaponType;
    Point mBlastPos;
    Blast mBlast{};
};

}  // namespace Vorn
