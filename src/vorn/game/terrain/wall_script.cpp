// What scripts can do with walls.

#include "vorn/game/terrain/poly_wall.h"
#include "vorn/game/terrain/wall_item.h"
#include "vorn/game/world/object_binding.h"

namespace Vorn {
namespace {

using namespace LuaBase;
using enum LuaArgType;

const LuaFunctionArgList SetWidthArgs{{INT}};

std::unique_ptr<WallItem> createWallItem(lua_State* L)
{
    auto wall = std::make_unique<WallItem>();
    if (lua_gettop(L) > 0) {
        wall->setWidth(getInt(L, lua_gettop(L)));
        wall->setGeomFromLua(L, 1);
    }
    return wall;
}

S32 getWidth(WallItem& wall, lua_State* L)
{
    return returnInt(L, wall.getWidth());
}

/// A wall in play is refused whatever the arguments, so its arguments are checked only after that.
S32 setWidth(WallItem& wall, lua_State* L)
{
    wall.checkScriptMayModify(L);
    validateArgs(L, SetWidthArgs, "WallItem", "setWidth");
    wall.setWidth(getInt(L, 1));
    wall.onPointsChanged();
    return 0;
}

const BoundClass<WallItem, QbObject> wallItemClass("WallItem", {createWallItem, {{}, {PTS2, INT}}},
                                                   {{"getWidth", getWidth}, {"setWidth", setWidth, {{ANY}}}});

const BoundClass<PolyWall, QbObject> polyWallClass("PolyWall", {createWithShape<PolyWall>, {{}, {PTS3}}});

}  // namespace
}  // namespace Vorn
