// The global tables by which scripts name the game's numbered things, and look up modules and weapons.

#include "vorn/core/catalog/game_type_info.h"
#include "vorn/core/geometry/clipping.h"
#include "vorn/core/lua/lua_base.h"
#include "vorn/core/lua/lua_script_runner.h"
#include "vorn/game/items/engineer_deployer.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/rules/scoring_event.h"
#include "vorn/game/scripting/event_type.h"

namespace Vorn {
namespace {

using LuaBase::FirstWeaponNumber;

// One entry of a script table: the key that scripts write after the dot, and the number they get
// for it.
struct Enumerator
{
    std::string name;
    S32 value;
};

using Enumeration = Vector<Enumerator>;

// Expects the table on top of the stack. Pushing the value moves the table to index -2, and
// lua_setfield pops the value, so the table is on top again and calls can follow one another.
void setIntField(lua_State* L, const char* key, S32 value)
{
    lua_pushinteger(L, value);
    lua_setfield(L, -2, key);
}

void setStringField(lua_State* L, const char* key, const char* value)
{
    lua_pushstring(L, value);
    lua_setfield(L, -2, key);
}

void setBoolField(lua_State* L, const char* key, bool value)
{
    lua_pushboolean(L, value);
    lua_setfield(L, -2, key);
}

// luaL_error does not return, so the return statement only satisfies the signature that Lua asks
// of a C function.
S32 refuseAssignment(lua_State* L)
{
    return luaL_error(L, "Attempt to modify read-only table");
}

/// The table itself stays empty, so that every assignment reaches its hidden metatable.
void setEnum(lua_State* L, const char* tableName, const Enumeration& enumeration)
{
    // Two tables stay on the stack from here: the one scripts see below, its metatable on top. A
    // third, with the actual values, goes into the metatable as __index, where a lookup that finds
    // nothing in the empty table goes on.
    lua_newtable(L);
    lua_newtable(L);

    lua_newtable(L);
    for (const Enumerator& enumerator : enumeration)
        setIntField(L, enumerator.name.c_str(), enumerator.value);
    lua_setfield(L, -2, "__index");

    lua_pushcfunction(L, refuseAssignment);
    lua_setfield(L, -2, "__newindex");
    // With this field set, getmetatable gives scripts only false and setmetatable raises an error,
    // so they can't exchange the guard or reach the values behind it.
    setBoolField(L, "__metatable", false);

    lua_setmetatable(L, -2);
    lua_setglobal(L, tableName);
}

/// The values of a C++ enumeration below `count`, which scripts number from `firstNumber`.
template <typename Enum, typename GetName>
Enumeration enumerate(Enum count, GetName getName, S32 firstNumber = 0)
{
    // Each index is cast to Enum, so the enumeration must run from 0 without gaps. With a
    // firstNumber of 5, the value at index 2 is listed as 7.
    Enumeration enumeration;
    for (S32 i = 0; i < static_cast<S32>(count); ++i)
        enumeration.push_back({getName(static_cast<Enum>(i)), firstNumber + i});
    return enumeration;
}

// Takes each number from the list itself instead of counting, so these values need not be
// consecutive.
Enumeration enumerateObjectTypes()
{
    Enumeration enumeration;
    for (const ObjTypeName& type : getScriptObjTypes())
        enumeration.push_back({type.name, type.type});
    return enumeration;
}

const char* getModuleKey(ShipModule module)
{
    return ModuleInfo::getModuleInfo(module).name;
}

// Drops the spaces, so that the key can stand after a dot in a script: "Big Gun" would become
// BigGun. The WeaponInfo table keeps the name with its spaces.
std::string getWeaponKey(WeaponType weapon)
{
    std::string key = WeaponInfo::getWeaponInfo(weapon).name;
    std::erase(key, ' ');
    return key;
}

const char* getGameTypeKey(GameTypeId id)
{
    return getGameTypeInfo(id).scriptName;
}

void setEnums(lua_State* L)
{
    setEnum(L, "ObjType", enumerateObjectTypes());
    setEnum(L, "Module", enumerate(ModuleCount, getModuleKey));
    setEnum(L, "Weapon", enumerate(WeaponCount, getWeaponKey, FirstWeaponNumber));
    // NoGameType serves as the count here, so the table ends right before it and has no entry for
    // it.
    setEnum(L, "GameType", enumerate(GameTypeId::NoGameType, getGameTypeKey));
    setEnum(L, "ScoringEvent", enumerate(ScoringEvent::Count, getScoringEventName));
    setEnum(L, "Event", enumerate(EventType::Count, getEventName));
    // Scripts rely on the misspelt name.
    setEnum(L, "EngineerBuildObject",
            {{"Turret", EngineeredTurret},
             {"ForceFieldProjector", EngineeredForceField},
             {"Teleporter", EngineeredTeleporterEntrance},
             {"TelerporterExit", EngineeredTeleporterExit}});
    setEnum(
        L, "ClipType",
        {{"Intersection", ClipIntersection}, {"Union", ClipUnion}, {"Difference", ClipDifference}, {"Xor", ClipXor}});
    setEnum(L, "Team", {{"Neutral", TeamNeutral}, {"Hostile", TeamHostile}});
}

// Keyed by the same numbers as the Module table, from 0 up. Lua's ipairs starts at 1 and so passes
// over the first module.
void setModuleInfoTable(lua_State* L)
{
    lua_newtable(L);
    for (S32 module = 0; module < ModuleCount; ++module) {
        lua_newtable(L);
        setStringField(L, "name", getModuleKey(static_cast<ShipModule>(module)));
        setIntField(L, "classId", module);
        // Pops the finished inner table, which leaves the outer one on top for the next round.
        lua_rawseti(L, -2, module);
    }
    lua_setglobal(L, "ModuleInfo");
}

// Keyed by the numbers of the Weapon table, so that a script can index it with one of those. The
// classId field holds the plain C++ index instead, without FirstWeaponNumber added.
void setWeaponInfoTable(lua_State* L)
{
    lua_newtable(L);
    for (S32 weapon = 0; weapon < WeaponCount; ++weapon) {
        const WeaponInfo& info = WeaponInfo::getWeaponInfo(static_cast<WeaponType>(weapon));
        lua_newtable(L);
        setStringField(L, "name", info.name);
        setIntField(L, "classId", weapon);
        setIntField(L, "fireDelay", static_cast<S32>(info.fireDelay));
        setIntField(L, "minEnergy", info.minEnergy);
        setIntField(L, "energyDrain", info.energyDrain);
        setIntField(L, "projectileVelocity", static_cast<S32>(info.projectileVelocity));
        setIntField(L, "projectileLifeTime", info.projectileLifeTime);
        LuaBase::setFloatField(L, "damage", info.damage);
        // Damage 0.4 with a self-damage factor of 0.5 gives 0.2.
        LuaBase::setFloatField(L, "damageSelf", info.damage * info.selfDamageFactor);
        setBoolField(L, "canDamageTeammate", info.canDamageTeammate);
        lua_rawseti(L, -2, FirstWeaponNumber + weapon);
    }
    lua_setglobal(L, "WeaponInfo");
}

// Looks the game up at each call, so the answer follows the current game, and is 0 when there is
// none.
S32 countScriptTeams()
{
    const Game* game = Game::getScriptGame();
    return game ? game->getTeamCount() : 0;
}

void installGameGlobals(lua_State* L)
{
    LuaBase::setTeamCountSource(countScriptTeams);
    setEnums(L);
    setModuleInfoTable(L);
    setWeaponInfoTable(L);
}

// Built during static initialization, this object hands the function to LuaScriptRunner; nothing
// here calls installGameGlobals directly.
const LuaScriptRunner::GlobalsInstaller installer(installGameGlobals);

}  // namespace
}  // namespace Vorn
