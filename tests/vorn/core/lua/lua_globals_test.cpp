#include "vorn/core/lua/lua_globals.h"

#include "support/core/script_test.h"
#include "vorn/core/config/folder_manager.h"
#include "vorn/core/lua/lua_limits.h"

#include <chrono>
#include <filesystem>

namespace Vorn::Test {
namespace {

class LuaGlobalsTest : public ScriptTest
{
protected:
    LuaGlobalsTest()
    {
        FolderManager folders;
        folders.screenshotDir = folder.path("screenshots");
        folders.scriptsDir = folder.makeFolder("scripts");
        folders.levelDir = folder.makeFolder("levels");
        folders.robotDir = folder.makeFolder("robots");
        LuaGlobals::setFolders(folders);
    }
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

    const auto start = LuaLimits::Clock::now();
    EXPECT_EQ(run("local ok, message = pcall(readFromFile, 'big') return ok, message"), "false not enough memory");
    // Read whole, the file would take twice the script's limit outside it.
    EXPECT_LT(LuaLimits::Clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_EQ(run("writeToFile('big', 'abc') return readFromFile('big')"), "abc");
}

TEST_F(LuaGlobalsTest, TheFilesOfScriptsKeepWithinTheirRoom)
{
    constexpr std::uintmax_t Room = 64 << 20;
    constexpr std::uintmax_t Block = 4096;
    const auto makeFile = [&](const char* name, std::uintmax_t size) {
        folder.write(std::string("screenshots/") + name, "");
        std::filesystem::resize_file(folder.path(std::string("screenshots/") + name), size);
    };
    const auto noRoom = [](const char* name) {
        return std::string("writeToFile: no room for ") + name +
               ", since the files of scripts may take 64 MiB together";
    };
    run(R"(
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
    )");

    // The write that would pass the room changes nothing; one that leaves less than there was always may.
    EXPECT_EQ(run("return fill('fill.txt')"), "64 " + noRoom("fill.txt"));
    EXPECT_EQ(std::filesystem::file_size(folder.path("screenshots/fill.txt")), Room);
    EXPECT_EQ(run("return try('other', 'x')"), noRoom("other"));
    expectValues({{"try('fill.txt', 'small'), readFromFile('fill.txt')", "written small"},
                  {"try('other', 'x'), readFromFile('other')", "written x"}});

    // Every file takes at least a block. The game's pictures are not counted, and no script writes one.
    makeFile("filler", Room - 4 * Block);
    makeFile("shot.png", Room);
    expectValues({{"try('a', 'x'), try('b', 'x')", "written written"}});
    EXPECT_EQ(run("return try('c', 'x')"), noRoom("c"));
    EXPECT_EQ(run("return try('Picture.PNG', 'x')"),
              "writeToFile: Picture.PNG is a picture, and the pictures of the screenshots folder are the game's");
    EXPECT_FALSE(std::filesystem::exists(folder.path("screenshots/c")));
    EXPECT_FALSE(std::filesystem::exists(folder.path("screenshots/Picture.PNG")));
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
