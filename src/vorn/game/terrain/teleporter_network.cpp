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
/// As many as leave an update room in a packet beside others. Some levels have a hundred.
constexpr S32 MaxDestsInUpdate = 32;
constexpr U8 HealthBits = 6;

constexpr S32 OutlineCorners = 10;
constexpr U32 ExplosionMs = 1000;

}  // namespace

U32 Teleporter::packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream)
{
    if (stream->writeFlag(updateMask & InitMask))
        packSettings(stream);
    else if (stream->writeFlag(updateMask & TeleportMask))
        stream->writeS32(mLastDestIndex);

    if (stream->writeFlag(updateMask & (GeomMask | InitMask)))
        packPlaces(connection, stream);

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

/// An update carries the first destinations, and a receiver takes the list that it carries. Only a first update's
/// count on this game's clients: later changes come in the calls, and an update that was sent before them could
/// arrive after them. A receiver that takes every update's list is sent the rest of a long one again.
void Teleporter::packPlaces(GhostConnection* connection, BitStream* stream)
{
    getPos().write(stream);

    const S32 count = std::min(getDestCount(), MaxDestsInUpdate);
    stream->writeInt(count, DestCountBits);
    for (S32 i = 0; i < count; ++i)
        mDestinations[i].write(stream);

    if (isInitialUpdate())
        mWasPacked = true;
    else if (connection && count < getDestCount())
        mFlows.resend(*connection);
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
/// had not yet acknowledged it, and then it is sent them all again.
void Teleporter::onGhostAvailable(GhostConnection* connection)
{
    if (mDestsChangedSincePacked)
        return mFlows.start(*connection, makeWholeList());

    TeleporterFlows::Calls rest;
    for (S32 i = MaxDestsInUpdate; i < getDestCount(); ++i)
        rest.push_back(s2cAddDestination_construct(mDestinations[i]));
    mFlows.start(*connection, rest);
}

TeleporterFlows::Calls Teleporter::makeWholeList()
{
    TeleporterFlows::Calls calls{s2cClearDestinations_construct()};
    for (const Point& destination : mDestinations)
        calls.push_back(s2cAddDestination_construct(destination));
    return calls;
}

void Teleporter::sendDestChange(const RefPtr<Qor::NetEvent>& call)
{
    onDestsChanged();
    mFlows.add(call);
}

void Teleporter::sendWholeList()
{
    onDestsChanged();
    mFlows.add(getDestCount() + 1, [this] { return makeWholeList(); });
}

void Teleporter::sendDestChangesOfTick()
{
    mFlows.send(*this, [this] { return makeWholeList(); });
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

}  // namespace Vorn
