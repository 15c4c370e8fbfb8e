/*
 * Answers a script's questions about the game in play, as the Lua class "GameInfo". The methods
 * that concern the rules take a game type and are wrapped by `ask`, which looks that type up at
 * each call and answers nil if it does not fit. The methods for teams and players go to the server
 * game directly. Nothing is cached between calls, so each answer reflects the game at that moment.
 */
#include "vorn/game/scripting/game_info.h"

#include "vorn/core/lua/lua_binding.h"
#include "vorn/game/bots/robot.h"
#include "vorn/game/bots/robot_manager.h"
#include "vorn/game/modes/nexus_game_type.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/server/server_game.h"

namespace Vorn {
namespace {

using namespace LuaBase;
using enum LuaArgType;

constexpr S32 MsPerSecond = 1000;

/// A method that asks the game type, and answers nil unless the game has one of that class.
template <typename Mode>
auto ask(S32 (*question)(const Mode&, lua_State*))
{
    return [=](LuaGameInfo& info, lua_State* L) {
        // The cast gives null both when there is no game type and when it is of another class, so
        // a question is never asked of a null mode. In a game without a nexus type, `isNexusOpen`
        // thus answers nil rather than false.
        const auto* mode = dynamic_cast<const Mode*>(info.getGame().getGameType());
        return mode ? question(*mode, L) : returnNil(L);
    };
}

S32 getGameType(const GameType& rules, lua_State* L)
{
    return returnInt(L, static_cast<S32>(rules.getGameTypeId()));
}

S32 getGameTypeName(const GameType& rules, lua_State* L)
{
    return returnString(L, rules.getGameTypeName());
}

S32 getFlagCount(const GameType& rules, lua_State* L)
{
    return returnInt(L, rules.getFlagCount());
}

S32 getWinningScore(const GameType& rules, lua_State* L)
{
    return returnInt(L, rules.getWinningScore());
}

S32 getGameTimeTotal(const GameType& rules, lua_State* L)
{
    return returnInt(L, static_cast<S32>(rules.getTotalGameTimeInSeconds()));
}

S32 getGameTimeRemaining(const GameType& rules, lua_State* L)
{
    return returnInt(L, static_cast<S32>(rules.getRemainingGameTime()));
}

S32 getLeadingScore(const GameType& rules, lua_State* L)
{
    if (rules.isTeamGame())
        return returnInt(L, rules.getLeadingScore());

    // Only clients keep track of the leading player.
    const Vector<ClientInfo*> players = rules.getSortedPlayerScores(AnyTeam);
    // With no players the list has no front to read, so the score is 0.
    return returnInt(L, players.empty() ? 0 : players.front()->getScore());
}

S32 getLeadingTeam(const GameType& rules, lua_State* L)
{
    // The script gets the rules' index raised by one: 0 becomes 1.
    return returnInt(L, rules.getLeadingTeam() + 1);
}

S32 getLevelName(const GameType& rules, lua_State* L)
{
    return returnString(L, rules.getLevelName());
}

S32 isTeamGame(const GameType& rules, lua_State* L)
{
    return returnBool(L, rules.isTeamGame());
}

S32 getEventScore(const GameType& rules, lua_State* L)
{
    constexpr const char* MethodName = "GameInfo:getEventScore()";
    checkArgCount(L, 1, MethodName);
    // Both ends of the range are allowed, so the highest event is one below `Count`. The check
    // must come before the cast, which accepts any number.
    const S32 event = getIntInRange(L, 1, MethodName, 0, static_cast<S32>(ScoringEvent::Count) - 1);
    return returnInt(L, rules.getEventScore(ScoringGroup::Team, static_cast<ScoringEvent>(event), 0));
}

S32 isNexusOpen(const NexusGameType& rules, lua_State* L)
{
    return returnBool(L, rules.isNexusOpen());
}

S32 getNexusTimeLeft(const NexusGameType& rules, lua_State* L)
{
    // Integer division drops the fraction: 1999 ms gives 1, and 999 ms gives 0.
    return returnInt(L, rules.getNexusTimeLeft() / MsPerSecond);
}

S32 getTeamCount(LuaGameInfo& info, lua_State* L)
{
    return returnInt(L, info.getGame().getTeamCount());
}

S32 getTeam(LuaGameInfo& info, lua_State* L)
{
    const S32 team = getTeamIndex(L, 1);
    // An index that is not valid in this game gives nil, and the team is not looked up.
    return info.getGame().isValidTeam(team) ? returnObject(L, info.getGame().getPlayingTeam(team)) : returnNil(L);
}

S32 getPlayers(LuaGameInfo& info, lua_State* L)
{
    lua_createtable(L, info.getGame().getClientInfos().size(), 0);
    S32 count = 0;
    const auto append = [&](LuaPlayerInfo* player) {
        bindPush(L, player);
        // The player is on top of the stack and the table just below it. This call pops the
        // player, which leaves the table on top for the next one and finally as the result.
        // Raising the count first makes the first key 1.
        lua_rawseti(L, -2, ++count);
    };

    for (ClientInfo* client : info.getGame().getClientInfos()) {
        // Robots are left to the second loop, which takes them from the robot manager. Without
        // this test a robot with a client record would be listed twice.
        if (!client->isRobot())
            append(client->getPlayerInfo());
    }
    for (Robot* robot : info.getGame().getRobotManager().getBots())
        append(robot->getPlayerInfo());
    return 1;
}

const BoundClass<LuaGameInfo> gameInfoClass{
    "GameInfo",
    {
        {"getGameType", ask(getGameType)},
        {"getGameTypeName", ask(getGameTypeName)},
        {"getFlagCount", ask(getFlagCount)},
        {"getWinningScore", ask(getWinningScore)},
        {"getGameTimeTotal", ask(getGameTimeTotal)},
        {"getGameTimeRemaining", ask(getGameTimeRemaining)},
        {"getLeadingScore", ask(getLeadingScore)},
        {"getLeadingTeam", ask(getLeadingTeam)},
        {"getTeamCount", getTeamCount},
        {"getLevelName", ask(getLevelName)},
        {"isTeamGame", ask(isTeamGame)},
        {"getEventScore", ask(getEventScore), {{ANY}}},
        {"getPlayers", getPlayers},
        {"isNexusOpen", ask(isNexusOpen)},
        {"getNexusTimeLeft", ask(getNexusTimeLeft)},
        {"getTeam", getTeam, {{TEAM_INDX}}},
    },
};

}  // namespace
}  // namespace Vorn
