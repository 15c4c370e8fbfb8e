// A ship's weapons and modules, and the energy that they run on.

#include "vorn/game/ship/ship.h"

#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/weapons/weapon_fire.h"

#include <algorithm>

namespace Vorn {
namespace {

constexpr F32 MuzzleDistance = 22;
// Counted from the latest shot; switchOnRequestedModules keeps the cloak off until it has run out.
constexpr U32 ShotCloakBlockMs = 350;
constexpr U32 CloakFadeMs = 300;
constexpr U32 SecondaryUseDelayMs = 500;
constexpr U32 SpyBugDropDelayMs = 800;

// Energy per millisecond
constexpr S32 RechargeRate = 8;
// Comes on top of RechargeRate, so an idle ship gains 48 per millisecond instead of 8.
constexpr S32 IdleRechargeBonus = 40;
constexpr S32 TwoModuleRebate = 8;

// With no module draining, the energy has to be above this before module keys are obeyed again.
constexpr S32 ModuleUnlockEnergy = 15000;

constexpr F32 MinBoostSpeed = 1000;
// A boost therefore ends between 1000, with no energy left, and 2500, with a full ship.
constexpr F32 FullEnergyBoostSpeed = 1500;  // on top of the minimum

constexpr F32 RepairRange = 89;
constexpr F32 TeleporterRepairReach = 75;
constexpr F32 RepairPerSecond = 0.16f;

// How far an object extends from its position towards a repairing ship. Apart from teleporters,
// whatever is passed in has to be an Item.
F32 getRepairReach(const QbObject& object)
{
    if (object.getObjectTypeNumber() == TeleporterTypeNumber)
        return TeleporterRepairReach;

    const auto* item = dynamic_cast<const Item*>(&object);
    QOR_ASSERT(item, "Expected to find an item!");
    return item->getRadius();
}

}  // namespace

// Weapons

void Ship::selectWeapon(S32 index)
{
    // The remainder of a negative number is negative in C++, so the count is added before the
    // cast: with three weapons, -1 becomes 2. An index already in range is raised as well, 0
    // becoming 3, so the number handed on may lie past the last slot.
    storeActiveWeaponIndex(static_cast<U32>(index % ShipWeaponCount + ShipWeaponCount));
}

void Ship::cycleWeaponForward()
{
    selectWeapon(static_cast<S32>(mShipLoadout.getActiveWeaponIndex()) + 1);
}

void Ship::cycleWeaponBackward()
{
    selectWeapon(static_cast<S32>(mShipLoadout.getActiveWeaponIndex()) - 1);
}

void Ship::storeActiveWeaponIndex(U32 index)
{
    mShipLoadout.setActiveWeapon(index);

    // Only the ship that the player controls through the connection may change the client's own
    // weapon choice. The index is read back from the loadout, because the argument can lie past
    // the last slot.
    GameClient* client = getClientGame();
    const GameConnection* connection = client ? client->getConnectionToServer() : nullptr;
    if (connection && connection->getControlObject() == this)
        client->setActiveWeapon(mShipLoadout.getActiveWeaponIndex());
}

void Ship::processWeaponFire()
{
    // While fire is held the delay may drop below zero, and the next shot's delay is added to that
    // remainder. With ticks of 32 ms and a delay of 100, the delay reaches -28 on the fourth tick
    // and the next wait is 72, so the average rate holds.
    if (mShotDelayMs > 0)
        mShotDelayMs -= static_cast<S32>(mCurrentMove.time);
    // Without this, time spent not firing would build up and come out as a burst of shots.
    if (!mCurrentMove.fire && mShotDelayMs < 0)
        mShotDelayMs = 0;
    mShotCloakBlockTimer.update(mCurrentMove.time);

    if (!mCurrentMove.fire || !getGame()->getGameType() || areSystemsSuspended())
        return;

    const WeaponType weapon = activeWeaponType();
    const WeaponInfo& info = WeaponInfo::getWeaponInfo(weapon);
    // A loop, because a weapon whose delay is shorter than the tick fires more than once in it.
    // Energy and room are tested again for each shot.
    while (mShotDelayMs <= 0 && mEnergyUnits >= info.minEnergy && hasRoomToFire(*this, weapon)) {
        mEnergyUnits -= info.energyDrain;
        mShotDelayMs += static_cast<S32>(info.fireDelay);
        mShotCloakBlockTimer.resetTo(ShotCloakBlockMs);
        fireWeapon(weapon);
        endSpawnShield();
    }
}

/// A client pays for its shots at once, but sees them only when the server sends them.
void Ship::fireWeapon(WeaponType weapon)
{
    if (Statistics* statistics = getStatistics())
        statistics->countShot(weapon);
    if (!isGhost())
        createWeaponProjectiles(weapon, getFacingVector(), getActualPos(), getActualVel(), 0, MuzzleDistance, this);
}

void Ship::endSpawnShield()
{
    // The mask bit is set only when a shield really ends, not with every shot.
    if (!isSpawnShieldUp())
        return;

    mSpawnGuardTimer.clear();
    setMaskBits(SpawnShieldMask);
}

// Modules

void Ship::updateModuleStates()
{
    for (Timer& timer : mSecondaryUseTimers)
        timer.update(mCurrentMove.time);
    mSpyBugDropTimer.update(mCurrentMove.time);

    // The module states are rebuilt from nothing on each tick, so this copy is what shows which of
    // them changed.
    const LoadoutTracker before = mShipLoadout;
    switchOnRequestedModules();
    const S32 drainingModules = runPrimaryModules();
    // Has to come before noteModuleChanges, which starts the delay of a secondary use that has
    // just been switched on. The other way round, the new press would find its own delay running
    // and do nothing.
    runSecondaryModules();

    // A module that is already running may use up the reserve; only starting one needs it.
    if (drainingModules == 0)
        mModulesLocked = mEnergyUnits <= ModuleUnlockEnergy;
    else if (drainingModules > 1)
        mEnergyUnits += TwoModuleRebate * static_cast<S32>(mCurrentMove.time);

    noteModuleChanges(before);
}

void Ship::switchOnRequestedModules()
{
    mShipLoadout.deactivateAllModules();

    // Modules that are always on ignore both the lock and a suspension.
    const bool obeysKeys = !mModulesLocked && !areSystemsSuspended();
    for (U32 slot = 0; slot < ShipModuleCount; ++slot) {
        const ShipModule module = getModule(slot);
        if (module == ModuleNone)
            continue;

        const bool alwaysOn = ModuleInfo::getModuleInfo(module).primaryUseType == ModuleUseType::AlwaysOn;
        if (alwaysOn || (obeysKeys && mCurrentMove.modulePrimary[slot]))
            mShipLoadout.setModulePrimary(module, true);
        if (obeysKeys && mCurrentMove.moduleSecondary[slot])
            mShipLoadout.setModuleSecondary(module, true);
    }

    // A module with nothing to do costs nothing.
    if (primaryActive(ModuleTurbo) && !isThrusting()) {
        // Both uses are cleared, so a ship that is not thrusting neither pays for the turbo nor
        // spends its energy on a boost.
        mShipLoadout.setModulePrimary(ModuleTurbo, false);
        mShipLoadout.setModuleSecondary(ModuleTurbo, false);
    }
    if (primaryActive(ModuleRepair)) {
        // Targets are gathered first, because whether there are any decides if the module runs at
        // all.
        collectHealTargets();
        mShipLoadout.setModulePrimary(ModuleRepair, !mHealTargets.empty());
    }
    if (mShotCloakBlockTimer.getCurrent() > 0)
        mShipLoadout.setModulePrimary(ModuleCloak, false);
}

/// Returns how many modules drained energy.
S32 Ship::runPrimaryModules()
{
    S32 drainingModules = 0;
    for (const ShipModule module : AllModules) {
        if (!primaryActive(module))
            continue;

        const S32 drain = ModuleInfo::getModuleInfo(module).primaryEnergyDrain * static_cast<S32>(mCurrentMove.time);
        mEnergyUnits -= drain;
        // A module that drains nothing does not count, so it neither holds up the unlocking nor
        // earns the rebate.
        if (drain != 0)
            ++drainingModules;

        if (Statistics* statistics = getStatistics())
            statistics->addModuleUsed(module, mCurrentMove.time);
        if (module == ModuleSensor)
            dropSpyBugFromSensor();
    }
    return drainingModules;
}

/// Does nothing while the last drop is too recent or the energy too low. A client only predicts the cost.
void Ship::dropSpyBugFromSensor()
{
    const S32 cost = ModuleInfo::getModuleInfo(ModuleSensor).getPrimaryUseCost();
    // The energy has to exceed the cost here, whereas a secondary use may spend the last unit.
    if (mSpyBugDropTimer.getCurrent() > 0 || mEnergyUnits <= cost || !hasRoomToFire(*this, WeaponSpyBug))
        return;

    mEnergyUnits -= cost;
    mSpyBugDropTimer.resetTo(SpyBugDropDelayMs);
    // On a ghost the whole call is skipped, so the drop is not counted as a shot in its statistics
    // either.
    if (!isGhost())
        fireWeapon(WeaponSpyBug);
}

void Ship::runSecondaryModules()
{
    for (const ShipModule module : AllModules) {
        if (!mShipLoadout.isModuleSecondaryActive(module) || mSecondaryUseTimers[module].getCurrent() > 0)
            continue;

        const S32 cost = ModuleInfo::getModuleInfo(module).secondaryUseCost;
        if (mEnergyUnits < cost)
            continue;
        mEnergyUnits -= cost;

        // The turbo's boost turns all the energy that is left into speed.
        if (module == ModuleTurbo) {
            // The secondary cost has already been paid, so only the rest counts. With half the
            // capacity left the charge is 0.5 and the speed 0.5 * 1500 + 1000 = 1750, in the
            // direction the ship is already moving.
            const F32 charge = static_cast<F32>(std::exchange(mEnergyUnits, 0)) / ShipEnergyCapacity;
            mPendingPush = getActualVel();
            mPendingPush.normalize(charge * FullEnergyBoostSpeed + MinBoostSpeed);
        }
    }
}

void Ship::noteModuleChanges(const LoadoutTracker& before)
{
    // Most ticks switch nothing on or off.
    if (mShipLoadout.hasSameModuleStates(before))
        return;

    for (const ShipModule module : AllModules) {
        if (primaryActive(module) != before.isModulePrimaryActive(module)) {
            setMaskBits(ModulePrimaryMask);
            // Reached once for each switch of the cloak, so the fade turns round only when the
            // state really changes.
            if (module == ModuleCloak)
                reverseCloakFade();
        }

        const bool secondaryActive = mShipLoadout.isModuleSecondaryActive(module);
        if (secondaryActive != before.isModuleSecondaryActive(module)) {
            setMaskBits(ModuleSecondaryMask);
            if (secondaryActive && mSecondaryUseTimers[module].getCurrent() == 0)
                mSecondaryUseTimers[module].resetTo(SecondaryUseDelayMs);
        }
    }
}

/// Starts the fade in the other direction, from where it stands.
void Ship::reverseCloakFade()
{
    // With 100 ms of a cloaking fade left the opacity is a third. The new fade starts with 200 ms
    // left, and 1 - 200 / 300 is again a third, so nothing jumps.
    mCloakFadeTimer.resetTo(CloakFadeMs - mCloakFadeTimer.getCurrent(), CloakFadeMs);
}

// The repair module

void Ship::collectHealTargets()
{
    for (QbObject* object : query(isWithHealthType, Rect(getRenderPos(), RepairRange)))
        if (canHeal(*object))
            mHealTargets.push_back(object);
}

bool Ship::canHeal(const QbObject& object) const
{
    if (object.isDestroyed() || object.getHealth() >= 1)
        return false;

    // Without teams the ship can heal only itself and neutral objects.
    const bool isFriend = getGame()->isTeamGame() ? object.getTeam() == getTeam() : &object == this;
    if (!isFriend && object.getTeam() != TeamNeutral)
        return false;

    // The object's own reach is added to the range, so an item with a radius of 20 can be healed
    // from 109 away. It must also offer at least one point to repair.
    return object.getPos().distanceTo(getPos()) <= getRepairReach(object) + RepairRange &&
           !object.getRepairLocations(getPos()).empty();
}

void Ship::healTargets()
{
    DamageInfo healing;
    // Negative damage heals. The tick length scales it, so a second of ticks adds up to 0.16.
    healing.damageAmount = -RepairPerSecond * getTickSeconds();
    healing.damagingObject = this;

    for (QbObject* target : mHealTargets)
        if (target)
            target->damageObject(&healing);
}

// Energy

void Ship::regenerateEnergy()
{
    // Under the spawn shield no energy comes back, and the wait for the idle bonus starts over.
    if (isSpawnShieldUp()) {
        mIdleBonusTimer.reset();
    } else {
        if (isThrusting() || mCurrentMove.fire || mCurrentMove.isAnyModActive())
            resetFastRecharge();

        const S32 rate = mIdleBonusActive ? RechargeRate + IdleRechargeBonus : RechargeRate;
        mEnergyUnits += rate * static_cast<S32>(mCurrentMove.time);
    }

    // Drains may have taken the energy below zero during the tick. The lock is set first, then the
    // clamp brings the value back into range.
    if (mEnergyUnits <= 0)
        mModulesLocked = true;
    mEnergyUnits = std::clamp(mEnergyUnits, 0, ShipEnergyCapacity);
}

void Ship::creditEnergy(S32 delta)
{
    // The sum is formed in 64 bits, so an extreme delta cannot overflow before the clamp.
    mEnergyUnits = static_cast<S32>(std::clamp<S64>(S64(mEnergyUnits) + delta, 0, ShipEnergyCapacity));
}

void Ship::setEnergy(S32 energy)
{
    // The change is measured from the clamped target: going from 20000 to 5000 gives -15000, and a
    // negative target takes away just what is there.
    const S32 change = std::clamp(energy, 0, ShipEnergyCapacity) - mEnergyUnits;
    creditEnergy(change);
    // A credit beyond the capacity fills the ship or empties it all the same.
    mEnergyToCredit = std::clamp(mEnergyToCredit + change, -ShipEnergyCapacity, ShipEnergyCapacity);
    sendEnergyCredit();
}

void Ship::sendEnergyCredit()
{
    // With no game connection in control there is nobody to tell, so the pending credit is dropped
    // rather than kept for a later one.
    auto* connection = dynamic_cast<GameConnection*>(getControllingConnection());
    if (!connection) {
        mEnergyToCredit = 0;
        return;
    }
    // Only one credit travels at a time. Changes made meanwhile add up in mEnergyToCredit and go
    // out with a later call. A credit sent over another connection does not hold this one back.
    const bool isOnItsWay =
        mEnergyCreditConnection == connection && connection->getOrderedEventsDelivered() < mEnergyCreditEnd;
    if (mEnergyToCredit == 0 || isOnItsWay)
        return;

    connection->s2cCreditEnergy(std::exchange(mEnergyToCredit, 0));
    mEnergyCreditConnection = connection;
    // Read after the credit is posted, so the count includes it. If 7 events are posted by then,
    // the credit has arrived once 7 are delivered.
    mEnergyCreditEnd = connection->getOrderedEventsPosted();
}

void Ship::resetFastRecharge()
{
    setFastRechargeTime(IdleBonusDelayMs);
}

void Ship::setFastRechargeTime(U32 msLeft)
{
    // Starts the wait with only msLeft to go out of the full delay, and takes the bonus away until
    // it is over.
    mIdleBonusTimer.resetTo(msLeft, IdleBonusDelayMs);
    mIdleBonusActive = false;
}

}  // namespace Vorn
