// NetInterface: the direct handshake.
//
//     initiator                                    listener
//     ConnectChallengeRequest   (nonce)      ->
//                                            <-    ConnectChallengeResponse  (identity token, puzzle)
//     ConnectRequest  (token, solution, class) ->
//                                            <-    ConnectAccept or ConnectReject
//
// The listener keeps nothing until a request proves, by the token, that its sender receives at that address and, by
// the solution, that it has spent some work.

#include "qor/net/net_interface.h"

#include "qor/base/log.h"
#include "qor/base/platform.h"
#include "qor/crypto/sha256.h"
#include "qor/stream/bit_stream.h"

#include <cstring>

namespace Qor {

using enum NetConnectionState;

namespace {

/// A harder puzzle would take a client too long.
constexpr U32 MaxPuzzleDifficulty = 26;

template <class T>
std::span<const U8> bytesOf(const T& value)
{
    return {reinterpret_cast<const U8*>(&value), sizeof value};
}

}  // namespace

// The initiator

void NetInterface::startConnection(NetConnection* connection)
{
    QOR_ASSERT(connection->mState == NotConnected, "Cannot start unless it is in the NotConnected state.");

    addPendingConnection(connection);
    enterHandshakeState(connection, AwaitingChallengeResponse);
    sendConnectChallengeRequest(connection);
}

void NetInterface::sendConnectChallengeRequest(NetConnection* connection)
{
    logMessage(LogNetInterface, "Sending Connect Challenge Request to %s", connection->getNetAddressString());

    const ConnectionParameters& params = connection->mParams;
    PacketStream stream;
    stream.writeU8(ConnectChallengeRequest);
    params.mNonce.write(&stream);
    stream.writeFlag(params.mRequestKeyExchange);
    stream.writeFlag(params.mRequestCertificate);

    countHandshakeSend(connection);
    sendto(connection->getNetAddress(), &stream);
}

void NetInterface::handleConnectChallengeResponse(const Address& from, BitStream* stream)
{
    const RefPtr<NetConnection> connection = findPendingConnection(from);
    if (!connection || connection->mState != AwaitingChallengeResponse)
        return;

    ConnectionParameters params = connection->mParams;
    Nonce echoedNonce;
    echoedNonce.read(stream);
    stream->readU32(&params.mClientIdentity);
    params.mServerNonce.read(stream);
    stream->readU32(&params.mPuzzleDifficulty);
    if (echoedNonce != params.mNonce || params.mPuzzleDifficulty > MaxPuzzleDifficulty ||
        !readKeyOffer(connection, stream, params))
        return;

    logMessage(LogNetInterface, "Received Challenge Response: %8x", params.mClientIdentity);
    params.mPuzzleSolution = 0;
    connection->mParams = params;
    enterHandshakeState(connection, ComputingPuzzleSolution);
    continuePuzzleSolution(connection);
}

void NetInterface::continuePuzzleSolution(NetConnection* connection)
{
    ConnectionParameters& params = connection->mParams;
    if (!ClientPuzzleManager::solvePuzzle(params.mPuzzleSolution, params.mNonce, params.mServerNonce,
                                          params.mPuzzleDifficulty, params.mClientIdentity))
        return;

    logMessage(LogNetInterface, "Client puzzle solved in %d ms.",
               getRealMilliseconds() - connection->mConnectLastSendTime);
    enterHandshakeState(connection, AwaitingConnectResponse);
    sendConnectRequest(connection);
}

void NetInterface::sendConnectRequest(NetConnection* connection)
{
    const ConnectionParameters& params = connection->mParams;
    logMessage(LogNetInterface, "Sending connect request to %s",
               params.mIsLocal ? "local in-process server" : connection->getNetAddressString());

    PacketStream stream;
    stream.writeU8(ConnectRequest);
    params.mNonce.write(&stream);
    params.mServerNonce.write(&stream);
    stream.writeU32(params.mClientIdentity);
    stream.writeU32(params.mPuzzleDifficulty);
    stream.writeU32(params.mPuzzleSolution);
    writeRequestBody(connection, &stream);

    countHandshakeSend(connection);
    sendto(connection->getNetAddress(), &stream);
}

// The listener

U32 NetInterface::computeClientIdentityToken(const Address& client, const Nonce& nonce) const
{
    const U16 port = client.getPort();
    const Sha256Digest digest =
        computeSha256({bytesOf(port), bytesOf(client.getNetNum()), nonce.data, mIdentitySecret});

    U32 token = 0;
    std::memcpy(&token, digest.data(), sizeof token);
    return token;
}

void NetInterface::handleConnectChallengeRequest(const Address& from, BitStream* stream)
{
    Nonce nonce;
    nonce.read(stream);
    const bool wantsKeyExchange = stream->readFlag();
    const bool wantsCertificate = stream->readFlag();
    if (!stream->isValid())
        return;

    logMessage(LogNetInterface, "Received Connect Challenge Request from %s", from.toString());
    if (mAllowsConnections)
        sendConnectChallengeResponse(from, nonce, wantsKeyExchange, wantsCertificate);
}

void NetInterface::sendConnectChallengeResponse(const Address& to, const Nonce& nonce, bool wantsKeyExchange,
                                                bool wantsCertificate)
{
    const U32 token = computeClientIdentityToken(to, nonce);
    logMessage(LogNetInterface, "Sending Challenge Response: %8x", token);

    PacketStream stream;
    stream.writeU8(ConnectChallengeResponse);
    nonce.write(&stream);
    stream.writeU32(token);
    mPuzzles.getCurrentNonce().write(&stream);
    stream.writeU32(mPuzzles.getCurrentDifficulty());
    writeKeyOffer(&stream, wantsKeyExchange, wantsCertificate);
    sendto(to, &stream);
}

void NetInterface::handleConnectRequest(const Address& from, BitStream* stream)
{
    if (!mAllowsConnections)
        return;

    Request request(from);
    ConnectionParameters& params = request.params;
    params.mNonce.read(stream);
    params.mServerNonce.read(stream);
    stream->readU32(&params.mClientIdentity);
    stream->readU32(&params.mPuzzleDifficulty);
    stream->readU32(&params.mPuzzleSolution);
    params.mUsingCrypto = stream->readFlag();

    // Opening a sealed request is costly, so that waits until the puzzle has paid for it.
    if (!params.mUsingCrypto)
        readRequestBody(stream, request);
    if (!stream->isValid() || !admitConnectRequest(request))
        return;
    if (params.mUsingCrypto && !readRequestBody(stream, request))
        return;

    logMessage(LogNetInterface, "Received Connect Request %8x", params.mClientIdentity);
    replaceConnectionAt(from, "NewConnection");
    if (const RefPtr<NetConnection> connection = createConnection(request.className))
        answerConnectRequest(connection, request, stream);
}

RefPtr<NetConnection> NetInterface::createConnection(const std::string& className)
{
    return NetConnection::createByName(className.c_str());
}

/// Whether the request has earned a new connection. One that has not may still get an answer.
bool NetInterface::admitConnectRequest(const Request& request)
{
    const ConnectionParameters& params = request.params;
    if (params.mClientIdentity != computeClientIdentityToken(request.from, params.mNonce))
        return false;

    NetConnection* existing = findConnection(request.from);
    if (existing && existing->mParams.mNonce == params.mNonce &&
        existing->mParams.mServerNonce == params.mServerNonce) {
        sendConnectAccept(existing);  // The first one was lost.
        return false;
    }

    if (mPuzzles.checkSolution(params.mPuzzleSolution, params.mNonce, params.mServerNonce, params.mPuzzleDifficulty,
                               params.mClientIdentity) != PuzzleResult::PuzzleSolved) {
        sendConnectReject(params, request.from, TerminationReason::ReasonPuzzle);
        return false;
    }
    return true;
}

}  // namespace Qor
