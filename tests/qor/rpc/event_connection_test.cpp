#include "qor/net/test_network.h"

#include <numeric>

namespace Qor::NetTest {
namespace {

using enum TerminationReason;
using Numbers = std::vector<U32>;
using Texts = std::vector<std::string>;
using Fields = std::vector<Field>;

constexpr Field More{1, 1};
constexpr Field End{0, 1};

Vector<U8> makeBytes(S32 count)
{
    Vector<U8> bytes;
    bytes.resize(count);
    std::iota(bytes.begin(), bytes.end(), U8(0));
    return bytes;
}

/// An event connection of the same group that has no ghosts and none of Peer's calls.
struct PlainConnection : EventConnection
{
    using EventConnection::beginReceivedPacket;
    using EventConnection::readPacket;
    using EventConnection::setEventClassCount;
    using EventConnection::takePacketError;

    U32 getNetClassGroup() const override { return NetClassGroupGame; }
};

class EventTest : public NetworkTest
{
protected:
    EventTest() { connectLocally(); }

    static Field classId(const std::string& name) { return {getEventId(name), getNextBinLog2(getEventCount())}; }

    void turnMarkersOff()
    {
        mClient->getConnectionParameters().mDebugSizeMarkers = false;
        mServer->getConnectionParameters().mDebugSizeMarkers = false;
    }

    /// Has the server read a packet body; returns its packet error.
    std::string readBody(const Fields& fields)
    {
        Bytes bytes = packBits(fields);
        BitStream stream(bytes.data(), U32(bytes.size()), 0);
        return mServer->readRecordedPacket(&stream).value_or("");
    }

    static Fields orderedAt(U32 seq, U32 number)
    {
        return {More, {0, 1}, {seq, 7}, classId("RPC_Peer_s2rOrdered"), {number, 32}};
    }

    static Fields join(std::initializer_list<Fields> parts)
    {
        Fields all;
        for (const Fields& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }
};

TEST_F(EventTest, SectionHasKnownBytes)
{
    mClient->s2rOrdered(7);
    mClient->s2rOrdered(8);
    mClient->s2rGuaranteed(9);
    BitStream stream;
    mClient->writeRecordedPacket(&stream);

    const Field marker{0xF00DBAAD, 32};
    const Field ordered = classId("RPC_Peer_s2rOrdered");
    const U32 eventBits = 16 + ordered.bitCount + 32;
    const U32 firstEnd = 32 + 1 + eventBits;
    const U32 secondEnd = firstEnd + 1 + 9 + eventBits;
    EXPECT_EQ(getWrittenBytes(stream),
              packBits(join({{marker},
                             {More, {firstEnd, 16}, classId("RPC_Peer_s2rGuaranteed"), {9, 32}, End},
                             {More, {0, 1}, {0, 7}, {secondEnd, 16}, ordered, {7, 32}},
                             {More, {1, 1}, {secondEnd + 2 + eventBits, 16}, ordered, {8, 32}, End},
                             {marker}})));
}

TEST_F(EventTest, LostPacketIsMadeUpForAsEachGuaranteeAsks)
{
    mServer->s2rOrdered(1);
    mServer->s2rGuaranteed(1);
    mServer->s2rUnguaranteed(1);
    takePacket(*mServer);

    mServer->s2rOrdered(2);
    mServer->s2rGuaranteed(2);
    mServer->s2rUnguaranteed(2);
    exchange();
    EXPECT_EQ(mClient->ordered, Numbers{});

    mServer->s2rOrdered(3);
    exchange();
    EXPECT_EQ(mClient->ordered, (Numbers{1, 2, 3}));
    EXPECT_EQ(mClient->guaranteed, (Numbers{2, 1}));
    EXPECT_EQ(mClient->unguaranteed, Numbers{2});
}

TEST_F(EventTest, AtMost126OrderedEventsAwaitAcknowledgement)
{
    for (U32 number = 0; number < 127; ++number)
        mServer->s2rOrdered(number);
    for (S32 packet = 0; packet < 5; ++packet)
        givePacket(*mClient, takePacket(*mServer));
    EXPECT_EQ(mClient->ordered.size(), 126u);

    exchange();
    exchange();
    EXPECT_EQ(mClient->ordered.size(), 127u);
}

TEST_F(EventTest, OversizedEventIsDroppedWithoutAGap)
{
    mServer->s2rOrdered(1);
    mServer->s2rText("Ann", "too long", makeBytes(600));
    mServer->s2rOrdered(2);
    run(500);
    mServer->s2rOrdered(3);
    run(500);

    EXPECT_EQ(mClient->ordered, (Numbers{1, 2, 3}));
    EXPECT_EQ(mClient->texts, Texts{});
}

TEST_F(EventTest, OversizedEventIsDroppedAlsoWhenNoPacketIsEverEmpty)
{
    mServer->s2rText("Ann", "too long", makeBytes(600));
    mServer->s2rOrdered(1);
    for (U32 round = 0; round < 3; ++round) {
        mServer->s2rUnguaranteed(round);  // Every packet opens with an event, as every game packet has moves.
        exchange();
    }

    EXPECT_EQ(mClient->texts, Texts{});
    EXPECT_EQ(mClient->ordered, Numbers{1});
    EXPECT_EQ(mClient->unguaranteed, (Numbers{0, 1, 2}));
}

TEST_F(EventTest, BufferTooLongForItsFieldIsDroppedWithItsEvent)
{
    const Vector<U8> bytes = makeBytes(BitStream::MaxByteBufferSize + 1);
    mServer->s2rQorSendDataParts(0, ByteBuffer::copyOf(bytes.data(), U32(bytes.size())));
    mServer->s2rOrdered(1);
    exchange();
    exchange();

    EXPECT_EQ(mClient->ordered, Numbers{1});
    EXPECT_EQ(mClient->endings, std::vector<Ending>{});
}

TEST_F(EventTest, LostEventThatOnlyJustFitWaitsForAShortHeader)
{
    exchange();
    mServer->s2rText("", "", makeBytes(537));
    ASSERT_GT(takePacket(*mServer).size(), 550u);
    mServer->s2rOrdered(1);
    exchange();

    mServer->setFixedRateParameters(50, 50, 8000, 8000);  // Announcing these lengthens the next header.
    exchange();
    EXPECT_EQ(mClient->texts, Texts{});
    exchange();
    EXPECT_EQ(mClient->texts, Texts{": ..."});
    EXPECT_EQ(mClient->ordered, Numbers{1});
}

TEST_F(EventTest, EventTakenBackLeavesNoTraceInLaterStrings)
{
    startGhosting();
    Dot& dot = mScene.add();
    dot.label = "player two";
    mServer->s2rText("Ann", "something else", makeBytes(300));
    mServer->s2rText("player one", "player three", makeBytes(300));
    exchange();
    ASSERT_EQ(mClient->texts, Texts{"Ann: something else..."});
    ASSERT_TRUE(findGhost(dot));
    EXPECT_EQ(findGhost(dot)->label, "player two");

    exchange();
    EXPECT_EQ(mClient->texts.back(), "player one: player three...");
}

TEST_F(EventTest, BigDataArrivesWholeAndInOrder)
{
    std::vector<Vector<U8>> sent;
    for (S32 size : {0, 505, 506, 507, 1018, 20'000}) {  // Some end just at or behind a part's border.
        sent.push_back(makeBytes(size));
        mServer->s2rBig(sent.back());
    }
    mServer->s2rOrdered(1);

    ASSERT_TRUE(runUntil([&] { return !mClient->ordered.empty(); }));
    EXPECT_EQ(mClient->big, sent);
}

TEST_F(EventTest, BigDataOfFourMebibytesIsDiscarded)
{
    const auto part = makeRef<ByteBuffer>(512);
    for (S32 count = 1; count <= 8193; ++count) {
        mServer->s2rQorSendDataParts(count == 8193, part);
        exchange();
    }
    mServer->s2rBig(makeBytes(3));
    exchange();

    EXPECT_TRUE(mClient->isEstablished());
    EXPECT_EQ(mClient->big, std::vector{makeBytes(3)});
}

TEST_F(EventTest, MalformedBigDataEndsTheConnection)
{
    turnMarkersOff();
    const auto readAsBigData = [&](const Fields& content) {
        Fields body{End, More, {0, 1}, {0, 7}, classId("RPC_EventConnection_s2rQorSendDataParts"), {1, 8}};
        const Bytes bytes = packBits(content);
        body.push_back({bytes.size(), 10});
        for (U8 byte : bytes)
            body.push_back({byte, 8});
        mServer->resetReceiveState();
        return readBody(join({body, {End}}));
    };

    EXPECT_EQ(readAsBigData({classId("RPC_EventConnection_s2rQorSendDataParts"), {1, 8}, {0, 10}}),
              "Invalid Packet -- RPC_EventConnection_s2rQorSendDataParts is not big data.");
    EXPECT_EQ(readAsBigData({classId("RPC_Peer_s2rOrdered"), {1, 32}}),
              "Invalid Packet -- RPC_Peer_s2rOrdered is not big data.");
    EXPECT_EQ(readAsBigData({classId("RPC_Peer_s2rBig"), {9, 8}}), "Invalid Packet -- broken bstream");
    EXPECT_EQ(mServer->ordered, Numbers{});
    EXPECT_TRUE(mServer->big.empty());
}

TEST_F(EventTest, MalformedEventsAreNamedAndNeverProcessed)
{
    const Field marker{0xF00DBAAD, 32};
    const Field guaranteed = classId("RPC_Peer_s2rGuaranteed");
    EXPECT_EQ(readBody({{0xF00DBAAE, 32}, End, End, marker}), "Invalid checksum.");
    EXPECT_EQ(readBody({marker, More, {1, 16}, guaranteed, {5, 32}, End, End, marker}),
              "Unpack did not match pack for event of class RPC_Peer_s2rGuaranteed.");

    turnMarkersOff();
    EXPECT_EQ(readBody({More, guaranteed, {5, 8}}), "Invalid Packet -- broken bstream");
    EXPECT_EQ(readBody({More, classId("RPC_Peer_s2cOneWay"), End, End}),
              "Invalid Packet -- event direction wrong. RPC_Peer_s2cOneWay");
    EXPECT_EQ(readBody({More, classId("RPCEV_Dot_s2cPoke"), End, End, End}), "Invalid Packet.");
    EXPECT_EQ(readBody({More, classId("RPC_GhostConnection_rpcEndGhosting"), End, End}), "Invalid packet.");

    mServer->setEventClassCount(3);
    EXPECT_EQ(readBody({More, {3, 2}, End, End}), "Invalid packet -- classId too high.");
    EXPECT_EQ(mServer->guaranteed, Numbers{});
}

TEST_F(EventTest, PacketErrorEndsBothSidesWithItsText)
{
    Bytes packet = takePacket(*mClient);
    packet[packet.size() - 2] ^= 1;
    givePacket(*mServer, packet);

    const std::vector<Ending> expected{{ReasonError, "Invalid checksum."}};
    EXPECT_EQ(mServer->endings, expected);
    EXPECT_EQ(mClient->endings, expected);
}

TEST_F(EventTest, RepeatedAndUnsortedSequenceNumbersBlockNothing)
{
    turnMarkersOff();
    EXPECT_EQ(readBody(join({{End}, orderedAt(2, 12), orderedAt(1, 11), orderedAt(1, 99), orderedAt(0, 10), {End}})),
              "");
    EXPECT_EQ(readBody(join({{End}, orderedAt(3, 13), {End}})), "");
    EXPECT_EQ(mServer->ordered, (Numbers{10, 11, 12, 13}));
}

TEST_F(EventTest, CallsOfOtherClassesAreIgnoredButObjectCallsNeedGhosting)
{
    const auto plain = makeRef<PlainConnection>();
    plain->setEventClassCount(getEventCount());
    plain->setConnectionState(NetConnectionState::Connected);
    plain->getConnectionParameters().mDebugSizeMarkers = false;
    const auto read = [&](const Fields& fields) {
        Bytes bytes = packBits(fields);
        BitStream stream(bytes.data(), U32(bytes.size()), 0);
        plain->beginReceivedPacket(&stream);
        plain->readPacket(&stream);
        return PlainConnection::takePacketError(&stream).value_or("");
    };

    EXPECT_EQ(read({More, classId("RPC_Peer_s2rGuaranteed"), {5, 32}, End, End}), "");
    EXPECT_EQ(read({More, classId("RPCEV_Dot_c2sPoke"), {1, 1}, {0, 18}, {5, 32}, End, End}), "Invalid Packet.");
}

TEST_F(EventTest, OlderPeerIsAcceptedOnlyAtAVersionBorder)
{
    const U32 border = getEventId("RPC_Peer_s2rNewerA");
    TerminationReason reason = ReasonError;
    const auto offer = [&](U32 count) {
        Bytes request = packBits({{0xFFFFFFFF'00000000, 64}, {count, 32}, {getObjectCount(), 16}});
        BitStream stream(request.data(), U32(request.size()), 0);
        return mServer->readConnectRequest(&stream, reason);
    };

    EXPECT_FALSE(offer(0));
    EXPECT_FALSE(offer(border + 1));
    EXPECT_EQ(reason, ReasonIncompatibleRPCCount);

    EXPECT_TRUE(offer(border));
    EXPECT_FALSE(mServer->postNetEvent(mServer->s2rNewerA_construct()));
    EXPECT_TRUE(mServer->postNetEvent(mServer->s2rOrdered_construct(1)));

    EXPECT_TRUE(offer(U32Max));
    EXPECT_TRUE(mServer->postNetEvent(mServer->s2rNewerB_construct()));
}

TEST_F(EventTest, EventsPostedBeforeTheHandshakeAreDiscarded)
{
    mClient = new Peer;
    mClient->s2rOrdered(1);
    connectLocally();
    mClient->s2rOrdered(2);
    exchange();

    EXPECT_EQ(mServer->ordered, Numbers{2});
}

}  // namespace
}  // namespace Qor::NetTest
