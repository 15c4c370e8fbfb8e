#include "vorn/client/session/console.h"

#include "support/client/client_fixture.h"
#include "vorn/core/config/program_log.h"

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
        printed.setOutput([](const char* line) { Console::get().output("%s", line); });
        hostAndPlay();
        press({Ctrl, Slash});
    }

    /// What the console shows after the echo of the line.
    Rows answerTo(const std::string& line)
    {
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
    const std::pair<const char*, const char*> dialogue[] = {
        {"return 1 + 1", "2"},
        {"return nil", "nil"},
        {"total = 0 for i = 1, 3 do", nullptr},
        {"total = total + i end", nullptr},
        {"x = = 1", "unexpected symbol near '='"},
        {"error('100%s')", "100%s"},
        {"return point.new(3, 4)", "(3, 4)"},
        {"return total", "6"},
    };
    for (const auto& [line, answer] : dialogue) {
        const Rows rows = answerTo(line);
        ASSERT_EQ(rows.empty(), !answer) << line;
        EXPECT_TRUE(!answer || testing::PrintToString(rows).find(answer) != std::string::npos) << rows.front();
    }
}

TEST_F(ConsoleTest, TypedGlobalsDoNotReachLaterScripts)
{
    type("secret = 1\n");
    folder().write("levels/spy.levelgen", "function main() logprint('secret is ' .. tostring(secret)) end");

    client().closeConnectionToGameServer();
    host(std::string(OpenArena) + "Script spy\n");

    EXPECT_TRUE(log().contains("secret is nil")) << log().text();
}

TEST_F(ConsoleTest, SlidesOverTheGameAndAwayInNineFrames)
{
    type("return 'The quick brown fox: {[(<0123456789>)]}'\nprint(");
    for (S32 frame = 0; frame < 9; ++frame)
        render();
    EXPECT_GT(screenshot("console").count({0.08, 1, 0}), 500);

    press(Escape);
    for (S32 frame = 0; frame < 9; ++frame) {
        EXPECT_TRUE(console.isVisible());
        render();
    }
    EXPECT_FALSE(console.isVisible());
}

}  // namespace
}  // namespace Vorn::Test
