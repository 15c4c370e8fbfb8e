/*
 * Tests how server objects are mirrored as ghosts on a client, from the exact bits of a packet to
 * loss, scope, priority and restarts. Most tests change a Dot in the scene, then call exchange to
 * let both ends talk, or takePacket to hold back or lose one packet. The byte tests skip delivery:
 * writeBody gives the bits of one packet body, and readBody feeds made-up bits to the client and
 * returns its complaint. RecordingTest builds its two ends by hand, so nothing answers the writer.
 */
#include "qor/net/test_network.h"

#include "support/qor/log_capture.h"

namespace Qor::NetTest {
namespace {

using Numbers = std::vector<U32>;

// A Field is a value and its width in bits. These two zero bits end the two event lists, both
// empty.
constexpr Field NoEvents{0, 2};
constexpr Field GhostsFollow{1, 1};
// One such bit stands before each ghost entry, and End closes the list. Kill or Update comes
// inside the entry, after the ghost's index.
constexpr Field More{1, 1};
constexpr Field End{0, 1};
constexpr Field Kill{1, 1};
constexpr Field Update{0, 1};

class GhostTest : public NetworkTest
{
protected:
    GhostTest()
    {
        connectLocally();
        startGhosting();
    }

    Dot& addGhosted(U16 position = 0)
    {
        Dot& dot = mScene.add(position);
        exchange();
        // The creation has packed a mask too. Dropping it lets a test compare just the updates
        // that it causes itself.
        dot.packedMasks.clear();
        return dot;
    }

    // The id takes as many bits as the number of object classes needs, so the expected packets
    // adapt when a class is added.
    static Field dotClassId() { return {Dot().getClassId(NetClassGroupGame), getNextBinLog2(getObjectCount())}; }

    Bytes writeBody()
    {
        // Changes wait in a shared list until they are handed to the connections. The packet is
        // written directly here, so this has to be done first.
        NetObject::collapseDirtyList();
        BitStream stream;
        mServer->writeRecordedPacket(&stream);
        return getWrittenBytes(stream);
    }

    std::string readBody(Bytes bytes)
    {
        BitStream stream(bytes.data(), U32(bytes.size()), 0);
        // An empty string means that the packet was read without an error.
        return mClient->readRecordedPacket(&stream).value_or("");
    }
};

TEST_F(GhostTest, SectionHasKnownBytes)
{
    const Field marker{0xF00DBAAD, 32};
    EXPECT_EQ(writeBody(), packBits({marker, NoEvents, marker, GhostsFollow, End}));

    mScene.add(0x1234);
    const Field id = dotClassId();
    // The bit position where the object's update ends, counted from the start of the body: marker
    // 32, events 2, marker 32, flag 1, entry head 9 (1 + 4 + 3 + 1), this number itself 16, the
    // class id, and the update 18 (1 + 16 + 1).
    const U32 end = 32 + 2 + 32 + 1 + 9 + 16 + id.bitCount + 18;
    EXPECT_EQ(writeBody(), packBits({marker,
                                     NoEvents,
                                     marker,
                                     GhostsFollow,
                                     More,
                                     {0, 4},
                                     {0, 3},
                                     Update,
                                     {end, 16},
                                     id,
                                     {1, 1},
                                     {0x1234, 16},
                                     {0, 1},
                                     End}));

    // Nine ghosts use indices 0 to 8, and 8 no longer fits in three bits. The four-bit number
    // before the first index gives the width beyond three, so it turns from 0 to 1 and the indices
    // take four bits. It is written once for the whole section.
    while (mScene.dots.size() < 9)
        mScene.add();
    // Sends the other eight creations. A recorded packet counts as received at once, so the next
    // one can already kill a ghost and leave out the class id.
    writeBody();
    mServer->getConnectionParameters().mDebugSizeMarkers = false;
    mScene.dots.front()->moveTo(5);
    mScene.dots.pop_back();
    EXPECT_EQ(
        writeBody(),
        packBits(
            {NoEvents, GhostsFollow, More, {1, 4}, {8, 4}, Kill, More, {0, 4}, Update, {1, 1}, {5, 16}, {0, 1}, End}));
}

TEST_F(GhostTest, GhostFollowsItsObjectFromCreationToDeletion)
{
    Dot& dot = mScene.add(3);
    givePacket(*mClient, takePacket(*mServer));
    // The client has the ghost by now, but the server gives out an index only after the packet is
    // confirmed, which the next exchange does.
    EXPECT_EQ(mServer->getGhostIndex(&dot), -1);
    exchange();

    // The pointer must not own the ghost: it turns null when the ghost is deleted, and the test
    // relies on that below.
    const SafePtr<Dot> ghost = findGhost(dot);
    ASSERT_TRUE(ghost);
    EXPECT_TRUE(ghost->isGhost() && !ghost->isGhostable() && ghost->wasAdded);
    EXPECT_EQ(ghost->getServerObject(), &dot);
    EXPECT_EQ(dot.timesAvailable, 1);

    dot.moveTo(4);
    dot.setLabel("four");
    exchange();
    EXPECT_EQ(ghost->position, 4);
    EXPECT_EQ(ghost->label, "four");

    // The move is still unsent when the object goes, so the kill has to take its place.
    dot.moveTo(5);
    mScene.dots.clear();
    exchange();
    EXPECT_FALSE(ghost);
    // Index 0 is free again after the kill and is given to the next object.
    EXPECT_EQ(mServer->getGhostIndex(&addGhosted()), 0);
}

TEST_F(GhostTest, LostPacketPutsBackOnlyWhatNoLaterPacketCarried)
{
    Dot& dot = addGhosted();
    dot.moveTo(1);
    dot.setLabel("lost");
    // This packet, with position 1 and the label, is lost.
    takePacket(*mServer);
    dot.moveTo(2);
    exchange();
    exchange();
    exchange();

    // The second packet carries position 2. When the loss is noticed, the position has already
    // gone out again, so just the label is sent a third time.
    EXPECT_EQ(dot.packedMasks, (Numbers{Dot::PositionMask | Dot::LabelMask, Dot::PositionMask, Dot::LabelMask}));
    EXPECT_EQ(findGhost(dot)->label, "lost");
}

TEST_F(GhostTest, WithdrawnChangesAreNotSent)
{
    Dot& dot = addGhosted();
    dot.moveTo(1);
    // Moves the position change on to the connection while the label change still waits in the
    // list. Clearing must reach both places.
    NetObject::collapseDirtyList();
    dot.setLabel("no");
    dot.clearMaskBits(Dot::PositionMask | Dot::LabelMask);
    exchange();

    EXPECT_EQ(dot.packedMasks, Numbers{});
}

TEST_F(GhostTest, KillWaitsForTheFateOfTheCreationAndSurvivesLoss)
{
    addGhosted();
    for (const bool creationArrives : {true, false}) {
        mScene.add();
        const Bytes creation = takePacket(*mServer);
        if (creationArrives)
            givePacket(*mClient, creation);
        mScene.dots.pop_back();
        // Tells the server whether the creation arrived. Until then it must not send a kill, so a
        // ghost that was created is still there on the next line.
        exchange();
        EXPECT_EQ(countGhosts(), creationArrives ? 2 : 1);

        // Drops the packet that would carry the kill. The exchanges after it must notice the loss
        // and send the kill again.
        takePacket(*mServer);
        exchange();
        exchange();
        EXPECT_EQ(countGhosts(), 1);
        EXPECT_TRUE(mClient->isEstablished());
    }
}

TEST_F(GhostTest, GhostOutOfScopeStaysUntilItChangesUnlessScopedAlways)
{
    Dot& dot = addGhosted();
    Dot& pinned = addGhosted();
    mServer->objectLocalScopeAlways(&pinned);
    // Leaving scope alone removes nothing. The next change of dot is answered with a kill instead
    // of an update, while pinned is still updated until its hold is cleared, and then goes at its
    // next change.
    mScene.hidden = {&dot, &pinned};
    exchange();
    EXPECT_EQ(countGhosts(), 2);

    dot.moveTo(1);
    pinned.moveTo(1);
    exchange();
    EXPECT_EQ(countGhosts(), 1);
    EXPECT_EQ(findGhost(pinned)->position, 1);

    mServer->objectLocalClearAlways(&pinned);
    pinned.moveTo(2);
    exchange();
    EXPECT_EQ(countGhosts(), 0);
}

TEST_F(GhostTest, UrgentUpdatesGoFirstAndTheRestWait)
{
    for (const F32 urgency : {1.0f, 3.0f, 2.0f}) {
        Dot& dot = mScene.add();
        dot.urgency = urgency;
        dot.label = "large";
        // With 300 bytes of padding each, one of these fills a packet so far that no second one
        // fits.
        dot.padding.resize(300);
    }

    // The urgencies 1, 3 and 2 belong to dots 0, 1 and 2, so they must arrive in the order 1, 2,
    // 0, one per exchange.
    for (const std::size_t expected : {1, 2, 0}) {
        EXPECT_FALSE(findGhost(*mScene.dots[expected]));
        exchange();
        EXPECT_TRUE(findGhost(*mScene.dots[expected]));
    }
}

TEST_F(GhostTest, UpdateThatFitsNoPacketIsReportedOnceAndHoldsUpNothing)
{
    Vorn::Test::LogCapture log(LogError);
    Dot& huge = mScene.add();
    // The highest urgency makes this update the first to be tried, ahead of the small ones that
    // must still get through.
    huge.urgency = 100;
    huge.label = "player one";
    huge.padding.resize(2000);

    for (const S32 eventPadding : {0, 100}) {  // With the packet empty so far, and with it well begun.
        Dot& small = mScene.add();
        small.label = "player two";
        Vector<U8> padding;
        padding.resize(eventPadding);
        if (eventPadding)
            mServer->s2rText("Ann", "", padding);
        exchange();
        ASSERT_TRUE(findGhost(small));
        // The label is compared too, because the abandoned update was begun in the same packet and
        // must leave no trace in what follows it.
        EXPECT_EQ(findGhost(small)->label, "player two");
    }
    EXPECT_EQ(std::ranges::count(log.text(), '\n'), 1);

    // The object was held back and not given up: it is sent as soon as it fits.
    huge.padding.clear();
    exchange();
    EXPECT_TRUE(findGhost(huge));
}

TEST_F(GhostTest, RestartRemovesGhostsAndIgnoresAStaleAnswer)
{
    Dot& dot = addGhosted();
    // Owns the old ghost, so that it can still be called after the client has let go of it.
    const RefPtr<Dot> oldGhost = findGhost(dot);
    dot.moveTo(9);
    takePacket(*mServer);

    mServer->resetGhosting();
    mServer->activateGhosting();
    // Starting gave sequence 1, the reset makes it 2 and the new activation 3. An answer carrying
    // 1 belongs to the first run and must not start the ghosts.
    EXPECT_EQ(mServer->getGhostingSequence(), 3u);
    mServer->rpcReadyForNormalGhosts_remote(1);
    exchange();
    EXPECT_EQ(countGhosts(), 0);

    oldGhost->c2sPoke(1);
    exchange();
    // The packet with position 9 was lost, but a new ghost starts from the object's whole state.
    // The call from the old ghost must not reach the object.
    EXPECT_EQ(findGhost(dot)->position, 9);
    EXPECT_EQ(dot.pokes, Numbers{});
}

TEST_F(GhostTest, ObjectCallsReachConfirmedGhostsOrTheChosenConnection)
{
    Dot& dot = mScene.add();
    // No ghost is confirmed yet, so this call goes nowhere, and 1 is missing from the results.
    dot.s2cPoke(1);
    exchange();
    const RefPtr<Peer> firstServer = mServer;
    Dot* firstGhost = findGhost(dot);

    mClient = new Peer;
    connectLocally();
    startGhosting();
    exchange();
    Dot* secondGhost = findGhost(dot);

    dot.s2cPoke(2);
    {
        // While this lives, calls on objects go to the chosen connection alone. That is why 3
        // reaches the first ghost and not the second.
        const RPCDestinationScope onlyFirst(firstServer);
        dot.s2cPoke(3);
    }
    secondGhost->c2sPoke(4);
    run(500);

    EXPECT_EQ(firstGhost->pokes, (Numbers{2, 3}));
    EXPECT_EQ(secondGhost->pokes, Numbers{2});
    EXPECT_EQ(dot.pokes, Numbers{4});
    EXPECT_EQ(dot.lastCaller, mServer.get());
    EXPECT_EQ(NetObject::getRPCSourceConnection(), nullptr);
}

TEST_F(GhostTest, CallsToAnObjectThatHasGoneDoNothing)
{
    Dot& dot = addGhosted();
    dot.s2cPoke(1);
    findGhost(dot)->c2sPoke(2);
    // Holds the client's call back until the object is gone. Both the late call and the server's
    // own waiting call must then do no harm to the connection.
    const Bytes lateCall = takePacket(*mClient);
    mScene.dots.clear();

    givePacket(*mServer, lateCall);
    exchange();
    EXPECT_TRUE(mServer->isEstablished());
    EXPECT_EQ(countGhosts(), 0);
}

TEST_F(GhostTest, LocalOnlyAndUnknownClassesStayOffOtherConnections)
{
    Dot& dot = mScene.add();
    dot.setNetFlags(NetObject::ScopeLocal);
    exchange();
    EXPECT_TRUE(findGhost(dot));

    // With a count of zero, the server takes the other end to know no object class, so it sends no
    // new ghosts. The connection made below agrees on its counts afresh.
    mServer->setGhostClassCount(0);
    const Dot& unknown = addGhosted();
    EXPECT_FALSE(findGhost(unknown));

    mClient = new Peer;
    connectOverLoopback();
    startGhosting();
    exchange();
    EXPECT_FALSE(findGhost(dot));
    EXPECT_TRUE(findGhost(unknown));
}

TEST_F(GhostTest, MalformedSectionsAreNamed)
{
    const Field marker{0xF00DBAAD, 32};
    const Field id = dotClassId();
    // The entry claims to end at bit 7. The parts before the update take 92 bits and the class id,
    // and the two flags of an empty update make it 94.
    EXPECT_EQ(readBody(packBits(
                  {marker, NoEvents, marker, GhostsFollow, More, {0, 4}, {1, 3}, Update, {7, 16}, id, {0, 2}, End})),
              "unpackUpdate did not match packUpdate for object of class Dot. Expected 7 bits, got " +
                  std::to_string(94 + id.bitCount) + " bits.");

    mClient->getConnectionParameters().mDebugSizeMarkers = false;
    const auto readEntry = [&](U32 index, const std::vector<Field>& rest) {
        std::vector<Field> fields{NoEvents, GhostsFollow, More, {0, 4}, {index, 3}};
        fields.insert(fields.end(), rest.begin(), rest.end());
        return readBody(packBits(fields));
    };
    EXPECT_EQ(readEntry(7, {Kill, End}), "");
    EXPECT_EQ(readEntry(0, {Kill, End}), "Error, NULL ghost encountered.");
    EXPECT_EQ(readEntry(2, {Update, id, {1, 1}, {Dot::RefusedPosition, 16}, {0, 1}, End}), "Invalid packet.");

    // The position has 16 bits but the packet ends after four, so the read runs out. The ghost
    // object exists by then, yet it must not be announced as added.
    EXPECT_EQ(readEntry(3, {Update, id, {1, 1}, {0, 4}}), "Invalid Packet -- broken bstream");
    EXPECT_FALSE(static_cast<Dot*>(mClient->resolveGhost(3))->wasAdded);

    mClient->setGhostClassCount(0);
    EXPECT_EQ(readEntry(4, {Update, {0, 2}, End}), "Invalid packet.");
}

TEST_F(GhostTest, NoGhostIsCreatedOnceTheEventSectionHasEndedThePacket)
{
    mScene.add();
    // This event ends the connection while the packet is being read, so the creation later in the
    // same packet must be ignored.
    mServer->s2rHangUp();
    givePacket(*mClient, takePacket(*mServer));
    EXPECT_EQ(countGhosts(), 0);

    mClient = new Peer;
    connectLocally();
    mClient->getConnectionParameters().mDebugSizeMarkers = false;
    // The answer that a ghost receiver gives to the sender. Here it is sent to the receiver
    // itself, which must refuse the packet before it reaches the ghosts behind the event.
    const Field ready{getEventId("RPC_GhostConnection_rpcReadyForNormalGhosts"), getNextBinLog2(getEventCount())};
    EXPECT_EQ(readBody(packBits({End,
                                 More,
                                 {0, 8},
                                 ready,
                                 {1, 32},
                                 End,
                                 GhostsFollow,
                                 More,
                                 {0, 4},
                                 {0, 3},
                                 Update,
                                 dotClassId(),
                                 {0, 2},
                                 End})),
              "Invalid packet.");
    EXPECT_EQ(countGhosts(), 0);
}

/// A recorder that writes its packets straight to a player, as a recording and its playback do.
class RecordingTest : public GhostTest
{
protected:
    RecordingTest()
    {
        mServer = makeEnd(true);
        mClient = makeEnd(false);
        mClient->setConnectionState(NetConnectionState::Connected);

        mServer->activateGhosting();
        // No peer will answer, so the recorder is told by hand that the ghosts may start, with the
        // sequence number that is current.
        mServer->rpcReadyForNormalGhosts_remote(mServer->getGhostingSequence());
        // This object brings nothing into scope. What is to be recorded must be scoped by
        // addRecorded.
        mServer->setScopeObject(&mEmptyScope);
    }

    Dot& addRecorded(U16 position = 0)
    {
        Dot& dot = mScene.add(position);
        mServer->objectLocalScopeAlways(&dot);
        return dot;
    }

    static constexpr U32 RecordBytes = 400;
    static constexpr U32 SlackBytes = 8;  // the recorder's own room past its limit

    /// Into a record of a fixed size, with the recorder's room past its limit.
    Bytes writeRecord()
    {
        // The limit is 392 * 8 = 3136 bits, while the stream holds all 400 bytes and can't grow.
        mServer->mMaxEventBits = (RecordBytes - SlackBytes) * BitsPerByte;
        NetObject::collapseDirtyList();
        std::vector<U8> record(RecordBytes);
        BitStream stream(record.data(), RecordBytes);
        mServer->writeRecordedPacket(&stream);
        return getWrittenBytes(stream);
    }

private:
    static RefPtr<Peer> makeEnd(bool isRecorder)
    {
        const auto end = makeRef<Peer>();
        // A handshake would agree on these counts; without one, both ends are simply given all
        // classes.
        end->setEventClassCount(getEventCount());
        end->setGhostClassCount(getObjectCount());
        end->setGhostFrom(isRecorder);
        end->setGhostTo(!isRecorder);
        return end;
    }

    NetObject mEmptyScope;
};

TEST_F(RecordingTest, PlaysBackWithoutAPeer)
{
    Dot& dot = addRecorded(7);

    for (U32 record = 0; record < 40; ++record) {  // More than a window of packets.
        mServer->s2rText("Ann", "hello", {});
        EXPECT_EQ(readBody(writeBody()), "");
        // Called after the record is written, so it goes into the next one. The last call gets no
        // record, which leaves 39 of 40.
        dot.s2cPoke(record);
    }
    EXPECT_EQ(mClient->texts, std::vector<std::string>(40, "Ann: hello"));
    EXPECT_EQ(findGhost(dot)->position, 7);
    EXPECT_EQ(findGhost(dot)->pokes.size(), 39u);
}

TEST_F(RecordingTest, AnUpdateThatRunsPastTheEndOfARecordWaitsForTheNextAndSoDoTheRest)
{
    Vorn::Test::LogCapture log(LogError);

    // The first update fills most of the 400 bytes, and the second adds 60 to its 350 and runs
    // over. The third would fit, but it must not overtake the second.
    const std::pair<F32, S32> urgencyAndPadding[] = {{3, 350}, {2, 60}, {1, 0}};
    std::vector<Dot*> dots;
    for (const auto& [urgency, padding] : urgencyAndPadding) {
        Dot& dot = addRecorded();
        dot.urgency = urgency;
        dot.label = "dot";
        dot.padding.resize(padding);
        dots.push_back(&dot);
    }

    EXPECT_EQ(readBody(writeRecord()), "");
    EXPECT_TRUE(findGhost(*dots[0]));
    EXPECT_FALSE(findGhost(*dots[1]));
    EXPECT_FALSE(findGhost(*dots[2]));

    EXPECT_EQ(readBody(writeRecord()), "");
    EXPECT_TRUE(findGhost(*dots[1]));
    EXPECT_TRUE(findGhost(*dots[2]));
    // Waiting for the next record is normal and must not be reported as an update that is too
    // large.
    EXPECT_EQ(log.text(), "");
}

TEST_F(RecordingTest, AnEventThatRunsPastTheEndOfARecordWaitsForTheNext)
{
    Vorn::Test::LogCapture log(LogError);
    Vector<U8> padding;
    // 340 and 60 bytes of padding alone fill the record, so "Bob" has to wait, and "Cy" waits
    // behind it to keep the order.
    for (const auto& [name, paddingBytes] : {std::pair{"Ann", 340}, {"Bob", 60}, {"Cy", 0}}) {
        padding.resize(paddingBytes);
        mServer->s2rText(name, "hi", padding);
    }

    EXPECT_EQ(readBody(writeRecord()), "");
    EXPECT_EQ(mClient->texts, std::vector<std::string>{"Ann: hi..."});

    EXPECT_EQ(readBody(writeRecord()), "");
    EXPECT_EQ(mClient->texts, (std::vector<std::string>{"Ann: hi...", "Bob: hi...", "Cy: hi"}));
    EXPECT_EQ(log.text(), "");
}

}  // namespace
}  // namespace Qor::NetTest
