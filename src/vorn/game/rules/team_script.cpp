/*
 * Makes teams available to Lua scripts, with their index, name, score, player count and members.
 * The functions read the `Team` they are given, and those concerned with members also ask the
 * running server game, doing without it when there is none. Each leaves one result on the Lua
 * stack and returns the number of results.
 */
#include "vorn/game/rules/team.h"

#include "vorn/core/lua/lua_binding.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_manager.h"
#include "vorn/game/scripting/player_info.h"
#include "vorn/game/server/server_game.h"

namespace Vorn {
namespace {

using namespace LuaBase;

std::unique_ptr<Team> create(lua_State*)
{
    return std::make_unique<Team>();
}

S32 getIndex(Team& team, lua_State* L)
{
    // Scripts count teams from 1: the first team, 0 here, becomes 1, and a team without a
    // position, -1 here, becomes 0.
    return returnInt(L, team.getTeamIndex() + 1);
}

S32 getName(Team& team, lua_State* L)
{
    return returnString(L, team.getName().getString());
}

S32 getScore(Team& team, lua_State* L)
{
    return returnInt(L, team.getScore());
}

S32 getPlayerCount(Team& team, lua_State* L)
{
    // The stored count is only as fresh as the last recount, so one is made first. Without a
    // server game the stored value is returned as it is.
    if (ServerGame* game = GameManager::getServerGame())
        game->countTeamPlayers();
    return returnInt(L, team.getPlayerCount());
}

/// The humans first, then the robots.
S32 getPlayers(Team& team, lua_State* L)
{
    lua_newtable(L);
    const ServerGame* game = GameManager::getServerGame();
    // The new table is already on the stack, so the script gets an empty table, not nil.
    if (!game)
        return 1;

    S32 count = 0;
    // Two passes over the same clients give the order. For robot A, human B and robot C on this
    // team, the table is B, A, C.
    for (const bool robots : {false, true})
        for (ClientInfo* member : game->getClientInfos())
            if (member->getTeamIndex() == team.getTeamIndex() && member->isRobot() == robots) {
                bindPush(L, member->getPlayerInfo());
                // With the player on top, the table is at -2. The call pops the player, leaving
                // the table on top for the next turn; `++count` makes the keys run from 1 without
                // gaps.
                lua_rawseti(L, -2, ++count);
            }
    return 1;
}

const BoundClass<Team> teamClass("Team", {create, {{LuaArgType::ANY}}},
                                 {
                                     {"getIndex", getIndex},
                                     {"getName", getName},
                                     {"getScore", getScore},
                                     {"getPlayerCount", getPlayerCount},
                                     {"getPlayers", getPlayers},
                                 });

}  // namespace
}  // namespace Vorn
