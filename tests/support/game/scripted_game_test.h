#pragma once

#include "support/game/game_fixture.h"
#include "vorn/game/bots/robot.h"
#include "vorn/game/bots/robot_manager.h"
#include "vorn/game/scripting/level_generator.h"

namespace Vorn::Test {

inline constexpr const char* TwoTeamArena = "GameType 10 8\nLevelName Duel\nTeam Blue 0 0 1\nTeam Red 1 0 0\n"
                                            "Spawn 0 0 0\nSpawn 1 400 0\n";

/// A game with scripts that a test writes, and questions while they run.
class ScriptedGameTest : public GameTest
{
protected:
    struct Case
    {
        std::string expression;
        std::string expected;
    };

    /// Asks for a robot with this script, which gets an empty "main" unless it has its own. Returns the error text.
    std::string tryRobot(const std::string& script, S32 team = NoTeam);
    Robot& addRobot(const std::string& script = "", S32 team = NoTeam);
    /// Starts a level generator in the running level. Its subscriptions are live at once.
    LuaLevelGenerator& addGenerator(const std::string& script = "");

    RobotManager& robots() const { return server().getRobotManager(); }

    /// Runs the statements, and returns all that was logged meanwhile, errors included, with tabs as blanks.
    std::string run(GameScriptRunner& script, const std::string& code);
    /// The same for the values of an expression.
    std::string ask(GameScriptRunner& script, const std::string& expression);
    void expectAnswers(GameScriptRunner& script, std::initializer_list<Case> cases);
    /// Each expression logs a text that holds the expected one.
    void expectComplaints(GameScriptRunner& script, std::initializer_list<Case> cases);

    /// Steps a game that may have no human to keep it going.
    void play(U32 ms);

private:
    std::string writeScript(const std::string& folderName, const std::string& script);

    S32 mScriptCount = 0;
    Vector<std::unique_ptr<LuaLevelGenerator>> mGenerators;
};

}  // namespace Vorn::Test
