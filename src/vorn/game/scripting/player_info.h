#pragma once

#include "qor/base/object.h"
#include "vorn/core/base/types.h"
#include "vorn/core/lua/lua_object.h"

namespace Vorn {

class ClientInfo;
class Robot;
class Ship;

/// A script's read-only view of a player. It answers from the game as it is at the moment of the call.
class LuaPlayerInfo : public Qor::Object, public LuaBound<LuaPlayerInfo>
{
public:
    /// Null for a robot that is in no game.
    virtual ClientInfo* getClientInfo() const = 0;
    /// Null while a human has none.
    virtual Ship* getShip() const = 0;
    virtual S32 getTeamIndex() const = 0;
    /// Null for a human.
    virtual const Robot* getRobot() const = 0;
};

/// The view of a human, which the player's record owns.
class PlayerInfo : public LuaPlayerInfo
{
public:
    explicit PlayerInfo(ClientInfo* clientInfo) : mClientInfo(clientInfo) {}

    ClientInfo* getClientInfo() const override { return mClientInfo; }
    Ship* getShip() const override;
    S32 getTeamIndex() const override;
    const Robot* getRobot() const override { return nullptr; }

private:
    ClientInfo* mClientInfo;
};

/// The view of a robot, which the robot owns.
class RobotPlayerInfo : public LuaPlayerInfo
{
public:
    explicit RobotPlayerInfo(Robot* robot) : mRobot(robot) {}

    ClientInfo* getClientInfo() const override;
    Ship* getShip() const override;
    S32 getTeamIndex() const override;
    const Robot* getRobot() const override { return mRobot; }

private:
    Robot* mRobot;
};

}  // namespace Vorn

namespace Vorn::LuaBase {

/// Returns the view of the ship's player to a script, or nil when there is no ship or no player.
S32 returnShipPlayerInfo(lua_State* L, const Ship* ship);

}  // namespace Vorn::LuaBase
