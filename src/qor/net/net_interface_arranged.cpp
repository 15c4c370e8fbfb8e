// NetInterface: the arranged handshake, for peers behind firewalls.
//
// A third party gives both sides two nonces, a secret and the other's possible addresses. Both send Punch packets to
// all of those, which opens their own firewalls. When one reaches the initiator, it answers to that address with an
// ArrangedConnectRequest, which is accepted or rejected as a direct one is.

#include "qor/net/net_interface.h"

#include "qor/base/log.h"
#include "qor/net/seal.h"

namespace Qor {

using enum NetConnectionState;

namespace {

constexpr S32 MaxPossibleAddresses = 5;

/// Each side's punch opens with its own nonce in the clear, and has the other's under the seal.
const Nonce& getOwnNonce(const ConnectionParameters& params)
{
    return params.mIsInitiator ? params.mNonce : params.mServerNonce;
}

const Nonce& getPeerNonce(const ConnectionParameters& params)
{
    return params.mIsInitiator ? params.mServerNonce : params.mNonce;
}

bool isPossibleHost(const ConnectionParameters& params, const Address& address)
{
    return std::ranges::any_of(params.mPossibleAddresses,
                               [&](const Address& possible) { return possible.isEqualAddress(address); });
}

/// Address translation may show a peer under another port than the third party saw.
void learnPort(ConnectionParameters& params, const Address& address)
{
    Vector<Address>& known = params.mPossibleAddresses;
    if (known.size() < MaxPossibleAddresses && !known.contains(address) && isPossibleHost(params, address))
        known.push_back(address);
}

bool openArrangedSeal(BitStream* stream, const ConnectionParameters& params, const Nonce& expected)
{
    if (!openSealedPart(stream, params.mArrangedSecret))
        return false;

    Nonce nonce;
    nonce.read(stream);
    return stream->isValid() && nonce == expected;
}

}  // namespace

void NetInterface::startArrangedConnection(NetConnection* connection)
{
    enterHandshakeState(connection, SendingPunchPackets);
    addPendingConnection(connection);
    sendPunchPackets(connection);
}

void NetInterface::sendPunchPackets(NetConnection* connection)
{
    const ConnectionParameters& params = connection->mParams;
    PacketStream stream;
    stream.writeU8(Punch);
    getOwnNonce(params).write(&stream);
    const U32 sealedPartStart = beginSealedPart(&stream);
    getPeerNonce(params).write(&stream);
    if (!params.mIsInitiator)
        writeKeyOffer(&stream, params.mRequestKeyExchange, params.mRequestCertificate);
    seal(&stream, sealedPartStart, params.mArrangedSecret);

    countHandshakeSend(connection);
    for (const Address& address : params.mPossibleAddresses) {
        logMessage(LogNetInterface, "Sending punch packet (%s, %s) to %s", params.mNonce.toString().c_str(),
                   params.mServerNonce.toString().c_str(), address.toString());
        sendto(address, &stream);
    }
}

void NetInterface::handlePunch(const Address& from, BitStream* stream)
{
    Nonce firstNonce;
    firstNonce.read(stream);
    if (!stream->isValid())
        return;

    logMessage(LogNetInterface, "Received punch packet from %s - %s", from.toString(), firstNonce.toString().c_str());
    for (NetConnection* connection : ConnectionList(mPendingConnections)) {
        if (connection->mState != SendingPunchPackets || firstNonce != getPeerNonce(connection->mParams))
            continue;

        learnPort(connection->mParams, from);
        if (!connection->isInitiator() || !openPunch(connection, stream))
            continue;

        logMessage(LogNetInterface, "Punch from %s matched nonces - connecting...", from.toString());
        connection->setNetAddress(from);
        enterHandshakeState(connection, AwaitingConnectResponse);
        return sendArrangedConnectRequest(connection);
    }
}

/// Works on a copy, because a wrong secret garbles the bytes and the next connection may hold the right one.
bool NetInterface::openPunch(NetConnection* connection, const BitStream* punch) const
{
    std::vector<U8> bytes(punch->getBytes().begin(), punch->getBytes().end());
    BitStream stream(bytes.data(), U32(bytes.size()), 0);
    stream.setBitPosition(punch->getBitPosition());

    ConnectionParameters params = connection->mParams;
    if (!openArrangedSeal(&stream, params, params.mNonce) || !readKeyOffer(connection, &stream, params))
        return false;

    connection->mParams = params;
    return true;
}

void NetInterface::sendArrangedConnectRequest(NetConnection* connection)
{
    logMessage(LogNetInterface, "Sending Arranged Connect Request");

    const ConnectionParameters& params = connection->mParams;
    PacketStream stream;
    stream.writeU8(ArrangedConnectRequest);
    params.mNonce.write(&stream);
    const U32 sealedPartStart = beginSealedPart(&stream);
    params.mServerNonce.write(&stream);
    writeRequestBody(connection, &stream);
    seal(&stream, sealedPartStart, params.mArrangedSecret);

    countHandshakeSend(connection);
    sendto(connection->getNetAddress(), &stream);
}

void NetInterface::handleArrangedConnectRequest(const Address& from, BitStream* stream)
{
    Nonce nonce;
    nonce.read(stream);
    if (!stream->isValid())
        return;

    NetConnection* existing = findConnection(from);
    if (existing && existing->mParams.mNonce == nonce)
        return sendConnectAccept(existing);  // The first one was lost.

    const RefPtr<NetConnection> connection = findArrangedListener(from, nonce);
    if (!connection)
        return;

    Request request(from);
    request.params = connection->mParams;
    if (!openArrangedSeal(stream, request.params, request.params.mServerNonce))
        return;

    request.params.mUsingCrypto = stream->readFlag();
    if (!readRequestBody(stream, request))
        return;

    logMessage(LogNetInterface, "Received Arranged Connect Request");
    replaceConnectionAt(from, "");
    answerConnectRequest(connection, request, stream);
}

NetConnection* NetInterface::findArrangedListener(const Address& from, const Nonce& nonce) const
{
    for (NetConnection* connection : mPendingConnections) {
        const ConnectionParameters& params = connection->mParams;
        if (connection->mState == SendingPunchPackets && !params.mIsInitiator && params.mNonce == nonce &&
            isPossibleHost(params, from))
            return connection;
    }
    return nullptr;
}

}  // namespace Qor
