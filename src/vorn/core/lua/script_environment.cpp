// The environment is the script's own table, on which it can set a metatable, so it is read and written raw: a
// metamethod would run outside any protected call.

#include "vorn/core/lua/script_environment.h"

#include "vorn/core/lua/lua_base.h"
#include "vorn/core/lua/lua_host.h"
#include "vorn/core/lua/lua_name.h"
#include "vorn/core/lua/lua_point.h"
#include "vorn/core/lua/lua_script_runner.h"
#include "vorn/core/script_limits/lua_limits.h"

#include <limits>
#include <utility>

namespace Vorn {
namespace {

// A script's environment is made whenever a script starts, a robot added in play among them.
const LuaName NewIndexName("__newindex");
const LuaName LoadedLibrariesKey("_LOADED");

using LuaHost::StackGuard;

void pushOwnCopy(lua_State* L, S32 index, S32 copies);

/// Records the value on top of the stack as the copy of the one at `original`.
void rememberCopy(lua_State* L, S32 original, S32 copies)
{
    lua_pushvalue(L, original);
    lua_pushvalue(L, -2);
    lua_rawset(L, copies);
}

/// Pushes a table with room for the entries of the one at `table`, and records it as that one's copy, before the
/// entries, which may lead back to the table.
S32 pushEmptyCopy(lua_State* L, S32 table, S32 copies)
{
    S32 entryCount = 0;
    for (lua_pushnil(L); lua_next(L, table); lua_pop(L, 1))
        ++entryCount;
    lua_createtable(L, 0, entryCount);
    rememberCopy(L, table, copies);
    return lua_gettop(L);
}

void pushTableCopy(lua_State* L, S32 table, S32 copies)
{
    constexpr S32 SlotsNeeded = 8;  // the copy, an entry and its copy, and what copying a vector takes
    luaL_checkstack(L, SlotsNeeded, "tables nested too deeply");

    const S32 copy = pushEmptyCopy(L, table, copies);

    for (lua_pushnil(L); lua_next(L, table); lua_pop(L, 1)) {
        pushOwnCopy(L, -2, copies);
        pushOwnCopy(L, -2, copies);
        lua_rawset(L, copy);
    }
    if (lua_getmetatable(L, table))
        lua_setmetatable(L, copy);
}

/// Pushes the script's own copy of the value at `index`. Tables and vectors are mutable, so each script gets copies of
/// those that the global table reaches, down to the last; what it does to them, no other script and no later level
/// sees. Other values, functions among them, are shared. `copies` maps each value copied so far to its copy, so that
/// what two tables share, their copies share. Metatables stay shared: scripts cannot reach them.
void pushOwnCopy(lua_State* L, S32 index, S32 copies)
{
    index = LuaBase::absoluteIndex(L, index);
    const S32 type = lua_type(L, index);
    if (type != LUA_TTABLE && type != LUA_TUSERDATA) {
        lua_pushvalue(L, index);
        return;
    }

    lua_pushvalue(L, index);
    lua_gettable(L, copies);  // the table of copies has no metatable, or one whose `__index` holds earlier copies
    if (!lua_isnil(L, -1))
        return;
    lua_pop(L, 1);

    if (type == LUA_TTABLE) {
        pushTableCopy(L, index, copies);
    } else {
        if (!pushVectorCopy(L, index))
            lua_pushvalue(L, index);
        rememberCopy(L, index, copies);
    }
}

// Most scripts use a few of the game's tables, and copying them all made each environment cost a fifth of a
// millisecond and some 60 KiB. So a global that holds a table or a vector is copied when the script first reaches
// it: the environment holds the other globals from the start, and its metatable answers for the rest from the
// global table, whose tables the game no longer changes once the interpreter has started. The copy is then the one
// that the script would have been given at the start. The script sees none of this: the library functions that look
// into a table past its metatable, or at the metatable itself, first give an environment all the copies that it
// still lacks, and drop its metatable.
//
// The upvalues of both metamethods, in this order: the copies made so far, the names that the script or the game has
// since given a value of their own, and the global table.
constexpr S32 CopiesUpvalue = 1;
constexpr S32 SetNamesUpvalue = 2;
constexpr S32 GlobalsUpvalue = 3;
constexpr S32 StateUpvalueCount = 3;

bool isCopiedWhenReached(lua_State* L, S32 key, S32 value)
{
    const S32 type = lua_type(L, value);
    return lua_type(L, key) == LUA_TSTRING && (type == LUA_TTABLE || type == LUA_TUSERDATA);
}

/// Takes a value, a scratch table of copies that finds the earlier ones through its metatable, and the table of those.
/// Copies the value, then adds the copies that it made to the earlier ones, and gives the copy.
S32 copyIntoScratch(lua_State* L)
{
    constexpr S32 Value = 1;
    constexpr S32 Scratch = 2;
    constexpr S32 Copies = 3;
    pushOwnCopy(L, Value, Scratch);
    for (lua_pushnil(L); lua_next(L, Scratch); lua_pop(L, 1)) {
        lua_pushvalue(L, -2);
        lua_pushvalue(L, -2);
        lua_rawset(L, Copies);
    }
    return 1;
}

/// Pushes the script's own copy of the value at `index`, as `pushOwnCopy` does, but whole or not at all. A copy made
/// while a script runs may fail half-way, for want of memory; what it had recorded then leaves the copies, so that a
/// later reach makes the copy afresh rather than find a table that lacks some of its entries.
void pushWholeCopy(lua_State* L, S32 index, S32 copies)
{
    index = LuaBase::absoluteIndex(L, index);
    copies = LuaBase::absoluteIndex(L, copies);
    const S32 type = lua_type(L, index);
    if (type != LUA_TTABLE && type != LUA_TUSERDATA) {
        lua_pushvalue(L, index);
        return;
    }
    lua_pushvalue(L, index);
    lua_rawget(L, copies);
    if (!lua_isnil(L, -1))
        return;
    lua_pop(L, 1);

    constexpr S32 SlotsNeeded = 6;  // the scratch table twice, its metatable, the copier and its arguments
    luaL_checkstack(L, SlotsNeeded, "no room to copy a global");
    lua_newtable(L);
    const S32 scratch = lua_gettop(L);
    lua_createtable(L, 0, 1);
    lua_pushvalue(L, copies);
    IndexName.setIn(L, -2);
    lua_setmetatable(L, scratch);

    lua_pushcfunction(L, copyIntoScratch);
    lua_pushvalue(L, index);
    lua_pushvalue(L, scratch);
    lua_pushvalue(L, copies);
    const S32 status = lua_pcall(L, 3, 1, 0);
    if (status == 0) {
        lua_remove(L, scratch);
        return;
    }

    // Taking an entry away that is there allocates nothing.
    for (lua_pushnil(L); lua_next(L, scratch); lua_pop(L, 1)) {
        lua_pushvalue(L, -2);
        lua_rawget(L, copies);
        const bool isRecorded = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (isRecorded) {
            lua_pushvalue(L, -2);
            lua_pushnil(L);
            lua_rawset(L, copies);
        }
    }
    if (status == LUA_ERRMEM)
        LuaLimits::reserve(L, std::numeric_limits<std::size_t>::max());  // fails again with the same error
    lua_error(L);
}

/// Pushes the copy of the global table's value of the name at `key`, or nil for none or for a name that the script
/// has given a value of its own.
void pushUnreachedGlobal(lua_State* L, S32 key, S32 copies, S32 setNames, S32 globals)
{
    lua_pushvalue(L, key);
    lua_rawget(L, setNames);
    const bool isSet = !lua_isnil(L, -1);
    lua_pop(L, 1);
    lua_pushvalue(L, key);
    lua_rawget(L, globals);
    if (isSet || !isCopiedWhenReached(L, key, -1)) {
        lua_pop(L, 1);
        lua_pushnil(L);
        return;
    }
    pushWholeCopy(L, -1, copies);
    lua_remove(L, -2);
}

/// `__index` of an environment: takes the environment and a name.
S32 reachGlobal(lua_State* L)
{
    constexpr S32 SetNames = lua_upvalueindex(SetNamesUpvalue);
    pushUnreachedGlobal(L, 2, lua_upvalueindex(CopiesUpvalue), SetNames, lua_upvalueindex(GlobalsUpvalue));
    if (!lua_isnil(L, -1)) {
        lua_pushvalue(L, 2);
        lua_pushvalue(L, -2);
        lua_rawset(L, 1);
        // The environment holds it now, and what the script does to it, setting it to nil included, is its own.
        lua_pushvalue(L, 2);
        lua_pushboolean(L, true);
        lua_rawset(L, SetNames);
    }
    return 1;
}

/// `__newindex` of an environment: takes the environment, a name and its value. The name was not set, so the script
/// now replaces what the global table holds, or sets a global of its own.
S32 setGlobal(lua_State* L)
{
    lua_settop(L, 3);
    lua_pushvalue(L, 2);
    lua_pushboolean(L, true);
    lua_rawset(L, lua_upvalueindex(SetNamesUpvalue));
    lua_rawset(L, 1);
    return 0;
}

/// Pushes the `__index` metamethod of the environment at `index`, or nothing if it is no environment that still lacks
/// copies.
bool pushReacher(lua_State* L, S32 index)
{
    if (lua_type(L, index) != LUA_TTABLE || !lua_getmetatable(L, index))
        return false;

    IndexName.push(L);
    lua_rawget(L, -2);
    lua_remove(L, -2);
    if (lua_tocfunction(L, -1) == reachGlobal)
        return true;

    lua_pop(L, 1);
    return false;
}

/// Gives the environment at `index` the copies that it still lacks, and drops its metatable.
void reachAll(lua_State* L, S32 index)
{
    const StackGuard guard(L);
    index = LuaBase::absoluteIndex(L, index);
    if (!pushReacher(L, index))
        return;

    constexpr S32 SlotsNeeded = StateUpvalueCount + 3;  // the state, a name, its value and its copy
    luaL_checkstack(L, SlotsNeeded, "no room to copy the globals");
    const S32 reacher = lua_gettop(L);
    for (S32 i = 1; i <= StateUpvalueCount; ++i)
        lua_getupvalue(L, reacher, i);
    const S32 copies = reacher + CopiesUpvalue;
    const S32 setNames = reacher + SetNamesUpvalue;
    const S32 globals = reacher + GlobalsUpvalue;

    for (lua_pushnil(L); lua_next(L, globals); lua_pop(L, 1)) {
        lua_pushvalue(L, -2);
        lua_rawget(L, index);
        const bool isHeld = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (isHeld)
            continue;

        pushUnreachedGlobal(L, lua_gettop(L) - 1, copies, setNames, globals);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            continue;
        }
        lua_pushvalue(L, -3);
        lua_insert(L, -2);
        lua_rawset(L, index);
    }

    lua_pushnil(L);
    lua_setmetatable(L, index);
}

/// Takes the place of a library function that sees past metatables: gives an environment that is its first argument
/// all its copies, then runs the function, which its second upvalue holds, in this frame.
S32 reachAllFirst(lua_State* L)
{
    reachAll(L, 1);
    return lua_tocfunction(L, lua_upvalueindex(2))(L);
}

/// Replaces a library function of at most one upvalue by `reachAllFirst`. The replaced function finds its own upvalue
/// in the first upvalue of the replacement, so that a function that is itself a wrapper keeps working.
void reachAllBefore(lua_State* L, const char* library, const char* name)
{
    lua_getglobal(L, library);
    lua_getfield(L, -1, name);
    const S32 function = lua_gettop(L);
    QOR_ASSERT(lua_iscfunction(L, function), "Only a library function written in C can be replaced");
    const bool hasUpvalue = lua_getupvalue(L, function, 1);
    if (!hasUpvalue)
        lua_pushnil(L);
    const bool hasSecondUpvalue = hasUpvalue && lua_getupvalue(L, function, 2);
    QOR_ASSERT(!hasSecondUpvalue, "Only a library function of one upvalue at most can be replaced");
    lua_pushvalue(L, function);
    lua_pushcclosure(L, reachAllFirst, 2);
    lua_setfield(L, -3, name);
    lua_pop(L, 2);
}

const LuaScriptRunner::GlobalsInstaller installReachers([](lua_State* L) {
    for (const char* name : {"next", "pairs", "rawget", "rawset", "getmetatable", "setmetatable"})
        reachAllBefore(L, "_G", name);
    reachAllBefore(L, LUA_TABLIBNAME, "foreach");

    // `pairs` gives the `next` that its upvalue holds, which a script may keep and call on its environment.
    lua_getglobal(L, "pairs");
    lua_pushnil(L);
    lua_getupvalue(L, -2, 1);
    lua_pushcclosure(L, reachAllFirst, 2);
    lua_setupvalue(L, -2, 1);
    lua_pop(L, 1);
});

/// Pushes an environment with the values of the global table's names, and a metatable that copies its tables and
/// vectors when they are reached. The table at `copies` takes the global table's entry first.
void pushEnvironmentTable(lua_State* L, S32 copies)
{
    constexpr S32 SlotsNeeded = 8;  // the environment, its metatable, the state, and an entry with its copy
    luaL_checkstack(L, SlotsNeeded, "no room to copy the globals");

    const S32 environment = pushEmptyCopy(L, LUA_GLOBALSINDEX, copies);

    for (lua_pushnil(L); lua_next(L, LUA_GLOBALSINDEX); lua_pop(L, 1)) {
        if (isCopiedWhenReached(L, -2, -1))
            continue;
        pushOwnCopy(L, -2, copies);
        pushOwnCopy(L, -2, copies);
        lua_rawset(L, environment);
    }

    lua_createtable(L, 0, 2);
    lua_pushvalue(L, copies);
    lua_newtable(L);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    const S32 state = lua_gettop(L) - StateUpvalueCount + 1;
    const std::pair<const LuaName*, lua_CFunction> metamethods[] = {{&IndexName, reachGlobal},
                                                                    {&NewIndexName, setGlobal}};
    for (const auto& [name, metamethod] : metamethods) {
        name->push(L);
        for (S32 i = 0; i < StateUpvalueCount; ++i)
            lua_pushvalue(L, state + i);
        lua_pushcclosure(L, metamethod, StateUpvalueCount);
        lua_rawset(L, state - 1);
    }
    lua_settop(L, state - 1);
    lua_setmetatable(L, environment);
}

/// `__index` of the libraries that `require` answers with: takes that table and a library's name, and gives the
/// script's copy of the library. Its upvalues are the copies made so far and the interpreter's own libraries.
S32 reachLibrary(lua_State* L)
{
    lua_settop(L, 2);
    lua_rawget(L, lua_upvalueindex(2));
    pushWholeCopy(L, -1, lua_upvalueindex(1));
    return 1;
}

/// Pushes the libraries that `require` answers with, copied as they are reached with the copies at `copies`.
void pushLibraries(lua_State* L, S32 copies)
{
    lua_newtable(L);
    lua_createtable(L, 0, 1);
    IndexName.push(L);
    lua_pushvalue(L, copies);
    LoadedLibrariesKey.getFrom(L, LUA_REGISTRYINDEX);
    lua_pushcclosure(L, reachLibrary, 2);
    lua_rawset(L, -3);
    lua_setmetatable(L, -2);
}

}  // namespace

void ScriptEnvironment::push(lua_State* L, const std::string& modulesFolder)
{
    // What `require` answers for a library is the script's own copy, the one that its global of that name holds.
    lua_newtable(L);
    const S32 copies = lua_gettop(L);
    pushEnvironmentTable(L, copies);
    const S32 environment = copies + 1;
    pushLibraries(L, copies);
    LuaHost::installRequire(L, environment, -1, modulesFolder);
    RequireName.push(L);
    markSet(L, environment, -1);
    lua_settop(L, environment);
    lua_remove(L, copies);
}

void ScriptEnvironment::markSet(lua_State* L, S32 index, S32 name)
{
    name = LuaBase::absoluteIndex(L, name);
    if (!pushReacher(L, index))
        return;

    lua_getupvalue(L, -1, SetNamesUpvalue);
    lua_pushvalue(L, name);
    lua_pushboolean(L, true);
    lua_rawset(L, -3);
    lua_pop(L, 2);
}

void ScriptEnvironment::stopCopying(lua_State* L, S32 index)
{
    index = LuaBase::absoluteIndex(L, index);
    if (!pushReacher(L, index))
        return;

    lua_pop(L, 1);
    lua_pushnil(L);
    lua_setmetatable(L, index);
}

}  // namespace Vorn
