/*
 * Checks connections at three levels. BareConnectionTest compares a plain NetConnection bit by bit
 * with headers that header() spells out by hand, so a mistake shared by its reader and writer
 * still shows. ConnectionTest joins Peers, hands packets over in chosen orders or lets the manual
 * clock run, then reads the lists in which a Peer notes what happened to it. ClockWrapTest times
 * an exchange while the millisecond counter wraps.
 */
#include "qor/net/test_network.h"

namespace Qor::NetTest {
namespace {

using enum TerminationReason;
using Endings = std::vector<Ending>;
using Fates = std::vector<bool>;

enum PacketType : U32
{
    Data,
    Ping,
    Ack,
};

// Lists the header fields in wire order. The sequence number is split: its low 5 bits share the
// first byte with type and marker, and 6 more follow. packBits() drops the higher bits, so full
// 32-bit numbers may be passed. With ackBytes 0 the mask takes no room.
std::vector<Field> header(U32 type, U32 sequence, U32 highestAck, U32 ackBytes = 0, U32 ackMask = 0, U32 delay = 0)
{
    return {{type, 2},     {sequence, 5},           {1, 1},    {sequence >> 5, 6}, {highestAck, 10},
            {ackBytes, 3}, {ackMask, ackBytes * 8}, {delay, 8}};
}

/// A connection that adds nothing to its packets.
class BareConnectionTest : public NetworkTest
{
protected:
    BareConnectionTest()
    {
        mBare->setNetAddress(mServerNet.getAddress());
        mBare->setInterface(&mClientNet);
    }

    Bytes write(NetConnection::NetPacketType type)
    {
        PacketStream stream;
        mBare->writeRawPacket(&stream, type);
        return getWrittenBytes(stream);
    }

    void receive(U32 sequence) { givePacket(*mBare, packBits(header(Data, sequence, mFirst))); }

    RefPtr<NetConnection> mBare = new NetConnection;
    U32 mFirst = mBare->getInitialSendSequence();
};

TEST_F(BareConnectionTest, HeaderAndRateSectionHaveKnownBytes)
{
    mBare->setInitialRecvSequence(1000);
    mBare->setFixedRateParameters(20, 30, 4000, 5000);
    receive(1001);
    receive(1003);
    mClock.advance(100);
    mClientNet.processConnections();

    // Mask bit 0 stands for 1003, bit 1 for the missing 1002 and bit 2 for 1001, hence 0b101. The
    // 100 ms of delay appear as 12, the whole part of 100 / 8.
    std::vector<Field> first = header(Data, mFirst + 1, 1003, 1, 0b101, 12);
    // The receiving limits precede the sending ones, and the periods go out less one: 30 as 29, 20
    // as 19.
    first.insert(first.end(), {{1, 1}, {0, 1}, {5000, 16}, {4000, 16}, {29, 11}, {19, 11}});
    EXPECT_EQ(write(NetConnection::NetPacketType::DataPacket), packBits(first));
    // A ping repeats the last data packet's number instead of taking a new one.
    EXPECT_EQ(write(NetConnection::NetPacketType::PingPacket), packBits(header(Ping, mFirst + 1, 1003, 1, 0b101, 12)));
    EXPECT_EQ(write(NetConnection::NetPacketType::DataPacket), packBits(header(Data, mFirst + 2, 1003, 1, 0b101, 12)));
}

TEST_F(BareConnectionTest, WindowReachesThirtyOneAheadAlsoAcrossTheWrap)
{
    const U32 start = U32Max - 10;
    mBare->setInitialRecvSequence(start);

    receive(start + 32);
    EXPECT_EQ(mBare->getRecvGapCount(), 0u);
    // This number wraps to 20. It is accepted, and the 30 numbers skipped before it count as gaps.
    receive(start + 31);
    EXPECT_EQ(mBare->getRecvGapCount(), 30u);

    receive(start + 30);  // Too late.
    receive(start + 33);
    // Bits 0 and 2 stand for start + 33 and start + 31; the late start + 30 stays unmarked.
    EXPECT_EQ(write(NetConnection::NetPacketType::AckPacket), packBits(header(Ack, mFirst, start + 33, 4, 0b101)));
}

TEST_F(BareConnectionTest, BadHeadersReportNothing)
{
    write(NetConnection::NetPacketType::DataPacket);
    // Names the one data packet sent but leaves its mask bit clear, so an intact copy counts one
    // loss. Its 43 bits fill 6 bytes; without the last byte only 40 remain and the delay is cut
    // short.
    const Bytes lossReport = packBits(header(Ack, 0, mFirst + 1, 1, 0));
    Bytes withoutMarker = lossReport;
    withoutMarker[0] &= 0x7F;

    for (const Bytes& bad :
         {Bytes(lossReport.begin(), lossReport.end() - 1), withoutMarker, packBits(header(Ack, 0, mFirst + 2, 1, 0)),
          packBits(header(3, 0, mFirst + 1, 1, 0)), packBits(header(Ack, 0, mFirst + 1, 5, 0))}) {
        givePacket(*mBare, bad);
        EXPECT_EQ(mBare->getDroppedCount(), 0u);
    }

    givePacket(*mBare, lossReport);
    EXPECT_EQ(mBare->getDroppedCount(), 1u);
}

TEST_F(BareConnectionTest, AdaptiveReceiverAcknowledgesWhateverNumberThePeerStartsAt)
{
    // Negative if read as signed, so a signed comparison with zero would take it for an old
    // number.
    const U32 start = 0x90000000;
    mBare->setIsAdaptive();
    mBare->setInitialRecvSequence(start);
    receive(start + 1);
    mBare->checkPacketSend(false, mClock.now());

    EXPECT_EQ(mBare->getSendPacketCount(), 1u);
}

using ConnectionTest = NetworkTest;

TEST_F(ConnectionTest, SenderLearnsTheFateOfEachPacketInOrder)
{
    connectLocally();
    mServer->s2rUnguaranteed(1);
    const Bytes first = takePacket(*mServer);
    const Bytes second = takePacket(*mServer);
    const Bytes third = takePacket(*mServer);

    // The repeated first packet must not deliver its message twice. Once third has come, second
    // counts as lost even though it arrives afterwards.
    for (const Bytes& packet : {first, first, third, second})
        givePacket(*mClient, packet);
    givePacket(*mServer, takePacket(*mClient));

    EXPECT_EQ(mClient->unguaranteed, std::vector<U32>{1});
    EXPECT_EQ(mServer->fates, (Fates{true, false, true}));
}

TEST_F(ConnectionTest, StricterRateHoldsEvenWhenItsAnnouncementIsLost)
{
    connectLocally();
    mServer->alwaysSends = mClient->alwaysSends = true;
    mServer->setFixedRateParameters(20, 20, 8000, 8000);
    mClient->setFixedRateParameters(20, 200, 8000, 8000);
    // Throws away the client's first data packet, the one that carries its rate limits. The
    // following 5000 ms leave time to announce them again.
    takePacket(*mClient);
    run(5000);

    const U32 before = mServer->getSendPacketCount();
    run(10'000);
    // The client's receiving period of 200 ms overrides the server's own 20 ms: 10'000 / 200 = 50.
    EXPECT_NEAR(mServer->getSendPacketCount() - before, 50, 1);
}

TEST_F(ConnectionTest, SendingStopsAtThirtyUnacknowledgedPacketsUntilAPingIsAnswered)
{
    connectLocally();
    mServer->alwaysSends = true;
    // Loses what the client receives, so no acknowledgement comes back and the server's window
    // fills.
    mClient->setSimulatedNetParams(0, 0, 1, 0);
    run(4000);
    EXPECT_EQ(mServer->getSendPacketCount(), 30u);

    mClient->setSimulatedNetParams(0, 0);
    ASSERT_TRUE(runUntil([&] { return !mServer->fates.empty(); }));
    EXPECT_EQ(mServer->fates, Fates(30, false));
}

TEST_F(ConnectionTest, AdaptiveSenderOutrunsTheFixedRateOnBareAcknowledgements)
{
    mClient->setIsAdaptive();
    connectLocally();
    for (U32 number = 0; number < 3000; ++number)
        mClient->s2rGuaranteed(number);

    // At the default fixed rate this would take nine seconds.
    EXPECT_TRUE(runUntil([&] { return mServer->guaranteed.size() == 3000; }, 4000));
    EXPECT_TRUE(mServer->isAdaptive());
}

TEST_F(ConnectionTest, SilentPeerTimesOutUnlessItIsInThisProcess)
{
    const RefPtr<Peer> local = new Peer;
    ASSERT_TRUE(local->connectLocal(&mClientNet, &mServerNet));
    connectOverLoopback();
    run(100'000);
    ASSERT_TRUE(mClient->isEstablished());

    local->setSimulatedNetParams(1, 0);
    mClient->setSimulatedNetParams(1, 0);
    run(50'000);
    EXPECT_TRUE(mClient->isEstablished());
    run(30'000);
    EXPECT_EQ(mClient->getConnectionState(), NetConnectionState::TimedOut);
    EXPECT_EQ(mClient->endings, (Endings{{ReasonTimedOut, "Timeout"}}));
    EXPECT_TRUE(local->isEstablished());
}

TEST_F(ConnectionTest, RefusedLocalConnectionLeavesNothingBehind)
{
    // The refusal is static and would outlive this test; the fixture's destructor resets it.
    Peer::sRefusal = ReasonBanned;
    EXPECT_FALSE(mClient->connectLocal(&mClientNet, &mServerNet));
    EXPECT_FALSE(mClient->isLocalConnection());
    EXPECT_TRUE(mServerNet.getConnectionList().empty());
}

TEST_F(ConnectionTest, HandlerMayEndTheConnectionItRunsOn)
{
    connectLocally();
    const RefPtr<Peer> bystander = new Peer;
    ASSERT_TRUE(bystander->connectLocal(&mClientNet, &mServerNet));
    bystander->s2rOrdered(1);
    mClient->s2rHangUp();
    mClient->s2rOrdered(2);

    // Gives up the fixture's references, so the SafePtrs turn null only if nothing else keeps the
    // two ends alive after the tick.
    const SafePtr<Peer> client = std::exchange(mClient, nullptr).get();
    const SafePtr<Peer> server = std::exchange(mServer, nullptr).get();
    tick();

    EXPECT_FALSE(client);
    EXPECT_FALSE(server);
    EXPECT_EQ(mServerNet.getPeer()->ordered, std::vector<U32>{1});
}

TEST_F(ConnectionTest, InfoPacketsReachTheSubclass)
{
    struct Listener : Endpoint
    {
        void handleInfoPacket(const Address&, U8 type, BitStream* stream) override
        {
            seen = seen + Bytes{type, U8(stream->readInt(8))};
        }
        Bytes seen;
    } listener;

    // Types 8 and 127 get through. 7 lies below them, 0x85 has the top bit set, which header()
    // uses as its marker, and an empty datagram has no type.
    for (const Bytes& datagram : {Bytes{}, Bytes{7, 1}, Bytes{8, 2}, Bytes{127, 3}, Bytes{0x85, 4}})
        listener.deliver(mClientNet.getAddress(), datagram);
    EXPECT_EQ(listener.seen, (Bytes{8, 2, 127, 3}));
}

class ClockWrapTest : public NetworkTest
{
protected:
    ClockWrapTest() : NetworkTest(U32Max - 3000) {}
};

TEST_F(ClockWrapTest, SimulatedLagHoldsOnBothLegsWhileTheClockWraps)
{
    connectOverLoopback();
    mClient->alwaysSends = mServer->alwaysSends = true;
    mClient->setSimulatedNetParams(0, 400);
    run(1000);

    // The clock wraps 3001 ms after its start. With 1000 ms already run and more than 200 ms a
    // round, 15 rounds cross that point.
    for (U32 number = 0; number < 15; ++number) {
        const U32 sent = mClock.now();
        mServer->s2rOrdered(number);
        ASSERT_TRUE(runUntil([&] { return mClient->ordered.size() > number; }, 400));
        // The 400 ms are split between the two legs. The unsigned difference stays right when
        // now() has wrapped past sent.
        EXPECT_GT(mClock.now() - sent, 200u);
    }
    EXPECT_NEAR(mClient->getRoundTripTime(), 430, 30);
    EXPECT_EQ(mClient->getRecvGapCount() + mServer->getRecvGapCount(), 0u);
}

}  // namespace
}  // namespace Qor::NetTest
