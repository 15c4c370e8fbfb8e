#include "vorn/core/lua/lua_globals.h"

#include "support/core/script_test.h"
#include "vorn/core/config/folder_manager.h"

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

TEST_F(LuaGlobalsTest, RandomNumbersStayInTheirInterval)
{
    expectValues({
        {"getRandomNumber(1), math.random(5, 5), math.random(3.7, 4.5)", "1 5 4"},
        {"math.random() <= 1, type(math.random(-1e20, 1e20))", "true number"},
    });
    expectErrors({
        {"getRandomNumber(0)", "#1 to 'getRandomNumber' (interval is empty)"},
        {"getRandomNumber(5, 4)", "#2 to 'getRandomNumber' (interval is empty)"},
        {"getRandomNumber(1, 2, 3)", "wrong number of arguments"},
    });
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

TEST_F(LuaGlobalsTest, FindFileSearchesTheDataFoldersOnly)
{
    const std::string path = folder.write("levels/maze.lua", "");
    folder.write("secret.lua", "");

    expectValues({{"findFile('maze')", path}, {"findFile('../secret.lua')", "nil"}});
    EXPECT_TRUE(log.contains("Could not find script file \"../secret.lua\"..."));
}

}  // namespace
}  // namespace Vorn::Test
