/*
 * Follows level text from single words to a hosted game. The first tests split and quote words,
 * the fixture's tests load whole levels through a server, and the last ones use a level source or
 * playlist alone. A source first lists names and scans the start of each file for its header, and
 * the full text is read when a level is loaded. Pipes appear throughout because opening one for
 * reading can block until a writer comes, so the tests also check when the code may wait.
 */
#include "support/core/lonely_pipe.h"
#include "support/game/game_fixture.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/items/test_item.h"
#include "vorn/game/rules/level_source.h"

#include <filesystem>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace Vorn {
namespace {

using Words = Vector<std::string>;

// A quote inside an unquoted word is plain text, and an unclosed quote runs to the end of the
// line. A quote followed at once by a blank gives an empty word. In the last case the quote after
// 5 stays in the word, while the one after "b c" ends it although d follows directly.
TEST(LevelWordsTest, QuotesHoldWordsTogether)
{
    const std::pair<const char*, Words> cases[] = {
        {" a\tb  c\r", {"a", "b", "c"}},
        {R"(a "b  c" d)", {"a", "b  c", "d"}},
        {R"(a "" b)", {"a", "", "b"}},
        {R"(a"b c)", {"a\"b", "c"}},
        {R"("runs to the end)", {"runs to the end"}},
        {R"(" alone" x)", {"", "alone\"", "x"}},
        {R"("5"x7" "a"b c"d)", {"5\"x7", "a\"b c", "d"}},
    };
    for (const auto& [line, words] : cases)
        EXPECT_EQ(splitLevelWords(line), words) << line;
}

// The word is placed between x and y so that a badly closed quote would swallow or split a
// neighbour.
TEST(LevelWordsTest, EveryWrittenWordReadsBack)
{
    for (const std::string word : {"", "plain", "two words", "padded ", "say \"hi\"", "\"", "\"\" \"", "#1", "\" a"})
        EXPECT_EQ(splitLevelWords("x " + quoteForLevelFile(word) + " y"), (Words{"x", word, "y"})) << word;

    // Leading blanks are the exception to the round trip: an opening quote followed by a blank
    // would read back as an empty word, so they are dropped.
    EXPECT_EQ(splitLevelWords(quoteForLevelFile("  no leading blanks")), Words{"no leading blanks"});
}

using LevelFileTest = Test::GameTest;

// Beside one real level the folder holds a pipe, a link to that pipe and a folder, all with the
// right extension. Just the real file may be listed, so cycling to the next level comes back to
// Arena, and zero waits show that the pipe never held up the server.
TEST_F(LevelFileTest, WhatIsNotAFileInTheLevelsFolderNeitherListsNorWaits)
{
    const std::string levels = settings().getFolderManager()->levelDir;
    folder().write("levels/a.level", "GameType 10 8\nLevelName Arena\nTeam Blue 0 0 1\nSpawn 0 0 0\n");
    const Vorn::Test::LonelyPipe pipe(folder().path("levels/b.level"));
    std::filesystem::create_symlink("b.level", folder().path("levels/c.level"));
    folder().makeFolder("levels/d.level");

    hostSource(LevelSource::chooseLevelSource(settings(), levels));
    server().cycleLevel(NEXT_LEVEL);

    EXPECT_EQ(server().getLevelCount(), 1);
    EXPECT_EQ(server().getCurrentLevelName(), "Arena");
    EXPECT_FALSE(log().contains("Skipping")) << log().text();
    EXPECT_EQ(pipe.waits(), 0);
}

TEST_F(LevelFileTest, APipeThatTheHostNamesIsWaitedForAndPlayed)
{
    const std::string levels = settings().getFolderManager()->levelDir;
    folder().write("levels/a.level", "GameType 10 8\nLevelName Arena\nTeam Blue 0 0 1\nSpawn 0 0 0\n");
    // Fed each time the server waits for it: once for the header and once for the load.
    const Vorn::Test::LonelyPipe pipe(folder().path("levels/fed.level"), Vorn::Test::LonelyPipe::MissingEnd::Writer,
                                      "LevelFormat 2\nGameType 10 8\nLevelName Fed\nTeam Blue 0 0 1\nSpawn 0 0 0\n");
    // Must be set before chooseLevelSource reads the settings. The pipe is named first so that it
    // is also the level that gets played.
    settings().getCmdLineValues()[ParamId::Levels] = {"fed.level", "a.level"};

    hostSource(LevelSource::chooseLevelSource(settings(), levels));

    EXPECT_EQ(server().getLevelCount(), 2);
    EXPECT_EQ(server().getCurrentLevelName(), "Fed");
    EXPECT_EQ(pipe.waits(), 2);
}

// The folder also holds a.level, so one listed level called Other proves that the playlist made
// the choice. The list is read once, hence a single wait.
TEST_F(LevelFileTest, APlaylistThatTheHostFeedsThroughAPipeIsWaitedFor)
{
    const std::string levels = settings().getFolderManager()->levelDir;
    folder().write("levels/a.level", "GameType 10 8\nLevelName Arena\nTeam Blue 0 0 1\nSpawn 0 0 0\n");
    folder().write("levels/b.level", "GameType 10 8\nLevelName Other\nTeam Blue 0 0 1\nSpawn 0 0 0\n");
    const Vorn::Test::LonelyPipe playlist(folder().path("list.txt"), Vorn::Test::LonelyPipe::MissingEnd::Writer,
                                          "b.level\n");
    settings().getCmdLineValues()[ParamId::Playlist] = {playlist.path()};

    hostSource(LevelSource::chooseLevelSource(settings(), levels));

    EXPECT_EQ(server().getLevelCount(), 1);
    EXPECT_EQ(server().getCurrentLevelName(), "Other");
    EXPECT_EQ(playlist.waits(), 1);
}

// Each bad line must leave its complaint in the log without stopping the load, so the TestItem
// after them still appears. Type names are case-sensitive, and the duplicate CTFGameType does not
// replace the type set by the arena.
TEST_F(LevelFileTest, BadLinesAreLoggedAndSkipped)
{
    const std::pair<const char*, const char*> cases[] = {
        {"GridSize 10", "GridSize can no longer be used in level files"},
        {"LevelDatabaseId x", "Invalid LevelDatabaseId specified"},
        {"CTFGameType 1 1", "Duplicate GameType is not allowed"},
        {"Specials Lasers", "Invalid specials parameter: Lasers"},
        {"#note", "Unknown object type \"#note\""},
        {"testitem 1 1", "Unknown object type \"testitem\""},
        {"GameConnection", "Unknown object type \"GameConnection\""},
        {"TestItem 1", "Invalid arguments in object \"TestItem\""},
        {"Zone 5 5 5 5 5 5", "Invalid arguments in object \"Zone\""},
    };
    std::string level = Vorn::Test::OpenArena;
    for (const auto& [line, complaint] : cases)
        level += std::string(line) + "\n";

    host(level + "# a comment\nTestItem 7 8");

    for (const auto& [line, complaint] : cases)
        EXPECT_TRUE(log().contains(complaint)) << line;
    EXPECT_EQ(objects<TestItem>().size(), 1);
    EXPECT_EQ(gameType().getGameTypeId(), GameTypeId::Quarkmatch);
}

// Without a GridSize line coordinates are multiplied by 255, so 1 2 becomes 255, 510. GridSize 10
// applies to what follows it, so the second item lands at 10, 20 and the first keeps its place.
TEST_F(LevelFileTest, OldFormatScalesByItsGridSize)
{
    hostSource(std::make_shared<StringLevelSource>("GameType\nTestItem 1 2\nGridSize 10\nGameType\nTestItem 1 2"));

    EXPECT_EQ(object<TestItem>(0).getPos(), Point(255, 510));
    EXPECT_EQ(object<TestItem>(1).getPos(), Point(10, 20));
}

// The text must come back byte for byte, including doubled quotes, an empty description and a
// MaxPlayers without a number. Team lookup ignores case and also knows names such as Hostile that
// the level does not define.
TEST_F(LevelFileTest, HeaderIsWrittenAsItWasRead)
{
    const std::string header = "LevelFormat 2\nCTFGameType 1.5 3\nLevelName \"The \"\"Big\"\" One\"\n"
                               "LevelDescription \"\"\nLevelCredits Ann\nLevelDatabaseId 12\nTeam Blue 0 0 1\n"
                               "Team \"Dark Red\" 0.5 0 0\nSpecials Engineer NoBots\nMinPlayers 2\nMaxPlayers\n";

    EXPECT_EQ(host(header).toLevelCode(), header);
    EXPECT_EQ(server().getTeamIndex("dark red"), 1);
    EXPECT_EQ(server().getTeamIndex("HOSTILE"), TeamHostile);
}

// The limit is 32 bytes, so a taken name of 32 gives up two for ".0" and keeps 30. A free name is
// returned unchanged, and an empty one gets a default.
TEST_F(LevelFileTest, TakenNamesGetANumberWithinTheLengthLimit)
{
    const std::string longName(32, 'x');
    host();
    join(longName);

    EXPECT_EQ(server().makeUniqueName(longName), std::string(30, 'x') + ".0");
    EXPECT_EQ(server().makeUniqueName("X"), "X");
    EXPECT_EQ(server().makeUniqueName(""), "VovorIzivar");

    // A name that the master server verified is taken as it comes, and may be of several bytes to a character.
    std::string euros;
    for (S32 i = 0; i < 10; ++i)
        euros += "\u20AC";
    // One byte, ten characters of three bytes and one more byte make 32. Cutting to 30 would split
    // the tenth euro sign, so it goes as a whole: 1 + 27 + 2 bytes remain.
    const std::string verified = "a" + euros + "b";
    info(join("Bob")).setName(verified);
    EXPECT_EQ(server().makeUniqueName(verified), "a" + euros.substr(0, 27) + ".0");
}

/// A level file can pile objects that no script's count sees; a server plays up to the bound, and refuses the level
/// beyond it without making the rest, as it refuses walls beyond theirs, and goes on to its next level.
TEST_F(LevelFileTest, ALevelWithTooManyObjectsIsRefusedAndTheNextOnePlays)
{
    const auto pile = [](const char* line, S32 count) {
        std::string lines = "GameType 10 8\nLevelName Pile\nTeam Blue 0 0 1\n";
        for (S32 i = 0; i < count; ++i)
            lines += line;
        return lines;
    };
    // The bound is 20000 objects. A flag counts twice because of its return spot, so 10000 flags
    // just fit and 10001 make 20002.
    const struct
    {
        const char* line;
        S32 count;
        bool plays;
    } cases[] = {
        {"TestItem 0 0\n", Game::MaxLevelObjects, true},
        {"TestItem 0 0\n", Game::MaxLevelObjects + 1, false},
        {"Spawn 0 0 0\n", Game::MaxLevelObjects + 1, false},
        {"FlagItem 0 0 0\n", Game::MaxLevelObjects / 2, true},  // each with the spot it returns to
        {"FlagItem 0 0 0\n", Game::MaxLevelObjects / 2 + 1, false},
    };
    for (const auto& [line, count, plays] : cases) {
        SCOPED_TRACE(std::string(line) + std::to_string(count));
        // A refusal logged by an earlier case would otherwise make a later level that plays look
        // refused.
        log().clear();
        hostLevels({pile(line, count), "GameType 10 8\nLevelName Fair\nTeam Blue 0 0 1\nSpawn 0 0 0\n"});

        EXPECT_EQ(gameType().getLevelName(), plays ? "Pile" : "Fair");
        EXPECT_EQ(log().contains("Cannot load levelfile \"level0.level\": The level has more than 20000 objects "
                                 "besides its walls"),
                  !plays)
            << log().text();
        // A refused level must leave none of its items behind in the level that plays instead.
        if (std::string_view(line).starts_with("TestItem")) {
            EXPECT_EQ(objects<TestItem>().size(), plays ? count : 0);
        }
    }
}

// A header is the file's first 4096 bytes. In b.level the name starts right after them, so the
// file name serves instead. In c.level just 16 bytes of the name line fit, and in e.level the 15
// bytes of "LevelName Whole" end exactly at the limit and count.
TEST(LevelSourceTest, HeadersAreScannedAndUnreadableLevelsDropped)
{
    const Vorn::Test::ScratchFolder folder;
    folder.write("a.level", "soccergametype 1\nHuntersGameType 5\nLevelName " + std::string(300, 'n') +
                                "\nMinPlayers 3\nmaxplayers 9\nScript maze 4\n");
    folder.write("b.level", std::string(4096, '\n') + "LevelName Late\n");
    // A header line cut at the header's end is left out; the level's own last line, without its end, is whole.
    folder.write("c.level", std::string(4080, '\n') + "LevelName Cut Short\n");
    folder.write("d.level", "GameType 10 8\nLevelName Last Line");
    folder.write("e.level", std::string(4096 - 15, '\n') + "LevelName Whole");
    FolderLevelSource source({"a.level", "missing", "b", "c", "d", "e"}, folder.path());

    EXPECT_TRUE(source.loadAllLevelHeaders());

    // Six names were given and "missing" is dropped, so later levels move up by one index.
    ASSERT_EQ(source.getLevelCount(), 5);
    EXPECT_EQ(source.getLevelName(2), "c");
    EXPECT_EQ(source.getLevelName(3), "Last Line");
    EXPECT_EQ(source.getLevelName(4), "Whole");
    const LevelInfo& first = source.getLevelInfo(0);
    EXPECT_EQ(first.levelType, GameTypeId::Nexus);
    EXPECT_EQ(source.getLevelName(0).size(), 255u);
    // The lowercase maxplayers is not recognised, so the maximum stays 0, and the script's
    // argument is not part of its file name.
    EXPECT_EQ(std::tie(first.minRecPlayers, first.maxRecPlayers, first.scriptFileName), std::tuple(3, 0, "maze"));
    EXPECT_EQ(source.getLevelName(1), "b");
    // Adding a level that is already listed returns its existing index and false.
    EXPECT_EQ(source.addLevel({std::string("b"), folder.path()}), std::pair(1, false));
}

TEST(LevelSourceTest, AHeaderIsReadFromTheLevelsFirstBytesWhateverFollowsThem)
{
    // A level whose bytes past its header never come, as from a pipe that holds them or a disk that has stalled.
    const Vorn::Test::ScratchFolder folder;
    const std::string path = folder.path("held.level");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    bool readerLeftFirst = false;
    // Opening a pipe for writing blocks until a reader opens it, so this needs its own thread. The
    // 5000 line breaks carry the data past the header's 4096 bytes, and the pipe is then kept
    // open. A reader that went on to the end of the file would still hold its end when poll times
    // out, leaving the flag false.
    std::thread writer([&] {
        constexpr int MostWaitMs = 20'000;
        const std::string start = "GameType 10 8\nLevelName Held\nMaxPlayers 4\n" + std::string(5000, '\n');
        const int handle = open(path.c_str(), O_WRONLY);
        ASSERT_EQ(write(handle, start.data(), start.size()), ssize_t(start.size()));
        // The write end of a pipe tells of an error once nobody holds its read end.
        pollfd end{handle, 0, 0};
        readerLeftFirst = poll(&end, 1, MostWaitMs) == 1 && (end.revents & POLLERR);
        close(handle);
    });
    // Named by the host, who feeds it.
    FolderLevelSource source({"held.level"}, folder.path(), PipeOpening::WaitsForWriter);

    EXPECT_TRUE(source.loadAllLevelHeaders());
    // The flag is a plain bool set by the writer thread, so it may be read only after the join.
    writer.join();

    EXPECT_TRUE(readerLeftFirst);
    ASSERT_EQ(source.getLevelCount(), 1);
    EXPECT_EQ(source.getLevelName(0), "Held");
    EXPECT_EQ(source.getLevelInfo(0).maxRecPlayers, 4);
}

// A # cuts off the rest of its line even in the middle of a word, so the first line gives "one"
// and the second gives nothing. Names are returned as written, with or without the extension.
TEST(LevelSourceTest, PlaylistKeepsTheNamesThatExist)
{
    const Vorn::Test::ScratchFolder folder;
    folder.write("one.level", "x");
    folder.write("two words.level", "x");
    const std::string playlist = folder.write("list", "one#remark gone\n#only\n\"two words.level\"\n");

    EXPECT_EQ(LevelSource::readPlaylistFile(playlist, folder.path()), (Words{"one", "two words.level"}));
}

}  // namespace
}  // namespace Vorn
