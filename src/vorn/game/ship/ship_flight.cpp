// How a ship moves: thrust, the zones it passes through, and what a client needs to predict it.

#include "vorn/game/ship/ship.h"

#include "qor/stream/bit_stream.h"
#include "vorn/core/geometry/intersections.h"
#include "vorn/game/protocol/control_object_data.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/scripting/event_manager.h"
#include "vorn/game/terrain/slip_zone.h"
#include "vorn/game/terrain/teleporter.h"
#include "vorn/game/world/mountable_item.h"
#include "vorn/game/world/zone.h"

#include <algorithm>

namespace Vorn {
namespace {

constexpr F32 CruiseSpeed = 450;
constexpr F32 TurboSpeed = 700;
constexpr F32 MaxSteerableSpeed = 1000;  // a ship that was flung faster can only slow down
constexpr F32 Acceleration = 2500;
constexpr F32 TurboAccelerationFactor = 2;
constexpr F32 ArmorAccelerationFactor = 0.35f;

constexpr F32 PredictionStepsPerUnit = 128;

// A correction outside these limits is not worth gliding over.
constexpr F32 MinGlideDistance = 0.5f;
constexpr F32 MaxGlideDistance = 200;

Point snapForPrediction(Point value)
{
    value.snapScaled(PredictionStepsPerUnit, 1 / PredictionStepsPerUnit);
    return value;
}

bool zoneContains(const Zone& zone, const Point& pos)
{
    return polygonContainsPoint(*zone.getOutline(), pos);
}

}  // namespace

Point Ship::getFacingVector() const
{
    Point facing;
    facing.setPolar(1, getActualAngle());
    return facing;
}

void Ship::placeAt(const Point& pos, bool warp)
{
    setPos(pos);
    setMaskBits(warp ? PositionMask | WarpPositionMask | TeleportMask : PositionMask);
}

void Ship::setPosFromLua(lua_State* L, S32 index)
{
    MoveObject::setPosFromLua(L, index);
    setMaskBits(PositionMask);
    Teleporter::checkTeleportersNear(this);
}

void Ship::fly(IdleCallPath path)
{
    using enum IdleCallPath;

    setActualVel(getActualVel() + std::exchange(mPendingPush, {}));
    const F32 distance = applyMoveToState(ActualState);

    if (Statistics* statistics = getStatistics(); statistics && path == ServerClientMove)
        statistics->addDistanceTravelled(distance);

    // Rounding keeps the server and the predicting client on identical numbers. Idle gives the grid the extent.
    if (path == ServerClientMove || path == ClientMoveReplay) {
        setActualPosBeforeExtent(snapForPrediction(getActualPos()));
        setActualVel(snapForPrediction(getActualVel()));
    }

    if (path == ServerMainLoop || path == ServerClientMove) {
        if (getActualAngle() != getRenderAngle() || getActualPos() != getRenderPos() ||
            getActualVel() != getRenderVel())
            setMaskBits(PositionMask);
        copyMoveState(ActualState, RenderState);
    }
}

/// Moves arrive in bunches. In between, the server carries on the state that it shows to the other players.
void Ship::coastBetweenMoves()
{
    applyMoveToState(RenderState);
    if (getActualVel() != Point() || getRenderPos() != getActualPos())
        setMaskBits(PositionMask);
    mRespawnFlashTimer.update(mCurrentMove.time);
}

/// Returns the distance moved.
F32 Ship::applyMoveToState(U32 stateIndex)
{
    mPreviousStateAngle = getAngle(stateIndex);
    setAngle(stateIndex, mCurrentMove.angle);

    if (!isThrusting() && getVel(stateIndex) == Point() && !isCaughtBySpeedZone(stateIndex))
        return 0;

    const Point requested = getRequestedVelocity(stateIndex);
    const F32 limit = getVelocityChangeLimit();
    Point change = requested - getVel(stateIndex);
    if (change.len() > limit) {
        change.normalize(limit);
        setVel(stateIndex, getVel(stateIndex) + change);
    } else {
        setVel(stateIndex, requested);
    }

    return advance(getTickSeconds(), stateIndex);
}

/// A resting ship runs into nothing, so it has to look for a speed zone beneath it.
bool Ship::isCaughtBySpeedZone(U32 stateIndex)
{
    for (QbObject* zone : query(SpeedZoneTypeNumber, Rect(getActualPos(), CollisionRadius))) {
        if (!zone->circleIntersectsObject(getPos(stateIndex), mRadius))
            continue;
        if (!zone->collide(this))
            return false;

        zone->collided(this, stateIndex);
        return true;
    }
    return false;
}

Point Ship::getRequestedVelocity(U32 stateIndex) const
{
    if (getVel(stateIndex).lenSquared() > MaxSteerableSpeed * MaxSteerableSpeed)
        return {};

    const F32 topSpeed = primaryActive(ModuleTurbo) ? TurboSpeed : CruiseSpeed;
    Point requested = Point(mCurrentMove.x, mCurrentMove.y) * topSpeed;
    if (requested.len() > topSpeed)
        requested.normalize(topSpeed);
    return requested;
}

/// How far the engines can change the velocity during the current move.
F32 Ship::getVelocityChangeLimit() const
{
    F32 limit = getTickSeconds() * Acceleration;
    if (primaryActive(ModuleTurbo))
        limit *= TurboAccelerationFactor;
    if (hasModule(ModuleArmor))
        limit *= ArmorAccelerationFactor;
    if (const Zone* slipZone = isInZone(SlipZoneTypeNumber))
        limit *= static_cast<const SlipZone*>(slipZone)->getSlipAmount();
    return limit;
}

void Ship::updateInterpolation()
{
    MoveObject::updateInterpolation();
    for (MountableItem* item : mCarriedItems)
        if (item)
            item->setRenderPos(getRenderPos());
}

// Zones

Zone* Ship::isInZone(U8 zoneTypeNumber) const
{
    // Every ship asks each tick about kinds of zone that most levels lack.
    const GridDatabase* database = getDatabase();
    if (!database || !database->mayHoldType(zoneTypeNumber))
        return nullptr;
    return firstZoneContaining(database->query<Zone>(zoneTypeNumber, Rect(getActualPos(), CollisionRadius)));
}

Zone* Ship::isInAnyZone() const
{
    return firstZoneContaining(findZonesInside());
}

Zone* Ship::firstZoneContaining(const Vector<Zone*>& candidates) const
{
    for (Zone* zone : candidates)
        if (zoneContains(*zone, getActualPos()))
            return zone;
    return nullptr;
}

Vector<Zone*> Ship::findZonesInside() const
{
    Vector<Zone*> zones;
    collectZonesInside(zones);
    return zones;
}

void Ship::collectZonesInside(Vector<Zone*>& zones) const
{
    const GridDatabase* database = getDatabase();
    if (!database)
        return;

    // One list serves every ship: each is done with it before the next searches.
    static GridDatabase::ObjectList candidates;
    candidates.clear();
    database->findObjects(isZoneType, candidates, Rect(getActualPos(), CollisionRadius));
    for (DatabaseObject* candidate : candidates) {
        Zone* zone = static_cast<Zone*>(candidate);
        if (zoneContains(*zone, getActualPos()))
            zones.push_back(zone);
    }
}

/// Tells scripts of the zones that the ship has entered and left. Their handlers may delete any of them.
void Ship::checkForZones()
{
    // Most ticks find the ship in the zones of the tick before, often none: then there is nothing to tell or keep.
    static Vector<Zone*> inside;
    inside.clear();
    collectZonesInside(inside);
    if (std::ranges::equal(inside, mZonesInside,
                           [](const Zone* zone, const SafePtr<Zone>& was) { return zone == was.get(); }))
        return;

    const ZoneList current = watchAll(inside);
    const ZoneList previous = std::exchange(mZonesInside, current);

    // A ship may be in thousands of zones, so each list is looked up in the other sorted, not walked for every zone.
    const auto sorted = [](const ZoneList& zones) {
        Vector<const Zone*> addresses;
        addresses.reserve(zones.size());
        for (const SafePtr<Zone>& zone : zones)
            addresses.push_back(zone.get());
        std::ranges::sort(addresses);
        return addresses;
    };
    const Vector<const Zone*> wasInside = sorted(previous);
    const Vector<const Zone*> isInside = sorted(current);

    for (Zone* zone : current)
        if (zone && !std::ranges::binary_search(wasInside, zone))
            EventManager::get()->fireEvent(EventType::ShipEnteredZone, this, zone);
    for (Zone* zone : previous)
        if (zone && !std::ranges::binary_search(isInside, zone))
            EventManager::get()->fireEvent(EventType::ShipLeftZone, this, zone);
}

// Prediction

void Ship::writeControlState(BitStream* stream)
{
    getActualPos().write(stream);
    getActualVel().write(stream);
    stream->writeFlag(mModulesLocked);
    stream->writeRangedU32(mShipLoadout.getActiveWeaponIndex(), 0, ShipWeaponCount);
}

void Ship::readControlState(BitStream* stream)
{
    Point pos, vel;
    pos.read(stream);
    vel.read(stream);
    setActualPos(pos);
    setActualVel(vel);
    mModulesLocked = stream->readFlag();
    storeActiveWeaponIndex(stream->readRangedU32(0, ShipWeaponCount));
}

void Ship::snapshotPrediction(ControlObjectData& snapshot) const
{
    snapshot.pos = getActualPos();
    snapshot.vel = getActualVel();
    snapshot.impulseVector = mPendingPush;
    snapshot.energy = mEnergyUnits;
    snapshot.fireTimer = mShotDelayMs;
    snapshot.idleBonusTime = mIdleBonusTimer.getCurrent();
    snapshot.spyBugDropTime = mSpyBugDropTimer.getCurrent();
    snapshot.turboSecondaryTime = mSecondaryUseTimers[ModuleTurbo].getCurrent();
    snapshot.modulesLocked = mModulesLocked;
    snapshot.idleBonusActive = mIdleBonusActive;
    snapshot.turboActive = primaryActive(ModuleTurbo);
}

void Ship::applyPredictionSnapshot(const ControlObjectData& snapshot)
{
    const auto rewind = [](Timer& timer, U32 msLeft) { timer.resetTo(msLeft, timer.getPeriod()); };

    setActualPos(snapshot.pos);
    setActualVel(snapshot.vel);
    mPendingPush = snapshot.impulseVector;
    mEnergyUnits = snapshot.energy;
    mShotDelayMs = snapshot.fireTimer;
    rewind(mIdleBonusTimer, snapshot.idleBonusTime);
    rewind(mSpyBugDropTimer, snapshot.spyBugDropTime);
    rewind(mSecondaryUseTimers[ModuleTurbo], snapshot.turboSecondaryTime);
    mModulesLocked = snapshot.modulesLocked;
    mIdleBonusActive = snapshot.idleBonusActive;
    mShipLoadout.setModulePrimary(ModuleTurbo, snapshot.turboActive);
}

void Ship::onMovesReplayed()
{
    const F32 errorSquared = getRenderPos().distSquared(getActualPos());
    const bool tooFar = errorSquared > MaxGlideDistance * MaxGlideDistance;

    mInterpolating = errorSquared > MinGlideDistance * MinGlideDistance && !tooFar;
    if (!mInterpolating)
        copyMoveState(ActualState, RenderState);
    if (tooFar)
        mEngineTrails.clear();
}

}  // namespace Vorn
