// What the server's log keeps of the host's own lines while a script or a level floods it.

#include "qor/base/log.h"
#include "support/game/scripted_game_test.h"
#include "support/qor/unnamed_file.h"

#include <fstream>
#include <sstream>

namespace Vorn::Test {
namespace {

/// Each call of `flood` trips the game's own logged errors and warnings of several kinds, each caught.
constexpr const char* Flooder = R"(
    function flood(times)
        local wall = WallItem.new(point.new(0, 99), point.new(90, 99), 10)
        qb:addItem(wall)
        local calls = {
            function() wall:getLoc() end,
            function() wall:setWidth(5) end,
            function() qb:findAllObjects() end,
            function() qb:addItem(FlagItem.new(point.new(0, 0), 0)) end,
        }
        for i = 1, times do
            for _, call in ipairs(calls) do pcall(call) end
        end
    end
    function failTimers(count)
        for i = 1, count do Timer:scheduleOnce(function() error("this timer fails") end, 0) end
    end
)";

class ServerLogTest : public ScriptedGameTest
{
protected:
    ServerLogTest() { mServerLog.open(mFile.path(), "w"); }

    /// A log file of every line that the server writes from the test's start, as a host's server log takes them.
    Qor::FileLogConsumer& serverLog() { return mServerLog; }
    std::string serverLogText() const { return mFile.read(); }

    /// How many lines of the file hold that text.
    static S32 linesWith(const std::string& written, std::string_view part)
    {
        std::istringstream stream(written);
        S32 count = 0;
        for (std::string line; std::getline(stream, line);)
            count += line.find(part) != std::string::npos;
        return count;
    }

    /// A level of that many robots, past what the scripts' memory has room for, each refused in an error of the load.
    std::string crowdedLevel(S32 robots)
    {
        folder().write("robots/idle.bot", "function main() end");
        std::string level = "GameType 10 8\nLevelName Crowded\nTeam Blue 0 0 1\nSpawn 0 0 0\n";
        for (S32 i = 0; i < robots; ++i)
            level += "Robot 0 idle.bot\n";
        return level;
    }

    static std::string faultyLevel(S32 errors)
    {
        std::string level = "GameType 10 8\nLevelName Faulty\nSpawn 0 0 0\n";
        for (S32 i = 0; i < errors; ++i)
            level += "Flurb" + std::to_string(i) + " 1 2\n";
        return level;
    }

private:
    UnnamedFile mFile;
    Qor::FileLogConsumer mServerLog;
};

TEST_F(ServerLogTest, AScriptsFloodLeavesTheHostsOwnLinesWritten)
{
    constexpr S32 Players = 10;
    constexpr S32 LevelErrors = 50;
    hostLevels({TwoTeamArena, faultyLevel(LevelErrors)});

    // A megabyte of the game's own warnings and errors of five kinds, more than all of any source together take.
    LuaLevelGenerator& generator = addGenerator(Flooder);
    run(generator, "flood(3000) failTimers(2000)");
    play(1000);
    for (S32 i = 0; i < Players; ++i)
        leave(join("Player" + std::to_string(i)));
    server().cycleLevel(NEXT_LEVEL);
    settle();

    const std::string written = serverLogText();
    EXPECT_GT(linesWith(written, "come faster than the log takes them"), 0);
    EXPECT_EQ(linesWith(written, "] joined ["), Players);
    EXPECT_EQ(linesWith(written, "] quit ["), Players);
    EXPECT_EQ(linesWith(written, "Loading Faulty"), 1);
    EXPECT_EQ(linesWith(written, "Unknown object type \"Flurb"), LevelErrors);
    EXPECT_EQ(linesWith(written, "Done. ["), 2);
}

TEST_F(ServerLogTest, AScriptsFailingTimersCountAgainstItsOwnLines)
{
    hostLevels({TwoTeamArena});

    // Timers that fail, scheduled at once and from within the script's own timer, 300 KB of failures in all.
    LuaLevelGenerator& generator = addGenerator(Flooder);
    run(generator, R"(
        failTimers(2000)
        Timer:scheduleOnce(function() failTimers(2000) end, 10)
    )");
    play(1000);

    const std::string written = serverLogText();
    EXPECT_EQ(linesWith(written, "Lines like \"Timer Error: %s\" of a script come faster"), 1);
    EXPECT_EQ(linesWith(written, "Lines like \"Timer Error: %s\" come faster"), 0);
}

TEST_F(ServerLogTest, ALevelsRefusedRobotsCostTheLoadsBoundAndLeaveTheNextLevelsErrorsWritten)
{
    constexpr S32 Robots = 5000;
    constexpr S32 Loads = 4;
    constexpr S32 LevelErrors = 50;
    // Not the traces that a host switches on by hand, which are written whole, a robot's end among them.
    serverLog().setMessageTypes(Qor::LogAll & ~Qor::LogTraces);
    hostLevels({TwoTeamArena, crowdedLevel(Robots), faultyLevel(LevelErrors)});

    server().cycleLevel(NEXT_LEVEL);
    settle();
    for (S32 i = 1; i < Loads; ++i) {
        server().cycleLevel(REPLAY_LEVEL);
        settle();
    }
    server().cycleLevel(NEXT_LEVEL);
    settle();

    const std::string written = serverLogText();
    EXPECT_EQ(linesWith(written, "Loading Crowded"), Loads);
    EXPECT_LE(linesWith(written, "come faster than the log") + linesWith(written, "Left out since"), 2 * Loads + 2);
    // What the loads' bound takes in the time that they took, with room for the lines that say gaps.
    EXPECT_LE(written.size(), std::size_t{320} << 10);
    EXPECT_EQ(linesWith(written, "Loading Faulty"), 1);
    EXPECT_EQ(linesWith(written, "Unknown object type \"Flurb"), LevelErrors);
}

TEST_F(ServerLogTest, AScriptsGapIsCountedOnceItStopsPrinting)
{
    hostLevels({TwoTeamArena, TwoTeamArena});

    LuaLevelGenerator& generator = addGenerator();
    run(generator, "local line = string.rep('p', 4000) for i = 1, 400 do logprint(line) end");
    play(5000);
    server().cycleLevel(NEXT_LEVEL);
    settle();
    play(5000);

    const std::string written = serverLogText();
    EXPECT_EQ(linesWith(written, "This script writes to the log faster"), 1);
    ASSERT_EQ(linesWith(written, "This script's lines left out"), 1);
    const std::size_t counted = written.find(": ", written.find("This script's lines left out"));
    EXPECT_EQ(linesWith(written, "pppppppppp") + std::stoi(written.substr(counted + 2)), 400);
}

TEST_F(ServerLogTest, AnAdminsReloadOfTheSettingsEchoesTheBansWithinTheLogsBound)
{
    constexpr S32 Bans = 2000;
    constexpr S32 Reloads = 20;
    host(TwoTeamArena);
    HeadlessClient& admin = join("Ann");
    setRole(admin, ClientRole::Admin);
    std::string settingsText = "[Connections]\nAlwaysPingList=IP:127.0.0.1:1\n[ServerBanList]\n";
    for (S32 i = 0; i < Bans; ++i)
        settingsText += "Ban" + std::to_string(i) + "=127.0." + std::to_string(i / 250) + "." +
                        std::to_string(i % 250) + "|Nick" + std::to_string(i) + "|20261231T000000|100000\n";
    std::ofstream(settings().getFolderManager()->iniDir + "/" + MainIniFileName) << settingsText;

    for (S32 i = 0; i < Reloads; ++i) {
        admin.getGameType()->c2sSendCommand("loadini", {});
        settle();
    }

    const std::string written = serverLogText();
    EXPECT_LE(linesWith(written, "Loading ban: ") + linesWith(written, "Ban list item on line"), Bans);
}

// A script floods the log as its level starts and then prints nothing. No player is there, so the server suspends
// its game; the host's own time goes on, and the gap should be said within seconds, not when a player comes or the
// server ends.
TEST_F(ServerLogTest, AScriptsGapIsSaidOnceItStopsPrintingWhileTheServerWaitsForPlayers)
{
    host(TwoTeamArena);
    run(addGenerator(), "local line = string.rep('p', 1000) for i = 1, 1100 do logprint(line) end");

    for (int i = 0; i < 100; ++i)
        tick(100);

    ASSERT_TRUE(server().isSuspended());
    const std::string written = serverLogText();
    EXPECT_NE(written.find("This script writes to the log faster"), std::string::npos);
    EXPECT_NE(written.find("This script's lines left out"), std::string::npos)
        << "ten seconds of the host's time after the script stopped printing";
}

}  // namespace
}  // namespace Vorn::Test
