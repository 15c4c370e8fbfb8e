#pragma once

#include "vorn/core/lua/lua_args.h"
#include "vorn/core/lua/lua_object.h"
#include "vorn/core/lua/lua_script_runner.h"
#include "vorn/game/scripting/event_type.h"

#include <vector>

namespace Vorn {

class Game;
class GridDatabase;
class GameScriptRunner;

/// One of the methods of every script's "qb".
struct RunnerMethod
{
    const char* name;
    S32 (*function)(GameScriptRunner& script, lua_State* L);
    LuaFunctionArgList profile = {};
};

/// They are a robot's methods as well, on its "bot", so that no field of another script can stand in for them.
const std::vector<RunnerMethod>& getRunnerMethods();

/// A script that acts on a game: the base of robots, level generators, editor plugins and the console. It gives the
/// script the global "qb", through which it searches for objects, adds new ones and subscribes to events.
class GameScriptRunner : public LuaScriptRunner, public LuaBound<GameScriptRunner>
{
public:
    /// A copy starts without subscriptions.
    GameScriptRunner() = default;
    GameScriptRunner(const GameScriptRunner&) = default;
    ~GameScriptRunner() override;

    bool prepareEnvironment() override;

    ScriptType getScriptType() const { return mScriptType; }
    /// Each throws a `LuaException` for a script that has none, such as the console's.
    Game& getLuaGame() const;
    GridDatabase& getLuaGridDatabase() const;

    /// A script that has been stopped for good is sent no more events while it waits to be deleted.
    virtual bool isStopped() const { return false; }

    /// Deals with an error that the event manager met while preparing a call of this script.
    virtual void handleEventFiringError(EventType event, const char* message);

protected:
    /// Drops every subscription at once.
    void unsubscribeFromAllEvents();

    Game* mLuaGame = nullptr;
    GridDatabase* mLuaGridDatabase = nullptr;
};

}  // namespace Vorn
