// NetInterface: what the direct and the arranged handshake share. Key exchange, accepting, rejecting, disconnecting.
//
// A handler reads all it needs and tests the stream before it answers or changes anything. Whatever fails a check is
// dropped without a word.

#include "qor/net/net_interface.h"

#include "qor/base/log.h"
#include "qor/crypto/random.h"
#include "qor/net/seal.h"

namespace Qor {

using enum NetConnectionState;
using enum TerminationReason;

namespace {

void writeTypeAndNonces(BitStream* stream, NetInterface::PacketType type, const ConnectionParameters& params)
{
    stream->writeU8(type);
    params.mNonce.write(stream);
    params.mServerNonce.write(stream);
}

/// Only who took part in the handshake knows both nonces.
bool readMatchingNonces(BitStream* stream, const ConnectionParameters& params)
{
    Nonce nonce;
    Nonce serverNonce;
    nonce.read(stream);
    serverNonce.read(stream);
    return stream->isValid() && nonce == params.mNonce && serverNonce == params.mServerNonce;
}

void sealIfEncrypted(BitStream* stream, U32 sealedPartStart, const ConnectionParameters& params)
{
    if (params.mUsingCrypto)
        seal(stream, sealedPartStart, params.mSharedSecret);
}

bool openIfEncrypted(BitStream* stream, const ConnectionParameters& params)
{
    return !params.mUsingCrypto || openSealedPart(stream, params.mSharedSecret);
}

void writeTermination(BitStream* stream, TerminationReason reason, const char* text)
{
    stream->writeEnum(U32(reason), TerminationReasonCount);
    stream->writeString(text);
}

std::pair<TerminationReason, std::string> readTermination(BitStream* stream)
{
    const auto reason = TerminationReason(stream->readEnum(TerminationReasonCount));
    return {reason, stream->readString()};
}

bool deriveSharedSecret(ConnectionParameters& params)
{
    if (!params.mPrivateKey->isValid() || !params.mPublicKey->isValid())
        return false;

    params.mSharedSecret = params.mPrivateKey->computeSharedSecretKey(*params.mPublicKey);
    return params.mSharedSecret.isValid();
}

void startSessionCipher(NetConnection* connection)
{
    const ConnectionParameters& params = connection->getConnectionParameters();
    if (params.mUsingCrypto)
        connection->setSymmetricCipher(new SymmetricCipher(params.mSymmetricKey.data(), params.mInitVector.data()));
}

}  // namespace

void NetInterface::enterHandshakeState(NetConnection* connection, NetConnectionState state)
{
    connection->mState = state;
    connection->mConnectSendCount = 0;
    connection->mConnectLastSendTime = mCurrentTime;
}

void NetInterface::countHandshakeSend(NetConnection* connection)
{
    ++connection->mConnectSendCount;
    connection->mConnectLastSendTime = mCurrentTime;
}

// Key exchange: the listener offers its key, the initiator answers with its own and a sealed session key.

void NetInterface::writeKeyOffer(BitStream* stream, bool wantsKeyExchange, bool wantsCertificate) const
{
    const bool hasKey = mPrivateKey && mPrivateKey->isValid();
    if (!stream->writeFlag(hasKey && (mRequiresKeyExchange || wantsKeyExchange)))
        return;

    if (stream->writeFlag(wantsCertificate && mCertificate))
        stream->writeByteBuffer(mCertificate);
    else
        stream->writeByteBuffer(mPrivateKey->getPublicKey());
}

bool NetInterface::readKeyOffer(NetConnection* connection, BitStream* stream, ConnectionParameters& params) const
{
    params.mUsingCrypto = stream->readFlag();
    if (!params.mUsingCrypto)
        return stream->isValid();

    if (stream->readFlag()) {
        params.mCertificate = makeRef<Certificate>(stream);
        if (!stream->isValid() || !params.mCertificate->isValid() ||
            !connection->validateCertificate(params.mCertificate, true))
            return false;
        params.mPublicKey = params.mCertificate->getPublicKey();
    } else {
        params.mPublicKey = makeRef<AsymmetricKey>(stream);
        if (!stream->isValid() || !params.mPublicKey->isValid() ||
            !connection->validatePublicKey(params.mPublicKey, true))
            return false;
    }

    const U32 keySize = params.mPublicKey->getKeySize();
    const bool ownKeyFits = mPrivateKey && mPrivateKey->getKeySize() == keySize;
    params.mPrivateKey = ownKeyFits ? mPrivateKey : makeRef<AsymmetricKey>(keySize);
    Random::read(params.mSymmetricKey.data(), params.mSymmetricKey.size());
    return deriveSharedSecret(params);
}

bool NetInterface::readKeyAnswer(BitStream* stream, ConnectionParameters& params) const
{
    if (!mPrivateKey)
        return false;

    params.mPublicKey = makeRef<AsymmetricKey>(stream);
    params.mPrivateKey = mPrivateKey;
    if (!stream->isValid() || !deriveSharedSecret(params) || !openSealedPart(stream, params.mSharedSecret))
        return false;

    Random::read(params.mInitVector.data(), params.mInitVector.size());
    return stream->readBytes(params.mSymmetricKey.size(), params.mSymmetricKey.data());
}

// Requesting and accepting

/// The part that both kinds of connect request end with. Only a direct one names its class.
void NetInterface::writeRequestBody(NetConnection* connection, BitStream* stream)
{
    const ConnectionParameters& params = connection->mParams;
    U32 sealedPartStart = 0;
    if (stream->writeFlag(params.mUsingCrypto)) {
        stream->writeByteBuffer(params.mPrivateKey->getPublicKey());
        sealedPartStart = beginSealedPart(stream);
        stream->writeBytes(params.mSymmetricKey.size(), params.mSymmetricKey.data());
    }

    stream->writeFlag(params.mDebugSizeMarkers);
    stream->writeU32(connection->getInitialSendSequence());
    if (!params.mIsArranged)
        stream->writeString(connection->getClassName());
    connection->writeConnectRequest(stream);
    sealIfEncrypted(stream, sealedPartStart, params);
}

/// Reads from behind the key-exchange flag up to the class's own data.
bool NetInterface::readRequestBody(BitStream* stream, Request& request) const
{
    if (request.params.mUsingCrypto && !readKeyAnswer(stream, request.params))
        return false;

    request.params.mDebugSizeMarkers = stream->readFlag();
    stream->readU32(&request.initialSequence);
    if (!request.params.mIsArranged)
        request.className = stream->readString();
    return stream->isValid();
}

/// Hands the request's findings to the connection, which reads the rest and decides.
void NetInterface::answerConnectRequest(NetConnection* connection, const Request& request, BitStream* stream)
{
    const RefPtr<NetConnection> held = connection;
    connection->mParams = request.params;
    connection->setNetAddress(request.from);
    connection->setInitialRecvSequence(request.initialSequence);
    connection->setInterface(this);

    TerminationReason reason = ReasonError;
    const bool isAccepted = connection->readConnectRequest(stream, reason);
    if (!stream->isValid())
        return;

    if (!isAccepted) {
        sendConnectReject(request.params, request.from, reason);
        removePendingConnection(connection);
        return;
    }

    establish(connection);
    if (connection->isEstablished())
        sendConnectAccept(connection);
}

void NetInterface::establish(NetConnection* connection)
{
    startSessionCipher(connection);
    addConnection(connection);
    removePendingConnection(connection);
    connection->mState = Connected;
    connection->onConnectionEstablished();
}

void NetInterface::sendConnectAccept(NetConnection* connection)
{
    logMessage(LogNetInterface, "Sending Connect Accept - connection established.");

    const ConnectionParameters& params = connection->mParams;
    PacketStream stream;
    writeTypeAndNonces(&stream, ConnectAccept, params);
    const U32 sealedPartStart = beginSealedPart(&stream);
    stream.writeU32(connection->getInitialSendSequence());
    connection->writeConnectAccept(&stream);
    if (params.mUsingCrypto)
        stream.writeBytes(params.mInitVector.size(), params.mInitVector.data());
    sealIfEncrypted(&stream, sealedPartStart, params);
    sendto(connection->getNetAddress(), &stream);
}

void NetInterface::handleConnectAccept(const Address& from, BitStream* stream)
{
    const RefPtr<NetConnection> connection = findPendingConnection(from);
    if (!connection || connection->mState != AwaitingConnectResponse)
        return;

    ConnectionParameters& params = connection->mParams;
    U32 initialSequence = 0;
    if (!readMatchingNonces(stream, params) || !openIfEncrypted(stream, params) || !stream->readU32(&initialSequence))
        return;

    TerminationReason reason = ReasonError;
    const bool isAccepted = connection->readConnectAccept(stream, reason);
    if (isAccepted && params.mUsingCrypto)
        stream->readBytes(params.mInitVector.size(), params.mInitVector.data());
    if (!stream->isValid())
        return;
    if (!isAccepted)
        return endAttempt(connection, ConnectRejected, reason, "");

    // The peer may have connected to us meanwhile, or an arranged attempt may have led to an old connection's peer.
    replaceConnectionAt(from, ReconnectingText);
    if (!mPendingConnections.contains(connection))
        return;

    connection->setInitialRecvSequence(initialSequence);
    establish(connection);
    logMessage(LogNetInterface, "Received Connect Accept - connection established.");
}

// Rejecting

void NetInterface::sendConnectReject(const ConnectionParameters& params, const Address& to, TerminationReason reason)
{
    PacketStream stream;
    writeTypeAndNonces(&stream, ConnectReject, params);
    writeTermination(&stream, reason, "");
    sendto(to, &stream);
}

void NetInterface::handleConnectReject(const Address& from, BitStream* stream)
{
    NetConnection* connection = findPendingConnection(from);
    if (!connection ||
        (connection->mState != AwaitingChallengeResponse && connection->mState != AwaitingConnectResponse))
        return;

    ConnectionParameters& params = connection->mParams;
    if (!readMatchingNonces(stream, params))
        return;

    const auto [reason, text] = readTermination(stream);
    if (!stream->isValid())
        return;

    logMessage(LogNetInterface, "Received Connect Reject - reason code %d (%s)", U32(reason), text.c_str());
    if (reason != ReasonPuzzle || params.mPuzzleRetried)
        return endAttempt(connection, ConnectRejected, reason, text.c_str());

    // The listener may have changed its nonce while we were solving, which deserves one more try.
    params.mPuzzleRetried = true;
    params.mNonce.getRandom();
    enterHandshakeState(connection, AwaitingChallengeResponse);
    sendConnectChallengeRequest(connection);
}

// Ending

void NetInterface::endAttempt(NetConnection* connection, NetConnectionState state, TerminationReason reason,
                              const char* text)
{
    const RefPtr<NetConnection> held = connection;
    connection->mState = state;
    removePendingConnection(connection);
    connection->onConnectTerminated(reason, text);
}

void NetInterface::endConnection(NetConnection* connection, NetConnectionState state, TerminationReason reason,
                                 const char* text)
{
    const RefPtr<NetConnection> held = connection;
    connection->mState = state;
    connection->onConnectionTerminated(reason, text);
    removeConnection(connection);
}

void NetInterface::disconnect(NetConnection* connection, TerminationReason reason, const char* text)
{
    if (connection->mState == NotConnected || mPendingConnections.contains(connection))
        return endAttempt(connection, connection->mState, reason, text);
    if (!connection->isEstablished())
        return;

    const RefPtr<NetConnection> held = connection;
    endConnection(connection, Disconnected, reason, text);

    if (const RefPtr<NetConnection> peer = connection->getRemoteConnectionObject()) {
        connection->setRemoteConnectionObject(nullptr);
        peer->setRemoteConnectionObject(nullptr);
        peer->disconnect(reason, text);
    } else if (!connection->mParams.mIsLocal) {
        sendDisconnect(connection, reason, text);
    }
}

void NetInterface::handleConnectionError(NetConnection* connection, const char* text)
{
    disconnect(connection, ReasonError, text);
}

void NetInterface::sendDisconnect(NetConnection* connection, TerminationReason reason, const char* text)
{
    PacketStream stream;
    writeTypeAndNonces(&stream, Disconnect, connection->mParams);
    const U32 sealedPartStart = beginSealedPart(&stream);
    writeTermination(&stream, reason, text);
    sealIfEncrypted(&stream, sealedPartStart, connection->mParams);
    sendto(connection->getNetAddress(), &stream);
}

void NetInterface::handleDisconnect(const Address& from, BitStream* stream)
{
    NetConnection* connection = findConnection(from);
    if (!connection || !readMatchingNonces(stream, connection->mParams) ||
        !openIfEncrypted(stream, connection->mParams))
        return;

    const auto [reason, text] = readTermination(stream);
    if (stream->isValid())
        endConnection(connection, Disconnected, reason, text.c_str());
}

}  // namespace Qor
