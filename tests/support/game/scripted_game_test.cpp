/*
 * Turns script text from a test into files, starts them as robots or level generators in the
 * running game, and reads back what they log. Robots and generators both get their file from
 * writeScript, and every question ends in run, which works on the fixture's log. Since run clears
 * that log first, whatever was logged before a question is lost once it is asked.
 */
#include "support/game/scripted_game_test.h"

#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/scripting/event_manager.h"

namespace Vorn::Test {

std::string ScriptedGameTest::writeScript(const std::string& folderName, const std::string& script)
{
    // The counter rises before each use and serves all folders, so no script overwrites an earlier
    // one. The empty main stands first, so a main in the script replaces it, and on the same line,
    // so line numbers in errors stay those of the script.
    return folder().write(formatString("%s/script%d.lua", folderName.c_str(), ++mScriptCount),
                          "function main() end " + script);
}

std::string ScriptedGameTest::tryRobot(const std::string& script, S32 team)
{
    const std::string fileName = extractFilename(writeScript("robots", script));
    return robots().addBot({intToString(team), fileName}, ClientClass::RobotAddedByPlayer);
}

Robot& ScriptedGameTest::addRobot(const std::string& script, S32 team)
{
    if (const std::string error = tryRobot(script, team); !error.empty())
        throw std::runtime_error(error + "\n" + log().text());
    return *robots().getBots().back();
}

LuaLevelGenerator& ScriptedGameTest::addGenerator(const std::string& script)
{
    auto& generator =
        *mGenerators.emplace_back(std::make_unique<LuaLevelGenerator>(&server(), writeScript("levels", script)));
    if (!generator.runScript(false))
        throw std::runtime_error(log().text());

    EventManager::get()->update();
    return generator;
}

std::string ScriptedGameTest::run(GameScriptRunner& script, const std::string& code)
{
    log().clear();
    script.runString(code);

    std::string text = log().text();
    std::ranges::replace(text, '\t', ' ');
    // Only the last line break goes: a log of "1\t2\n" comes back as "1 2".
    if (text.ends_with('\n'))
        text.pop_back();
    return text;
}

std::string ScriptedGameTest::ask(GameScriptRunner& script, const std::string& expression)
{
    return run(script, "logprint(" + expression + ")");
}

void ScriptedGameTest::expectAnswers(GameScriptRunner& script, std::initializer_list<Case> cases)
{
    for (const Case& test : cases)
        EXPECT_EQ(ask(script, test.expression), test.expected) << test.expression;
}

void ScriptedGameTest::expectComplaints(GameScriptRunner& script, std::initializer_list<Case> cases)
{
    for (const Case& test : cases) {
        const std::string answer = ask(script, test.expression);
        EXPECT_NE(answer.find(test.expected), std::string::npos) << test.expression << " gave: " << answer;
    }
}

void ScriptedGameTest::play(U32 ms)
{
    // A remainder costs a whole tick, and 0 runs none. Unsuspending before each tick covers a game
    // that suspends itself again on the way.
    for (U32 elapsed = 0; elapsed < ms; elapsed += TickMs) {
        server().unsuspendGame();
        tick();
    }
}

}  // namespace Vorn::Test
