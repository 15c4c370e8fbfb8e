// The move queue on its own: the test carries the packets, and decides which of them arrive.

#include "vorn/game/protocol/control_object_connection.h"

#include "support/qor/hex.h"
#include "vorn/game/world/qb_object.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

using Test::hexOf;

/// Notes the length of each move that it is given.
class Tracer : public QbObject
{
public:
    // Runs on both ends: on the client when a move is queued, on the server when a move has
    // arrived and its time credit covers it.
    void idle(IdleCallPath) override { times.push_back(getCurrentMove().time); }
    Point getPos() const override { return {}; }

    Vector<U32> times;
};

class End : public ControlObjectConnection
{
public:
    using ControlObjectConnection::allocNotify, ControlObjectConnection::packetReceived;
    using ControlObjectConnection::readPacket, ControlObjectConnection::writePacket;
    using ControlObjectConnection::takePacketError;

    explicit End(bool isClient)
    {
        getConnectionParameters().mIsInitiator = isClient;
        getConnectionParameters().mDebugSizeMarkers = false;
        setControlObject(&object);
    }

    Tracer object;
};

enum class Fate
{
    Lost,
    // The server has the packet but the client is not told, so the same moves go out again.
    Arrives,
    Acknowledged,
};

class MoveQueueTest : public ::testing::Test
{
protected:
    void addMove(U32 ms)
    {
        Move move;
        move.time = ms;
        client.addPendingMove(move);
    }

    /// Answers the packet's bytes.
    std::string send(Fate fate)
    {
        Qor::PacketStream packet;
        const auto notify = client.allocNotify();
        client.writePacket(&packet, notify.get());
        const std::string bytes = hexOf(packet);

        // Goes back to the start, so that the server reads what the client has just written.
        packet.reset();
        if (fate != Fate::Lost)
            server.readPacket(&packet);
        if (fate == Fate::Acknowledged)
            client.packetReceived(notify.get());
        return bytes;
    }

    /// The client reads a packet that starts with these bits.
    bool receiveFromServer(U32 firstBits)
    {
        Qor::PacketStream packet;
        packet.writeU32(firstBits);
        packet.reset();
        client.readPacket(&packet);
        return !End::takePacketError(&packet);
    }

    End client{true};
    End server{false};
};

TEST_F(MoveQueueTest, PacketHoldsChecksumIndexCountAndMoves)
{
    addMove(60);
    // Without an object the checksum stays zero. Fields fill each byte from its low bit up: in 41
    // 1e the low 6 bits give a count of 1, the next bit is the flag, and the 7 after it add up to
    // 4 + 8 + 16 + 32 = 60 ms.
    client.setControlObject(nullptr);

    // No checksum, index 1, then 6 bits of count, the flag "as before" and 7 bits of time.
    EXPECT_EQ(send(Fate::Lost), "000001411e");
}

TEST_F(MoveQueueTest, ShortMovesMergeUntilTheyAreSent)
{
    server.addToTimeCredit(500);
    for (const U32 ms : {20, 20, 20})
        addMove(ms);
    send(Fate::Arrives);
    // The 20 has been sent by now, so it may not grow to 25. The second packet carries 40 and 20
    // again, and the server applies only the 5.
    addMove(5);
    send(Fate::Arrives);

    EXPECT_EQ(server.object.times, (Vector<U32>{40, 20, 5}));
}

TEST_F(MoveQueueTest, FullQueueDropsNewMoves)
{
    for (S32 i = 0; i < 70; i++)
        addMove(50);

    // 63 is the most that 6 bits of count can hold. The 7 dropped moves are not applied on the
    // client either, as the server would never hear of them.
    EXPECT_EQ(client.getPendingMoveCount(), 63);
    EXPECT_EQ(client.object.times.size(), 63);
}

TEST_F(MoveQueueTest, EachMoveIsAppliedOnceAcrossLossAndTheWrapOfIndices)
{
    // No move meets three losses in a row: one made at the first Lost arrives with its third
    // packet. The last round has i = 599, and 599 % 6 = 5 is Acknowledged, which empties the
    // queue.
    const Fate fates[] = {Fate::Lost, Fate::Lost, Fate::Arrives, Fate::Arrives, Fate::Lost, Fate::Acknowledged};
    Vector<U32> made;
    for (U32 i = 0; i < 600; i++) {
        // Neighbours differ in length, from 50 to 89 ms, so a missing, doubled or swapped move
        // shows in the comparison.
        made.push_back(50 + i % 40);
        addMove(made.back());
        server.addToTimeCredit(made.back());
        send(fates[i % std::size(fates)]);
    }

    EXPECT_EQ(server.object.times, made);
    EXPECT_EQ(client.getPendingMoveCount(), 0);
}

TEST_F(MoveQueueTest, MoveLostThreeTimesDoesNotMakeLaterOnesCountTwice)
{
    server.addToTimeCredit(500);
    addMove(51);
    for (S32 i = 0; i < 3; i++)
        send(Fate::Lost);
    addMove(52);
    // The 51 is given up after three packets, so the 52 travels alone. Both ends must still agree
    // on its index, or the second arrival would pass for a new move.
    send(Fate::Arrives);
    send(Fate::Arrives);

    EXPECT_EQ(server.object.times, (Vector<U32>{52}));
}

TEST_F(MoveQueueTest, ClientCannotOutrunTheServersClock)
{
    server.addToTimeCredit(600);
    for (const U32 ms : {300, 300, 212, 50})
        addMove(ms);
    // Of the 600 ms of credit 88 are spent before these moves, which leaves 512. The first 300
    // fits and leaves 212, the second 300 does not fit and is skipped, the 212 takes all that is
    // left, and the 50 finds nothing.
    send(Fate::Acknowledged);

    // What the client did not claim in time was spent for it.
    EXPECT_EQ(server.object.times, (Vector<U32>{88, 300, 212}));
}

TEST_F(MoveQueueTest, ServerCanTakeTheObjectAwayButNotNameAnUnknownOne)
{
    EXPECT_FALSE(receiveFromServer(0b11));
    EXPECT_TRUE(receiveFromServer(0b10));
    EXPECT_EQ(client.getControlObject(), nullptr);
}

TEST_F(MoveQueueTest, PointsNearTheShipTravelInWholeUnits)
{
    const auto carry = [&](Point point) {
        Qor::PacketStream stream;
        client.writeCompressedPoint(point, &stream);
        const U32 bits = stream.getBitPosition();
        stream.reset();
        client.readCompressedPoint(point, &stream);
        return std::tuple(bits, point.x, point.y);
    };

    EXPECT_EQ(carry({1.5, 2}), std::tuple(64u, 1.5f, 2.0f));
    // After this packet points are sent relative to the ship, which the Tracer keeps at the
    // origin. One flag and 11 bits for each coordinate make 23 bits; a point out of range costs
    // the flag and two whole floats, 65 bits. Halves round up, so -750.5 becomes -750 and still
    // fits, while 750.5 would become 751 and goes in full. The -1e30f is far too large for an
    // integer, so the range has to be checked before any conversion.
    ASSERT_TRUE(receiveFromServer(0b01));
    EXPECT_EQ(carry({-750.5, 600.4f}), std::tuple(23u, -750.0f, 600.0f));
    EXPECT_EQ(carry({750.4f, -600.5}), std::tuple(23u, 750.0f, -600.0f));
    EXPECT_EQ(carry({750.5, 0}), std::tuple(65u, 750.5f, 0.0f));
    EXPECT_EQ(carry({0, -1e30f}), std::tuple(65u, 0.0f, -1e30f));
}

}  // namespace
}  // namespace Vorn
