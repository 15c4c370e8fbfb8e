// A ship as scripts see it.

#include "vorn/game/ship/ship.h"

#include "vorn/core/base/string_utils.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/scripting/player_info.h"
#include "vorn/game/world/mountable_item.h"
#include "vorn/game/world/object_binding.h"

namespace Vorn {
namespace {

using namespace LuaBase;
using enum LuaArgType;

// The bindings of setLoadout and setLoadoutNow spell out five integers, so they have to change
// together with this sum.
constexpr S32 LoadoutSize = ShipModuleCount + ShipWeaponCount;
constexpr const char* InvalidLoadoutError = "The loadout given is invalid";

/// The arguments, or the values of the table that is the only one.
Vector<S32> readNumbers(lua_State* L)
{
    Vector<S32> numbers;
    if (lua_istable(L, 1)) {
        // lua_next leaves a key and a value on the stack. Popping just the value keeps the key
        // there for the next step. The order of the visits is not defined by Lua.
        for (lua_pushnil(L); lua_next(L, 1); lua_pop(L, 1))
            numbers.push_back(getInt(L, -1));
    } else {
        for (S32 i = 1; i <= lua_gettop(L); ++i)
            numbers.push_back(getInt(L, i));
    }
    return numbers;
}

/// Modules and weapons may come in any order, because their numbers tell them apart.
LoadoutTracker readLoadout(lua_State* L)
{
    const Vector<S32> values = readNumbers(L);
    // With the total fixed here, the two checks for too many in the loop also rule out too few: a
    // loadout short of a weapon has a module too many.
    if (values.size() != LoadoutSize)
        throw LuaException(formatString("The loadout given must contain %d elements", LoadoutSize));

    LoadoutTracker loadout;
    U32 modules = 0;
    U32 weapons = 0;
    for (const S32 value : values) {
        // Modules and weapons share one run of numbers. Those below FirstWeaponNumber are modules,
        // and FirstWeaponNumber + 2 is the weapon type with the value 2.
        if (value < 0 || value >= FirstWeaponNumber + WeaponCount)
            throw LuaException(InvalidLoadoutError);

        if (value < FirstWeaponNumber) {
            // Tested before the slot is written, so the slot index stays below ShipModuleCount.
            if (modules == ShipModuleCount)
                throw LuaException(
                    formatString("Too many modules!  You must provide exactly %d modules.", ShipModuleCount));
            loadout.setModule(modules++, static_cast<ShipModule>(value));
        } else {
            if (weapons == ShipWeaponCount)
                throw LuaException(
                    formatString("Too many weapons!  You must provide exactly %d weapons.", ShipWeaponCount));
            loadout.setWeapon(weapons++, static_cast<WeaponType>(value - FirstWeaponNumber));
        }
    }
    return loadout;
}

S32 isAlive(Ship& ship, lua_State* L)
{
    return returnBool(L, !ship.isDestroyed());
}

S32 getPlayerInfo(Ship& ship, lua_State* L)
{
    return returnShipPlayerInfo(L, &ship);
}

S32 isModActive(Ship& ship, lua_State* L)
{
    const ShipModule module = getModuleType(L, 1);
    // Either use of the module counts, primary or secondary.
    return returnBool(L, ship.primaryActive(module) || ship.getLoadout().isModuleSecondaryActive(module));
}

S32 getEnergy(Ship& ship, lua_State* L)
{
    // Scripts see energy as a share of the capacity, so a full ship gives 1.
    return returnFloat(L, static_cast<F32>(ship.getEnergy()) / ShipEnergyCapacity);
}

S32 setEnergy(Ship& ship, lua_State* L)
{
    // Ship::setEnergy clamps to the capacity, so 0.5 half fills the ship, 2 fills it and -1
    // empties it. The saturating cast keeps a huge number from overflowing before it gets there.
    ship.setEnergy(saturatingCast<S32>(getFloat(L, 1) * ShipEnergyCapacity));
    return 0;
}

S32 getHealth(Ship& ship, lua_State* L)
{
    return returnFloat(L, ship.getHealth());
}

S32 setHealth(Ship& ship, lua_State* L)
{
    // The number is handed on as given, with no range check at this point.
    ship.setHealth(getFloat(L, 1));
    return 0;
}

S32 hasFlag(Ship& ship, lua_State* L)
{
    return returnBool(L, ship.carriedFlagCount() > 0);
}

S32 getFlagCount(Ship& ship, lua_State* L)
{
    return returnInt(L, ship.carriedFlagCount());
}

S32 getAngle(Ship& ship, lua_State* L)
{
    // This is the angle of the current move, not the angle at which the ship is drawn.
    return returnFloat(L, ship.getCurrentMove().angle);
}

S32 getActiveWeapon(Ship& ship, lua_State* L)
{
    return returnWeaponType(L, ship.activeWeaponType());
}

S32 getMountedItems(Ship& ship, lua_State* L)
{
    // Has to come before lua_newtable. With no arguments the result table would otherwise sit at
    // index 1 and be read as the list of types.
    const Vector<S32> types = readNumbers(L);

    lua_newtable(L);
    // Counts only the items that pass, so the Lua array runs from 1 without gaps even when some
    // are skipped.
    S32 count = 0;
    for (S32 i = 0; i < ship.getMountedItemCount(); ++i) {
        MountableItem* item = ship.getMountedItem(i);
        // An empty list of types lets every type through.
        if (item && (types.empty() || types.contains(item->getObjectTypeNumber()))) {
            bindPush<QbObject>(L, item);
            // Pops the item just pushed and leaves the table on top for the next round.
            lua_rawseti(L, -2, ++count);
        }
    }
    return 1;
}

S32 getLoadout(Ship& ship, lua_State* L)
{
    lua_createtable(L, LoadoutSize, 0);
    S32 count = 0;
    // The modules fill the first entries and the weapons follow, with one index running through
    // both loops. returnInt and returnWeaponType serve here to push a value; their results are not
    // needed.
    for (U32 slot = 0; slot < ShipModuleCount; ++slot) {
        returnInt(L, ship.getModule(slot));
        lua_rawseti(L, -2, ++count);
    }
    for (U32 slot = 0; slot < ShipWeaponCount; ++slot) {
        returnWeaponType(L, ship.getLoadout().getWeapon(slot));
        lua_rawseti(L, -2, ++count);
    }
    return 1;
}

/// Asks for the loadout as a player would, so that the rules decide when the ship gets it.
S32 setLoadout(Ship& ship, lua_State* L)
{
    // A bad loadout throws here, before anything has changed. A good one for a ship without an
    // owner has no effect.
    const LoadoutTracker loadout = readLoadout(L);
    if (ClientInfo* owner = ship.getClientInfo())
        owner->requestLoadout(loadout);
    return 0;
}

S32 setLoadoutNow(Ship& ship, lua_State* L)
{
    const LoadoutTracker loadout = readLoadout(L);
    // Without a game or a game type the engineer module counts as not enabled.
    const GameType* gameType = ship.getGame() ? ship.getGame()->getGameType() : nullptr;
    if (!ClientInfo::acceptsLoadout(loadout, gameType && gameType->isEngineerEnabled()))
        throw LuaException(InvalidLoadoutError);

    if (ClientInfo* owner = ship.getClientInfo())
        owner->requestLoadout(loadout);
    // Applied whether or not the ship has an owner, and without waiting for the rules as
    // setLoadout does.
    ship.applyLoadout(loadout);
    return 0;
}

// Ties each script name to its function and the arguments it accepts. The two forms given for a
// loadout, one table or separate integers, are the two that readNumbers understands.
const BoundClass<Ship, MoveObject> shipClass{
    "Ship",
    refuseConstruction("Currently cannot instantiate a Ship object from Lua."),
    {
        {"isAlive", isAlive},
        {"getPlayerInfo", getPlayerInfo},
        {"isModActive", isModActive, {{MODULE_ENUM}}},
        {"getEnergy", getEnergy},
        {"setEnergy", setEnergy, {{NUM}}},
        {"getHealth", getHealth},
        {"setHealth", setHealth, {{NUM}}},
        {"hasFlag", hasFlag},
        {"getFlagCount", getFlagCount},
        {"getAngle", getAngle},
        {"getActiveWeapon", getActiveWeapon},
        {"getMountedItems", getMountedItems, {{INTS_OPT}}},
        {"getLoadout", getLoadout},
        {"setLoadout", setLoadout, {{TABLE}, {INT, INT, INT, INT, INT}}},
        {"setLoadoutNow", setLoadoutNow, {{TABLE}, {INT, INT, INT, INT, INT}}},
    },
};

}  // namespace
}  // namespace Vorn
