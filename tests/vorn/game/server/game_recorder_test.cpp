/*
 * Records games on a test server, then checks the bytes of the recordings and what a client makes
 * of them on playback. A test hosts and plays, `finishAndRead` ends the level and splits the
 * finished file into its header and records, and `playBack` feeds those records to a new client.
 * The file has to be read before playback, since the reader is set up from its header. The
 * remaining tests cover the packed formats, the numbering of file names, and writes that fail.
 */
#include "vorn/game/server/game_recorder.h"

#include "qor/stream/bit_stream.h"
#include "support/game/game_fixture.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/game/items/test_item.h"
#include "vorn/game/server/recording_format.h"

#include <csignal>
#include <sys/resource.h>

namespace Vorn::Test {
namespace {

struct Record
{
    U32 elapsedTime;
    std::vector<U8> payload;
};

/// Feeds records to a client as if they came from a server.
class RecordReader : public GameConnection
{
public:
    // Puts the connection straight into the connected state, as the receiving side, without a
    // handshake. The class counts and the ship update mode come from the recording's header
    // because its packets were written under them.
    RecordReader(GameClient* client, const RecordingHeader& header) : GameConnection(client)
    {
        client->setConnectionToServer(this);
        getConnectionParameters().mIsInitiator = true;
        getConnectionParameters().mDebugSizeMarkers = false;
        setConnectionState(Qor::NetConnectionState::Connected);
        setIsConnectionToServer();
        setGhostTo(true);
        setEventClassCount(header.eventClassCount);
        setGhostClassCount(header.ghostClassCount);
        mFullShipUpdates = header.fullShipUpdates;
    }

    // No server is at the other end to receive a call.
    bool canSendRpc() const override { return false; }

    // Returns nothing when the packet was read, or else the text of the error.
    std::optional<std::string> read(Record& record)
    {
        BitStream stream(record.payload.data(), U32(record.payload.size()));
        return readRecordedPacket(&stream);
    }
};

class GameRecorderTest : public GameTest
{
protected:
    GameRecorderTest() { ini().gameRecording = true; }

    std::string& recordDir() { return settings().getFolderManager()->recordDir; }

    /// Ends the level, so that its file is complete.
    void finishAndRead()
    {
        // The name is taken before the level is cycled, because the recorder then moves on to a
        // new file.
        const std::string name = server().getGameRecorder()->getFileName();
        server().cycleLevel(REPLAY_LEVEL);

        const std::string file = readFileBytes(joinDir(recordDir(), name)).value();
        // The cast keeps bytes from 0x80 up from turning negative, and `at` throws on a file that
        // ends within a header.
        const auto byteAt = [&](size_t offset) { return U8(file.at(offset)); };
        header = RecordingHeader::unpack({byteAt(0), byteAt(1), byteAt(2), byteAt(3)});

        for (size_t at = 4; at < file.size();) {
            const auto [size, elapsedTime] = RecordHeader::unpack({byteAt(at), byteAt(at + 1), byteAt(at + 2)});
            // Checks the size before the payload is copied, so a damaged record cannot lead past
            // the end of the file.
            ASSERT_TRUE(size > 0 && size <= RecordHeader::MaxPayloadSize && at + 3 + size <= file.size());
            records.push_back({elapsedTime, {&file[at + 3], &file[at + 3 + size]}});
            at += 3 + size;
        }
    }

    HeadlessClient& playBack()
    {
        HeadlessClient& viewer = addClient("Viewer");
        mReader = Qor::makeRef<RecordReader>(&viewer, header);
        for (Record& record : records)
            EXPECT_EQ(mReader->read(record), std::nullopt);
        return viewer;
    }

    RecordingHeader header;
    Vector<Record> records;

private:
    // Keeps the reader referenced after `playBack` returns, while the test still looks at the
    // viewer.
    RefPtr<RecordReader> mReader;
};

TEST(RecordingFormat, HeadersHaveTheirKnownBytes)
{
    // 300 is 0x12C: its low byte is the third, and its high 1 shares the last byte with the flag,
    // 0x10.
    EXPECT_EQ((RecordingHeader{38, 80, 300, true}.pack()), (RecordingHeader::Bytes{0x26, 0x50, 0x2C, 0x11}));
    // 5000 is 0x1388 and 300 is 0x12C. The middle byte joins the size's high 0x13 with the time's
    // high 1, shifted up by six: 0x53.
    EXPECT_EQ((RecordHeader{5000, 300}.pack()), (RecordHeader::Bytes{0x88, 0x53, 0x2C}));
    EXPECT_EQ(getGameRecordingExtension(), "qb019");
}

TEST(RecordingFileName, IsNumberedAboveAllOthers)
{
    const ScratchFolder folder;
    EXPECT_EQ(makeRecordingFileName(folder.path("new"), "Mega Arena!", "Host"), "1_Mega_Arena_");

    // Only the 7 counts. The others have no leading number, a negative one, the largest S32, which
    // leaves no number above it, or one too big to fit.
    for (const char* name : {"7_Arena.qb019", "notes", "-9", "2147483647_full", "99999999999999999999_huge"})
        folder.write(name, "");
    EXPECT_EQ(makeRecordingFileName(folder.path(), "", "My host"), "8_My_host");
    EXPECT_EQ(makeRecordingFileName(folder.path(), "", ""), "8");
}

TEST_F(GameRecorderTest, ARecordingHoldsTheWholeGameButNoPassword)
{
    settings().setAdminPassword("hunter2", false);
    host(OpenArena + std::string("TestItem 9000 9000"));
    HeadlessClient& ann = join("Ann");
    HeadlessClient& bob = join("Bob");
    ann.submitServerPermissionsPassword("hunter2");
    bob.getGameType()->c2sSendChat(true, "Good luck");
    touch(ann, {5000, 0});
    kill(bob, ann);
    // Added during play, so the viewer's second item can only come from a later packet than the
    // level's start.
    addLevelLine("TestItem -9000 0");
    settle();

    finishAndRead();
    EXPECT_EQ(server().getGameRecorder()->getFileName(), "2_Arena.qb019");
    EXPECT_EQ(header.protocolVersion, 38u);

    HeadlessClient& viewer = playBack();
    EXPECT_EQ(viewer.getConnectionToServer()->getServerName(), settings().getHostName());
    EXPECT_EQ(viewer.getGameType()->getLevelName(), "Arena");
    EXPECT_EQ(viewer.objects<TestItem>().size(), 2);
    EXPECT_NEAR(viewer.findShip("Ann")->getActualPos().x, 5000, 1);
    EXPECT_EQ(viewer.findClientInfo("Ann")->getScore(), 1);
    ASSERT_EQ(viewer.chat.size(), 1);
    EXPECT_EQ(viewer.chat[0].text, "Good luck");
    EXPECT_FALSE(viewer.wasTold("hunter2"));
}

TEST_F(GameRecorderTest, ALevelTooBigForOneRecordIsSpreadOverSeveral)
{
    std::string level = OpenArena;
    // Lays the items out 50 to a row, 200 units apart: item 51 stands at 200, 200.
    for (S32 i = 0; i < 2500; ++i)
        level += "TestItem " + std::to_string(i % 50 * 200) + " " + std::to_string(i / 50 * 200) + "\n";
    host(level).unsuspendGame();
    step(50);

    finishAndRead();
    EXPECT_GT(records[0].payload.size(), 16000u);
    EXPECT_EQ(playBack().objects<TestItem>().size(), 2500);
}

TEST_F(GameRecorderTest, AQuietGameWritesSeldomAndALongTickLosesNoTime)
{
    host().unsuspendGame();
    step(2000);
    tick(2000);
    tick();

    finishAndRead();
    EXPECT_LT(records.size(), 10);
    EXPECT_EQ(std::ranges::count(records, 830u, &Record::elapsedTime), 2);

    U32 recordedTime = 0;
    for (const Record& record : records)
        recordedTime += record.elapsedTime;
    // The 2000 stepped and the single tick of 2000 make up all but 10 of this, so a long tick must
    // be recorded in full.
    EXPECT_NEAR(recordedTime, 4010, 400);
    EXPECT_EQ(records.back().elapsedTime, RecordHeader::MaxElapsedTime);
}

TEST_F(GameRecorderTest, AFileThatCannotBeOpenedIsReportedAndTheGameGoesOn)
{
    // The folder is really a plain file, so no file can be opened beneath it, whatever rights the
    // tests run with.
    recordDir() = folder().write("a file", "");
    host();

    EXPECT_TRUE(log().contains("Could not write the recording " + recordDir() + "/1_Arena.qb019"));
    HeadlessClient& ann = join("Ann");
    kill(join("Bob"), ann);
    settle();
    EXPECT_TRUE(ann.wasTold("Bob"));
}

TEST_F(GameRecorderTest, AFullDiskIsReportedOnce)
{
    host();
    HeadlessClient& ann = join("Ann");

    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    // Only the soft limit drops to zero; the hard one stays, so that the old value can be restored
    // without privileges.
    const rlimit full{0, before.rlim_max};
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the recorder can report.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &full);
    fireAt(ann, {100, 0}, 20'000);
    setrlimit(RLIMIT_FSIZE, &before);

    EXPECT_TRUE(log().contains("Could not write the recording"));
    // With the limit lifted and the log empty, more play and the end of the level must not bring a
    // second report.
    log().clear();
    fireAt(ann, {100, 0}, 1000);
    server().cycleLevel(REPLAY_LEVEL);
    EXPECT_FALSE(log().contains("Could not write"));
}

}  // namespace
}  // namespace Vorn::Test
