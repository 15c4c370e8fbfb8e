/*
 * Moves levels, their generator scripts and recorded games between a hosted server and one client,
 * Ann, and checks the saved files and the messages she is shown. The server's files are under
 * folder(), hers under home, so each side's disk can be checked by itself. Calls through
 * toServer() start at her end, calls through connection(*ann) at the server's. A name that ends in
 * _remote runs the receiving handler at once, without the network, which lets a test hand over
 * parts that a proper sender would not send.
 */
#include "vorn/game/protocol/file_transfer.h"

#include "support/game/game_fixture.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/game/server/game_recorder.h"

namespace Vorn::Test {
namespace {

using Qor::ByteBuffer;

// Builds the smallest level that these tests need. The result is also compared byte for byte with
// saved files, and moreLines has to bring its own line ends.
std::string levelNamed(const std::string& name, const std::string& moreLines = "")
{
    return "LevelFormat 2\nGameType 10 8\nLevelName " + name + "\nTeam Blue 0 0 1\nSpawn 0 0 0\n" + moreLines;
}

RefPtr<ByteBuffer> partOf(const std::string& bytes)
{
    return ByteBuffer::copyOf(bytes.data(), bytes.size());
}

// A script that stays valid whatever its length, as the padding is a Lua comment.
const std::string Generator = "function main() end\n--" + std::string(3000, 'g');

class FileTransferTest : public GameTest
{
protected:
    // Called by each test itself, after it has written the settings and files that the server
    // should find when it starts. Before this call ann is null.
    void start(const std::string& level = OpenArena)
    {
        host(level);
        ann = &join("Ann");
        FolderManager& folders = *ann->getSettings()->getFolderManager();
        folders.levelDir = home.makeFolder("levels");
        // Only a path: the folder is not made here, so a test can show that no recording was saved
        // by checking that it does not exist.
        folders.recordDir = home.path("record");
    }

    GameConnection& toServer() { return *ann->getConnectionToServer(); }
    void finishTransfer() { step(2000); }

    // Tells whether the sending began, not whether the server took the level; that shows in Ann's
    // messages. These are cleared first, so that they belong to this upload.
    bool upload(const std::string& level)
    {
        ann->forget();
        const bool sent = toServer().sendLevelFile(home.write("levels/mine.level", level));
        finishTransfer();
        return sent;
    }

    ScratchFolder home;
    HeadlessClient* ann = nullptr;
};

TEST(LevelScriptTest, RenamingKeepsArgumentsAndOtherLines)
{
    // In turn: a script on the first line with \r\n kept; a quoted name with a space, next to a
    // level name that merely contains the word; an unclosed quote, which ends with its line; a
    // last line without a line end; and the word in the middle of a line, which is left alone.
    const std::pair<const char*, const char*> cases[] = {
        {"Script old\r\nSpawn", "Script new\r\nSpawn"},
        {"LevelName Script x\nScript  \"my old\" 1 2\n", "LevelName Script x\nScript new 1 2\n"},
        {"A\nScript \"unclosed\nB", "A\nScript new\nB"},
        {"A\nScript x", "A\nScript new"},
        {"TextItem Script x", "TextItem Script x"},
    };
    for (const auto& [level, renamed] : cases)
        EXPECT_EQ(renameLevelScript(level, "new"), renamed);
}

// Downloading the level

TEST_F(FileTransferTest, LevelIsDownloadedWithItsGeneratorOverALossyLink)
{
    // Makes the transfer long enough for its progress to be seen on the way.
    const std::string padding = "#" + std::string(20000, 'p') + "\n";
    ini().allowGetMap = true;
    folder().write("levels/maze.levelgen", Generator);
    start(levelNamed("../My Maze", "Script maze 7\n" + padding));
    setLink(*ann, 0.1f, 100);

    toServer().requestCurrentLevel();
    toServer().requestCurrentLevel();
    EXPECT_TRUE(stepUntil([&] { return toServer().getFileProgress() > 0.2f; }));
    // The refusal of the second request comes in behind the first transfer, so by the time it is
    // heard the download must be complete.
    ASSERT_TRUE(stepUntil([&] { return ann->wasTold("!!! A transfer is already in progress"); }));

    EXPECT_TRUE(ann->wasTold("Level download completed"));
    EXPECT_EQ(toServer().getFileProgress(), 0);
    // Each character of "../My Maze" that could lead out of the folder or is a space becomes an
    // underscore: three for "../", one for the space, after the prefix "download_". The script
    // line is changed to the new generator's name and keeps its argument 7.
    EXPECT_EQ(home.read("levels/download____My_Maze.level"),
              levelNamed("../My Maze", "Script download____My_Maze.levelgen 7\n" + padding));
    EXPECT_EQ(home.read("levels/download____My_Maze.levelgen"), Generator);
}

TEST_F(FileTransferTest, DownloadNeedsTheSettingAndStaysInTheLevelFolder)
{
    ini().allowGetMap = false;
    folder().write("secret.txt", "secret");
    // The script points out of the level folder at a file that does exist, so a refusal cannot
    // come from a missing file.
    start(levelNamed("Thief", "Script ../secret.txt\n"));

    toServer().requestCurrentLevel();
    finishTransfer();
    EXPECT_TRUE(ann->wasTold("!!! Getmap command is disabled on this server"));

    ini().allowGetMap = true;
    toServer().requestCurrentLevel();
    finishTransfer();
    EXPECT_TRUE(ann->wasTold("!!! Levelgen not downloaded"));
    EXPECT_TRUE(fileExists(home.path("levels/download_Thief.level")));
    EXPECT_FALSE(fileExists(home.path("levels/download_Thief.levelgen")));
}

TEST_F(FileTransferTest, ClientKeepsOneFileForEachRequest)
{
    ini().allowGetMap = true;
    start();
    toServer().requestCurrentLevel();
    // An empty name asks for the list of recordings, so it does not entitle the server to send
    // one.
    toServer().requestRecordedGameplay("");
    finishTransfer();

    // The one level that was asked for has arrived already. From here the server sends files
    // unasked, and the client must save neither.
    connection(*ann).sendLevelFile(folder().write("gift.level", levelNamed("Gift")));
    connection(*ann).s2rSendDataParts(RecordingPart | EndOfTransfer, partOf("gift"));
    finishTransfer();

    EXPECT_TRUE(fileExists(home.path("levels/download_Arena.level")));
    EXPECT_FALSE(fileExists(home.path("levels/download_Gift.level")));
    EXPECT_FALSE(fileExists(home.path("record")));
}

// Uploading

TEST_F(FileTransferTest, UploadedLevelIsListedAndPlayed)
{
    ini().allowMapUpload = true;
    start();
    home.write("levels/maze.levelgen", Generator);

    ASSERT_TRUE(upload(levelNamed("Mine", "Script maze\n")));

    // The server names the file after the level inside it, not after mine.level, and changes to it
    // at once.
    EXPECT_EQ(server().getCurrentLevelFileName(), "upload_Mine.level");
    EXPECT_EQ(folder().read("levels/upload_Mine.levelgen"), Generator);
    EXPECT_EQ(toServer().getLevelInfos().size(), 2);
}

TEST_F(FileTransferTest, UploadThatCannotBeUsedSavesNothing)
{
    ini().allowMapUpload = true;
    ini().allowLevelgenUpload = false;
    start();
    const std::string scripted = levelNamed("Mine", "Script maze\n");

    EXPECT_FALSE(toServer().sendLevelFile(home.path("levels")));
    // The generator is missing on Ann's side, so nothing is sent at all.
    EXPECT_FALSE(upload(scripted));
    EXPECT_TRUE(ann->wasTold("Unable to find LevelGen"));

    home.write("levels/maze.levelgen", Generator);
    // Now the generator exists and the level is sent; this time it is the server that refuses.
    upload(scripted);
    EXPECT_TRUE(ann->wasTold("!!! Server does not allow levelgen upload"));

    // Without LevelPart the bytes count as a generator, and here no level came before it.
    toServer().s2rSendDataParts(EndOfTransfer, partOf(scripted));
    settle();
    EXPECT_TRUE(ann->wasTold("!!! LevelGen not uploaded"));

    // Sending this much would take minutes of game time.
    connection(*ann).s2rSendDataParts_remote(LevelPart, partOf(levelNamed("Mine")));
    // This part alone is as large as the limit, so the level text before it takes the total over.
    connection(*ann).s2rSendDataParts_remote(LevelPart, partOf(std::string(IncomingFiles::MaxLevelSize, '\n')));
    toServer().s2rSendDataParts(EndOfTransfer, partOf(""));
    settle();
    EXPECT_TRUE(ann->wasTold("!!! Upload failed -- file too big"));

    EXPECT_FALSE(fileExists(folder().path("levels/upload_Mine.level")));
    EXPECT_EQ(server().getLevelCount(), 1);

    // A plain level goes through after all the failures, so none of them left anything behind that
    // blocks or spoils the next upload.
    upload(levelNamed("Mine"));
    EXPECT_EQ(folder().read("levels/upload_Mine.level"), levelNamed("Mine"));
}

// Recordings

TEST_F(FileTransferTest, FinishedRecordingsAreListedNewestFirstAndDownloaded)
{
    ini().gameRecording = true;
    settings().setHostName("Big Arena", false);
    settings().getFolderManager()->recordDir = folder().path("record");
    folder().write("record/3_b.qb019", "b");
    folder().write("record/3_A.qb019", "a");
    folder().write("record/9_Empty.qb019", "");
    start();
    // Read before the level changes, because the next game may have another recorder or none.
    const std::string played = server().getGameRecorder()->getFileName();
    // Ends the game, and with it the recording, which is not offered while it is still being
    // written.
    server().cycleLevel(REPLAY_LEVEL);

    toServer().requestRecordedGameplay("");
    toServer().requestRecordedGameplay("9_Empty.qb019");
    // The highest number on disk is 9, so the new recording gets 10. The name is written out here
    // and compared with the real one below.
    toServer().requestRecordedGameplay("10_Arena.qb019");
    finishTransfer();

    ASSERT_EQ(played, "10_Arena.qb019");
    // Sorted by number and not as text, or 10 would come after 9; equal numbers go by name. The
    // empty file is listed but cannot be fetched.
    EXPECT_EQ(ann->recordedGames, (Vector<std::string>{played, "9_Empty.qb019", "3_A.qb019", "3_b.qb019"}));
    EXPECT_TRUE(ann->wasTold("Recorded file is empty"));
    EXPECT_GT(folder().read("record/" + played).size(), 100);
    EXPECT_EQ(home.read("record/Big_Arena_10_Arena.qb019"), folder().read("record/" + played));
}

TEST_F(FileTransferTest, OnlyListedRecordingsOfAServerThatOffersThemAreSent)
{
    ini().gameRecording = true;
    settings().getFolderManager()->recordDir = folder().path("record");
    folder().write("record/1_Old.qb019", "old");
    folder().makeFolder("record/sub");
    start();

    // Forgets earlier messages first, since each refusal has the same wording.
    const auto expectRefused = [&](const std::string& name) {
        ann->forget();
        toServer().requestRecordedGameplay(name);
        settle();
        EXPECT_TRUE(ann->wasTold("Unable to read recorded file")) << name;
    };
    expectRefused("../levels/level0.level");
    expectRefused("sub");
    // The game is still running, so its recording is unfinished and must be refused.
    expectRefused(server().getGameRecorder()->getFileName());

    ini().gameRecording = false;
    // Ann claims that recordings are offered. The server has to go by its own setting and not by
    // flags that a client sends.
    toServer().s2rSendableFlags(GameConnection::RecordingsOffered);
    toServer().requestRecordedGameplay("");
    expectRefused("1_Old.qb019");
    EXPECT_EQ(ann->recordedGames, Vector<std::string>());
    EXPECT_FALSE(fileExists(home.path("record")));
}

TEST_F(FileTransferTest, ARecordingThatNeverEndsIsHeldOnlyToItsBound)
{
    start();
    toServer().requestRecordedGameplay("1_Long.qb019");
    settle();

    // A server that goes on sending: the parts come in faster than any link would carry them.
    constexpr size_t Mebibyte = 1 << 20;
    // At least 43 MiB more than the limit, even when the division rounds down.
    constexpr size_t Parts = IncomingFiles::MaxRecordingSize / Mebibyte + 44;
    const RefPtr<ByteBuffer> part = partOf(std::string(Mebibyte, 'r'));
    // Announces twice the limit, so holding no more than the limit keeps the progress at or below
    // limit / (2 * limit) = 0.5.
    toServer().s2rTransferFileSize_remote(U32(2 * IncomingFiles::MaxRecordingSize));
    for (size_t sent = 0; sent < Parts; sent++)
        toServer().s2rSendDataParts_remote(RecordingPart, part);
    EXPECT_LE(toServer().getFileProgress(), 0.5f);

    // The end of the transfer is where the client reports the excess. It must throw away what it
    // holds rather than save a cut recording.
    toServer().s2rSendDataParts_remote(RecordingPart | EndOfTransfer, partOf(""));
    EXPECT_TRUE(ann->wasTold("!!! Download failed -- recording too big"));
    EXPECT_FALSE(fileExists(home.path("record")));
}

}  // namespace
}  // namespace Vorn::Test
