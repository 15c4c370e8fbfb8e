#include "vorn/game/terrain/teleporter.h"

#include "qor/rpc/rpc_implement.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/core/geometry/polygon.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/media/art/teleporter_art.h"
#include "vorn/media/effects/fx_manager.h"

namespace Vorn {
namespace {

constexpr U8 DestCountBits = 16;
/// As many as leave the first update room in a packet beside others. Some levels have a hundred.
constexpr S32 MaxDestsInUpdate = 32;
constexpr U8 HealthBits = 6;

/// Later than every other call's, so that those that older builds and recordings know keep their ids.
constexpr S32 DestRemovalVersion = 3;
constexpr S32 DestListVersion = 4;

constexpr S32 OutlineCorners = 10;
constexpr U32 ExplosionMs = 1000;

}  // namespace

U32 Teleporter::packUpdate(GhostConnection*, U32 updateMask, BitStream* stream)
{
    if (stream->writeFlag(updateMask & InitMask))
        packSettings(stream);
    else if (stream->writeFlag(updateMask & TeleportMask))
        stream->writeS32(mLastDestIndex);

    if (stream->writeFlag(updateMask & (GeomMask | InitMask)))
        packPlaces(stream, updateMask & InitMask);

    if (!stream->writeFlag(mHasExploded) && stream->writeFlag(updateMask & HealthMask))
        stream->writeFloat(mHealth, HealthBits);
    return 0;
}

void Teleporter::unpackUpdate(GhostConnection*, BitStream* stream)
{
    if (stream->readFlag()) {
        unpackSettings(stream);
    } else if (stream->readFlag()) {
        stream->readS32(&mLastDestIndex);
        showTeleport();
    }

    if (stream->readFlag())
        unpackPlaces(stream);

    if (stream->readFlag())
        startExplosion();
    else if (stream->readFlag())
        mHealth = stream->readFloat(HealthBits);
}

void Teleporter::packSettings(BitStream* stream) const
{
    stream->writeFlag(mEngineered);
    if (stream->writeFlag(mDelay != DefaultDelayMs))
        stream->writeU32(mDelay);
    if (mDelay != 0 && stream->writeFlag(!isReady()))
        stream->writeU32(mCooldownTimer.getCurrent());
}

void Teleporter::unpackSettings(BitStream* stream)
{
    mEngineered = stream->readFlag();
    if (stream->readFlag())
        stream->readU32(&mDelay);
    if (mDelay != 0 && stream->readFlag()) {
        U32 cooldown = 0;
        stream->readU32(&cooldown);
        mCooldownTimer.resetTo(cooldown);
    }
}

/// Only a first update's destinations count on a client: later changes come in the calls, and an update that was
/// sent before them could arrive after them.
void Teleporter::packPlaces(BitStream* stream, bool withDestinations)
{
    getPos().write(stream);

    const S32 count = withDestinations ? std::min(getDestCount(), MaxDestsInUpdate) : 0;
    stream->writeInt(count, DestCountBits);
    for (S32 i = 0; i < count; ++i)
        mDestinations[i].write(stream);
    mWasPacked = mWasPacked || withDestinations;
}

void Teleporter::unpackPlaces(BitStream* stream)
{
    const Point entrance = readExactPoint(stream);
    setVert(entrance, 0);
    setVert(entrance, 1);

    const bool isFirst = isInitialUpdate();
    if (isFirst)
        mDestinations.clear();
    const S32 count = static_cast<S32>(stream->readInt(DestCountBits));
    for (S32 i = 0; i < count && stream->isValid(); ++i) {
        const Point destination = readExactPoint(stream);
        if (isFirst && getDestCount() < MaxDests)
            mDestinations.push_back(destination);
    }

    computeExtent();
    mOutline = makePointsOnCircle(entrance, Radius, OutlineCorners, FloatHalfPi);
}

/// Sends a client what its first update left out. A change while that update was on its way reached no client that
/// had not yet acknowledged it, and then it has them all again.
void Teleporter::onGhostAvailable(GhostConnection* connection)
{
    const bool needsList = mDestsChangedSincePacked || getDestCount() > MaxDestsInUpdate;
    mFlows.start(*connection, needsList ? s2cSetDestinations_construct(mDestinations) : nullptr);
}

void Teleporter::sendDestChange(const RefPtr<Qor::NetEvent>& call)
{
    onDestsChanged();
    mFlows.add(call);
}

void Teleporter::sendDestChangesOfTick()
{
    mFlows.send(*this, [this] { return s2cSetDestinations_construct(mDestinations); });
}

void Teleporter::onDestsChanged()
{
    mDestsChangedSincePacked = mDestsChangedSincePacked || mWasPacked;
}

void Teleporter::showTeleport()
{
    GameClient& client = getGame()->client();

    // The destinations travel apart from this update, so the one that was used may not have arrived.
    if (mDestinations.isValidIndex(mLastDestIndex)) {
        const Point& destination = mDestinations[mLastDestIndex];
        client.getFxManager().emitTeleportInEffect(destination, TeleporterSchemeStandard);
        client.playSoundEffectAtPos(SFXTeleportIn, destination);
    }

    client.playSoundEffectAtPos(SFXTeleportOut, getPos());
    mCooldownTimer.resetTo(mDelay);
}

void Teleporter::startExplosion()
{
    if (mHasExploded)
        return;

    mHasExploded = true;
    mFinalExplosionDone = false;
    disableCollision();
    mExplosionTimer.resetTo(ExplosionMs);
    getGame()->client().playSoundEffectAtPos(SFXTeleportExplode, getPos());
}

// In order, since a removal names a destination by its place in the list.
QOR_IMPLEMENT_RPC(Teleporter, s2cAddDestination, (Point destination), (destination), GuaranteedOrdered, RPCToGhost)
{
    // Beyond what a level or a script may give, a server could make the client hold and draw any number of them.
    if (destination.isFinite() && getDestCount() < MaxDests)
        addDest(destination);
}

QOR_IMPLEMENT_RPC(Teleporter, s2cClearDestinations, (), (), GuaranteedOrdered, RPCToGhost)
{
    clearDests();
}

QOR_IMPLEMENT_RPC(Teleporter, s2cDelDestination, (WireDestIndex index), (index), GuaranteedOrdered, RPCToGhost,
                  DestRemovalVersion)
{
    if (index.isInRange() && S32(index) < getDestCount())
        delDest(S32(index));
}

// In order with the others, as a part of big data, since a whole list fits no packet.
QOR_IMPLEMENT_RPC(Teleporter, s2cSetDestinations, (const Vector<Point>& destinations), (destinations), BigData,
                  RPCToGhost, DestListVersion)
{
    clearDests();
    for (const Point& destination : destinations)
        if (destination.isFinite() && getDestCount() < MaxDests)
            addDest(destination);
}

}  // namespace Vorn
