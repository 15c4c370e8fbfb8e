/*
 * Matches the values on the Lua stack against lists of argument kinds and turns a mismatch into an
 * exception that spells out the accepted lists. The lists are tried in order; within one, a
 * position counted from 1 moves along the stack, and each kind leaves it on the last value it
 * used, so one kind may cover several values or none. A registry of static function profiles,
 * filled by constructors, is kept here too. Team checks also depend on a count function set from
 * outside.
 */
#include "vorn/core/lua/lua_args.h"

#include "qor/base/log.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/catalog/loadout_tracker.h"
#include "vorn/core/lua/lua_base.h"
#include "vorn/core/lua/lua_proxy.h"

#include <iterator>

namespace Vorn {

// One empty list, not zero lists: it matches a call without arguments, whereas with no lists at
// all nothing could match.
LuaFunctionArgList::LuaFunctionArgList() : lists(1) {}

LuaFunctionArgList::LuaFunctionArgList(std::initializer_list<std::initializer_list<LuaArgType>> alternatives)
    : lists(alternatives.begin(), alternatives.end())
{}

LuaStaticLibraries& getStaticFunctionProfiles()
{
    // Built on the first call, so constructors of static objects in other source files can
    // register before main, whatever order they run in.
    static LuaStaticLibraries libraries;
    return libraries;
}

LuaStaticLibrary::LuaStaticLibrary(const char* name, std::initializer_list<LuaStaticFunctionProfile> functions)
{
    auto& library = getStaticFunctionProfiles()[name];
    // Appends, so several objects with the same library name add to one library.
    library.insert(library.end(), functions);
}

namespace LuaBase {
namespace {

using enum LuaArgType;

constexpr const char* KindNames[] = {
    "Boolean",
    "Integer",
    "Integer >= 0",
    "One or more integers",
    "Zero or more integers",
    "Number",
    "Number >= 0",
    "String",
    "One or more strings",
    "Lua point",
    "Pair of Lua points (singly or in table)",
    "Two or more Lua points (singly or in table)",
    "Three or more Lua points (singly or in table)",
    "Lua table",
    "Item Object",
    "WeaponEnum",
    "Weapon slot #",
    "ModuleEnum",
    "Module slot #",
    "Team index",
    "Geometry (see documentation)",
    "Robot Object",
    "Levelgen Script",
    "Event",
    "MoveObject",
    "QbObject (or child class)",
    "Any combination of 0 or more arguments",
};
// Kinds index this table by value, so names must stand in the order of the enum with ANY last. The
// check catches a missing or extra name, but not two that are swapped.
static_assert(std::size(KindNames) == static_cast<std::size_t>(ANY) + 1);

constexpr S32 NeutralTeam = -1;
constexpr S32 HostileTeam = -2;

S32 (*gTeamCountSource)() = nullptr;

/// The length of the run of values that pass `test` from `position` on; `position` ends on the last of them.
template <typename Test>
S32 takeRun(lua_State* L, S32& position, Test test)
{
    const S32 first = position;
    while (position <= lua_gettop(L) && test(L, position))
        ++position;
    // The loop stops one past the run, so this steps back. From position 2 with values 2 to 4
    // passing, it stops at 5, returns 3 and leaves 4. An empty run leaves the position one before
    // its start.
    return position-- - first;
}

bool isPointAtTableIndex(lua_State* L, S32 table, S32 element)
{
    lua_rawgeti(L, table, element);
    const bool isPoint = lua_isvec(L, -1);
    lua_pop(L, 1);
    return isPoint;
}

bool checkPointPair(lua_State* L, S32& position)
{
    if (lua_istable(L, position))
        return isPointAtTableIndex(L, position, 1) && isPointAtTableIndex(L, position, 2);
    return lua_isvec(L, position) && lua_isvec(L, ++position);
}

bool checkPointList(lua_State* L, S32 minimumCount, S32& position)
{
    if (!lua_istable(L, position))
        return takeRun(L, position, lua_isvec) >= minimumCount;

    S32 count = 0;
    // Entries are counted whatever their keys. lua_next needs the key left on the stack, so each
    // round pops only the value.
    for (lua_pushnil(L); lua_next(L, position); lua_pop(L, 1)) {
        if (!lua_isvec(L, -1)) {
            // Leaving early, both key and value must go, or later checks would see a taller stack.
            lua_pop(L, 2);
            return false;
        }
        ++count;
    }
    return count >= minimumCount;
}

bool isIntInRange(lua_State* L, S32 position, S32 min, S32 max)
{
    const S32 value = getInt(L, position);
    return lua_isnumber(L, position) && value >= min && value <= max;
}

bool isTeamIndex(lua_State* L, S32 position)
{
    // Zero is logged and then still refused, as neither range below holds it.
    if (isIntInRange(L, position, 0, 0))
        Qor::logMessage(Qor::LogError,
                        "WARNING: It appears you have tried to add an item to teamIndex 0; this is almost "
                        "certainly an error.\nIf you want to add an item to the first team, specify team 1.  "
                        "Remember that Lua uses 1-based arrays.");

    // Without a source the range 1 to 0 is empty, so only the two negative team numbers pass.
    const S32 teamCount = gTeamCountSource ? gTeamCountSource() : 0;
    return isIntInRange(L, position, 1, teamCount) || isIntInRange(L, position, HostileTeam, NeutralTeam);
}

bool isObjectOfClass(lua_State* L, S32 position, std::string_view className)
{
    const LuaProxy* proxy = LuaProxy::at(L, position);
    return proxy && proxy->getClass().extends(className);
}

/// Tests one kind at `position`, and leaves `position` on the last value that the kind covers.
bool checkLuaArgs(lua_State* L, LuaArgType kind, S32& position)
{
    switch (kind) {
    case BOOL:
        return lua_isboolean(L, position);
    case INT:
    case NUM:
        return lua_isnumber(L, position);
    case INT_GE0:
        return lua_isnumber(L, position) && lua_tonumber(L, position) > -1;
    case NUM_GE0:
        return lua_isnumber(L, position) && lua_tonumber(L, position) >= 0;
    case INTS:
        return takeRun(L, position, lua_isnumber) > 0;
    case INTS_OPT:
        // May take nothing; the position then falls back to the value before, so the next kind
        // starts where this one did.
        takeRun(L, position, lua_isnumber);
        return true;
    case STR:
        return lua_isstring(L, position);
    case STRS:
        // lua_isstring also accepts numbers, and a run never gives values back: STRS followed by
        // INT fails on "a", 5 because the run takes both.
        return takeRun(L, position, lua_isstring) > 0;
    case PT:
        return lua_isvec(L, position);
    case PT_PAIR:
        return checkPointPair(L, position);
    case PTS2:
        return checkPointList(L, 2, position);
    case PTS3:
        return checkPointList(L, 3, position);
    case GEOM:
        return lua_istable(L, position) || takeRun(L, position, lua_isvec) > 0;
    case TABLE:
        return lua_istable(L, position);
    case WEAPON_ENUM:
        return isIntInRange(L, position, FirstWeaponNumber, FirstWeaponNumber + WeaponCount - 1);
    case WEAPON_SLOT:
        return isIntInRange(L, position, 1, ShipWeaponCount);
    case MODULE_ENUM:
        return isIntInRange(L, position, 0, ModuleCount - 1);
    case MODULE_SLOT:
        return isIntInRange(L, position, 1, ShipModuleCount);
    case EVENT:
        return isIntInRange(L, position, 0, ScriptEventCount - 1);
    case TEAM_INDX:
        return isTeamIndex(L, position);
    case ITEM:
        return isObjectOfClass(L, position, "Item");
    case ROBOT:
        return isObjectOfClass(L, position, "Robot");
    case LEVELGEN:
        return isObjectOfClass(L, position, "LuaLevelGenerator");
    case MOVOBJ:
        return isObjectOfClass(L, position, "MoveObject");
    case OBJECT:
        return isObjectOfClass(L, position, "QbObject");
    case ANY:
        // Goes to the top of the stack, also from one past it, so that having no arguments left
        // matches too.
        position = lua_gettop(L);
        return true;
    }
    QOR_ASSERT(false, "Unknown arg type!");
}

bool matchesStack(lua_State* L, const std::vector<LuaArgType>& kinds, S32 argCount)
{
    // Counts the values used so far. For PT, INTS_OPT and a single point, PT leaves 1, INTS_OPT
    // starts at 2, finds nothing and returns to 1, which equals the argument count.
    S32 position = 0;
    for (const LuaArgType kind : kinds) {
        const bool isOptional = kind == INTS_OPT || kind == ANY;
        if (position == argCount && !isOptional)
            return false;
        if (!checkLuaArgs(L, kind, ++position))
            return false;
    }
    // Values left over make the list fail: INT, INT with three numbers ends at 2.
    return position == argCount;
}

}  // namespace

S32 Detail::findMatchingList(lua_State* L, const LuaFunctionArgList& argList, const char* className,
                             const char* functionName, S32 argCount)
{
    // The first match wins, so where two lists accept the same call, the earlier one's index is
    // returned.
    for (std::size_t i = 0; i < argList.lists.size(); ++i)
        if (matchesStack(L, argList.lists[i], argCount))
            return static_cast<S32>(i);

    throw LuaException(std::string("Could not validate params for function ") + className + "::" + functionName +
                       "()\n" + "Expected" + (argList.lists.size() > 1 ? " one of the following:" : ":") +
                       prettyPrintParamList(argList));
}

S32 checkArgCount(lua_State* L, S32 expected, const char* functionName)
{
    const S32 count = lua_gettop(L);
    if (count != expected)
        throwLoggedError("%s called with %d args, expected %d", functionName, count, expected);
    return count;
}

std::string prettyPrintParamList(const LuaFunctionArgList& argList)
{
    std::string text;
    for (const std::vector<LuaArgType>& kinds : argList.lists) {
        Vector<std::string> names;
        for (const LuaArgType kind : kinds)
            names.push_back(KindNames[static_cast<std::size_t>(kind)]);
        // Each list gets its own indented line; INT, PT reads "Integer, Lua point".
        text += "\n\t" + (names.empty() ? "Empty parameter list" : joinStrings(names, ", "));
    }
    return text + "\n";
}

void setTeamCountSource(S32 (*source)())
{
    // Only the pointer is kept and it is called at each team check, so a changed count takes
    // effect at once.
    gTeamCountSource = source;
}

}  // namespace LuaBase
}  // namespace Vorn
