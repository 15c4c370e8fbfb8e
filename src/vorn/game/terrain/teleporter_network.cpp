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
    setEngineered(stream->readFlag());
    if (stream->readFlag())
        stream->readU32(&mDelay);
    if (mDelay != 0 && stream->readFlag()) {
        U32 cooldown = 0;
        stream->readU32(&cooldown);
        mCooldownTimer.resetTo(cooldown);
        wake();
    }
}

/// An update carries the first destinations, and a receiver takes the list that it carries. This game's server sends
/// the rest, and every change, in the calls; a server may also send its whole list in every update, and its calls
/// only to clients that have their ghosts. A client that takes a later update's list would then go on with the calls
/// that were on their way or kept when it was packed, which it holds already: so that client is sent its whole list
/// again after it, as it is after an update that left some out.
void Teleporter::packPlaces(GhostConnection* connection, BitStream* stream)
{
    getPos().write(stream);

    const S32 count = std::min(getDestCount(), MaxDestsInUpdate);
    stream->writeInt(count, DestCountBits);
    for (S32 i = 0; i < count; ++i)
        mDestinations[i].write(stream);

    if (isInitialUpdate())
        mWasPacked = true;
    else if (connection && (count < getDestCount() || mFlows.hasCallsFor(*connection))) {
        mFlows.resend(*connection);
        wake();
    }
}

/// A later update's list is the server's list as it was packed, and the calls bring what follows. Only a list of as
/// many as this game's server sends may be the start of a longer one, whose rest then stays until the calls come.
void Teleporter::unpackPlaces(BitStream* stream)
{
    const Point entrance = readExactPoint(stream);
    setVert(entrance, 0);
    setVert(entrance, 1);

    const S32 count = static_cast<S32>(stream->readInt(DestCountBits));
    Vector<Point> list;
    for (S32 i = 0; i < count && stream->isValid(); ++i) {
        const Point destination = readExactPoint(stream);
        if (list.size() < MaxDests)
            list.push_back(destination);
    }

    const bool mayBeTheStart = !isInitialUpdate() && count == MaxDestsInUpdate && getDestCount() > count;
    if (mayBeTheStart)
        std::ranges::copy(list, mDestinations.begin());
    else if (stream->isValid())
        mDestinations = std::move(list);

    computeExtent();
    mOutline = makePointsOnCircle(entrance, Radius, OutlineCorners, FloatHalfPi);
}

/// Sends a client what its first update left out. A change while that update was on its way reached no client that
/// had not yet acknowledged it, and then it is sent them all again.
void Teleporter::onGhostAvailable(GhostConnection* ghostConnection)
{
    auto* connection = dynamic_cast<GameConnection*>(ghostConnection);
    if (!connection)
        return;
    wake();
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
    wake();
}

void Teleporter::sendWholeList()
{
    onDestsChanged();
    mFlows.add(getDestCount() + 1, [this] { return makeWholeList(); });
    wake();
}

void Teleporter::sendDestChangesOfTick()
{
    mFlows.send(*this, getDestCount() + 1, [this] { return makeWholeList(); });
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
    wake();
}

void Teleporter::startExplosion()
{
    if (mHasExploded)
        return;

    mHasExploded = true;
    mFinalExplosionDone = false;
    disableCollision();
    mExplosionTimer.resetTo(ExplosionMs);
    wake();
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
