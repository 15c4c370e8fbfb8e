#pragma once

// Argument profiles: what a function that scripts can call accepts, and the check of a call against it.

#include "vorn/core/base/types.h"

#include <lua.hpp>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace Vorn {

/// How many events a script can subscribe to; `EVENT` accepts the numbers below it.
constexpr S32 ScriptEventCount = 13;

/// The kinds of argument. Some cover a run of consecutive values.
enum class LuaArgType : U32
{
    BOOL,
    INT,  ///< Any number or numeric string.
    INT_GE0,
    INTS,      ///< One or more numbers.
    INTS_OPT,  ///< Zero or more numbers.
    NUM,
    NUM_GE0,
    STR,   ///< A string or a number.
    STRS,  ///< One or more strings.
    PT,
    PT_PAIR,  ///< Two points, or a table that starts with two.
    PTS2,     ///< Two or more points, singly or in a table.
    PTS3,     ///< Three or more points, singly or in a table.
    TABLE,
    ITEM,
    WEAPON_ENUM,
    WEAPON_SLOT,
    MODULE_ENUM,
    MODULE_SLOT,
    TEAM_INDX,  ///< A team of the current game counted from 1, or -1 (neutral) or -2 (hostile).
    GEOM,       ///< One or more points, or a table.
    ROBOT,
    LEVELGEN,
    EVENT,
    MOVOBJ,
    OBJECT,
    ANY  ///< All remaining arguments, possibly none.
};

/// The alternative argument lists of one function: `{{PT}, {NUM, NUM}}` takes a point or two numbers, `{{}, {PT}}`
/// nothing or a point. The default takes nothing.
struct LuaFunctionArgList
{
    LuaFunctionArgList();
    LuaFunctionArgList(std::initializer_list<std::initializer_list<LuaArgType>> alternatives);

    std::vector<std::vector<LuaArgType>> lists;
};

/// A function of a static library. It is called only with arguments that match its profile.
struct LuaStaticFunctionProfile
{
    const char* functionName;
    S32 (*function)(lua_State*);
    LuaFunctionArgList argList = {};
};

using LuaStaticLibraries = std::map<std::string, std::vector<LuaStaticFunctionProfile>>;

/// Every static library by name. Each becomes a global table; the functions of "global" become globals themselves.
LuaStaticLibraries& getStaticFunctionProfiles();

/// A constant of this type at namespace scope adds a static library.
struct LuaStaticLibrary
{
    LuaStaticLibrary(const char* name, std::initializer_list<LuaStaticFunctionProfile> functions);
};

namespace LuaBase {

namespace Detail {

/// The part of `validateArgs` that calls with arguments need.
S32 findMatchingList(lua_State* L, const LuaFunctionArgList& argList, const char* className, const char* functionName,
                     S32 argCount);

}  // namespace Detail

/// Returns the index of the first list that matches the whole stack, or throws a `LuaException` that lists them all.
/// Inline, as every call of a bound function makes it.
inline S32 validateArgs(lua_State* L, const LuaFunctionArgList& argList, const char* className,
                        const char* functionName)
{
    // No test changes the height of the stack. Most functions take nothing, and are called so.
    const S32 argCount = lua_gettop(L);
    if (argCount == 0 && !argList.lists.empty() && argList.lists.front().empty())
        return 0;
    return Detail::findMatchingList(L, argList, className, functionName, argCount);
}

/// Returns the number of arguments, which must be `expected`.
S32 checkArgCount(lua_State* L, S32 expected, const char* functionName);

std::string prettyPrintParamList(const LuaFunctionArgList& argList);

/// Tells `TEAM_INDX` how many teams the game that scripts act on has. Without a source there are none.
void setTeamCountSource(S32 (*source)());

}  // namespace LuaBase
}  // namespace Vorn
