/*
 * Answers a script's questions about a player, human or robot, through one Lua class,
 * "PlayerInfo". The bound functions call the virtual getters of the view, which read the client
 * record for a human and the robot itself for a robot. Name, rating and score exist only in the
 * client record, so these fail for a robot that is in no game.
 */
#include "vorn/game/scripting/player_info.h"

#include "qor/base/log.h"
#include "vorn/core/lua/lua_binding.h"
#include "vorn/game/bots/robot.h"
#include "vorn/game/rules/client_info.h"

namespace Vorn {

Ship* PlayerInfo::getShip() const
{
    Ship* ship = mClientInfo->getShip();
    // A destroyed ship may still be set in the record, but it counts as no ship.
    return ship && !ship->isDestroyed() ? ship : nullptr;
}

S32 PlayerInfo::getTeamIndex() const
{
    return mClientInfo->getTeamIndex();
}

ClientInfo* RobotPlayerInfo::getClientInfo() const
{
    return mRobot->getClientInfo();
}

Ship* RobotPlayerInfo::getShip() const
{
    // A robot is itself a ship, so this is never null, nor is it tested for being destroyed as a
    // human's is.
    return mRobot;
}

S32 RobotPlayerInfo::getTeamIndex() const
{
    // Read from the robot and not from its client record, so it also works while there is no
    // record.
    return mRobot->getTeam();
}

S32 LuaBase::returnShipPlayerInfo(lua_State* L, const Ship* ship)
{
    ClientInfo* player = ship ? ship->getClientInfo() : nullptr;
    return player ? returnObject(L, player->getPlayerInfo()) : returnNil(L);
}

namespace {

using namespace LuaBase;

const ClientInfo& getRecord(const LuaPlayerInfo& player)
{
    // The one place that turns a missing record into a script error. Functions that need the
    // record should get it from here.
    if (!player.getClientInfo())
        throw LuaException("This player is not in a game!");
    return *player.getClientInfo();
}

S32 getName(LuaPlayerInfo& player, lua_State* L)
{
    return returnString(L, getRecord(player).getName().getString());
}

S32 getShip(LuaPlayerInfo& player, lua_State* L)
{
    return returnObject(L, player.getShip());
}

S32 getTeam(LuaPlayerInfo& player, lua_State* L)
{
    return returnTeamIndex(L, player.getTeamIndex());
}

S32 getTeamByOldName(LuaPlayerInfo& player, lua_State* L)
{
    // Logged on every call, after which the answer is that of `getTeamIndex`.
    Qor::logMessage(Qor::LuaBotMessage, "'getTeamIndx()' is deprecated and will be removed in the future.  "
                                        "Use 'getTeamIndex()', with an 'e', instead");
    return getTeam(player, L);
}

S32 getRating(LuaPlayerInfo& player, lua_State* L)
{
    return returnFloat(L, getRecord(player).getRating());
}

S32 getScore(LuaPlayerInfo& player, lua_State* L)
{
    return returnInt(L, getRecord(player).getScore());
}

S32 isRobot(LuaPlayerInfo& player, lua_State* L)
{
    return returnBool(L, player.getRobot() != nullptr);
}

S32 getScriptName(LuaPlayerInfo& player, lua_State* L)
{
    // Only robots run a script, so a human gives nil.
    return player.getRobot() ? returnString(L, player.getRobot()->getScriptName()) : returnNil(L);
}

const BoundClass<LuaPlayerInfo> playerInfoClass{
    "PlayerInfo",
    {
        {"getName", getName},
        {"getShip", getShip},
        {"getTeamIndx", getTeamByOldName},
        {"getTeamIndex", getTeam},
        {"getRating", getRating},
        {"getScore", getScore},
        {"isRobot", isRobot},
        {"getScriptName", getScriptName},
    },
};

}  // namespace
}  // namespace Vorn
