// A ship's ghost update, and what a client does on reading one.

#include "vorn/game/ship/ship.h"

#include "qor/stream/bit_stream.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/world/mountable_item.h"

#include <algorithm>

namespace Vorn {
namespace {

// Added for controlled ships and subtracted for the others, so the two kinds end up 4.6 apart.
constexpr F32 PlayerShipPriority = 2.3f;

constexpr U8 HealthBits = 6;
// One above the turbo speed in ship_flight.cpp. packMotion and unpackMotion must use the same
// limit, or velocities are scaled wrongly.
constexpr U32 MaxCompressedSpeed = 701;
constexpr U32 ViewScaleMs = 300;

constexpr U8 SpawnShieldBits = 4;
constexpr U32 SpawnShieldSteps = 1 << SpawnShieldBits;
constexpr U32 HalfSpawnShieldStepMs = Ship::SpawnShieldMs / SpawnShieldSteps / 2;

// In recordings
constexpr S32 EnergyStep = 32;
constexpr S32 TimerStepShift = 4;
constexpr U8 IdleBonusBits = 9;
constexpr U8 ShotDelayBits = 8;
constexpr S32 ShotDelayRoundingMs = 10;

// The cast is unchecked, so every connection that a ship is sent over must be a GameConnection.
bool wantsPlaybackState(const GhostConnection* connection)
{
    return static_cast<const GameConnection*>(connection)->hasFullShipUpdates();
}

// Rounds to the nearest of 16 steps. Zero is told by the flag alone, so steps 1 to 16 travel as 0
// to 15 and just fit the 4 bits. A full SpawnShieldMs gives 16, as the added half step is cut off
// by the division; msLeft must not be larger than that.
void writeSpawnShieldTime(U32 msLeft, BitStream* stream)
{
    const U32 steps = (msLeft + HalfSpawnShieldStepMs) * SpawnShieldSteps / Ship::SpawnShieldMs;
    if (stream->writeFlag(steps != 0))
        stream->writeInt(steps - 1, SpawnShieldBits);
}

U32 readSpawnShieldTime(BitStream* stream)
{
    const U32 steps = stream->readFlag() ? stream->readInt(SpawnShieldBits) + 1 : 0;
    // Multiplying before dividing keeps the precision: 16 steps give back exactly SpawnShieldMs.
    return steps * Ship::SpawnShieldMs / SpawnShieldSteps;
}

}  // namespace

F32 Ship::getUpdatePriority(GhostConnection* connection, U32 updateMask, S32 updateSkips)
{
    return MoveObject::getUpdatePriority(connection, updateMask, updateSkips) +
           (isControlled() ? PlayerShipPriority : -PlayerShipPriority);
}

// The stream carries no field names, so each part must be written in the order, and under the same
// conditions, in which unpackUpdate reads it. The identity and the playback state have no flag of
// their own: both ends have to reach the same answer from isInitialUpdate and hasFullShipUpdates.
U32 Ship::packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream)
{
    if (isInitialUpdate())
        packIdentity(connection, stream);
    if (stream->writeFlag(updateMask & TeamMask))
        packTeam(stream);
    if (stream->writeFlag(updateMask & LoadoutMask))
        packLoadout(stream);
    packCondition(updateMask, stream);
    packMotion(connection, updateMask, stream);
    if (wantsPlaybackState(connection))
        packPlaybackState(stream);
    return 0;
}

void Ship::unpackUpdate(GhostConnection* connection, BitStream* stream)
{
    QOR_ASSERT(getClientGame(), "We are expecting a ClientGame here!");

    if (isInitialUpdate())
        unpackIdentity(connection, stream);
    if (stream->readFlag())
        unpackTeam(stream);
    if (stream->readFlag())
        unpackLoadout(stream);

    // The readers only note what happened, and catchUpWithUpdate acts on it once position, move
    // and modules are all in. unpackCondition goes first because it sets news.jumped, to which
    // unpackMotion only adds.
    UpdateNews news;
    unpackCondition(stream, news);
    unpackMotion(connection, stream, news);
    catchUpWithUpdate(connection, news);

    if (wantsPlaybackState(connection))
        unpackPlaybackState(stream);
}

void Ship::onGhostRemove()
{
    MoveObject::onGhostRemove();
    // The modules go off first, so that the sound update finds none of them active.
    mShipLoadout.deactivateAllModules();
    updateModuleSounds();
}

// The owner and the cargo, sent once. Items that the client gets later say themselves that they are mounted.

void Ship::packIdentity(GhostConnection* connection, BitStream* stream) const
{
    stream->writeStringTableEntry(mPlayerRecord ? mPlayerRecord->getName() : StringTableEntry());

    // Each item is a true flag and its ghost index, and a false flag ends the list. Items with a
    // negative index, which this client does not have yet, are left out.
    for (const MountableItem* item : mCarriedItems) {
        if (const S32 index = connection->getGhostIndex(item); index >= 0) {
            stream->writeFlag(true);
            stream->writeInt(index, GhostConnection::GhostIndexBits);
        }
    }
    stream->writeFlag(false);
}

void Ship::unpackIdentity(GhostConnection* connection, BitStream* stream)
{
    stream->readStringTableEntry(&mOwnerName);
    lookUpOwnerRecord();

    while (stream->readFlag()) {
        const S32 index = static_cast<S32>(stream->readInt(GhostConnection::GhostIndexBits));
        // An index that does not resolve to a mountable item is skipped, but its bits have been
        // read, so the list stays in step.
        if (auto* item = dynamic_cast<MountableItem*>(connection->resolveGhost(index)))
            item->mountToShip(this);
    }
}

// May be called again and again: it does nothing once the record is found, and an unknown name
// leaves it null for a later try. Success links both ways, record to ship and ship to record.
void Ship::lookUpOwnerRecord()
{
    if (mPlayerRecord || mOwnerName.isEmpty())
        return;

    mPlayerRecord = getGame()->findClientInfo(mOwnerName);
    if (mPlayerRecord)
        mPlayerRecord->setShip(this);
}

// The loadout

void Ship::packLoadout(BitStream* stream) const
{
    for (U32 slot = 0; slot < ShipModuleCount; ++slot)
        stream->writeEnum(mShipLoadout.getModule(slot), ModuleCount);
    for (U32 slot = 0; slot < ShipWeaponCount; ++slot)
        stream->writeEnum(mShipLoadout.getWeapon(slot), WeaponCount);
}

void Ship::unpackLoadout(BitStream* stream)
{
    // Working on a copy keeps what the stream does not carry, such as the active weapon, and
    // leaves the old loadout untouched if reading fails.
    LoadoutTracker received = mShipLoadout;
    for (U32 slot = 0; slot < ShipModuleCount; ++slot) {
        const U32 module = stream->readEnum(ModuleCount);
        if (module >= ModuleCount)
            return stream->setError();
        received.setModule(slot, static_cast<ShipModule>(module));
    }
    for (U32 slot = 0; slot < ShipWeaponCount; ++slot)
        received.setWeapon(slot, static_cast<WeaponType>(stream->readEnum(WeaponCount)));

    // This must come before the assignment below, while hasModule still answers for the old
    // loadout. A first update has no earlier view to change from.
    if (!isInitialUpdate() && received.hasModule(ModuleSensor) != hasModule(ModuleSensor))
        mViewScaleTimer.resetTo(ViewScaleMs);
    mShipLoadout = received;

    if (!isLocalPlayerShip())
        return;

    GameClient& client = getGame()->client();
    if (!hasModule(ModuleEngineer))
        client.quitEngineerHelper();
    client.newLoadoutHasArrived(mShipLoadout);
    if (!isInitialUpdate() && client.levelHasLoadoutZone())
        client.addInlineHelpItem(HelpItem::LoadoutFinished);
}

// Death, rebirth and health

void Ship::packCondition(U32 updateMask, BitStream* stream) const
{
    // For a wreck the condition is this single bit; unpackCondition returns at the same point. The
    // motion still follows.
    if (stream->writeFlag(mDestroyed))
        return;

    if (stream->writeFlag(updateMask & (RespawnMask | SpawnShieldMask))) {
        // Needs both the mask and a running timer, so a change of the spawn shield alone does not
        // replay the arrival.
        stream->writeFlag((updateMask & RespawnMask) && mRespawnFlashTimer.getCurrent() > 0);
        writeSpawnShieldTime(mSpawnGuardTimer.getCurrent(), stream);
    }
    if (stream->writeFlag(updateMask & HealthMask))
        stream->writeFloat(mHealthFraction, HealthBits);
}

void Ship::unpackCondition(BitStream* stream, UpdateNews& news)
{
    if (stream->readFlag())
        return explodeGhost();

    if (stream->readFlag()) {
        // The exchange yields the old value, so collision is turned on again only for a ghost that
        // had been destroyed.
        if (std::exchange(mDestroyed, false))
            enableCollision();
        news.jumped = true;
        news.respawned = stream->readFlag();
        mSpawnGuardTimer.resetTo(readSpawnShieldTime(stream));
    }
    if (stream->readFlag())
        mHealthFraction = stream->readFloat(HealthBits);
}

// Every update of a destroyed ship leads here, so the exchange lets the effects run only the first
// time. A ship that was already a wreck in its first update gets no explosion.
void Ship::explodeGhost()
{
    GameClient& client = getGame()->client();

    mHealthFraction = 0;
    if (!std::exchange(mDestroyed, true)) {
        // A wreck does not tick, so nothing else would end its sounds and trails.
        updateModuleSounds();
        mEngineTrails.clear();
        disableCollision();
        if (!isInitialUpdate())
            client.emitShipExplosion(getRenderPos());
    }
    if (isLocalPlayerShip())
        client.quitEngineerHelper();
}

// Where the ship is and what it is doing

void Ship::packMotion(GhostConnection* connection, U32 updateMask, BitStream* stream) const
{
    const bool isFirst = updateMask & InitialMask;
    // These two flags are written before the mask is cleared below, so the ship's own player hears
    // of warps and teleports too. A mask with all bits set does not count as a warp.
    stream->writeFlag((updateMask & WarpPositionMask) && updateMask != U32Max);
    stream->writeFlag((updateMask & TeleportMask) && !isFirst);

    // The ship's own player predicts the rest, and is corrected through the control state.
    if (!isFirst && static_cast<ControlObjectConnection*>(connection)->getControlObject() == this)
        updateMask = 0;

    if (stream->writeFlag(updateMask & PositionMask)) {
        // The render state is the one that the server carries on between moves; the client reads
        // it into its actual state.
        writePosition(connection, getRenderPos(), stream);
        writeCompressedVelocity(getRenderVel(), MaxCompressedSpeed, stream);
    }
    if (stream->writeFlag(updateMask & MoveMask))
        mCurrentMove.pack(stream, nullptr, false);
    if (stream->writeFlag(updateMask & ModulePrimaryMask))
        for (const ShipModule module : AllModules)
            stream->writeFlag(primaryActive(module));
    if (stream->writeFlag(updateMask & ModuleSecondaryMask))
        for (const ShipModule module : AllModules)
            stream->writeFlag(mShipLoadout.isModuleSecondaryActive(module));
}

void Ship::unpackMotion(GhostConnection* connection, BitStream* stream, UpdateNews& news)
{
    const bool warped = stream->readFlag();
    const bool teleported = stream->readFlag();
    news.jumped |= warped || teleported;
    if (teleported)
        mArrivalEffectTimer.resetTo(ArrivalEffectMs);

    news.moved = stream->readFlag();
    if (news.moved) {
        setActualPos(readPosition(connection, stream));
        Point vel;
        readCompressedVelocity(vel, MaxCompressedSpeed, stream);
        setActualVel(vel);
    }
    if (stream->readFlag()) {
        // Starting from a fresh move keeps values of the last one from lingering in whatever
        // unpack does not fill.
        mCurrentMove = Move();
        mCurrentMove.unpack(stream, false);
    }
    if (stream->readFlag()) {
        // Remembered before the loop overwrites it, so that the fade turns round only when the
        // cloak really changed.
        const bool wasCloaked = primaryActive(ModuleCloak);
        for (const ShipModule module : AllModules)
            mShipLoadout.setModulePrimary(module, stream->readFlag());
        if (primaryActive(ModuleCloak) != wasCloaked)
            reverseCloakFade();
    }
    if (stream->readFlag())
        for (const ShipModule module : AllModules)
            mShipLoadout.setModuleSecondary(module, stream->readFlag());
}

void Ship::catchUpWithUpdate(GhostConnection* connection, const UpdateNews& news)
{
    setActualAngle(mCurrentMove.angle);

    // The server's ship has flown on while the update travelled.
    if (news.moved && !mRobotOwned) {
        // Half the round trip: at 120 ms the ship is flown on by 60 ms with the move it last
        // reported.
        mCurrentMove.time = saturatingCast<U32>(connection->getRoundTripTime() / 2);
        applyMoveToState(ActualState);
    }

    // Without a jump the shown ship glides to the new state. After one it is set there directly,
    // and this has to follow the flight above so that the copy includes it. Old trails would
    // otherwise stretch across the gap.
    mInterpolating = !news.jumped;
    if (news.jumped) {
        copyMoveState(ActualState, RenderState);
        mEngineTrails.clear();
    }
    if (news.respawned)
        showArrival();
    if (news.moved)
        updateExtentInDatabase();
}

// What lets a recording be watched from any ship

void Ship::packPlaybackState(BitStream* stream) const
{
    // Energy loses its remainder: 100 is sent as 3 and read back as 96.
    stream->writeRangedU32(mEnergyUnits / EnergyStep, 0, ShipEnergyCapacity / EnergyStep);
    stream->writeInt(mIdleBonusTimer.getCurrent() >> TimerStepShift, IdleBonusBits);
    stream->writeFlag(mModulesLocked);
    // The test is on the unshifted delay, so 5 ms sends a true flag and 0, and the reader still
    // sees a ship that cannot fire yet. The 8 bits cover delays up to 4095 ms.
    if (stream->writeFlag(mShotDelayMs != 0))
        stream->writeInt(static_cast<U8>(mShotDelayMs >> TimerStepShift), ShotDelayBits);
    stream->writeRangedU32(mShipLoadout.getActiveWeaponIndex(), 0, ShipWeaponCount);
}

void Ship::unpackPlaybackState(BitStream* stream)
{
    const S32 energySteps = static_cast<S32>(stream->readRangedU32(0, ShipEnergyCapacity / EnergyStep));
    mEnergyUnits = std::min(energySteps * EnergyStep, ShipEnergyCapacity);
    mIdleBonusTimer.resetTo(stream->readInt(IdleBonusBits) << TimerStepShift, IdleBonusDelayMs);
    mModulesLocked = stream->readFlag();

    mShotDelayMs = 0;
    // The added 10 ms makes up for the bits cut off and keeps a short delay from becoming zero:
    // 100 ms travels as 6 and comes back as 106.
    if (stream->readFlag())
        mShotDelayMs = static_cast<S32>(stream->readInt(ShotDelayBits) << TimerStepShift) + ShotDelayRoundingMs;
    storeActiveWeaponIndex(stream->readRangedU32(0, ShipWeaponCount));
}

}  // namespace Vorn
