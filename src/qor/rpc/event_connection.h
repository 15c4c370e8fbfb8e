#pragma once

#include "qor/net/net_connection.h"
#include "qor/rpc/net_event.h"
#include "qor/rpc/rpc.h"

#include <deque>
#include <memory>
#include <vector>

namespace Qor {

/// An event on its way through a connection.
struct EventNote
{
    static constexpr S64 Unordered = -1;

    RefPtr<NetEvent> event;
    S64 seq = Unordered;
    bool wasSent = false;
};

struct EventPacketNotify : PacketNotify
{
    std::vector<EventNote> eventList;  ///< In the order written.
};

/// A connection that carries NetEvents, remote calls among them, each with the guarantee it asks for.
///
/// The handshake settles how many event classes both ends know. Events posted before it completes are discarded.
class EventConnection : public NetConnection
{
public:
    ~EventConnection() override;

    /// Queues an event. Returns false, and drops the event, when the peer does not know its class.
    bool postNetEvent(const RefPtr<NetEvent>& event);

    /// While this is false, the connection's remote calls are dropped silently.
    virtual bool canSendRpc() const { return true; }

    /// Forgets all that was received, so that a stream of packets can be read again from its start.
    void resetReceiveState();

    /// How many ordered events the connection has been given, and how many of those, from the first, have reached the
    /// peer. An ordered event posted when the first count was n has arrived once the second passes n.
    S64 getOrderedEventsPosted() const { return mNextSendSeq; }
    S64 getOrderedEventsDelivered() const { return mLastAckedSeq + 1; }

    /// The number of event classes in use. The handshake sets it; a connection without one does so itself.
    U32 getEventClassCount() const { return mEventClassCount; }

protected:
    void writeConnectRequest(BitStream* stream) override;
    bool readConnectRequest(BitStream* stream, TerminationReason& reason) override;
    void writeConnectAccept(BitStream* stream) override;
    bool readConnectAccept(BitStream* stream, TerminationReason& reason) override;

    bool isDataToTransmit() override;
    std::unique_ptr<PacketNotify> allocNotify() override;
    void writePacket(BitStream* stream, PacketNotify* notify) override;
    void readPacket(BitStream* stream) override;
    void packetReceived(PacketNotify* notify) override;
    void packetDropped(PacketNotify* notify) override;

    /// Sets the number of event classes in use. The handshake sets it; a connection without one does so itself.
    void setEventClassCount(U32 count);

    /// Carries one part of a BigData event.
    QOR_DECLARE_RPC(s2rQorSendDataParts, (U8 type, RefPtr<ByteBuffer> data));

private:
    using NoteQueue = std::deque<EventNote>;

    U32 getOwnEventClassCount() const;
    void agreeOnEventClasses(U32 count);
    bool isAllowedDirection(const NetEvent& event, bool isIncoming) const;
    void clearSendQueues();

    void writeQueue(BitStream* stream, EventPacketNotify& notify, NoteQueue& queue, bool startsWithContent);
    U32 writeEvent(BitStream* stream, NetEvent& event);
    void dropOversizedEvent(NoteQueue& queue);
    void reportOversized(NetEvent& event);

    bool readUnorderedEvents(BitStream* stream);
    bool readOrderedEvents(BitStream* stream);
    RefPtr<NetEvent> readEvent(BitStream* stream);
    RefPtr<NetEvent> createEvent(U32 classId, const BitStream* stream);
    void processWaitingEvents();
    void processEvent(NetEvent& event);

    void sendBigData(NetEvent& event);
    void processBigData(std::vector<U8> bytes);

    NoteQueue mUnorderedSendQueue;
    NoteQueue mOrderedSendQueue;  ///< This and the two below are sorted by sequence number.
    NoteQueue mAckedOrdered;      ///< Delivered, while an earlier event is not.
    NoteQueue mWaitingRecv;       ///< Received before their turn.

    S64 mNextSendSeq = 0;
    S64 mNextRecvSeq = 0;
    S64 mLastAckedSeq = -1;  ///< Delivered together with everything before it.

    U32 mEventClassCount = 0;
    U8 mEventClassBits = 0;

    std::vector<U8> mBigDataBuffer;  ///< The parts received of the current BigData event.
};

}  // namespace Qor
