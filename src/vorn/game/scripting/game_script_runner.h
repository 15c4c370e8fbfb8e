#pragma once

#include "vorn/core/lua/lua_object.h"
#include "vorn/core/lua/lua_script_runner.h"
#include "vorn/game/scripting/event_type.h"

namespace Vorn {

class Game;
class GridDatabase;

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
