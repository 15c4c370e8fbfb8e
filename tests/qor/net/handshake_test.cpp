/*
 * Walks through the connection handshake one datagram at a time and checks the exact bytes and the
 * states that follow. A direct connection goes from challenge request to response, connect request
 * and accept; the helpers run up to one of these and hand it back undelivered, so that a test can
 * cut, alter or repeat it. An arranged connection starts with punch packets from both sides
 * instead, sealed with a secret that both already share. Tests that don't care about single
 * packets let both ends run until they are connected.
 */
#include "qor/net/test_network.h"

#include "qor/crypto/sha256.h"
#include "qor/crypto/symmetric_cipher.h"

#include <numeric>

namespace Qor::NetTest {
namespace {

using enum NetConnectionState;
using enum TerminationReason;
using Endings = std::vector<Ending>;

constexpr U32 KeySize = 32;

Bytes bytesOf(const Nonce& nonce)
{
    return {nonce.data.begin(), nonce.data.end()};
}

Bytes bytesOf(U32 value)
{
    return packBits({{value, 32}});
}

/// The packet with a five-byte digest appended and everything from `start` on encrypted.
Bytes sealed(Bytes packet, U32 start, const ByteBuffer* secret)
{
    // The digest covers the whole packet in plain form, the clear start included, so it must be
    // computed before the encryption. It is then encrypted along with the rest.
    const Sha256Digest digest = computeSha256({packet});
    packet.insert(packet.end(), digest.begin(), digest.begin() + 5);
    SymmetricCipher(secret).encrypt(&packet[start], &packet[start], U32(packet.size()) - start);
    return packet;
}

class HandshakeTest : public NetworkTest
{
protected:
    ConnectionParameters& params() { return mClient->getConnectionParameters(); }
    // Read from the client at the time of the call, so the server's nonce is right only once its
    // challenge response has arrived.
    Bytes bothNonces() { return bytesOf(params().mNonce) + bytesOf(params().mServerNonce); }

    // Delivers the bytes as if they came from the client's address, which the server checks.
    void toServer(const Bytes& datagram) { mServerNet.deliver(mClientNet.getAddress(), datagram); }
    void toClient(const Bytes& datagram) { mClientNet.deliver(mServerNet.getAddress(), datagram); }

    // Each of these runs the handshake up to one packet, and returns that packet undelivered.
    Bytes challenge(bool requestKeyExchange = false)
    {
        // The datagram is caught on its way to the server, which has not seen it yet.
        mClient->connect(&mClientNet, mServerNet.getAddress(), requestKeyExchange, false);
        return mServerNet.intercept();
    }
    Bytes answerOfServer(const Bytes& datagram)
    {
        toServer(datagram);
        return mClientNet.intercept();
    }
    Bytes answerOfClient(const Bytes& datagram)
    {
        toClient(datagram);
        return mServerNet.intercept();
    }
    Bytes request() { return answerOfClient(answerOfServer(challenge())); }

    static std::vector<Field> classCounts() { return {{getEventCount(), 32}, {getObjectCount(), 16}}; }

    static void forEachCut(const Bytes& datagram, std::size_t upTo, const std::function<void(const Bytes&)>& action)
    {
        // Starts with an empty datagram and leaves out the one of full size when upTo is the whole
        // length.
        for (std::size_t size = 0; size < upTo; ++size)
            action(Bytes(datagram.begin(), datagram.begin() + size));
    }
};

TEST_F(HandshakeTest, DirectPacketsHaveKnownBytes)
{
    const Bytes challengeRequest = challenge(true);
    // The type, the client's nonce and two flags: the low bit asks for a key exchange, the other,
    // for a certificate, is off.
    EXPECT_EQ(challengeRequest, Bytes{0} + bytesOf(params().mNonce) + Bytes{0b01});

    const Bytes response = answerOfServer(challengeRequest);
    const Bytes connectRequest = answerOfClient(response);
    const Bytes token = bytesOf(params().mClientIdentity);
    // The last byte is zero because this server has no key to offer, even though the client asked
    // for one. Before it stand the token, the server's nonce and the puzzle's difficulty, 17, with
    // the lowest byte first.
    EXPECT_EQ(response, (Bytes{1} + bytesOf(params().mNonce) + token + bytesOf(params().mServerNonce) +
                         Bytes{17, 0, 0, 0} + Bytes{0}));

    // Written through a stream, since the two leading bits shift everything after them off the
    // byte boundaries.
    PacketStream body;
    body.writeInt(0b10, 2);  // No key exchange; size markers.
    body.writeU32(mClient->getInitialSendSequence());
    body.writeString("Peer");
    body.writeInt64(0xFFFFFFFF'00000000, 64);  // The game group and its check value.
    body.writeU32(getEventCount());
    body.writeU16(U16(getObjectCount()));
    EXPECT_EQ(connectRequest, Bytes{2} + bothNonces() + token + bytesOf(17) + bytesOf(params().mPuzzleSolution) +
                                  getWrittenBytes(body));

    const Bytes accept = answerOfServer(connectRequest);
    const U32 serverSequence = mServerNet.getPeer()->getInitialSendSequence();
    EXPECT_EQ(accept, Bytes{4} + bothNonces() + bytesOf(serverSequence) + packBits(classCounts()));

    // The client must be connected before it disconnects, and its notice again carries both
    // nonces.
    toClient(accept);
    mClient->disconnect(ReasonNone, "");
    EXPECT_EQ(mServerNet.intercept(), (Bytes{5} + bothNonces() + Bytes{20, 0}));
}

TEST_F(HandshakeTest, RefusalTellsTheClientItsReason)
{
    // The server makes its own Peer when the request arrives, so the refusal is set for the whole
    // class beforehand.
    Peer::sRefusal = ReasonServerFull;
    const Bytes reject = answerOfServer(request());
    EXPECT_EQ(reject, (Bytes{3} + bothNonces() + Bytes{14, 0}));

    // A reject that is cut short must not end the attempt; the client goes on waiting for a whole
    // one.
    forEachCut(reject, reject.size(), [&](const Bytes& cut) { toClient(cut); });
    EXPECT_EQ(mClient->getConnectionState(), AwaitingConnectResponse);

    toClient(reject);
    EXPECT_EQ(mClient->getConnectionState(), ConnectRejected);
    EXPECT_EQ(mClient->failedAttempts, (Endings{{ReasonServerFull, ""}}));
    EXPECT_TRUE(mServerNet.getConnectionList().empty());
}

TEST_F(HandshakeTest, CutOffPacketsHaveNoEffect)
{
    const Bytes challengeRequest = challenge();
    forEachCut(challengeRequest, challengeRequest.size(), [&](const Bytes& cut) { toServer(cut); });
    EXPECT_TRUE(mClientNet.isQuiet());

    const Bytes response = answerOfServer(challengeRequest);
    forEachCut(response, response.size(), [&](const Bytes& cut) { toClient(cut); });
    EXPECT_EQ(mClient->getConnectionState(), AwaitingChallengeResponse);

    // The group with its check value takes 8 bytes, the event count 4 and the object count 2. Cuts
    // inside this part have a test of their own.
    constexpr std::size_t ClassDataBytes = 14;
    const Bytes connectRequest = answerOfClient(response);
    forEachCut(connectRequest, connectRequest.size() - ClassDataBytes, [&](const Bytes& cut) { toServer(cut); });
    EXPECT_TRUE(mClientNet.isQuiet());

    // The whole request must still be accepted after all its cut copies, which shows that they
    // used nothing up.
    const Bytes accept = answerOfServer(connectRequest);
    forEachCut(accept, accept.size(), [&](const Bytes& cut) { toClient(cut); });
    EXPECT_EQ(mClient->getConnectionState(), AwaitingConnectResponse);

    toClient(accept);
    mServerNet.getPeer()->disconnect(ReasonBanned, "Go away");
    const Bytes disconnect = mClientNet.intercept();
    forEachCut(disconnect, disconnect.size(), [&](const Bytes& cut) { toClient(cut); });
    EXPECT_TRUE(mClient->isEstablished());

    toClient(disconnect);
    EXPECT_EQ(mClient->endings, (Endings{{ReasonBanned, "Go away"}}));
}

TEST_F(HandshakeTest, RequestCutInItsClassDataMakesNoConnection)
{
    Bytes connectRequest = request();
    connectRequest.pop_back();
    toServer(connectRequest);

    EXPECT_TRUE(mClientNet.isQuiet());
    EXPECT_TRUE(mServerNet.getConnectionList().empty());
}

TEST_F(HandshakeTest, RequestCountsOnlyFromTheChallengedAddressAndOnlyOnce)
{
    const Bytes connectRequest = request();
    Endpoint stranger;
    // The bytes are correct, but the challenge was answered from another address, so the server
    // must stay silent.
    mServerNet.deliver(stranger.getAddress(), connectRequest);
    EXPECT_TRUE(stranger.isQuiet());

    const Bytes accept = answerOfServer(connectRequest);
    // The client repeats its request if the accept is lost. The server has to give the same answer
    // again without making a second connection.
    EXPECT_EQ(answerOfServer(connectRequest), accept);
    EXPECT_EQ(mServerNet.getConnectionList().size(), 1);
}

TEST_F(HandshakeTest, OnlyRemotelyCreatableClassesCanBeRequested)
{
    EXPECT_TRUE(NetConnection::createByName("Peer"));
    EXPECT_FALSE(NetConnection::createByName("NetConnection"));
    EXPECT_FALSE(NetConnection::createByName("Dot"));
}

TEST_F(HandshakeTest, RefusedPuzzleIsRetriedOnce)
{
    // Type 1, nonces 16 and token 4 come before it: 21 bytes. Writing 1 there no longer agrees
    // with the 17 that the server set, so it refuses the solution.
    constexpr std::size_t DifficultyOffset = 21;
    const auto spoil = [](Bytes connectRequest) {
        connectRequest[DifficultyOffset] = 1;
        return connectRequest;
    };

    const Bytes firstRequest = request();
    const Nonce firstNonce = params().mNonce;
    // On the first refusal the client begins again with a new nonce, and the datagram caught here
    // is its new challenge request.
    const Bytes secondChallenge = answerOfClient(answerOfServer(spoil(firstRequest)));
    EXPECT_EQ(mClient->getConnectionState(), AwaitingChallengeResponse);
    EXPECT_NE(params().mNonce, firstNonce);

    // Read from the inside out: the server answers the second challenge, the client sends a
    // request, that one is spoiled too, and the second refusal ends the attempt.
    toClient(answerOfServer(spoil(answerOfClient(answerOfServer(secondChallenge)))));
    EXPECT_EQ(mClient->failedAttempts, (Endings{{ReasonPuzzle, ""}}));
}

TEST_F(HandshakeTest, UnusableChallengeResponsesAreIgnored)
{
    challenge();
    // Twelve bytes stand for the token (4) and the server's nonce (8). The client can't check
    // them, so their contents don't matter.
    const Bytes head = Bytes{1} + bytesOf(params().mNonce) + Bytes(12, 7);
    // After the difficulty come two flags, for a key and a certificate, and then each buffer with
    // its length in 10 bits. The key of no curve has 6 bytes: type 1, four of size and one more.
    const std::vector<Bytes> responses{
        Bytes{1} + Bytes(20, 7) + bytesOf(1) + Bytes{0},                                       // Not our nonce.
        head + bytesOf(27) + Bytes{0},                                                         // Too hard.
        head + bytesOf(1) + packBits({{0b01, 2}, {0, 10}}),                                    // An empty key.
        head + bytesOf(1) + packBits({{0b01, 2}, {6, 10}, {1, 8}, {0xFFFFFFFF, 32}, {0, 8}}),  // A key of no curve.
        head + bytesOf(1) + packBits({{0b11, 2}, {1, 10}, {0, 8}}),                            // A bad certificate.
    };

    for (const Bytes& response : responses) {
        toClient(response);
        EXPECT_EQ(mClient->getConnectionState(), AwaitingChallengeResponse);
        EXPECT_FALSE(params().mUsingCrypto);
    }

    // A good response still works, so the bad ones did not use up the attempt.
    toClient(head + bytesOf(1) + Bytes{0});
    EXPECT_EQ(mClient->getConnectionState(), AwaitingConnectResponse);
}

TEST_F(HandshakeTest, RefusedAcceptEndsTheAttemptWithNotice)
{
    request();
    // One event class more than the client has, so the client can't go along with the accept.
    toClient(Bytes{4} + bothNonces() + bytesOf(1) + packBits({{getEventCount() + 1, 32}, {0, 16}}));

    EXPECT_EQ(mClient->getConnectionState(), ConnectRejected);
    EXPECT_EQ(mClient->failedAttempts, (Endings{{ReasonError, ""}}));
}

TEST_F(HandshakeTest, UnansweredChallengeIsSentFiveTimes)
{
    // Keeps the server silent, so that the client has to repeat itself until it gives up.
    mServerNet.setAllowsConnections(false);
    challenge();
    for (U32 elapsed = 0; elapsed < 25'000; elapsed += TickMs) {
        mClock.advance(TickMs);
        mClientNet.processConnections();
    }

    S32 repeats = 0;
    // An empty result means that nothing more came. The first challenge was already taken by the
    // helper above, which leaves four of the five.
    for (Bytes repeat; !(repeat = mServerNet.intercept(20)).empty(); ++repeats)
        toServer(repeat);
    EXPECT_EQ(repeats, 4);
    EXPECT_TRUE(mClientNet.isQuiet());
    EXPECT_EQ(mClient->getConnectionState(), ConnectTimedOut);
    EXPECT_EQ(mClient->failedAttempts, (Endings{{ReasonTimedOut, "Timeout"}}));
}

TEST_F(HandshakeTest, NewAttemptReplacesTheConnectionOnBothSides)
{
    connectOverLoopback();
    // Keeps the old client to check how it ended, and puts a new one in its place.
    const RefPtr<Peer> oldClient = std::exchange(mClient, new Peer);
    const RefPtr<Peer> oldServer = mServer;

    mClient->connect(&mClientNet, mServerNet.getAddress());
    // Takes the goodbye of the old client away from the server. The server still has the old
    // connection when the new request comes, and must replace it by itself, hence the different
    // text on its side.
    EXPECT_EQ(mServerNet.intercept().front(), NetInterface::Disconnect);
    ASSERT_TRUE(runUntil([&] { return mClient->isEstablished(); }));

    EXPECT_EQ(oldClient->endings, (Endings{{ReasonSelfDisconnect, "Reconnecting"}}));
    EXPECT_EQ(oldServer->endings, (Endings{{ReasonSelfDisconnect, "NewConnection"}}));
    EXPECT_EQ(mServerNet.getConnectionList().size(), 1);
}

TEST_F(HandshakeTest, DestroyedInterfaceSaysGoodbye)
{
    // Optional, so that the interface can be destroyed in the middle of the test.
    std::optional<Endpoint> server(std::in_place);
    mClient->connect(&mClientNet, server->getAddress());
    ASSERT_TRUE(runUntil([&] {
        // This server is not the fixture's own, so it has to be served by hand while the client
        // waits.
        server->checkIncomingPackets();
        return mClient->isEstablished();
    }));

    server.reset();
    ASSERT_TRUE(runUntil([&] { return mClient->hasEnded(); }));
    EXPECT_EQ(mClient->endings, (Endings{{ReasonShutdown, ""}}));
}

TEST_F(HandshakeTest, KeyExchangeHidesAndGuardsTheTraffic)
{
    const auto key = makeRef<AsymmetricKey>(KeySize);
    const auto issuer = makeRef<AsymmetricKey>(KeySize);
    // The key and its certificate must be in place before the client asks for them. The issuer
    // signs, and the client needs just the issuer's key to check.
    mServerNet.setPrivateKey(key);
    mServerNet.setCertificate(makeRef<Certificate>(ByteBuffer::copyOf("host", 4), key, issuer));
    connectOverLoopback(true, true);
    ASSERT_TRUE(params().mUsingCrypto);
    EXPECT_TRUE(params().mCertificate->validate(issuer));

    constexpr U32 AllOnes = 0xFFFFFFFF;
    for (S32 i = 0; i < 3; ++i)
        mClient->s2rGuaranteed(AllOnes);
    const Bytes packet = takePacket(*mClient);
    // A run of 32 set bits holds at least three whole bytes wherever it starts: 7 bits at most are
    // lost to alignment, and 25 are left. Unencrypted values would therefore show up here.
    const Bytes telltale(3, 0xFF);
    EXPECT_TRUE(std::ranges::search(packet, telltale).empty());

    Bytes tampered = packet;
    tampered[packet.size() / 2] ^= 1;
    // The damaged copy goes first. If it were taken for the real packet, the values would be wrong
    // or the original would be dropped as a repeat.
    givePacket(*mServer, tampered);
    givePacket(*mServer, packet);
    EXPECT_EQ(mServer->guaranteed, std::vector<U32>(3, AllOnes));

    // Both nonces are right, but the notice is not encrypted, so the connection must ignore it.
    toServer(Bytes{5} + bothNonces() + Bytes{2, 0});
    EXPECT_TRUE(mServer->isEstablished());
    mClient->disconnect(ReasonIdle, "Sealed");
    toServer(mServerNet.intercept());
    EXPECT_EQ(mServer->endings, (Endings{{ReasonIdle, "Sealed"}}));
}

// Both ends are told the nonces, the secret and each other's addresses in advance, as if a third
// party had introduced them. No challenge or puzzle is needed.
class ArrangedTest : public HandshakeTest
{
protected:
    ArrangedTest()
    {
        mServer = new Peer;
        mNonce.getRandom();
        mServerNonce.getRandom();
        std::iota(mSecret->getBuffer(), mSecret->getBuffer() + mSecret->getBufferSize(), 1);
    }

    void arrange(const Address& clientAsKnown, bool requestKeyExchange = false)
    {
        // Both ends get the nonces in the same order, and the flag after the secret tells which
        // one is to send the connect request. The given address may differ from the real one.
        mServer->connectArranged(&mServerNet, {clientAsKnown}, mNonce, mServerNonce, mSecret, false,
                                 requestKeyExchange);
        mClient->connectArranged(&mClientNet, {mServerNet.getAddress()}, mNonce, mServerNonce, mSecret, true,
                                 requestKeyExchange);
    }

    Nonce mNonce;
    Nonce mServerNonce;
    RefPtr<ByteBuffer> mSecret = makeRef<ByteBuffer>(32);
};

TEST_F(ArrangedTest, PacketsHaveKnownBytes)
{
    arrange(mClientNet.getAddress());
    EXPECT_EQ(mServerNet.intercept(), sealed(Bytes{6} + bothNonces(), 9, mSecret));

    const Bytes serverPunch = mClientNet.intercept();
    // The type and the sender's own nonce, 1 + 8 = 9 bytes, stay readable. The side that waits for
    // the request puts its nonce first and adds a byte for the flags of its key, none here.
    EXPECT_EQ(serverPunch, sealed(Bytes{6} + bytesOf(mServerNonce) + bytesOf(mNonce) + Bytes{0}, 9, mSecret));

    Bytes forged = serverPunch;
    // The last byte belongs to the digest, so the punch fails its check and the client keeps
    // punching.
    forged.back() ^= 1;
    toClient(forged);
    EXPECT_EQ(mClient->getConnectionState(), SendingPunchPackets);

    // Unlike a direct request, this has no token, puzzle or class name.
    const Bytes body = packBits({{0b10, 2},
                                 {mClient->getInitialSendSequence(), 32},
                                 {0xFFFFFFFF'00000000, 64},
                                 {getEventCount(), 32},
                                 {getObjectCount(), 16}});
    const Bytes connectRequest = answerOfClient(serverPunch);
    EXPECT_EQ(connectRequest, sealed(Bytes{7} + bothNonces() + body, 9, mSecret));

    const Bytes accept = answerOfServer(connectRequest);
    EXPECT_EQ(answerOfServer(connectRequest), accept);
    toClient(accept);
    EXPECT_TRUE(mClient->isEstablished());
    EXPECT_TRUE(mServer->isEstablished());
}

TEST_F(ArrangedTest, FindsAPeerBehindAnotherPortAndExchangesKeys)
{
    Endpoint wrongPort;
    mServerNet.setPrivateKey(makeRef<AsymmetricKey>(KeySize));
    // The server punches at a port where nobody answers. It has to learn the real one from the
    // client's own packets.
    arrange(wrongPort.getAddress(), true);
    ASSERT_TRUE(runUntil([&] { return mClient->isEstablished(); }));
    EXPECT_TRUE(params().mUsingCrypto);

    mServer->s2rOrdered(5);
    EXPECT_TRUE(runUntil([&] { return mClient->ordered == std::vector<U32>{5}; }));
}

TEST_F(ArrangedTest, LeavesTheHostAndOtherWaitingJoinsAlone)
{
    const RefPtr<Peer> host = new Peer;
    // A finished connection between the same two interfaces, which the arranged one must not
    // replace.
    ASSERT_TRUE(host->connectLocal(&mClientNet, &mServerNet));
    arrange(mClientNet.getAddress());

    Endpoint absent;
    const RefPtr<Peer> otherJoin = new Peer;
    // The swapped nonces make this a different join. Its peer stays silent, so it has to wait
    // beside the first one and time out by itself.
    otherJoin->connectArranged(&mServerNet, {absent.getAddress()}, mServerNonce, mNonce, mSecret, false);

    EXPECT_TRUE(runUntil([&] { return mClient->isEstablished(); }));
    EXPECT_TRUE(host->isEstablished());

    ASSERT_TRUE(runUntil([&] { return otherJoin->getConnectionState() == ConnectTimedOut; }));
    S32 punches = 0;
    // Empty means that all the punches sent before the timeout have been counted.
    while (!absent.intercept(20).empty())
        ++punches;
    EXPECT_EQ(punches, 7);
}

}  // namespace
}  // namespace Qor::NetTest
