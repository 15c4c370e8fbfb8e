/*
 * Types into the console over a running game and reads back what it prints. The fixture also sends
 * console messages of the log there, so answerTo() sees errors as well as results. Input that is
 * not yet a complete statement, or that ran out of memory, is kept and tried again with the next
 * line. The remaining tests check that typed globals end with their game and that the console
 * slides in and out.
 */
#include "vorn/client/session/console.h"

#include "support/client/client_fixture.h"
#include "vorn/core/config/program_log.h"

#include <lua.hpp>

namespace Vorn::Test {
namespace {

using enum InputCode;
using Rows = Vector<std::string>;

class ConsoleTest : public ClientTest
{
protected:
    ConsoleTest()
    {
        printed.setMessageTypes(Qor::LogConsoleMessage);
        // The line is passed as an argument and not as the format, so percent signs in it stay as
        // they are.
        printed.setOutput([](const char* line) { Console::get().output("%s", line); });
        hostAndPlay();
        press({Ctrl, Slash});
    }

    /// What the console shows after the echo of the line.
    Rows answerTo(const std::string& line)
    {
        // The echo will stand at this index, so the answer begins one row further on.
        const S32 echo = console.getScrollBack().size();
        type(line + '\n');
        const Rows rows = console.getScrollBack();
        return {rows.begin() + echo + 1, rows.end()};
    }

    Console& console = Console::get();
    TextConsoleLogConsumer printed;
};

TEST_F(ConsoleTest, RunsCompleteStatementsAndSurvivesErrors)
{
    // A null answer means that nothing may be printed. The loop is split over two lines and runs
    // when the second completes it; the later "return total" gives 1 + 2 + 3 = 6, so the state has
    // outlived the errors in between.
    const std::pair<const char*, const char*> dialogue[] = {
        {"return 1 + 1", "2"},
        {"return nil", "nil"},
        {"total = 0 for i = 1, 3 do", nullptr},
        {"total = total + i end", nullptr},
        {"x = = 1", "unexpected symbol near '='"},
        {"error('100%s')", "100%s"},
        {"return point.new(3, 4)", "(3, 4)"},
        {"return total", "6"},
        {"return qb:findAllObjects()", "Grid Database must not be NULL!"},
        {"qb:addItem(TestItem.new())", "Game must not be NULL!"},
        {"return qb:getGameInfo()", "Game must not be NULL!"},
    };
    for (const auto& [line, answer] : dialogue) {
        const Rows rows = answerTo(line);
        // Stops here if a row is missing, since the message of the next check reads rows.front().
        ASSERT_EQ(rows.empty(), !answer) << line;
        EXPECT_TRUE(!answer || testing::PrintToString(rows).find(answer) != std::string::npos) << rows.front();
    }
}

/// Refuses the interpreter every allocation that grows a block while it is alive.
class MemoryDrought
{
public:
    explicit MemoryDrought(lua_State* L) : mL(L) { mUsual = lua_getallocf(L, &mUsualData); }
    MemoryDrought(const MemoryDrought&) = delete;
    MemoryDrought& operator=(const MemoryDrought&) = delete;

    void begin() { lua_setallocf(mL, refuse, this); }
    void end() { lua_setallocf(mL, mUsual, mUsualData); }
    // The allocator must be put back before this object goes, because the interpreter holds a
    // pointer to it during the drought.
    ~MemoryDrought() { end(); }

private:
    static void* refuse(void* self, void* block, size_t oldSize, size_t newSize)
    {
        const auto& drought = *static_cast<MemoryDrought*>(self);
        // Lua counts on shrinking and freeing to succeed, so just growth is refused; a new size of
        // 0 goes on to the usual allocator, which frees the block.
        return newSize > oldSize ? nullptr : drought.mUsual(drought.mUsualData, block, oldSize, newSize);
    }

    lua_State* mL;
    lua_Alloc mUsual;
    void* mUsualData = nullptr;
};

TEST_F(ConsoleTest, LinesThatRanOutOfMemoryWaitForTheNextTry)
{
    MemoryDrought drought(Console::getL());
    // Typed before the drought and without Enter, so the shortage hits the running of the line and
    // not its typing.
    type("return 40 + 2");
    drought.begin();
    press(Enter);
    drought.end();
    EXPECT_EQ(console.getScrollBack().back(), "return 40 + 2");

    // An empty line adds nothing, and so tries the waiting lines again.
    press(Enter);
    EXPECT_EQ(console.getScrollBack().back(), "42");
}

TEST_F(ConsoleTest, TypedGlobalsDoNotReachLaterScripts)
{
    type("secret = 1\n");
    // tostring() turns a missing global into "nil", so the script logs its line either way instead
    // of failing on the joining.
    folder().write("levels/spy.levelgen", "function main() logprint('secret is ' .. tostring(secret)) end");

    client().closeConnectionToGameServer();
    host(std::string(OpenArena) + "Script spy\n");

    EXPECT_TRUE(log().contains("secret is nil")) << log().text();
}

TEST_F(ConsoleTest, SlidesOverTheGameAndAwayInNineFrames)
{
    // The second line stays unfinished in the input, so the picture shows output and a line being
    // typed.
    type("return 'The quick brown fox: {[(<0123456789>)]}'\nprint(");
    for (S32 frame = 0; frame < 9; ++frame)
        render();
    EXPECT_GT(screenshot("console").count({0.08, 1, 0}), 500);

    press(Escape);
    // Visibility is checked before each frame, so the console may go no earlier than with the
    // ninth.
    for (S32 frame = 0; frame < 9; ++frame) {
        EXPECT_TRUE(console.isVisible());
        render();
    }
    EXPECT_FALSE(console.isVisible());
}

}  // namespace
}  // namespace Vorn::Test
