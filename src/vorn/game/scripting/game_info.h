#pragma once

#include "vorn/core/lua/lua_object.h"

namespace Vorn {

class ServerGame;

/// A script's read-only view of the game being played, which owns it.
class LuaGameInfo : public LuaBound<LuaGameInfo>
{
public:
    explicit LuaGameInfo(ServerGame* game) : mGame(game) {}

    ServerGame& getGame() const { return *mGame; }

private:
    ServerGame* mGame;
};

}  // namespace Vorn
