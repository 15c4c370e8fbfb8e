// Flags as scripts see them.

#include "vorn/game/items/flag_item.h"
#include "vorn/game/terrain/goal_zone.h"
#include "vorn/game/world/object_binding.h"

namespace Vorn {
namespace {

using namespace LuaBase;
using enum LuaArgType;

// Reads the flag's own mark and compares no positions.
S32 isInInitLoc(FlagItem& flag, lua_State* L)
{
    return returnBool(L, flag.isAtHome());
}

// True for whatever zone the flag sits in; no team is compared.
S32 isInCaptureZone(FlagItem& flag, lua_State* L)
{
    return returnBool(L, flag.getZone() != nullptr);
}

S32 getCaptureZone(FlagItem& flag, lua_State* L)
{
    return returnObject(L, flag.getZone());
}

// A script may create a flag with no arguments, with a point, or with a point and a team index.
// The methods here add to those of MountableItem, which is named as the parent class.
const BoundClass<FlagItem, MountableItem> flagItemClass("FlagItem",
                                                        {createForTeam<FlagItem>, {{}, {PT}, {PT, TEAM_INDX}}},
                                                        {
                                                            {"isInInitLoc", isInInitLoc},
                                                            {"isInCaptureZone", isInCaptureZone},
                                                            {"getCaptureZone", getCaptureZone},
                                                        });

}  // namespace
}  // namespace Vorn
