/*
 * Links walls under edit to the running game, to the segments kept in their database, and to the
 * rule on which scripts may change them.
 */
#include "vorn/game/terrain/editable_wall.h"

#include "vorn/core/lua/lua_base.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/terrain/wall_rec.h"
#include "vorn/game/terrain/wall_segment_manager.h"
#include "vorn/game/world/qb_object.h"

namespace Vorn {

void recordWall(Game* game, const WallRec& record)
{
    // A record without coordinates would tell clients to drop all their walls.
    constexpr S32 MinCoordinates = 4;
    // Four coordinates make two points, the fewest a barrier takes. A shorter record, or a game
    // that has no game type yet, is passed over silently.
    if (game->getGameType() && record.coordinates.size() >= MinCoordinates)
        game->getGameType()->addWall(record, game);
}

void updateWallSegments(QbObject& wall)
{
    GridDatabase* database = wall.getDatabase();
    // A wall in no database, or in one without a segment manager, has no segments to renew.
    if (database && database->getWallSegmentManager())
        database->getWallSegmentManager()->onWallGeomChanged(database, &wall, wall.isSelected(),
                                                             wall.getSerialNumber());
}

void refuseUnlessPlugin(lua_State* L, const char* wallName)
{
    if (LuaBase::getScriptContext(L) != ScriptContext::Plugin)
        LuaBase::throwLoggedError("Can't modify a %s that's already been added to a game!", wallName);
}

}  // namespace Vorn
