// GhostConnection: agreeing on the object classes, and starting and stopping.

#include "qor/ghost/ghost_connection.h"

#include "qor/base/log.h"
#include "qor/ghost/ghost_info.h"
#include "qor/rpc/rpc_implement.h"

#include <algorithm>

namespace Qor {

GhostConnection::GhostConnection() = default;

GhostConnection::~GhostConnection()
{
    // Packets in flight hold GhostRefs that point at the ghost records, so they must go before the
    // records do.
    dropPacketsInFlight();
    clearGhostInfo();
    deleteLocalGhosts();
}

void GhostConnection::setGhostFrom(bool isSource)
{
    if (!isSource)
        clearGhostInfo();
    mGhostFrom = isSource;
}

void GhostConnection::setGhostTo(bool isReceiver)
{
    // Removed here, because rpcEndGhosting() refuses to do it once mGhostTo is false.
    if (!isReceiver)
        deleteLocalGhosts();
    mGhostTo = isReceiver;
}

// The handshake

U32 GhostConnection::getOwnGhostClassCount() const
{
    return NetClassRep::getNetClassCount(getNetClassGroup(), NetClassTypeObject);
}

void GhostConnection::setGhostClassCount(U32 count)
{
    mGhostClassCount = count;
    // The width of a class id in a creation. Both ends must hold the same count before the first
    // ghost, or the reader loses its place in the stream.
    mGhostClassBitSize = U8(getNextBinLog2(count));
}

void GhostConnection::writeConnectRequest(BitStream* stream)
{
    EventConnection::writeConnectRequest(stream);
    stream->writeU16(U16(getOwnGhostClassCount()));
}

bool GhostConnection::readConnectRequest(BitStream* stream, TerminationReason& reason)
{
    U16 peerCount = 0;
    if (!EventConnection::readConnectRequest(stream, reason) || !stream->readU16(&peerCount))
        return false;

    // The smaller count wins and goes back in the accept. A request with 40 classes to an end with
    // 35 settles on 35 for both; a request with 30 settles on 30.
    setGhostClassCount(std::min<U32>(peerCount, getOwnGhostClassCount()));
    return true;
}

void GhostConnection::writeConnectAccept(BitStream* stream)
{
    EventConnection::writeConnectAccept(stream);
    stream->writeU16(U16(mGhostClassCount));
}

bool GhostConnection::readConnectAccept(BitStream* stream, TerminationReason& reason)
{
    U16 count = 0;
    if (!EventConnection::readConnectAccept(stream, reason) || !stream->readU16(&count))
        return false;

    // A larger count would allow class ids that this end cannot create.
    if (count > getOwnGhostClassCount()) {
        logMessage(LogConnection, "Connection failed due to a disagreement on the number of RPCs supported.");
        return false;
    }

    setGhostClassCount(count);
    return true;
}

// Starting and stopping. The calls are ordered, so a receiver has removed the old ghosts before it answers a start.

void GhostConnection::activateGhosting()
{
    if (!mGhostFrom)
        return;

    // Advanced before the call, so that the receiver's answer carries the number that
    // rpcReadyForNormalGhosts() compares.
    ++mGhostingSequence;
    logMessage(LogGhostConnection, "Ghosting activated - %d", mGhostingSequence);
    QOR_ASSERT(mInUseCount == 0, "Error: ghosts in the ghost list before activate.");

    mGhostingActive = true;
    rpcStartGhosting(mGhostingSequence);
}

void GhostConnection::resetGhosting()
{
    if (!mGhostFrom)
        return;

    mGhostingReady = false;
    mGhostingActive = false;
    rpcEndGhosting();
    // Makes an answer still under way outdated. If a start went out as 1, the reset moves on to 2
    // and the next start to 3, so a late answer with 1 no longer sets mGhostingReady.
    ++mGhostingSequence;
    clearGhostInfo();
}

QOR_IMPLEMENT_RPC(GhostConnection, rpcStartGhosting, (U32 sequence), (sequence), GuaranteedOrdered, EitherDirection)
{
    logMessage(LogGhostConnection, "Got GhostingStarting %d", sequence);
    if (!mGhostTo)
        return setPacketError(InvalidPacketError);

    // The hook runs before the answer, so a subclass is prepared before the first ghost can
    // arrive.
    onStartGhosting();
    rpcReadyForNormalGhosts(sequence);
}

QOR_IMPLEMENT_RPC(GhostConnection, rpcReadyForNormalGhosts, (U32 sequence), (sequence), GuaranteedOrdered,
                  EitherDirection)
{
    logMessage(LogGhostConnection, "Got ready for normal ghosts %d %d", sequence, mGhostingSequence);
    if (!mGhostFrom)
        return setPacketError(InvalidPacketError);

    if (sequence == mGhostingSequence)
        mGhostingReady = true;
}

QOR_IMPLEMENT_RPC(GhostConnection, rpcEndGhosting, (), (), GuaranteedOrdered, EitherDirection)
{
    if (!mGhostTo)
        return setPacketError(InvalidPacketError);

    // Ghosts go first; in onEndGhosting() no index resolves to one any more.
    deleteLocalGhosts();
    onEndGhosting();
}

// Recordings

void GhostConnection::writeRecordedPacket(BitStream* stream)
{
    prepareWritePacket();
    GhostConnection::writePacket(stream, beginPacketBody(stream));
    endPacketBody(stream);
    // No peer will ever acknowledge this packet. Without the notice here, a creation would stay in
    // flight and rankPendingGhosts() would keep passing its record over.
    handleNotify(0, true);
}

std::optional<std::string> GhostConnection::readRecordedPacket(BitStream* stream)
{
    beginReceivedPacket(stream);
    // Qualified to match the call in writeRecordedPacket(): a subclass's override could look for
    // data that was not written.
    GhostConnection::readPacket(stream);
    return takePacketError(stream);
}

}  // namespace Qor
