// How a ship is hurt, healed and killed.

#include "vorn/game/ship/ship.h"

#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/scripting/event_manager.h"
#include "vorn/game/weapons/weapon_fire.h"
#include "vorn/game/world/zone.h"

#include <algorithm>

namespace Vorn {
namespace {

// The shares that get through armor
constexpr F32 ArmorDamageFactor = 0.4f;
constexpr F32 ArmorImpulseFactor = 0.25f;

}  // namespace

void Ship::damageObject(DamageInfo* info)
{
    if (mDestroyed || mHealthFraction == 0)
        return;

    // A blast pushes even a ship that it cannot hurt.
    const bool armored = hasModule(ModuleArmor);
    if (info->damageType == DamageType::Area)
        mPendingPush += armored ? info->impulseVector * ArmorImpulseFactor : info->impulseVector;

    const SafePtr<QbObject> damager = info->damagingObject;
    F32 amount = info->damageAmount;
    if (amount == 0 || (amount > 0 && isProtectedFrom(damager)))
        return;

    if (amount > 0 && armored)
        amount *= ArmorDamageFactor;
    if (damager && getOwner() && damager->getOwner() == getOwner())
        amount *= info->damageSelfMultiplier;

    mHealthFraction = std::clamp(mHealthFraction - amount, 0.0f, 1.0f);
    setMaskBits(HealthMask);
    if (damager)
        countDamageTaken(*damager);
    if (mHealthFraction == 0)
        kill(info);
}

bool Ship::isProtectedFrom(QbObject* damager)
{
    return primaryActive(ModuleShield) || isSpawnShieldUp() || !getGame()->objectCanDamageObject(damager, this);
}

void Ship::countDamageTaken(const QbObject& damager)
{
    Statistics* statistics = getStatistics();
    if (!statistics)
        return;

    if (damager.getObjectTypeNumber() == BulletTypeNumber)
        statistics->countHitBy(getWeaponType(&damager));
    else if (damager.getObjectTypeNumber() == AsteroidTypeNumber && mHealthFraction == 0)
        ++statistics->mCrashedIntoAsteroid;
}

void Ship::setHealth(F32 health)
{
    // At 0 the ship is already dying, and the caller is a script that has been told so.
    if (mDestroyed || mHealthFraction == 0)
        return;

    mHealthFraction = health > 0 ? std::min(health, 1.0f) : 0;
    setMaskBits(HealthMask);
    if (mHealthFraction == 0) {
        DamageInfo noDamager;
        kill(&noDamager);
    }
}

void Ship::kill(DamageInfo* info)
{
    if (mDestroyed || isGhost() || !getGame())
        return;

    mHealthFraction = 0;
    QbObject* damager = info->damagingObject;
    if (GameType* gameType = getGame()->getGameType())
        gameType->onShipKilled(mPlayerRecord, this, damager);
    EventManager::get()->fireEvent(EventType::ShipKilled, this, damager, getShooter(damager));
    kill();
}

void Ship::kill()
{
    if (mDestroyed || isGhost() || !getGame())
        return;

    // First of all, so that the scripts which hear of it cannot kill the ship again.
    mDestroyed = true;

    if (mPlayerRecord)
        mPlayerRecord->setPreviousLoadout(mShipLoadout);
    for (Zone* zone : watchAll(findZonesInside()))
        if (zone)
            EventManager::get()->fireEvent(EventType::ShipLeftZone, this, zone);

    deleteObject(KillDeleteDelayMs);
    setMaskBits(ExplodedMask);
    disableCollision();
    dropAllItems(DismountMode::MountWasKilled);
    stopEngineering();
}

}  // namespace Vorn
