#pragma once

// What `WallItem` and `PolyWall` do alike.

#include "vorn/core/base/types.h"

struct lua_State;

namespace Vorn {

class Game;
class QbObject;
struct WallRec;

/// How near the mouse must come to a wall's vertex, at any zoom.
inline constexpr F32 WallEditorRadius = 5;

/// Hands the wall to the game's rules, which build its barriers and send it to clients.
void recordWall(Game* game, const WallRec& record);

/// Has the database that the wall is in, if any, renew the wall's segments.
void updateWallSegments(QbObject& wall);

/// Logs and throws that a wall of that name, once in a game, cannot be changed, unless the running script is an
/// editor plugin.
void refuseUnlessPlugin(lua_State* L, const char* wallName);

}  // namespace Vorn
