/*
 * Takes a fired object from launch to removal. Derived classes move it with `drift` and end it
 * with `detonate`, which enters it in the game's blast chain. The chain calls `searchBlast`, then
 * `dealBlastTo` for one target after another, then `endBlast`, and may spread these over several
 * ticks, so the object stores its blast and outlives the call that set it off. `mExploded` blocks
 * a second detonation and tells clients when to show the explosion.
 */
#include "vorn/game/weapons/ordnance.h"

#include "qor/stream/bit_stream.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/weapons/blast_chain.h"
#include "vorn/media/effects/fx_manager.h"

namespace Vorn {
namespace {

constexpr F32 OrdnanceMass = 1;
constexpr U32 DeleteDelayMs = 100;        // lets the explosion reach the clients
constexpr U32 LaunchSoundWindowMs = 500;  // those who see it later don't hear the launch

}  // namespace

Ordnance::Ordnance(WeaponType weapon, const Point& pos, F32 radius, QbObject* shooter)
    : MoveItem(pos, true, radius, OrdnanceMass), mShooter(shooter),
      mFuseMs(WeaponInfo::getWeaponInfo(weapon).projectileLifeTime), mWeaponType(weapon)
{
    setNetFlags(Ghostable);
    updateExtentInDatabase();

    // Without a shooter the object is hostile and gets no owner here, so its hits go uncounted.
    setTeam(shooter ? shooter->getTeam() : TeamHostile);
    if (shooter) {
        setOwner(shooter->getOwner());
        mKillString = shooter->getKillString();
    }
}

U32 Ordnance::getAge() const
{
    return getGame()->getCurrentTime() - getCreationTime();
}

bool Ordnance::burnFuse()
{
    // Stops at zero, so that the test below also holds when a move overshoots: 20 ms left and a
    // move of 30 ms give 0, not -10. The cast keeps the subtraction signed.
    mFuseMs = std::max(mFuseMs - static_cast<S32>(mCurrentMove.time), 0);
    return mFuseMs == 0;
}

void Ordnance::drift(IdleCallPath path)
{
    if (!mExploded)
        MoveItem::idle(path);
}

void Ordnance::detonate(const Point& pos, const Blast* blast)
{
    if (mExploded || isGhost())
        return;

    // Set before the blast is added, because the chain may deal it within that call, and a blast
    // set off by this one may strike back here.
    mExploded = true;
    setMaskBits(ExplodedMask);
    // It stops where it went off, in the rest of the move that set it off too, and the clients are told where.
    setActualVel({});
    disableCollision();

    if (!blast) {
        deleteObject(DeleteDelayMs);
        return;
    }
    // Must be stored before `add`, which may run `searchBlast` before it returns.
    mBlastPos = pos;
    mBlast = *blast;
    getGame()->getBlastChain().add(*this, getGame()->getCurrentTime());
}

QbObject::BlastSearch Ordnance::searchBlast() const
{
    return findBlastTargets(mBlastPos, mBlast.outerRadius, isRadiusDamageAffectableType);
}

void Ordnance::dealBlastTo(QbObject& victim)
{
    const WeaponInfo& weapon = WeaponInfo::getWeaponInfo(mWeaponType);
    const DamageInfo info{
        .collisionPoint = mBlastPos,
        .impulseVector = {},
        .damageAmount = weapon.damage,
        .damageSelfMultiplier = weapon.selfDamageFactor,
        .damageType = DamageType::Area,
        .damagingObject = this,
    };
    // Counted per victim: a blast for which this is true of three objects adds three hits.
    if (damageInBlast(victim, mBlastPos, mBlast.innerRadius, mBlast.outerRadius, info, mBlast.force))
        if (ClientInfo* owner = getOwner())
            owner->getStatistics()->countHit(mWeaponType);
}

// Deletion is scheduled only once the targets are done, since the damage info of each points to
// this object.
void Ordnance::endBlast()
{
    deleteObject(DeleteDelayMs);
}

void Ordnance::bePushedBy(const DamageInfo& info)
{
    // `detonate` has stopped it where it went off; a push would set it moving again.
    if (mExploded)
        return;
    applyDamageImpulse(&info);
    markPositionDirty();
}

// Readers take the two flags in this order: `unpackExploded` the first, the derived class the
// second.
void Ordnance::packFlightFlags(U32 updateMask, BitStream* stream) const
{
    stream->writeFlag(mExploded);
    stream->writeFlag((updateMask & InitialMask) && getAge() < LaunchSoundWindowMs);
}

// The flag comes with every update, but the result is true only when it turns from false to true,
// so the explosion is shown once.
bool Ordnance::unpackExploded(BitStream* stream)
{
    const bool hadExploded = std::exchange(mExploded, stream->readFlag());
    if (!mExploded || hadExploded)
        return false;

    if (isCollisionEnabled())
        disableCollision();
    return true;
}

void Ordnance::showExplosion(const Point& pos, U32 size) const
{
    GameClient& client = getGame()->client();
    client.getFxManager().emitBlast(pos, size);
    client.playSoundEffectAtPos(SFXMineExplode, pos);
}

}  // namespace Vorn
