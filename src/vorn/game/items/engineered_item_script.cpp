// Turrets and force-field projectors as scripts see them.

#include "vorn/game/items/force_field.h"
#include "vorn/game/items/turret.h"
#include "vorn/game/world/object_binding.h"

namespace Vorn {
namespace {

using namespace LuaBase;
using enum LuaArgType;

S32 isActive(EngineeredItem& item, lua_State* L)
{
    return returnBool(L, item.isEnabled());
}

// The direction in which the item faces away from its wall, not the direction in which a turret
// aims.
S32 getMountAngle(EngineeredItem& item, lua_State* L)
{
    return returnFloat(L, item.getAnchorNormal().ATAN2());
}

S32 getHealth(EngineeredItem& item, lua_State* L)
{
    return returnFloat(L, item.getHealth());
}

// Follows the item's damage rules: the value is clamped to 0 through 1, and 0 destroys an item
// that is engineered. With no one as the cause, no kill is credited and a neutral item keeps its
// team.
S32 setHealth(EngineeredItem& item, lua_State* L)
{
    item.setHealth(getFloat(L, 1));
    return 0;
}

// A constant shared by all items; the method exists so that scripts can compare it with
// `getHealth`.
S32 getDisabledThreshold(EngineeredItem&, lua_State* L)
{
    return returnFloat(L, EngineeredItem::DisabledThreshold);
}

S32 getHealRate(EngineeredItem& item, lua_State* L)
{
    return returnInt(L, item.getHealRate());
}

S32 setHealRate(EngineeredItem& item, lua_State* L)
{
    const S32 seconds = getInt(L, 1);
    // Checked here because the item itself would quietly turn a negative rate into 0, which means
    // no healing.
    if (seconds < 0)
        throw LuaException("Specified healRate is negative, and that just makes me crazy!");

    item.setHealRate(seconds);
    // Returns the rate in effect, which is lower than the argument when that exceeds
    // `MaxHealRate`.
    return getHealRate(item, L);
}

S32 getEngineered(EngineeredItem& item, lua_State* L)
{
    return returnBool(L, item.isEngineered());
}

S32 setEngineered(EngineeredItem& item, lua_State* L)
{
    // Not the plain `setEngineered`, which marks no update bit, so clients would miss the change.
    item.changeEngineered(getBool(L, 1));
    return getEngineered(item, L);
}

// Methods bound here serve both subclasses below. Objects in one source file are constructed in
// order of definition, so this base binding exists before theirs; keep it first.
const BoundClass<EngineeredItem, Item> engineeredItemClass("EngineeredItem", refuseConstruction(NotInstantiableError),
                                                           {
                                                               {"isActive", isActive},
                                                               {"getMountAngle", getMountAngle},
                                                               {"getHealth", getHealth},
                                                               {"setHealth", setHealth, {{NUM}}},
                                                               {"getDisabledThreshold", getDisabledThreshold},
                                                               {"getHealRate", getHealRate},
                                                               {"setHealRate", setHealRate, {{INT}}},
                                                               {"getEngineered", getEngineered},
                                                               {"setEngineered", setEngineered, {{BOOL}}},
                                                           });

S32 getAimAngle(Turret& turret, lua_State* L)
{
    return returnFloat(L, turret.getAimAngle());
}

S32 setAimAngle(Turret& turret, lua_State* L)
{
    turret.setAimAngle(getFloat(L, 1));
    return 0;
}

S32 setWeapon(Turret& turret, lua_State* L)
{
    turret.setWeapon(getWeaponType(L, 1));
    return 0;
}

// The same for all turrets: the pivot's offset, not a measure of the individual item.
S32 getRad(Turret&, lua_State* L)
{
    return returnInt(L, Turret::PivotOffset);
}

// Scripts can create a turret with nothing, with a point, or with a point and a team.
const BoundClass<Turret, EngineeredItem> turretClass("Turret", {createForTeam<Turret>, {{}, {PT}, {PT, TEAM_INDX}}},
                                                     {
                                                         {"getAimAngle", getAimAngle},
                                                         {"setAimAngle", setAimAngle, {{NUM}}},
                                                         {"setWeapon", setWeapon, {{WEAPON_ENUM}}},
                                                         {"getRad", getRad},
                                                     });

// Takes the same constructor forms as a turret and adds no methods of its own to the inherited
// ones.
const BoundClass<ForceFieldProjector, EngineeredItem>
    projectorClass("ForceFieldProjector", {createForTeam<ForceFieldProjector>, {{}, {PT}, {PT, TEAM_INDX}}}, {});

}  // namespace
}  // namespace Vorn
