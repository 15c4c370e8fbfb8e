/*
 * Checks that a client's prediction of its own ship matches the server's ship, over clean, slow
 * and lossy links. The client connects through a connection that counts corrections, and the tests
 * fly it about and compare both ships. Positions are compared exactly, so the moves in flight must
 * have arrived first, which is why time is stepped after the last input.
 */
#include "support/game/game_fixture.h"

#include "qor/stream/bit_stream.h"
#include "vorn/game/items/test_item.h"
#include "vorn/game/protocol/game_net_interface.h"

namespace Vorn::Test {
namespace {

/// A client's connection that counts the packets in which the server corrects its ship.
class WatchedConnection : public GameConnection
{
public:
    using GameConnection::GameConnection;

    S32 corrections = 0;

private:
    void readPacket(BitStream* stream) override
    {
        // Looks ahead at the second bit of the packet, which marks a correction, and adds 0 or 1.
        // This has to come before the base class reads the stream and moves its position, and it
        // depends on the order in which the packet is written.
        corrections += stream->testBit(stream->getBitPosition() + 1);
        GameConnection::readPacket(stream);
    }
};

class PredictionTest : public GameTest
{
protected:
    void SetUp() override
    {
        // A closed ring of walls, as the last point repeats the first. Its right side slants by
        // way of 400, 100, so the ship also meets walls that are not parallel to an axis.
        host(std::string(OpenArena) + "BarrierMaker 50 -300 -300 300 -300 400 100 300 300 -300 300 -300 -300\n");
        ann = &addClient("Ann");
        link = new WatchedConnection(ann);
        // The watched connection takes the place of the one that join() would make, so it must be
        // set before connecting.
        ann->setConnectionToServer(link);
        link->connect(ann->getNetInterface(), serverAddress());
        ASSERT_TRUE(waitForShip(*ann));
        fly(*ann, {1, 0}, 100);
        step(1000);
        // Corrections from the spawn and the first moves are not what the tests measure.
        link->corrections = 0;
    }

    void flyAlongTheWalls()
    {
        for (const Point direction : {Point(1, -0.3f), Point(0.5f, 1), Point(-1, 0.4f), Point(-0.2f, -1), Point(1, 1)})
            fly(*ann, direction, 1300);
    }

    void expectBothAgree()
    {
        const Point predicted = ann->getLocalPlayerShip()->getActualPos();
        EXPECT_EQ(predicted.x, ship(*ann).getActualPos().x);
        EXPECT_EQ(predicted.y, ship(*ann).getActualPos().y);
    }

    HeadlessClient* ann = nullptr;
    SafePtr<WatchedConnection> link;
};

TEST_F(PredictionTest, FlyingAlongWallsNeedsNoCorrectionOnACleanLink)
{
    flyAlongTheWalls();
    step(1000);

    EXPECT_EQ(link->corrections, 0);
    // A ship that never moved would need no corrections either, so this rules out an empty
    // success.
    EXPECT_GT(ship(*ann).getActualPos().len(), 100);
    expectBothAgree();
}

TEST_F(PredictionTest, ShipEndsWhereTheServersDoesOverABadLink)
{
    setLink(*ann, 0.1f, 200);

    const Point start = ann->getLocalPlayerShip()->getActualPos();
    // Flying for 80 is less than the delay of 200, so the server cannot have received a single
    // move yet.
    fly(*ann, {0, 1}, 80);
    EXPECT_GT(ann->getLocalPlayerShip()->getActualPos().y, start.y) << "the player must not wait for the server";
    EXPECT_EQ(ship(*ann).getActualPos().y, start.y);

    flyAlongTheWalls();
    step(3000);
    expectBothAgree();
}

TEST_F(PredictionTest, CorrectionIsReplayedUnderThePendingMoves)
{
    setLink(*ann, 0, 200);
    ann->controls.x = 1;
    step(100);
    place(*ann, {-200, 100});
    step(400);
    const S32 corrections = link->corrections;
    EXPECT_GT(corrections, 0);
    // The correction describes a past moment. The client applies the moves made since then on top
    // of it and so stays ahead of the server. Without the replay it would fall back to the older
    // position.
    EXPECT_GT(ann->getLocalPlayerShip()->getActualPos().x, ship(*ann).getActualPos().x);

    ann->controls.x = 0;
    step(1500);
    // No further corrections after the ship was moved once: the replay has brought both sides back
    // into step.
    EXPECT_EQ(link->corrections, corrections);
    expectBothAgree();
}

TEST_F(PredictionTest, ControlObjectThatIsNoShipIsNotTreatedAsOne)
{
    addLevelLine("TestItem -150 150");
    settle();

    // Our own rules would not do this, so they no longer decide what Ann sees.
    Qor::NetObject emptyScope;
    connection(*ann).setScopeObject(&emptyScope);
    connection(*ann).objectLocalScopeAlways(&object<TestItem>());
    connection(*ann).setControlObject(&object<TestItem>());
    ASSERT_TRUE(stepUntil([&] { return dynamic_cast<TestItem*>(link->getControlObject()); }));

    // These calls and moves normally act on the ship under control. Now there is none, and they
    // must pass without harm or a lost connection.
    connection(*ann).s2cCreditEnergy(1000);
    connection(*ann).s2cSetFastRechargeTime(1000);
    connection(*ann).s2cEngineerResponseEvent(0);
    fly(*ann, {1, 0}, 500);

    ASSERT_TRUE(ann->isConnectedToServer());
    EXPECT_EQ(link->getControlledShip(), nullptr);
    connection(*ann).setControlObject(&ship(*ann));
}

}  // namespace
}  // namespace Vorn::Test
