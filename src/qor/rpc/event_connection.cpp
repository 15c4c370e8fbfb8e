// EventConnection: agreeing on the event classes, posting, and events too big for a packet.

#include "qor/rpc/event_connection.h"

#include "qor/base/log.h"
#include "qor/net/packet_section.h"
#include "qor/rpc/rpc_implement.h"

#include <algorithm>

namespace Qor {

namespace {

// Settles during the handshake how many event classes a connection may use, then queues posted
// events for the packet code to send. The acceptor takes the smaller of the two counts and sends
// it back, and the initiator checks it; each side then empties its queues and restarts its
// sequence numbers. Ordered and unordered events wait in separate queues. A BigData event is
// packed at once and cut into parts that travel as ordered remote calls, which the receiver joins
// and reads as one event.
constexpr U32 BigDataPartSize = 512;
constexpr std::size_t MaxBigDataSize = 4 * 1024 * 1024;

/// A part of any other type abandons the transfer.
enum BigDataPartType : U8
{
    MorePartsFollow,
    LastPart,
};

/// Whether a peer that knows `count` classes knows each version of them whole or not at all.
bool isVersionBorder(U32 classGroup, U32 count)
{
    // Comes first because an id equal to the full count has no class to look up; callers must
    // never pass more than that. With versions 0, 0, 1, 1 a count of 2 passes, while 3 fails
    // because ids 2 and 3 share version 1.
    if (count == NetClassRep::getNetClassCount(classGroup, NetClassTypeEvent))
        return true;

    const auto versionOf = [&](U32 id) {
        return NetClassRep::getClass(classGroup, NetClassTypeEvent, id)->getClassVersion();
    };
    return count > 0 && versionOf(count) != versionOf(count - 1);
}

}  // namespace

EventConnection::~EventConnection()
{
    clearSendQueues();
}

// The handshake

U32 EventConnection::getOwnEventClassCount() const
{
    return NetClassRep::getNetClassCount(getNetClassGroup(), NetClassTypeEvent);
}

void EventConnection::setEventClassCount(U32 count)
{
    mEventClassCount = count;
    // Class ids are written and read with this width, so both ends must hold the same count or
    // every event is misread.
    mEventClassBits = U8(getNextBinLog2(count));
}

void EventConnection::agreeOnEventClasses(U32 count)
{
    setEventClassCount(count);
    clearSendQueues();
    resetReceiveState();
}

void EventConnection::writeConnectRequest(BitStream* stream)
{
    NetConnection::writeConnectRequest(stream);
    stream->writeU32(getOwnEventClassCount());
}

bool EventConnection::readConnectRequest(BitStream* stream, TerminationReason& reason)
{
    U32 peerCount = 0;
    if (!NetConnection::readConnectRequest(stream, reason) || !stream->readU32(&peerCount))
        return false;

    // With 12 classes at the peer and 10 here, 10 are used. The lower ids must therefore mean the
    // same classes on both ends.
    const U32 count = std::min(peerCount, getOwnEventClassCount());
    if (!isVersionBorder(getNetClassGroup(), count)) {
        reason = TerminationReason::ReasonIncompatibleRPCCount;
        return false;
    }

    agreeOnEventClasses(count);
    return true;
}

void EventConnection::writeConnectAccept(BitStream* stream)
{
    NetConnection::writeConnectAccept(stream);
    stream->writeU32(mEventClassCount);
}

bool EventConnection::readConnectAccept(BitStream* stream, TerminationReason& reason)
{
    U32 count = 0;
    if (!NetConnection::readConnectAccept(stream, reason) || !stream->readU32(&count))
        return false;

    // Must precede isVersionBorder(), which would otherwise look up a class id that does not exist
    // here.
    if (count > getOwnEventClassCount()) {
        logMessage(LogConnection, "Connection to master failed due to a disagreement on the number of RPCs supported.");
        return false;
    }
    if (!isVersionBorder(getNetClassGroup(), count)) {
        logMessage(LogConnection, "Connection to master failed due to incompatible versions.");
        return false;
    }

    agreeOnEventClasses(count);
    return true;
}

void EventConnection::clearSendQueues()
{
    // packetDropped() puts guaranteed events back in the send queues, so packets in flight have to
    // be settled before those are emptied.
    dropPacketsInFlight();

    for (NoteQueue* queue : {&mAckedOrdered, &mUnorderedSendQueue, &mOrderedSendQueue}) {
        // The queue is emptied before the callbacks run, so one that posts an event cannot disturb
        // the iteration. Events that never left are reported as delivered too.
        for (const EventNote& note : std::exchange(*queue, {}))
            note.event->notifyDelivered(this, true);
    }
    mNextSendSeq = 0;
    mLastAckedSeq = -1;
}

void EventConnection::resetReceiveState()
{
    mWaitingRecv.clear();
    mNextRecvSeq = 0;
    mBigDataBuffer = {};
}

// Posting and processing

bool EventConnection::isAllowedDirection(const NetEvent& event, bool isIncoming) const
{
    // The tests are negated so that a connection that is neither to a client nor to a server
    // passes in both directions.
    switch (event.getDirection()) {
    case EventDirection::EitherDirection:
        return true;
    case EventDirection::ServerToClient:
        return isIncoming ? !isConnectionToClient() : !isConnectionToServer();
    case EventDirection::ClientToServer:
        return isIncoming ? !isConnectionToServer() : !isConnectionToClient();
    default:
        return false;
    }
}

bool EventConnection::postNetEvent(const RefPtr<NetEvent>& event)
{
    QOR_ASSERT(isAllowedDirection(*event, false),
               (std::string("Trying to send wrong event direction in ") + event->getClassName()).c_str());
    // Before the connection is established there is no agreed count to test against. A refused
    // event gets no notifyPosted().
    if (isEstablished() && event->getClassId(getNetClassGroup()) >= mEventClassCount)
        return false;

    event->notifyPosted(this);
    if (event->getGuarantee() == GuaranteeType::BigData)
        sendBigData(*event);
    else if (event->getGuarantee() == GuaranteeType::GuaranteedOrdered)
        mOrderedSendQueue.push_back({event, mNextSendSeq++});
    else
        mUnorderedSendQueue.push_back({event});
    return true;
}

void EventConnection::processEvent(NetEvent& event)
{
    if (isEstablished())
        event.process(this);
}

// Big data

void EventConnection::sendBigData(NetEvent& event)
{
    BitStream stream;
    writeEvent(&stream, event);
    if (!stream.isValid())
        return reportOversized(event);

    const U32 size = stream.getBytePosition();
    for (U32 offset = 0; offset < size; offset += BigDataPartSize) {
        const U32 partSize = std::min(size - offset, BigDataPartSize);
        // 1200 bytes make parts of 512, 512 and 176; at exactly 1024 the second part is already
        // the last.
        s2rQorSendDataParts(offset + partSize < size ? MorePartsFollow : LastPart,
                            ByteBuffer::copyOf(stream.getBuffer() + offset, partSize));
    }
}

QOR_IMPLEMENT_RPC(EventConnection, s2rQorSendDataParts, (U8 type, RefPtr<ByteBuffer> data), (type, data),
                  GuaranteedOrdered, EitherDirection, 0, NetClassGroupAllMask)
{
    // At the limit, parts are no longer stored, but the buffer keeps its size so that the final
    // part fails the test below. The largest event accepted is thus 4194303 bytes.
    if (mBigDataBuffer.size() < MaxBigDataSize)
        mBigDataBuffer.insert(mBigDataBuffer.end(), data->getBytes().begin(), data->getBytes().end());
    if (type == MorePartsFollow)
        return;

    // Leaves the buffer empty for the next transfer, whatever becomes of this one.
    std::vector<U8> bytes = std::exchange(mBigDataBuffer, {});
    if (type == LastPart && !bytes.empty() && bytes.size() < MaxBigDataSize)
        processBigData(std::move(bytes));
}

/// Only a call declared as BigData may arrive this way, which is checked before its arguments are read. Any other
/// relies on the packet size to bound them, and parts within parts would let a peer nest calls as deep as it likes.
void EventConnection::processBigData(std::vector<U8> bytes)
{
    BitStream stream(bytes.data(), U32(bytes.size()), 0);
    // writeEvent() puts an end position ahead of the class id, so it has to be read first.
    const EndPositionReader skipped(*this, &stream);
    const RefPtr<NetEvent> announced = createEvent(stream.readInt(mEventClassBits), &stream);
    if (!announced)
        return;
    if (announced->getGuarantee() != GuaranteeType::BigData)
        return setPacketError("Invalid Packet -- %s is not big data.", announced->getClassName());

    // Back to the start, since readEvent() reads the end position and class id again.
    stream.reset();
    if (const RefPtr<NetEvent> event = readEvent(&stream))
        processEvent(*event);
}

}  // namespace Qor
