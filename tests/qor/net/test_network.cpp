/*
 * Implements the tools with which the network tests drive two endpoints in one process. Packets
 * travel either by themselves, when tick() advances the manual clock and lets both endpoints read
 * and send, or by hand, when takePacket() writes one and givePacket() feeds it to the other side.
 * Peer and Dot note what happens to them in public members that tests compare afterwards. A
 * connect function has to set mServer before the ghosting helpers can be used.
 */
#include "qor/net/test_network.h"

#include "qor/rpc/rpc_implement.h"

namespace Qor::NetTest {

// Appends a zero byte whenever the position reaches a multiple of 8, then sets bits from the
// lowest up. Fields {1, 2}, {3, 5}, {1, 1} give 1 + (3 << 2) + 128 = 0x8D. Bits above bitCount are
// dropped, and the last byte is padded with zeros.
Bytes packBits(const std::vector<Field>& fields)
{
    Bytes bytes;
    U32 position = 0;
    for (const Field& field : fields) {
        for (U32 bit = 0; bit < field.bitCount; ++bit, ++position) {
            if (position % 8 == 0)
                bytes.push_back(0);
            bytes.back() |= U8((field.value >> bit & 1) << position % 8);
        }
    }
    return bytes;
}

Bytes getWrittenBytes(const BitStream& stream)
{
    return {stream.getBuffer(), stream.getBuffer() + stream.getBytePosition()};
}

Bytes operator+(Bytes head, const Bytes& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

U32 getEventId(const std::string& className)
{
    // The id is read from an instance, so one is created by name just for this and released on
    // return.
    const RefPtr<Object> event = Object::createByName(className.c_str());
    QOR_ASSERT(event, "No such event class.");
    return event->getClassId(NetClassGroupGame);
}

U32 getEventCount()
{
    return NetClassRep::getNetClassCount(NetClassGroupGame, NetClassTypeEvent);
}

U32 getObjectCount()
{
    return NetClassRep::getNetClassCount(NetClassGroupGame, NetClassTypeObject);
}

std::ostream& operator<<(std::ostream& out, const Ending& ending)
{
    return out << "reason " << U32(ending.reason) << " \"" << ending.text << '"';
}

// Peer

QOR_IMPLEMENT_CONNECTION(Peer, true);

Peer::Peer()
{
    setTranslatesStrings();
}

// The base class judges first, and its own refusal keeps its reason. sRefusal can only turn an
// acceptance into a refusal.
bool Peer::readConnectRequest(BitStream* stream, TerminationReason& reason)
{
    if (!GhostConnection::readConnectRequest(stream, reason))
        return false;

    reason = sRefusal.value_or(reason);
    return !sRefusal;
}

void Peer::onConnectionEstablished()
{
    GhostConnection::onConnectionEstablished();
    // Both ends run this, so the two flags come out opposite: the accepting side sends ghosts and
    // the initiator receives them.
    setGhostFrom(!isInitiator());
    setGhostTo(isInitiator());
}

// For an attempt that never became a connection; the near namesake below is for one that did.
void Peer::onConnectTerminated(TerminationReason reason, const char* text)
{
    failedAttempts.push_back({reason, text});
}

void Peer::onConnectionTerminated(TerminationReason reason, const char* text)
{
    endings.push_back({reason, text});
}

// Together with packetDropped() this adds one entry per notification, so the order of fates is the
// order in which the sender learns them. The base call keeps the inherited handling of the packet
// going.
void Peer::packetReceived(PacketNotify* notify)
{
    fates.push_back(true);
    GhostConnection::packetReceived(notify);
}

void Peer::packetDropped(PacketNotify* notify)
{
    fates.push_back(false);
    GhostConnection::packetDropped(notify);
}

// The body runs at the receiving end: a call on one Peer adds the number to the list of the other.
QOR_IMPLEMENT_RPC(Peer, s2rOrdered, (U32 number), (number), GuaranteedOrdered, EitherDirection)
{
    ordered.push_back(number);
}

QOR_IMPLEMENT_RPC(Peer, s2rGuaranteed, (U32 number), (number), Guaranteed, EitherDirection)
{
    guaranteed.push_back(number);
}

QOR_IMPLEMENT_RPC(Peer, s2rUnguaranteed, (U32 number), (number), Unguaranteed, EitherDirection)
{
    unguaranteed.push_back(number);
}

QOR_IMPLEMENT_RPC(Peer, s2rBig, (const Vector<U8>& bytes), (bytes), BigData, EitherDirection)
{
    big.push_back(bytes);
}

QOR_IMPLEMENT_RPC(Peer, s2rText, (StringTableEntry name, const std::string& text, const Vector<U8>& padding),
                  (name, text, padding), GuaranteedOrdered, EitherDirection)
{
    // The inner parentheses make a std::string first, as two character pointers cannot be added.
    // Of the padding only its presence is noted: "name: text...".
    texts.push_back(name.getString() + (": " + text) + (padding.empty() ? "" : "..."));
}

QOR_IMPLEMENT_RPC(Peer, s2rHangUp, (), (), Guaranteed, EitherDirection)
{
    // Ends the connection from inside a handler that is running on it.
    disconnect(TerminationReason::ReasonKickedByAdmin, "Bye");
}

QOR_IMPLEMENT_UNHANDLED_RPC(Peer, s2cOneWay, (), (), Guaranteed, ServerToClient);
QOR_IMPLEMENT_UNHANDLED_RPC(Peer, s2rNewerA, (), (), Guaranteed, EitherDirection, 7);
QOR_IMPLEMENT_UNHANDLED_RPC(Peer, s2rNewerB, (), (), Guaranteed, EitherDirection, 7);

// Dot

QOR_IMPLEMENT_CLASS(Dot, NetClassGroupGameMask, NetClassTypeObject, 0);

void Dot::moveTo(U16 newPosition)
{
    position = newPosition;
    setMaskBits(PositionMask);
}

void Dot::setLabel(const std::string& newLabel)
{
    label = newLabel;
    setMaskBits(LabelMask);
}

// With urgency at 0 the inherited priority stands unchanged.
F32 Dot::getUpdatePriority(GhostConnection* connection, U32 mask, S32 skips)
{
    return urgency + NetObject::getUpdatePriority(connection, mask, skips);
}

// Writes a flag before each part, and unpackUpdate() must read in the same order. An empty label
// is left out of the initial update, along with the padding, since a new ghost's label is empty
// anyway. Later an empty label is sent, or clearing it would not reach the ghost.
U32 Dot::packUpdate(GhostConnection*, U32 mask, BitStream* stream)
{
    packedMasks.push_back(mask);
    if (stream->writeFlag(mask & PositionMask))
        stream->writeU16(position);
    if (stream->writeFlag((mask & LabelMask) && !(isInitialUpdate() && label.empty()))) {
        stream->writeString(label);
        writeArgument(stream, padding);
    }
    return 0;
}

void Dot::unpackUpdate(GhostConnection*, BitStream* stream)
{
    if (stream->readFlag())
        stream->readU16(&position);
    if (stream->readFlag()) {
        label = stream->readString();
        readArgument(stream, padding);
    }
}

bool Dot::onGhostAdd(GhostConnection*)
{
    wasAdded = true;
    // Depends on unpackUpdate() having run, since that is how the sender's position gets into the
    // ghost.
    return position != RefusedPosition;
}

QOR_IMPLEMENT_RPC(Dot, s2cPoke, (U32 number), (number), GuaranteedOrdered, RPCToGhost)
{
    pokes.push_back(number);
}

QOR_IMPLEMENT_RPC(Dot, c2sPoke, (U32 number), (number), GuaranteedOrdered, RPCToGhostParent)
{
    pokes.push_back(number);
    lastCaller = getRPCSourceConnection();
}

Dot& Scene::add(U16 position)
{
    // Each dot has its own allocation, so the returned reference stays valid while the vector
    // grows. The position is set directly, without marking it as changed.
    Dot& dot = *dots.emplace_back(std::make_unique<Dot>());
    dot.position = position;
    return dot;
}

void Scene::performScopeQuery(GhostConnection* connection)
{
    for (const auto& dot : dots) {
        if (std::ranges::find(hidden, dot.get()) == hidden.end())
            connection->objectInScope(dot.get());
    }
}

// Moving packets by hand

Peer* Endpoint::getPeer(S32 index) const
{
    // Null for an index out of range and also for a connection that is not a Peer.
    return getConnectionList().isValidIndex(index) ? dynamic_cast<Peer*>(getConnectionList()[index].get()) : nullptr;
}

// Waits in real time, whatever the manual clock says. With waitMs 0 it reads without waiting
// first.
Bytes Endpoint::intercept(U32 waitMs)
{
    PacketStream stream;
    Address from;
    if ((waitMs && !getSocket().waitReadable(waitMs)) || stream.recvfrom(getSocket(), &from) != NetError::NoError)
        return {};
    return {stream.getBytes().begin(), stream.getBytes().end()};
}

// Takes the datagram by value, so the stream works on a private buffer and the caller can use its
// bytes again.
void Endpoint::deliver(const Address& from, Bytes datagram)
{
    BitStream stream(datagram.data(), U32(datagram.size()), 0);
    processPacket(from, &stream);
}

// Changes to objects are collapsed first and the packet is prepared before it is written. The
// connection counts it as sent, so dropping the result plays a lost packet.
Bytes takePacket(Peer& connection)
{
    NetObject::collapseDirtyList();
    connection.prepareWritePacket();

    PacketStream stream;
    connection.writeRawPacket(&stream, NetConnection::NetPacketType::DataPacket);
    return getWrittenBytes(stream);
}

void givePacket(NetConnection& connection, Bytes packet)
{
    BitStream stream(packet.data(), U32(packet.size()), 0);
    connection.readRawPacket(&stream);
}

// The fixture

void NetworkTest::tick()
{
    mClock.advance(TickMs);
    for (Endpoint* endpoint : {&mServerNet, &mClientNet}) {
        endpoint->checkIncomingPackets();
        endpoint->processConnections();
    }
}

void NetworkTest::run(U32 ms)
{
    // Rounds up to whole ticks: 15 ms become two ticks, or 20 ms.
    for (U32 elapsed = 0; elapsed < ms; elapsed += TickMs)
        tick();
}

// Tests the condition before each tick and once more at the end, so one already met costs no time
// and one met by the last tick still counts.
bool NetworkTest::runUntil(const std::function<bool()>& isDone, U32 limitMs)
{
    for (U32 elapsed = 0; elapsed < limitMs && !isDone(); elapsed += TickMs)
        tick();
    return isDone();
}

void NetworkTest::connectLocally()
{
    QOR_ASSERT(mClient->connectLocal(&mClientNet, &mServerNet), "The local connection failed.");
    mServer = static_cast<Peer*>(mClient->getRemoteConnectionObject());
}

void NetworkTest::connectOverLoopback(bool requestKeyExchange, bool requestCertificate)
{
    mClient->connect(&mClientNet, mServerNet.getAddress(), requestKeyExchange, requestCertificate);
    QOR_ASSERT(runUntil([&] { return mClient->isEstablished(); }), "The handshake failed.");
    // The server's end can be looked up only after the handshake, under the address the client
    // sends from.
    mServer = static_cast<Peer*>(mServerNet.findConnection(mClientNet.getAddress()));
}

void NetworkTest::startGhosting()
{
    mServer->setScopeObject(&mScene);
    mServer->activateGhosting();
    exchange();
}

void NetworkTest::exchange()
{
    // The server goes first, so the client's packet can already acknowledge and answer what it
    // brought.
    givePacket(*mClient, takePacket(*mServer));
    givePacket(*mServer, takePacket(*mClient));
}

Dot* NetworkTest::findGhost(const Dot& dot) const
{
    // Ghost indices are shared by both ends: the server gives the index and the client looks it
    // up. Null if the client has no Dot there.
    return dynamic_cast<Dot*>(mClient->resolveGhost(mServer->getGhostIndex(&dot)));
}

S32 NetworkTest::countGhosts() const
{
    // Ghosts above this index would not be counted.
    constexpr S32 HighestIndexInTests = 1000;
    S32 count = 0;
    for (S32 index = 0; index <= HighestIndexInTests; ++index)
        count += mClient->resolveGhost(index) != nullptr;
    return count;
}

}  // namespace Qor::NetTest
