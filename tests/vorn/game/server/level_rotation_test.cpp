/*
 * Checks which level a server plays next and what a change of level carries over or resets. Most
 * tests host a list of small level texts, sometimes spoil a file on disk, and call cycleLevel with
 * an index or a choice such as NEXT_LEVEL. Removing a level shifts the indexes behind it, while
 * the numbers in the file names stay as they were. Later tests cover what loading builds: default
 * rules, walls and robot zones, script output and its room on disk, teams, and the object count
 * sent to clients.
 */
#include "support/game/game_fixture.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/lua/lua_globals.h"
#include "vorn/core/script_limits/script_files_room.h"
#include "vorn/game/items/test_item.h"
#include "vorn/game/rules/game_manager.h"
#include "vorn/game/rules/level_source.h"
#include "vorn/game/server/hosting.h"
#include "vorn/game/terrain/barrier.h"

#include <set>

namespace Vorn::Test {
namespace {

// The extra lines go before Team Blue, so a team among them comes first in the level. Without
// extra lines an empty line is left there.
std::string level(const std::string& name, const std::string& moreLines = "")
{
    return "GameType 10 8\nLevelName " + name + "\n" + moreLines + "\nTeam Blue 0 0 1\nSpawn 0 0 0\n";
}

class LevelRotationTest : public GameTest
{
protected:
    std::string currentLevel() const { return gameType().getLevelName(); }
    // Empties the file of a level whose header the server has already read. The level stays in the
    // list and fails when it is loaded. The number is the one in the file name, which differs from
    // the current index once an earlier level has been removed.
    void corrupt(S32 number) const { folder().write("levels/level" + std::to_string(number) + ".level", ""); }

    static Vector<std::string> listSeenBy(HeadlessClient& player)
    {
        Vector<std::string> names;
        for (const LevelInfo& entry : player.getConnectionToServer()->getLevelInfos())
            names.emplace_back(entry.levelName.getString());
        return names;
    }
};

TEST_F(LevelRotationTest, ChoicesSelectLevelsThatSuitThePlayers)
{
    hostLevels({level("A"), level("Crowd", "MinPlayers 4"), level("C", "MaxPlayers 0"), level("Solo", "MaxPlayers 1")});
    join("Ann");
    join("Bob");

    // With two players, Crowd needs more and Solo allows fewer. Next from 0 therefore passes 1 and
    // takes 2, where a maximum of 0 sets no limit, and random has just 2 to draw. Previous wraps
    // to 3 and a plain index gives 1, both without regard to the number of players. 4 and -5 lie
    // outside the list and give 0.
    const std::pair<S32, S32> indexOfChoice[] = {
        {NEXT_LEVEL, 2}, {PREVIOUS_LEVEL, 3}, {REPLAY_LEVEL, 0}, {RANDOM_LEVEL, 2}, {1, 1}, {4, 0}, {-5, 0},
    };
    for (const auto& [choice, index] : indexOfChoice)
        EXPECT_EQ(server().getAbsoluteLevelIndex(choice), index) << choice;

    server().cycleLevel(2);
    // From 2 the search passes Solo at 3 and wraps round to 0.
    EXPECT_EQ(server().getAbsoluteLevelIndex(NEXT_LEVEL), 0);
}

TEST_F(LevelRotationTest, WhenNoLevelSuitsAnyOtherWillDo)
{
    const std::string crowd = level("Crowd", "MinPlayers 9");
    hostLevels({crowd, crowd, crowd});

    std::set<S32> drawn;
    // Fifty draws make it practically certain that both candidates turn up. Index 0 must stay out
    // because it is the current level.
    for (S32 i = 0; i < 50; ++i)
        drawn.insert(server().getAbsoluteLevelIndex(RANDOM_LEVEL));
    EXPECT_EQ(drawn, (std::set{1, 2}));
    EXPECT_EQ(server().getAbsoluteLevelIndex(NEXT_LEVEL), 1);
}

TEST_F(LevelRotationTest, LevelChangersHearOfNewLevelsAndUploadsCanBeSkipped)
{
    ini().skipUploads = true;
    settings().setLevelChangePassword("secret", false);
    hostLevels({level("A"), level("B")});
    HeadlessClient& changer = join("Ann");
    HeadlessClient& player = join("Bob");
    setRole(changer, ClientRole::LevelChanger);
    // An empty string means that the robot was added.
    ASSERT_EQ(server().addBot({}, ClientClass::RobotAddedByPlayer), "");
    // The robot, third after Ann and Bob, holds the role too, so news for level changers must cope
    // with a holder who isn't a remote player.
    server().findClientInfo(server().getClientInfo(2)->getName())->setRole(ClientRole::LevelChanger);

    LevelInfo upload("upload_c.level", folder().path("levels"));
    ASSERT_TRUE(server().populateLevelInfo(folder().write("levels/upload_c.level", level("C")), upload));
    EXPECT_EQ(server().addNewLevel(upload), 2);
    // Adding the same level again returns its existing index instead of making a second entry.
    EXPECT_EQ(server().addNewLevel(upload), 2);
    settle();
    EXPECT_EQ(listSeenBy(changer), (Vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(listSeenBy(player).empty());

    server().cycleLevel(1);
    // From B at 1 the next would be the upload at 2, but skipUploads sends the choice round to 0.
    EXPECT_EQ(server().getAbsoluteLevelIndex(NEXT_LEVEL), 0);

    server().removeLevel(0);
    step(1000);
    EXPECT_EQ(listSeenBy(changer), (Vector<std::string>{"B", "C"}));
    // Removing index 0 moves the running level from 1 to 0, and the server must still name it as
    // B.
    EXPECT_STREQ(server().getCurrentLevelName().getString(), "B");
}

TEST_F(LevelRotationTest, ALevelThatFailsIsDroppedAndItsSuccessorIsNotSkipped)
{
    hostLevels({level("A"), level("B"), level("C"), level("D", "MinPlayers 9")});

    corrupt(1);
    server().cycleLevel(NEXT_LEVEL);
    EXPECT_TRUE(log().contains("FAILED!"));
    // Dropping B moves C from 2 to 1. A search that went on from 2 would miss C.
    EXPECT_EQ(currentLevel(), "C");
    EXPECT_EQ(server().getLevelCount(), 3);

    corrupt(3);
    // The list is now A, C, D, so index 2 is D, whose file still has the number 3. Its failure
    // leaves nothing behind it, and the search wraps to A.
    server().cycleLevel(2);
    EXPECT_EQ(currentLevel(), "A");
}

TEST_F(LevelRotationTest, TheSearchEndsWhenTheLastLevelFailsAndNoneSuits)
{
    const std::string crowd = "MinPlayers 9";
    hostLevels({level("A", crowd), level("B", crowd), level("C", crowd)});
    // A given index is played even though the level asks for nine players.
    server().cycleLevel(1);

    corrupt(2);
    // No level suits, so C is taken as the next one and fails. The search then has to wrap from
    // the end of the shortened list and accept A rather than go on looking.
    server().cycleLevel(NEXT_LEVEL);
    EXPECT_EQ(currentLevel(), "A");
}

TEST_F(LevelRotationTest, WithoutAnyWorkingLevelTheServerGivesUp)
{
    hostLevels({level("A"), level("B")});
    HeadlessClient& ann = joinAsHost("Ann");

    corrupt(0);
    corrupt(1);
    // B fails and is dropped, then A, which empties the list.
    server().cycleLevel(NEXT_LEVEL);
    tick();

    EXPECT_TRUE(log().contains("All the levels I was asked to load are corrupt.  Exiting!"));
    EXPECT_EQ(handleServerShutdown(TickMs), ServerEnd::NoPlayableLevel);
    ASSERT_TRUE(ann.termination);
    EXPECT_TRUE(ann.termination->text.ends_with("Sorry dude -- hosting mode shutting down."));
}

TEST_F(LevelRotationTest, ABareLevelGetsRulesAndATeam)
{
    host("LevelFormat 2\n# nothing else\n");

    // The text names neither a game type nor a team, and loading supplies both instead of failing.
    EXPECT_TRUE(log().contains("(defaulting to Quarkmatch)"));
    EXPECT_TRUE(log().contains("Warning: Missing Team in "));
    EXPECT_STREQ(server().getTeamName(info(join("Ann")).getTeamIndex()).getString(), "Missing Team");
}

TEST_F(LevelRotationTest, WallLinesAreKnownInAnyCaseAndRobotsGetZonesAroundThem)
{
    host(level("Box", "barriermaker 50 -500 -500 500 -500 500 500 -500 500 -500 -500\n"
                      "POLYWALL 100 100 300 100 300 300 100 300\nPolyWall 1 2"));

    // The five points of the closed barrier line give four walls and the first polygon gives one.
    // The last line has a single point and adds none, without a word in the log.
    EXPECT_EQ(objects<Barrier>().size(), 5);
    EXPECT_FALSE(log().contains("PolyWall")) << log().text();
    // 0xFFFF stands for no zone. The first point is open floor inside the box, the second lies
    // within the polygon that spans 100 to 300.
    EXPECT_NE(server().getBotZoneAt({-200, -190}), 0xFFFF);
    EXPECT_EQ(server().getBotZoneAt({200, 200}), 0xFFFF);
}

TEST_F(LevelRotationTest, TheLevelsOwnGeneratorAndTheGlobalOnesRunForEveryLevel)
{
    folder().write("levels/item.levelgen", "function main() qb:addItem(TestItem.new(point.new(100, 0))) end");
    ini().globalLevelScript = "missing|item";
    hostLevels({level("A", "Script item"), level("B")});

    // Level A runs the generator twice, once as its own script and once as a global one. The
    // missing name before the bar doesn't stop the next. Level B has the global run alone, hence
    // one item there.
    EXPECT_EQ(objects<TestItem>().size(), 2) << log().text();
    EXPECT_TRUE(log().contains("Warning: Could not find levelgen script \"missing\""));

    server().cycleLevel(NEXT_LEVEL);
    EXPECT_EQ(objects<TestItem>().size(), 1);
}

/// A generator that appends megabytes to a file of its own until it may write no more, and says how many it wrote.
void writeFiller(const ScratchFolder& folder, const std::string& name)
{
    folder.write("levels/" + name + ".levelgen", R"(
        function main()
            local megabyte, count = string.rep('d', 2^20), 0
            while pcall(writeToFile, ')" + name + R"(', megabyte, true) do count = count + 1 end
            print('filled ' .. count)
        end
    )");
}

/// How many generators wrote that many megabytes.
S32 countFilled(const std::string& text, S32 megabytes)
{
    // The line break is part of the search, so that looking for 1 doesn't match "filled 16".
    const std::string line = formatString("filled %d\n", megabytes);
    S32 filled = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++filled;
    return filled;
}

TEST_F(LevelRotationTest, EachLevelsScriptsFindRoomForTheirFilesWhateverTheLevelsBeforeWrote)
{
    for (const char* name : {"first", "second"})
        writeFiller(folder(), name);
    // Hosting loads level A, so its generator has already written its files when the change to B
    // runs the second.
    hostLevels({level("A", "Script first"), level("B", "Script second")});
    server().cycleLevel(NEXT_LEVEL);

    // Each level's scripts wrote their whole part, the second as well as the first.
    EXPECT_EQ(countFilled(log().text(), 16), 2) << log().text();
}

TEST_F(LevelRotationTest, TheLevelsThatPlayersUploadedShareOnePartOfTheRoomForFiles)
{
    // A player may upload level after level, each of a name of its own; with a part for each, a few would fill the
    // room of all, and the host's own levels would find none left.
    const Vector<std::string> names = {"upload_a.level", "upload_b.level", "upload_c.level", "own.level"};
    for (const std::string& name : names) {
        const std::string base = name.substr(0, name.find('.'));
        writeFiller(folder(), base);
        folder().write("levels/" + name, "LevelFormat 2\n" + level(base, "Script " + base + ".levelgen"));
    }
    // With 16 MiB for each upload, the three would take 16, 16 and 8 of the 40 and leave the
    // host's level nothing. Sharing one part, they take 16 together and the host's level gets its
    // full 16.
    LuaGlobals::getFilesRoom()->setRoom(40 << 20, 16 << 20);
    hostSource(std::make_shared<FolderLevelSource>(names, settings().getFolderManager()->levelDir));
    // Starts at 1 because hosting has already loaded the first level.
    for (S32 i = 1; i < names.size(); ++i)
        server().cycleLevel(NEXT_LEVEL);

    // The first upload filled their part, the others found it full, and the host's level has its own.
    EXPECT_EQ(countFilled(log().text(), 16), 2) << log().text();
    EXPECT_EQ(countFilled(log().text(), 0), 2) << log().text();
    EXPECT_EQ(LuaGlobals::getFilesRoom()->getTakenBy("own.level"), std::uintmax_t{16} << 20);
}

TEST_F(LevelRotationTest, ActivePlayersAreSpreadOverTheTeamsBeforeIdleOnes)
{
    host(level("Teams", "Team Red 1 0 0"));
    HeadlessClient& ann = join("Ann");
    join("Idle");
    HeadlessClient& bob = join("Bob");
    join("Asleep");
    // Joining in turn puts the first and third player on one team. The test needs this, or the
    // split after the replay would show nothing.
    ASSERT_EQ(info(ann).getTeamIndex(), info(bob).getTeamIndex());
    stir(ann);
    stir(bob);

    server().cycleLevel(REPLAY_LEVEL);
    EXPECT_NE(info(ann).getTeamIndex(), info(bob).getTeamIndex());
}

TEST_F(LevelRotationTest, EachLevelTellsItsClientsHowManyObjectsToExpect)
{
    const std::string items = "TestItem 100 0\nTestItem 200 0\nTestItem 300 0\nTestItem 400 0\n";
    hostLevels({level("A", items), level("B", items)});
    HeadlessClient& ann = join("Ann");
    const S32 expected = ann.getGameType()->getObjectsExpected();
    EXPECT_GE(expected, 4);

    // Goes to B, back to A and then A again. A count that was kept from one level to the next
    // would grow on the way.
    for (const S32 choice : {NEXT_LEVEL, NEXT_LEVEL, REPLAY_LEVEL}) {
        server().cycleLevel(choice);
        ASSERT_TRUE(waitForShip(ann));
        EXPECT_EQ(ann.getGameType()->getObjectsExpected(), expected) << currentLevel();
    }
}

}  // namespace
}  // namespace Vorn::Test
