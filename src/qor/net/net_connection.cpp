// NetConnection: how a connection starts and ends.

#include "qor/net/net_connection.h"

#include "qor/base/platform.h"
#include "qor/crypto/random.h"
#include "qor/crypto/symmetric_cipher.h"
#include "qor/net/net_interface.h"
#include "qor/stream/bit_stream.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace Qor {

// A connect request cannot ask for this base class: createByName() passes over entries registered
// with false.
QOR_IMPLEMENT_CONNECTION(NetConnection, false);

// Links the new entry in at the head of the list. sFirst is constant-initialized, so it is already
// null before the first static entry registers, whatever order the source files are initialized
// in.
ConnectionClassRep::ConnectionClassRep(NetClassRep* classRep, bool isRemotelyCreatable)
    : mNext(std::exchange(sFirst, this)), mClassRep(classRep), mIsRemotelyCreatable(isRemotelyCreatable)
{}

namespace {

/// Each connection is a source of its own in the log; 0 is every address that has none.
std::atomic<U32> gLastLogNumber{0};

}  // namespace

// The send sequence starts at a random number, and the acknowledged one starts equal to it, so
// nothing counts as in flight. When the log counter wraps to 0, max() turns that into 1, which
// keeps 0 free.
NetConnection::NetConnection()
    : mLogNumber(std::max<U32>(++gLastLogNumber, 1)), mFirstSendSeq(Random::readU32()), mSendSeq(mFirstSendSeq),
      mAckedSendSeq(mFirstSendSeq)
{
    mParams.mNonce.getRandom();
    setNetAddress(Address());
    // Gives a usable period and packet size before the peer has told its limits: the defaults
    // yield 96 ms and 240 bytes.
    computeNegotiatedRate();
}

NetConnection::~NetConnection()
{
    // Virtual calls made here no longer reach a derived class, so only this class's own packet
    // records are settled at this point.
    dropPacketsInFlight();
}

// An unknown name and a class that peers may not create give the same null result, so the caller
// cannot tell them apart.
RefPtr<NetConnection> NetConnection::createByName(const char* className)
{
    for (const ConnectionClassRep* entry = ConnectionClassRep::sFirst; entry; entry = entry->mNext) {
        if (!entry->mIsRemotelyCreatable || std::strcmp(entry->mClassRep->getClassName(), className) != 0)
            continue;

        auto* connection = dynamic_cast<NetConnection*>(entry->mClassRep->create());
        QOR_ASSERT(connection, "A connection class must derive from NetConnection.");
        return connection;
    }
    return nullptr;
}

void NetConnection::connect(NetInterface* netInterface, const Address& address, bool requestKeyExchange,
                            bool requestCertificate)
{
    mParams.mRequestKeyExchange = requestKeyExchange;
    mParams.mRequestCertificate = requestCertificate;
    mParams.mIsInitiator = true;

    setNetAddress(address);
    setInterface(netInterface);
    // Comes last because the interface is handed only this object and has to find the address and
    // the parameters in it.
    netInterface->startConnection(this);
}

void NetConnection::connectArranged(NetInterface* netInterface, const Vector<Address>& possibleAddresses,
                                    const Nonce& nonce, const Nonce& serverNonce,
                                    const RefPtr<ByteBuffer>& arrangedSecret, bool isInitiator, bool requestKeyExchange,
                                    bool requestCertificate)
{
    mParams.mRequestKeyExchange = requestKeyExchange;
    mParams.mRequestCertificate = requestCertificate;
    mParams.mIsInitiator = isInitiator;
    mParams.mIsArranged = true;
    mParams.mPossibleAddresses = possibleAddresses;
    mParams.mNonce = nonce;
    mParams.mServerNonce = serverNonce;
    // The connection gets a buffer of its own for the secret. The argument is dereferenced, so it
    // must not be null.
    mParams.mArrangedSecret = ByteBuffer::copyOf(arrangedSecret->getBuffer(), arrangedSecret->getBufferSize());

    setInterface(netInterface);
    netInterface->startArrangedConnection(this);
}

// Runs the whole handshake as direct calls between the two objects. It returns false when the peer
// cannot be created or either side refuses; only after success are states changed and callbacks
// run.
bool NetConnection::connectLocal(NetInterface* ownInterface, NetInterface* peerInterface)
{
    const RefPtr<Object> created = Object::createByName(getClassName());
    auto* peer = dynamic_cast<NetConnection*>(created.get());
    if (!peer)
        return false;

    mParams.mIsInitiator = true;
    // Both ends must be paired before the handshake, since each takes its first expected sequence
    // number from the other.
    pairLocally(*peer, ownInterface);
    peer->pairLocally(*this, peerInterface);

    if (!exchangeLocalHandshake(*peer)) {
        // Takes back the local marks, so that this object no longer passes for one end of a pair.
        mParams.mIsLocal = false;
        mRemoteConnection = nullptr;
        return false;
    }

    // Either callback may end the connection again.
    const std::array<RefPtr<NetConnection>, 2> ends{this, peer};
    // Both ends become Connected before either callback runs, so the first callback already finds
    // an established peer. The references in `ends` keep both objects alive even if a callback
    // ends the connection.
    mState = peer->mState = NetConnectionState::Connected;
    for (NetConnection* end : ends) {
        if (end->isEstablished())
            end->onConnectionEstablished();
    }
    // The interfaces get the ends only after both callbacks have run, and an end that was closed
    // meanwhile is left out.
    for (NetConnection* end : ends) {
        if (end->isEstablished())
            end->mInterface->addConnection(end);
    }
    return true;
}

void NetConnection::pairLocally(NetConnection& peer, NetInterface* ownInterface)
{
    mParams.mIsLocal = true;
    setInterface(ownInterface);
    // The peer's first data packet carries the number after this one, so it arrives as an advance
    // of one with no gap.
    setInitialRecvSequence(peer.getInitialSendSequence());
    setRemoteConnectionObject(&peer);
}

// One stream carries both messages. It is reset after each write so that reading starts at the
// beginning, and again before the answer is written. The refusal reason stays here; the caller
// learns only that the handshake failed.
bool NetConnection::exchangeLocalHandshake(NetConnection& peer)
{
    TerminationReason reason = TerminationReason::ReasonError;
    PacketStream stream;

    writeConnectRequest(&stream);
    stream.reset();
    if (!peer.readConnectRequest(&stream, reason))
        return false;

    stream.reset();
    peer.writeConnectAccept(&stream);
    stream.reset();
    return readConnectAccept(&stream, reason);
}

// An interface, when there is one, carries out the ending. Otherwise only the
// onConnectTerminated() callback runs and the state stays as it is.
void NetConnection::disconnect(TerminationReason reason, const char* text)
{
    if (mInterface) {
        mInterface->disconnect(this, reason, text);
        return;
    }

    // Letting go of this reference deletes a connection that nothing else holds.
    const RefPtr<NetConnection> self = this;
    onConnectTerminated(reason, text);
}

void NetConnection::onConnectionEstablished()
{
    if (isInitiator())
        setIsConnectionToServer();
    else
        setIsConnectionToClient();
}

U32 NetConnection::getNetClassGroup() const
{
    return NetClassGroupInvalid;
}

// The field order must match readConnectRequest(). The checksum lets the peer notice a class group
// that has the same number but different contents.
void NetConnection::writeConnectRequest(BitStream* stream)
{
    stream->writeU32(getNetClassGroup());
    stream->writeU32(NetClassRep::getClassGroupCRC(getNetClassGroup()));
}

bool NetConnection::readConnectRequest(BitStream* stream, TerminationReason& reason)
{
    U32 classGroup = 0;
    U32 classCRC = 0;
    stream->readU32(&classGroup);
    stream->readU32(&classCRC);

    // The group is compared first, so the checksum is looked up only for this side's own group and
    // never for an arbitrary number from the peer.
    if (classGroup == getNetClassGroup() && classCRC == NetClassRep::getClassGroupCRC(classGroup))
        return true;

    reason = TerminationReason::ReasonIncompatibleProtocol;
    return false;
}

// The text is stored along with the address, so a pointer from getNetAddressString() holds only
// until the next call of this method.
void NetConnection::setNetAddress(const Address& address)
{
    mAddress = address;
    mAddressString = address.toString();
}

NetInterface* NetConnection::getInterface() const
{
    return mInterface.get();
}

void NetConnection::setInterface(NetInterface* netInterface)
{
    mInterface = netInterface;
}

U32 NetConnection::getCurrentTime() const
{
    // Without an interface the real clock stands in, so times can be asked for before connecting.
    return mInterface ? mInterface->getCurrentTime() : getRealMilliseconds();
}

U32 NetConnection::getTimeSinceLastReceive() const
{
    // Unsigned subtraction stays right across a wrap: from 0xFFFFFFFE to 3 is 5 ms.
    return getCurrentTime() - mLastDataRecvTime;
}

void NetConnection::setInitialRecvSequence(U32 sequence)
{
    // With all three equal, nothing is waiting to be acknowledged, neither in packet headers nor
    // by the adaptive mode.
    mRecvSeq = mAckedRecvSeq = mRecvSeqAtLastAck = sequence;
}

// Once a cipher is set, outgoing packets are sealed and incoming ones must pass its check, so both
// ends need matching ciphers.
void NetConnection::setSymmetricCipher(SymmetricCipher* cipher)
{
    mCipher = cipher;
}

void NetConnection::setTranslatesStrings()
{
    // A repeated call keeps the existing table and what it has learned.
    if (!mStringTable)
        mStringTable = std::make_unique<ConnectionStringTable>();
}

void NetConnection::setSimulatedNetParams(F32 sendLoss, U32 sendLag, F32 recvLoss, U32 recvLag)
{
    mSimSendLoss = sendLoss;
    mSimSendLag = sendLag;
    mSimRecvLoss = recvLoss;
    mSimRecvLag = recvLag;
}

void NetConnection::setSimulatedNetParams(F32 loss, U32 lag)
{
    // The subtraction keeps odd values whole: a lag of 75 becomes 38 ms for sending and 37 ms for
    // receiving.
    setSimulatedNetParams(loss, lag - lag / 2, loss, lag / 2);
}

}  // namespace Qor
