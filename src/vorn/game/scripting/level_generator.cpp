/*
 * Runs a level generator's script and gives it the global "levelgen", next to the "qb" of its base
 * class. Its methods set the game time and send messages to the players. Messages go through the
 * game type, which may refuse a line, and the refusal then reaches the script as an error. In the
 * editor there is no audience, so nothing is sent.
 */
#include "vorn/game/scripting/level_generator.h"

#include "qor/base/log.h"
#include "vorn/core/lua/lua_binding.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/scripting/event_manager.h"

namespace Vorn {

LuaLevelGenerator::LuaLevelGenerator(Game* game, const std::string& scriptName, const Vector<std::string>& scriptArgs,
                                     GridDatabase* database)
{
    mScriptName = scriptName;
    mScriptArgs = scriptArgs;
    mScriptType = ScriptType::Levelgen;
    mLuaGame = game;
    // Without a database of its own the game is asked for one, so `game` must not be null in that
    // case.
    mLuaGridDatabase = database ? database : game->getGameObjDatabase();
}

LuaLevelGenerator::~LuaLevelGenerator()
{
    Qor::logMessage(Qor::LogLuaObjectLifecycle, "deleted LuaLevelGenerator (%p)\n", static_cast<void*>(this));
}

void LuaLevelGenerator::killScript()
{
    // The flag is set first, so `isStopped` already answers true while the environment is being
    // released.
    mIsStopped = true;
    releaseEnvironment();
}

bool LuaLevelGenerator::prepareEnvironment()
{
    if (!GameScriptRunner::prepareEnvironment())
        return false;

    // The base class has set "qb" by now, and "levelgen" follows. The helper runs last, so it
    // finds both.
    bindPush<LuaLevelGenerator>(getL(), this);
    setSelf("levelgen");
    return runHelperInEnvironment(LevelgenHelperKey, ScriptContext::Levelgen);
}

namespace {

using namespace LuaBase;
using enum LuaArgType;

constexpr const char* SenderName = "LevelController";

/// Null in the editor, which has nobody to talk to.
GameType* getAudience(const LuaLevelGenerator& generator)
{
    const Game& game = generator.getLuaGame();
    return game.isServer() ? game.getGameType() : nullptr;
}

void chat(LuaLevelGenerator& generator, const std::string& message, bool global, S32 team)
{
    if (GameType* gameType = getAudience(generator)) {
        // A refusal throws here, before the event below, so other scripts do not hear of a line
        // that was not sent. Without an audience the sending is skipped, but the event is still
        // fired.
        if (const GameType::LineRefusal refusal =
                gameType->sendChat(SenderName, nullptr, message, global, team, generator.getScriptId()))
            throw LuaException(*refusal);
    }
    EventManager::get()->fireEvent(&generator, EventType::MsgReceived, message.c_str(), nullptr, global);
}

S32 setGameTime(LuaLevelGenerator& generator, lua_State* L)
{
    Game& game = generator.getLuaGame();
    // A missing game type is an error even in the editor. With one present, a call outside a
    // server does nothing.
    if (!game.getGameType())
        throw LuaException("Null gametype!");

    if (game.isServer())
        game.setGameTime(getFloat(L, 1));
    return 0;
}

S32 globalMsg(LuaLevelGenerator& generator, lua_State* L)
{
    chat(generator, getString(L, 1), true, NoTeam);
    return 0;
}

S32 teamMsg(LuaLevelGenerator& generator, lua_State* L)
{
    chat(generator, getString(L, 1), false, getTeamIndex(L, 2));
    return 0;
}

S32 privateMsg(LuaLevelGenerator& generator, lua_State* L)
{
    if (GameType* gameType = getAudience(generator)) {
        // The script's two strings are handed over in reverse order, the second before the first.
        // Unlike `chat`, this fires no `MsgReceived` event.
        if (const GameType::LineRefusal refusal =
                gameType->sendPrivateChat(SenderName, getString(L, 2), getString(L, 1), generator.getScriptId()))
            throw LuaException(*refusal);
    }
    return 0;
}

S32 announce(LuaLevelGenerator& generator, lua_State* L)
{
    if (GameType* gameType = getAudience(generator)) {
        if (const GameType::LineRefusal refusal = gameType->sendAnnouncement(getString(L, 1), generator.getScriptId()))
            throw LuaException(*refusal);
    }
    return 0;
}

const BoundClass<LuaLevelGenerator> levelGeneratorClass{
    "LuaLevelGenerator",
    refuseConstruction("Don't use this constructor!"),
    {
        {"setGameTime", setGameTime, {{NUM}}},
        {"globalMsg", globalMsg, {{STR}}},
        {"teamMsg", teamMsg, {{STR, TEAM_INDX}}},
        {"privateMsg", privateMsg, {{STR, STR}}},
        {"announce", announce, {{STR}}},
    },
};

}  // namespace
}  // namespace Vorn
