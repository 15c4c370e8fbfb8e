// EventConnection: the event section of a packet.
//
// The section is two lists, the unordered events and then the ordered ones. Each event is preceded by a set flag and
// each list closed by a clear one. An ordered event also carries the low bits of its sequence number, unless it
// simply follows the one before.

#include "qor/rpc/event_connection.h"

#include "qor/base/log.h"
#include "qor/net/packet_section.h"

#include <algorithm>

namespace Qor {

namespace {

constexpr U8 SequenceBits = 7;
constexpr S64 SequenceMask = (1 << SequenceBits) - 1;

/// How far sending may run ahead of acknowledgement with the receiver still able to restore the high bits.
constexpr S64 MaxEventsInFlight = 126;

/// Stands for the event before the first of a packet; no sequence number follows it.
constexpr S64 NoPreviousSequence = -2;

/// A packet that is shorter than this when the section starts is as empty as packets get.
constexpr U32 MinContentBits = 128;

/// Keeps the queue sorted. Returns false, and adds nothing, when the number is there already.
bool insertInOrder(std::deque<EventNote>& queue, EventNote note)
{
    const auto place = std::ranges::lower_bound(queue, note.seq, {}, &EventNote::seq);
    if (place != queue.end() && place->seq == note.seq)
        return false;

    queue.insert(place, std::move(note));
    return true;
}

EventNote takeFirst(std::deque<EventNote>& queue)
{
    EventNote note = std::move(queue.front());
    queue.pop_front();
    return note;
}

std::vector<EventNote>& getEventList(PacketNotify* notify)
{
    return static_cast<EventPacketNotify*>(notify)->eventList;
}

}  // namespace

// Writing

bool EventConnection::isDataToTransmit()
{
    return !mUnorderedSendQueue.empty() || !mOrderedSendQueue.empty() || NetConnection::isDataToTransmit();
}

std::unique_ptr<PacketNotify> EventConnection::allocNotify()
{
    return std::make_unique<EventPacketNotify>();
}

void EventConnection::writePacket(BitStream* stream, PacketNotify* notify)
{
    NetConnection::writePacket(stream, notify);

    const bool startsWithContent = stream->getBitPosition() >= MinContentBits;
    writeSectionMarker(*this, stream);
    for (NoteQueue* queue : {&mUnorderedSendQueue, &mOrderedSendQueue}) {
        writeQueue(stream, static_cast<EventPacketNotify&>(*notify), *queue, startsWithContent);
        stream->writeFlag(false);
    }

    for (const EventNote& note : getEventList(notify))
        note.event->notifySent(this);
}

void EventConnection::writeQueue(BitStream* stream, EventPacketNotify& notify, NoteQueue& queue, bool startsWithContent)
{
    S64 previousSeq = NoPreviousSequence;
    while (!queue.empty() && !stream->isFull() && queue.front().seq <= mLastAckedSeq + MaxEventsInFlight) {
        EventNote& note = queue.front();
        PacketMark mark(*this, stream, notify);

        stream->writeFlag(true);
        if (note.seq != EventNote::Unordered && !stream->writeFlag(note.seq == previousSeq + 1))
            stream->writeInt(U32(note.seq & SequenceMask), SequenceBits);
        previousSeq = note.seq;
        const U32 eventBits = writeEvent(stream, *note.event);

        if (!stream->isValid() || stream->getBitPosition() >= mMaxEventBits) {
            // An event that has been sent before does fit, and later ones may already rely on its number. One that
            // ran out of room fits no packet only if it had a packet's worth: a recording's record has little room
            // past its limit, and an event near its end may well fit the next.
            const bool hadPacketToItself = !startsWithContent && notify.eventList.empty();
            const bool neverFits = hadPacketToItself || mark.getLeastBitsNeeded() >= mMaxEventBits;
            mark.takeBack();
            if (neverFits && !note.wasSent)
                dropOversizedEvent(queue);
            return;
        }

        note.event->getNetClassRep()->addInitialUpdate(eventBits);
        note.wasSent = true;
        notify.eventList.push_back(takeFirst(queue));
    }
}

/// Returns the number of bits that the class id and the data took.
U32 EventConnection::writeEvent(BitStream* stream, NetEvent& event)
{
    EndPositionWriter endPosition(*this, stream);
    const U32 start = stream->getBitPosition();
    stream->writeInt(event.getClassId(getNetClassGroup()), mEventClassBits);
    event.pack(this, stream);
    endPosition.finish();

    const U32 bits = stream->getBitPosition() - start;
    logMessage(LogEventConnection, "EventConnection %s: WroteEvent %s - %d bits", getNetAddressString(),
               event.getDebugName(), bits);
    return bits;
}

void EventConnection::dropOversizedEvent(NoteQueue& queue)
{
    const EventNote dropped = takeFirst(queue);

    // The receiver would wait for a missing number forever.
    if (dropped.seq != EventNote::Unordered) {
        for (EventNote& later : queue)
            --later.seq;
        --mNextSendSeq;
    }
    reportOversized(*dropped.event);
}

void EventConnection::reportOversized(NetEvent& event)
{
    logMessage(LogError, "%s Packet too big to send, one or more events may be unable to send", event.getDebugName());
    event.notifyDelivered(this, false);
}

// Reading

void EventConnection::readPacket(BitStream* stream)
{
    NetConnection::readPacket(stream);

    if (isPacketSound(stream) && readSectionMarker(*this, stream) && readUnorderedEvents(stream) &&
        readOrderedEvents(stream))
        processWaitingEvents();
}

bool EventConnection::readUnorderedEvents(BitStream* stream)
{
    while (isPacketSound(stream) && stream->readFlag()) {
        if (const RefPtr<NetEvent> event = readEvent(stream))
            processEvent(*event);
    }
    return isPacketSound(stream);
}

bool EventConnection::readOrderedEvents(BitStream* stream)
{
    S64 lowBits = NoPreviousSequence;
    while (stream->readFlag()) {
        lowBits = stream->readFlag() ? lowBits + 1 : stream->readInt(SequenceBits);
        const RefPtr<NetEvent> event = readEvent(stream);
        if (!event)
            return false;

        const S64 seq = mNextRecvSeq + ((lowBits - mNextRecvSeq) & SequenceMask);
        if (insertInOrder(mWaitingRecv, {event, seq}))
            logMessage(LogEventConnection, "EventConnection %s: RecvdGuaranteed %d", getNetAddressString(), S32(seq));
    }
    return stream->isValid();
}

/// Returns null only with a packet error recorded.
RefPtr<NetEvent> EventConnection::readEvent(BitStream* stream)
{
    const EndPositionReader endPosition(*this, stream);
    const RefPtr<NetEvent> event = createEvent(stream->readInt(mEventClassBits), stream);
    if (!event)
        return nullptr;

    event->unpack(this, stream);
    if (hasPacketError())
        return nullptr;

    if (!stream->isValid())
        setPacketError(BrokenStreamError);
    else if (!endPosition.matches())
        setPacketError("Unpack did not match pack for event of class %s.", event->getClassName());
    return hasPacketError() ? nullptr : event;
}

RefPtr<NetEvent> EventConnection::createEvent(U32 classId, const BitStream* stream)
{
    if (!stream->isValid()) {
        setPacketError(BrokenStreamError);
        return nullptr;
    }
    if (classId >= mEventClassCount) {
        setPacketError("Invalid packet -- classId too high.");
        return nullptr;
    }

    const RefPtr<Object> created = NetClassRep::createById(getNetClassGroup(), NetClassTypeEvent, classId);
    auto* event = dynamic_cast<NetEvent*>(created.get());
    if (!event) {
        setPacketError("Invalid packet -- couldn't create event.");
        return nullptr;
    }
    if (!isAllowedDirection(*event, true)) {
        setPacketError("Invalid Packet -- event direction wrong. %s", event->getClassName());
        return nullptr;
    }
    return event;
}

void EventConnection::processWaitingEvents()
{
    while (!hasPacketError() && !mWaitingRecv.empty() && mWaitingRecv.front().seq == mNextRecvSeq) {
        ++mNextRecvSeq;
        const EventNote note = takeFirst(mWaitingRecv);
        logMessage(LogEventConnection, "EventConnection %s: ProcessGuaranteed %d", getNetAddressString(),
                   S32(note.seq));
        processEvent(*note.event);
    }
}

// The fate of a packet

void EventConnection::packetReceived(PacketNotify* notify)
{
    NetConnection::packetReceived(notify);

    for (EventNote& note : std::exchange(getEventList(notify), {})) {
        if (note.seq == EventNote::Unordered)
            note.event->notifyDelivered(this, true);
        else
            insertInOrder(mAckedOrdered, std::move(note));
    }

    while (!mAckedOrdered.empty() && mAckedOrdered.front().seq == mLastAckedSeq + 1) {
        ++mLastAckedSeq;
        logMessage(LogEventConnection, "EventConnection %s: NotifyDelivered - %d", getNetAddressString(),
                   S32(mLastAckedSeq));
        takeFirst(mAckedOrdered).event->notifyDelivered(this, true);
    }
}

void EventConnection::packetDropped(PacketNotify* notify)
{
    NetConnection::packetDropped(notify);

    for (EventNote& note : std::exchange(getEventList(notify), {})) {
        if (note.seq != EventNote::Unordered) {
            logMessage(LogEventConnection, "EventConnection %s: DroppedGuaranteed - %d", getNetAddressString(),
                       S32(note.seq));
            insertInOrder(mOrderedSendQueue, std::move(note));
        } else if (note.event->getGuarantee() == GuaranteeType::Guaranteed) {
            mUnorderedSendQueue.push_front(std::move(note));
        } else {
            note.event->notifyDelivered(this, false);
        }
    }
}

}  // namespace Qor
