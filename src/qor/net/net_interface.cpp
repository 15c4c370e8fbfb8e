// NetInterface: routing datagrams, the lists of connections, and the work of each tick.
//
// Callbacks may end any connection, so every walk that runs them goes over a copy of its list, whose references also
// keep a connection alive for as long as it is being called.

#include "qor/net/net_interface.h"

#include "qor/base/platform.h"
#include "qor/crypto/random.h"
#include "qor/ghost/net_object.h"
#include "qor/stream/bit_stream.h"

namespace Qor {

using enum NetConnectionState;
using enum TerminationReason;

namespace {

// The top bit splits the first byte's range in two: 0x85 & 0x80 is nonzero and means connection
// data, while 0x02 has the bit clear and is the packet type ConnectRequest.
constexpr U8 DataPacketMarker = 0x80;

constexpr U32 TimeoutCheckIntervalMs = 1500;
// Tested only when the timeout check runs, more than 1500 ms after the last one. A packet sent
// during one check is thus too young at the next, at about 1500 ms, and is repeated at the one
// after, at about 3000 ms.
constexpr U32 HandshakeRetryMs = 2500;
constexpr U32 PuzzleTimeoutMs = 30000;
constexpr U32 MaxRequestSends = 5;
constexpr U32 MaxPunchSends = 7;
constexpr char TimeoutText[] = "Timeout";

}  // namespace

NetInterface::NetInterface(const Address& bindAddress) : mSocket(bindAddress), mCurrentTime(getRealMilliseconds())
{
    NetClassRep::initialize();
    Random::read(mIdentitySecret.data(), mIdentitySecret.size());
}

NetInterface::~NetInterface()
{
    for (NetConnection* connection : ConnectionList(mConnections))
        disconnect(connection, ReasonShutdown, "");
}

Address NetInterface::getFirstBoundInterfaceAddress() const
{
    const Address bound = mSocket.getBoundAddress();
    // Only the net numbers are compared, so a wildcard bind is recognised whatever its port.
    if (bound.getNetNum() != Address(TransportIP, Address::Any, 0).getNetNum())
        return bound;

    Vector<Address> interfaces;
    getInterfaceAddresses(interfaces);
    if (interfaces.empty())
        return bound;

    // The socket's real port is put in, since the interface list knows nothing of this socket.
    interfaces.front().setPort(bound.getPort());
    return interfaces.front();
}

// Receiving

void NetInterface::checkIncomingPackets()
{
    mCurrentTime = getRealMilliseconds();

    PacketStream stream;
    Address from;
    // Any result but NoError ends the loop, a failed receive included, and what is still waiting
    // is read in the next tick.
    while (stream.recvfrom(mSocket, &from) == NetError::NoError)
        processPacket(from, &stream);
}

void NetInterface::processPacket(const Address& from, BitStream* stream)
{
    if (stream->getBufferSize() == 0)
        return;
    // The byte is tested without being read, because readRawPacket() needs the stream from its
    // start. The other packets have their type read off before they reach a handler.
    if (stream->getBuffer()[0] & DataPacketMarker)
        return processDataPacket(from, stream);

    // What an address without a connection sets off is every such address's, apart from what the host logs itself.
    const LogSourceScope source({LogSource::Of::Peer, 0});
    U8 packetType = 0;
    stream->readU8(&packetType);
    switch (packetType) {
    case ConnectChallengeRequest:
        return handleConnectChallengeRequest(from, stream);
    case ConnectChallengeResponse:
        return handleConnectChallengeResponse(from, stream);
    case ConnectRequest:
        return handleConnectRequest(from, stream);
    case ConnectReject:
        return handleConnectReject(from, stream);
    case ConnectAccept:
        return handleConnectAccept(from, stream);
    case Disconnect:
        return handleDisconnect(from, stream);
    case Punch:
        return handlePunch(from, stream);
    case ArrangedConnectRequest:
        return handleArrangedConnectRequest(from, stream);
    default:
        // Types 8 to 127 end up here, since the eight handshake types take 0 to 7 and larger
        // values went to processDataPacket().
        return handleInfoPacket(from, packetType, stream);
    }
}

void NetInterface::processDataPacket(const Address& from, BitStream* stream)
{
    // The reference keeps the connection alive while it reads, as a callback may end it and take
    // it off the list.
    const RefPtr<NetConnection> connection = findConnection(from);
    if (!connection)
        return;

    if (const U32 lag = connection->getReceiveLag()) {
        // sendtoDelayed() takes the bytes before the stream's position, so the position of this
        // unread packet has to move to the end or nothing would be kept.
        stream->setBytePosition(stream->getBufferSize());
        sendtoDelayed(nullptr, connection, stream, lag);
    } else {
        const LogSourceScope source(connection->getLogSource());
        connection->readRawPacket(stream);
    }
}

// Sending

NetError NetInterface::sendto(const Address& to, BitStream* stream)
{
    return mSocket.sendto(to, stream->getBuffer(), S32(stream->getBytePosition()));
}

void NetInterface::sendtoDelayed(const Address* to, NetConnection* receiver, BitStream* stream, U32 delayMs)
{
    // With the clock at 10000 and a delay of 150 the packet is due at 10150. An empty destination
    // marks it as incoming, for releaseDelayedPackets() to hand to the receiver.
    mDelayedPackets.push({.destination = to ? std::optional(*to) : std::nullopt,
                          .receiver = receiver,
                          .dueTime = mCurrentTime + delayMs,
                          .data = {stream->getBuffer(), stream->getBytePtr()}});
}

void NetInterface::releaseDelayedPackets()
{
    while (std::optional<DelayedPacket> packet = mDelayedPackets.popDue(mCurrentTime)) {
        const RefPtr<NetConnection> receiver = packet->receiver.get();
        if (packet->destination) {
            mSocket.sendto(*packet->destination, packet->data.data(), S32(packet->data.size()));
        } else if (receiver && receiver->isEstablished()) {
            BitStream stream(packet->data.data(), U32(packet->data.size()), 0);
            const LogSourceScope source(receiver->getLogSource());
            receiver->readRawPacket(&stream);
        }
    }
}

// The tick

void NetInterface::processConnections()
{
    mCurrentTime = getRealMilliseconds();
    mPuzzles.tick(mCurrentTime);
    releaseDelayedPackets();

    NetObject::collapseDirtyList();
    for (NetConnection* connection : ConnectionList(mConnections)) {
        // The list is a copy, so it may still hold a connection that a callback ended earlier in
        // this walk.
        if (connection->isEstablished())
            connection->checkPacketSend(false, mCurrentTime);
    }

    // The unsigned difference stays right when the millisecond clock wraps: from 4294967000 to
    // 1205 it gives 1501, and the check runs.
    if (mCurrentTime - mLastHandshakeCheckTime > TimeoutCheckIntervalMs) {
        mLastHandshakeCheckTime = mCurrentTime;
        checkHandshakeTimeouts();
        checkConnectionTimeouts();
    }

    // A slice of puzzle work is long, so only one connection gets one in a tick.
    const auto solver = std::ranges::find(mPendingConnections, ComputingPuzzleSolution, &NetConnection::mState);
    // The search takes the first solving connection in the list, so later ones wait until that one
    // leaves the state.
    if (solver != mPendingConnections.end())
        continuePuzzleSolution(*solver);
}

void NetInterface::checkHandshakeTimeouts()
{
    for (NetConnection* connection : ConnectionList(mPendingConnections)) {
        const bool isSolving = connection->mState == ComputingPuzzleSolution;
        const U32 patience = isSolving ? PuzzleTimeoutMs : HandshakeRetryMs;
        // A callback earlier in this walk may have removed the connection from the pending list,
        // and it must then be neither repeated nor ended again.
        if (mCurrentTime - connection->mConnectLastSendTime <= patience || !mPendingConnections.contains(connection))
            continue;

        const U32 maxSends = connection->mState == SendingPunchPackets ? MaxPunchSends : MaxRequestSends;
        // A solving connection waits on its own work and has no packet to repeat, so its first
        // timeout is final. Others end once the last allowed send has gone unanswered: with five
        // sends counted, 5 >= 5 ends a request.
        if (isSolving || connection->mConnectSendCount >= maxSends)
            endAttempt(connection, ConnectTimedOut, ReasonTimedOut, TimeoutText);
        else
            repeatHandshakePacket(connection);
    }
}

void NetInterface::repeatHandshakePacket(NetConnection* connection)
{
    // The state tells which packet is unanswered. Solving connections never get here, as
    // checkHandshakeTimeouts() ends them instead.
    if (connection->mState == AwaitingChallengeResponse)
        sendConnectChallengeRequest(connection);
    else if (connection->mState == SendingPunchPackets)
        sendPunchPackets(connection);
    else if (connection->mParams.mIsArranged)
        sendArrangedConnectRequest(connection);
    else
        sendConnectRequest(connection);
}

void NetInterface::checkConnectionTimeouts()
{
    for (NetConnection* connection : ConnectionList(mConnections)) {
        if (connection->isEstablished() && connection->checkTimeout(mCurrentTime))
            endConnection(connection, TimedOut, ReasonTimedOut, TimeoutText);
    }
}

// The lists

void NetInterface::addConnection(NetConnection* connection)
{
    mConnections.push_back(connection);
    // The table holds plain pointers and relies on the list's references, so an entry must not
    // outlive its place in the list. A new entry overwrites one at the same address.
    if (!connection->mParams.mIsLocal)
        mConnectionTable[connection->getNetAddress()] = connection;
}

void NetInterface::removeConnection(NetConnection* connection)
{
    // An in-process connection can end before it is listed.
    const S32 index = mConnections.indexOf(connection);
    if (index < 0)
        return;

    // Matching by pointer rather than address spares an entry that a newer connection has taken
    // over. It comes before the list lets go of its reference, which may be the last.
    std::erase_if(mConnectionTable, [&](const auto& entry) { return entry.second == connection; });
    mConnections.eraseFast(index);
}

NetConnection* NetInterface::findConnection(const Address& address) const
{
    const auto entry = mConnectionTable.find(address);
    return entry == mConnectionTable.end() ? nullptr : entry->second;
}

/// Makes way for a newer connection with the same peer.
void NetInterface::replaceConnectionAt(const Address& address, const char* text)
{
    if (NetConnection* old = findConnection(address))
        disconnect(old, ReasonSelfDisconnect, text);
}

void NetInterface::addPendingConnection(NetConnection* connection)
{
    // A punching connection has no settled peer address yet, so there is nothing to compare and
    // several may wait side by side.
    if (connection->mState != SendingPunchPackets) {
        // An older attempt is dropped without its peer being told, whereas an established
        // connection is properly disconnected. Both happen before the new connection is listed, or
        // it would find and remove itself.
        removePendingConnectionByAddress(connection->getNetAddress());
        replaceConnectionAt(connection->getNetAddress(), ReconnectingText);
    }
    mPendingConnections.push_back(connection);
}

void NetInterface::removePendingConnection(NetConnection* connection)
{
    // Released only once the list is in order again, since the destructor may call back.
    const RefPtr<NetConnection> held = connection;
    mPendingConnections.remove(connection);
}

void NetInterface::removePendingConnectionByAddress(const Address& address)
{
    if (NetConnection* connection = findPendingConnection(address))
        removePendingConnection(connection);
}

NetConnection* NetInterface::findPendingConnection(const Address& address) const
{
    for (NetConnection* connection : mPendingConnections) {
        // Punching connections are passed over because their address does not yet name a peer;
        // handlePunch() sets it when it changes their state.
        if (connection->mState != SendingPunchPackets && connection->getNetAddress() == address)
            return connection;
    }
    return nullptr;
}

}  // namespace Qor
