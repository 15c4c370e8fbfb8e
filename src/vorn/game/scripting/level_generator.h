#pragma once

#include "vorn/game/scripting/game_script_runner.h"

namespace Vorn {

/// Runs a script that adds objects to a level as it loads, and that may then stay to follow the game's events.
/// Its owner calls `runScript`, and keeps it for the length of the level if that succeeds.
class LuaLevelGenerator : public GameScriptRunner, public LuaBound<LuaLevelGenerator>
{
public:
    /// Without a database the script fills the game's own.
    LuaLevelGenerator(Game* game, const std::string& scriptName, const Vector<std::string>& scriptArgs = {},
                      GridDatabase* database = nullptr);
    ~LuaLevelGenerator() override;

    bool prepareEnvironment() override;
    const char* getErrorMessagePrefix() const override { return "***LEVELGEN ERROR***"; }

    /// Marks the script as stopped, since it may be running, and lets go of its globals. Its owner deletes it when that
    /// is safe.
    void killScript() override;
    bool isStopped() const override { return mIsStopped; }

private:
    bool mIsStopped = false;
};

}  // namespace Vorn
