#include "vorn/core/lua/lua_globals.h"

#include "support/core/script_test.h"
#include "support/core/thread_clock.h"
#include "vorn/core/config/folder_manager.h"
#include "vorn/core/script_limits/lua_limits.h"
#include "vorn/core/script_limits/script_budget.h"
#include "vorn/core/script_limits/script_files_room.h"

#include <chrono>
#include <filesystem>

namespace Vorn::Test {
namespace {

class LuaGlobalsTest : public ScriptTest
{
protected:
    LuaGlobalsTest()
    {
        folders.screenshotDir = folder.path("screenshots");
        folders.scriptsDir = folder.makeFolder("scripts");
        folders.levelDir = folder.makeFolder("levels");
        folders.robotDir = folder.makeFolder("robots");
        folders.iniDir = folder.makeFolder("settings");
        LuaGlobals::setFolders(folders);
    }

    FolderManager folders;
};

TEST_F(LuaGlobalsTest, PrintAndLogprintDifferInTheirLogType)
{
    log.setMessageTypes(Qor::LogConsoleMessage);
    run("tostring = nil; print(1, nil, true, 0.1, '%s'); logprint('elsewhere')");

    EXPECT_TRUE(log.contains("1\tnil\ttrue\t0.1\t%s\n"));
    EXPECT_FALSE(log.contains("elsewhere"));
    expectErrors({{"print(setmetatable({}, {__tostring = function() end}))", "'tostring' must return a string"}});
}

TEST_F(LuaGlobalsTest, ALineMustFitInTheMemoryThatIsLeft)
{
    LuaLimits& limits = LuaScriptRunner::getLimits();
    limits.setMemoryLimit(limits.getMemoryInUse() + (16 << 20));
    run("long = string.rep('x', 1e6) many = {} for i = 1, 100 do many[i] = long end");

    EXPECT_EQ(run("return pcall(print, unpack(many))"), "false not enough memory");
    EXPECT_EQ(run("return pcall(logprint, long, long)"), "true");
}

TEST_F(LuaGlobalsTest, AScriptThatFloodsTheLogHasItsLinesLeftOutPastItsAllowance)
{
    // Two megabytes of lines, of both kinds, in one call: the disk would take all of them.
    log.setMessageTypes(Qor::LogConsoleMessage | Qor::LuaBotMessage);
    run("local line = ('x'):rep(999) for i = 1, 1000 do print(line) logprint(line) end");

    const std::size_t written = log.text().size();
    EXPECT_GT(written, ScriptBudget::LogBurst - 2000);
    EXPECT_LT(written, ScriptBudget::LogBurst + 1000);
    EXPECT_TRUE(
        log.contains("test:1: This script writes to the log faster than it may, 1024 KiB at once and then 4 KiB "
                     "a second, and its lines past that are left out [20"));

    // It is said where the gap begins, a line more is left out too, and another script's lines are its own.
    run("print(('z'):rep(900))");
    PlainScript other;
    ASSERT_TRUE(other.prepareEnvironment());
    other.run("print('from another')");
    EXPECT_FALSE(log.contains("zzzz"));
    EXPECT_TRUE(log.contains("from another\n"));
    EXPECT_EQ(log.text().find("faster than it may"), log.text().rfind("faster than it may"));
}

TEST_F(LuaGlobalsTest, RandomNumbersStayInTheirInterval)
{
    expectValues({
        {"getRandomNumber(1), math.random(5, 5), math.random('3', '3')", "1 5 3"},
        {"math.random() <= 1, type(math.random(-1e20, 1e20))", "true number"},
    });
    expectErrors({
        {"getRandomNumber(0)", "#1 to 'getRandomNumber' (interval is empty)"},
        {"getRandomNumber(5, 4)", "#2 to 'getRandomNumber' (interval is empty)"},
        {"getRandomNumber(1, 2, 3)", "wrong number of arguments"},
        {"getRandomNumber('many')", "#1 to 'getRandomNumber' (number expected, got string)"},
        {"math.random(1, {})", "#2 to 'random' (number expected, got table)"},
    });
}

TEST_F(LuaGlobalsTest, RandomNumberBoundsAreTruncated)
{
    run("function draws(...) local seen, list = {}, {} "
        "for i = 1, 200 do seen[math.random(...)] = true end "
        "for n in pairs(seen) do list[#list + 1] = n end "
        "table.sort(list) return table.concat(list, ' ') end");

    expectValues({
        {"draws(1.9)", "1"},
        {"draws(2.5, 3.7)", "2 3"},
        {"draws(-2.5, -1.5)", "-2 -1"},
        {"draws(5.9, 5.2)", "5"},
    });
    expectErrors({{"getRandomNumber(0.9)", "#1 to 'getRandomNumber' (interval is empty)"}});
}

TEST_F(LuaGlobalsTest, FilesStayInsideTheScreenshotsFolder)
{
    run(R"(writeToFile('../notes', 'a'); writeToFile('x\\notes', 'b', true); writeToFile('notes', ''))");
    run("writeToFile('..', 'lost'); writeToFile('other', 'a'); writeToFile('other', 'c', false)");

    EXPECT_EQ(folder.read("screenshots/notes"), "ab");
    expectValues({
        {"readFromFile('/sub/notes'), readFromFile('other')", "ab c"},
        {"#readFromFile('missing'), #readFromFile('..'), readFromFile('sub/')", "0 0 nil"},
    });
    expectErrors({{"writeToFile('notes', 'a', 1)", "Could not validate params for function global::writeToFile()"}});
}

TEST_F(LuaGlobalsTest, AFileTooLargeForTheMemoryLimitIsNotRead)
{
    run("writeToFile('big', 'x')");
    std::filesystem::resize_file(folder.path("screenshots/big"), LuaLimits::DefaultMemoryLimit * 2);

    const auto start = ThreadClock::now();
    EXPECT_EQ(run("local ok, message = pcall(readFromFile, 'big') return ok, message"), "false not enough memory");
    // Read whole, the file would take twice the script's limit outside it.
    EXPECT_LT(ThreadClock::now() - start, std::chrono::milliseconds(100));
    EXPECT_EQ(run("writeToFile('big', 'abc') return readFromFile('big')"), "abc");
}

TEST_F(LuaGlobalsTest, WhatIsNoFileOfTheScriptsReadsAsEmpty)
{
    run("writeToFile('mine', 'abc')");
    // A file of the system says that it is empty, though it is not; some go on without end.
    std::filesystem::create_symlink("/proc/self/status", folder.path("screenshots/status"));

    expectValues({{"readFromFile('mine'), #readFromFile('status')", "abc 0"}});
}

/// Appends a megabyte to the file until the room refuses, and returns how many it wrote and why it stopped.
constexpr const char* Filler = R"(
    megabyte = string.rep('d', 2^20)
    function fill(name)
        local count = 0
        while true do
            local ok, message = pcall(writeToFile, name, megabyte, true)
            if not ok then return count, message end
            count = count + 1
        end
    end
    function try(name, text) local ok, message = pcall(writeToFile, name, text) return ok and 'written' or message end
)";

std::string noRoomInLevelPart(const char* name)
{
    return std::string("writeToFile: no room for ") + name + ", since the files of one level's scripts may take 16 MiB";
}

std::string noRoom(const char* name, const char* mebibytes)
{
    return std::string("writeToFile: no room for ") + name + ", since the files of scripts may take " + mebibytes +
           " MiB together";
}

TEST_F(LuaGlobalsTest, TheFilesOfScriptsKeepWithinTheirRoom)
{
    constexpr std::uintmax_t Room = ScriptFilesRoom::DefaultRoom;
    constexpr std::uintmax_t Block = ScriptFilesRoom::DiskBlock;
    const auto makeFile = [&](const char* name, std::uintmax_t size) {
        folder.write(std::string("screenshots/") + name, "");
        std::filesystem::resize_file(folder.path(std::string("screenshots/") + name), size);
    };
    // Files from before count in the room, in whole blocks of at least one. The game's pictures are not counted, and
    // no script writes one.
    makeFile("filler", Room - 2 * Block);
    makeFile("shot.png", Room);
    run(Filler);
    expectValues({{"try('a', 'x'), try('b', '')", "written written"}});
    EXPECT_EQ(run("return try('b', 'x')"), "written");
    EXPECT_EQ(run("return try('c', 'x')"), noRoom("c", "256"));
    EXPECT_EQ(run("return try('Picture.PNG', 'x')"),
              "writeToFile: Picture.PNG is a picture, and the pictures of the screenshots folder are the game's");
    EXPECT_FALSE(std::filesystem::exists(folder.path("screenshots/c")));
    EXPECT_FALSE(std::filesystem::exists(folder.path("screenshots/Picture.PNG")));
    // One that leaves less than there was always may be written.
    EXPECT_EQ(run("return try('filler', 'small'), readFromFile('filler')"), "written small");
    EXPECT_EQ(run("return try('c', 'x')"), "written");

    // The write that would pass the level's part changes nothing.
    LuaGlobals::setLevelOfScripts("fill.level");
    EXPECT_EQ(run("return fill('fill.txt')"), "16 " + noRoomInLevelPart("fill.txt"));
    EXPECT_EQ(std::filesystem::file_size(folder.path("screenshots/fill.txt")), ScriptFilesRoom::DefaultLevelPart);
    EXPECT_EQ(run("return try('other', 'x')"), noRoomInLevelPart("other"));
    expectValues({{"try('fill.txt', 'small'), readFromFile('fill.txt')", "written small"},
                  {"try('other', 'x'), readFromFile('other')", "written x"}});
}

TEST_F(LuaGlobalsTest, OneLevelThatFillsItsPartOfTheRoomLeavesTheOthersTheirs)
{
    ScriptFilesRoom& room = *LuaGlobals::getFilesRoom();
    room.setRoom(40 << 20, ScriptFilesRoom::DefaultLevelPart);
    folder.write("screenshots/notes", "from before");
    run(Filler);
    LuaGlobals::setLevelOfScripts("first.level");
    EXPECT_EQ(run("return fill('fill.txt')"), "16 " + noRoomInLevelPart("fill.txt"));

    // The next level has a part of its own, and what it writes to the first level's files is its own as well; the
    // files of both stay readable to either.
    LuaGlobals::setLevelOfScripts("second.level");
    EXPECT_EQ(run("return try('own', 'x'), readFromFile('notes')"), "written from before");
    EXPECT_EQ(run("return try('notes', 'new') .. readFromFile('notes')"), "writtennew");
    EXPECT_EQ(run("return fill('own')"), "15 " + noRoomInLevelPart("own"));
    EXPECT_EQ(run("return #readFromFile('fill.txt')"), "16777216");

    // All levels together keep within the room, and so do the levels after a restart, which knows whose files are
    // whose.
    LuaGlobals::setLevelOfScripts("third.level");
    EXPECT_EQ(run("return fill('third')"), "8 " + noRoom("third", "40"));
    for (const char* level : {"first.level", "second.level", "third.level"}) {
        LuaGlobals::setFolders(folders);
        LuaGlobals::getFilesRoom()->setRoom(48 << 20, ScriptFilesRoom::DefaultLevelPart);
        LuaGlobals::setLevelOfScripts(level);
        EXPECT_EQ(run("return try('more', string.rep('m', 2^20 + 1))"),
                  std::string_view(level) == "third.level" ? "written" : noRoomInLevelPart("more"))
            << level;
    }
    EXPECT_EQ(LuaGlobals::getFilesRoom()->getTakenBy("third.level"), (9 << 20) + ScriptFilesRoom::DiskBlock);
}

TEST_F(LuaGlobalsTest, ASpoiledRecordOfWhoseFilesAreWhoseCountsTheFilesInTheRoomOfAllOnly)
{
    // Lengths that the disk or a hand may have spoiled; what comes after them is lost, and the files count in the room
    // of all, as those from before any record.
    const char* records[] = {
        "18446744073709551615 5 mine.leveldone\n",
        "10 18446744073709551615 mine.leveldone\n",
        "18446744073709551610 10 mine.leveldone\n",
        "99999999999999999999999 4 mine.leveldone\n",
        "-1 4 mine.leveldone\n",
        "10 4 mine.level",
    };
    for (const char* record : records) {
        folder.write("screenshots/done", std::string(ScriptFilesRoom::DefaultLevelPart, 'd'));
        folder.write("settings/levels_of_script_files.txt", record);
        LuaGlobals::setFolders(folders);
        LuaGlobals::setLevelOfScripts("mine.level");
        run(Filler);
        EXPECT_EQ(run("return try('own', 'x')"), "written") << record;
        EXPECT_EQ(LuaGlobals::getFilesRoom()->getTakenBy("mine.level"), ScriptFilesRoom::DiskBlock) << record;
        EXPECT_EQ(LuaGlobals::getFilesRoom()->getTaken(),
                  ScriptFilesRoom::DefaultLevelPart + ScriptFilesRoom::DiskBlock)
            << record;
    }
}

TEST_F(LuaGlobalsTest, AWriteCostsTheSameHoweverManyFilesTheFolderHolds)
{
    constexpr S32 Files = 16000;
    for (S32 i = 0; i < Files; ++i)
        folder.write("screenshots/tiny" + std::to_string(i), "t");
    run(Filler);
    EXPECT_EQ(run("return try('first', 'x')"), "written");

    const auto start = ThreadClock::now();
    run("for i = 1, 100 do writeToFile('log', 'line', true) end");
    // Measured at each write, the folder took some 20 ms a write.
    EXPECT_LT(ThreadClock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(LuaGlobals::getFilesRoom()->getTaken(), (Files + 2) * ScriptFilesRoom::DiskBlock);
}

TEST_F(LuaGlobalsTest, FindFileSearchesTheDataFoldersOnly)
{
    const std::string path = folder.write("levels/maze.lua", "");
    folder.write("secret.lua", "");

    expectValues({{"findFile('maze')", path}, {"findFile('../secret.lua')", "nil"}});
    EXPECT_TRUE(log.contains("Could not find script file \"../secret.lua\"..."));
}

}  // namespace
}  // namespace Vorn::Test
