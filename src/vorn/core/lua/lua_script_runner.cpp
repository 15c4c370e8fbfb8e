// The environment is the script's own table, on which it can set a metatable. The host therefore reads and writes
// it raw: a metamethod would run outside any protected call.

#include "vorn/core/lua/lua_script_runner.h"

#include "qor/base/log.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/lua/lua_base.h"
#include "vorn/core/lua/lua_host.h"
#include "vorn/core/lua/lua_limits.h"
#include "vorn/core/lua/lua_point.h"
#include "vorn/core/lua/lua_proxy.h"
#include "vorn/core/lua/script_time_shares.h"

#include <chrono>
#include <cstdarg>
#include <limits>
#include <utility>

namespace Vorn {
namespace {

using LuaHost::popErrorText;
using LuaHost::StackGuard;

const LuaName StackTracerName("_stackTracer");
const LuaName MainName("main");

/// Where the registry finds the runner of an environment, for the callers that know only the environment, such as the
/// timer. A runner takes its entry out when it lets go of its environment.
constexpr const char* RunnersKey = "runners_by_environment";

std::string nextScriptId()
{
    static U32 nextNumber = 0;
    return "script" + intToString(nextNumber++);
}

void pushRunnerTable(lua_State* L)
{
    lua_getfield(L, LUA_REGISTRYINDEX, RunnersKey);
    if (lua_istable(L, -1))
        return;

    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, RunnersKey);
}

/// Files the runner, or none, under the environment on top of the stack.
void fileRunner(lua_State* L, LuaScriptRunner* runner)
{
    pushRunnerTable(L);
    lua_pushvalue(L, -2);
    if (runner)
        lua_pushlightuserdata(L, runner);
    else
        lua_pushnil(L);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

double toSeconds(ScriptTimeShares::Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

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
    lua_setfield(L, -2, "__index");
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

    lua_pushliteral(L, "__index");
    lua_rawget(L, -2);
    lua_remove(L, -2);
    if (lua_tocfunction(L, -1) == reachGlobal)
        return true;

    lua_pop(L, 1);
    return false;
}

/// Marks a name of the environment at `index` as set, so that it no longer stands for the global table's value.
void markSet(lua_State* L, S32 index, const char* name)
{
    if (!pushReacher(L, index))
        return;

    lua_getupvalue(L, -1, SetNamesUpvalue);
    lua_pushstring(L, name);
    lua_pushboolean(L, true);
    lua_rawset(L, -3);
    lua_pop(L, 2);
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
    const std::pair<const char*, lua_CFunction> metamethods[] = {{"__index", reachGlobal}, {"__newindex", setGlobal}};
    for (const auto& [name, metamethod] : metamethods) {
        lua_pushstring(L, name);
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
    lua_pushliteral(L, "__index");
    lua_pushvalue(L, copies);
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    lua_pushcclosure(L, reachLibrary, 2);
    lua_rawset(L, -3);
    lua_setmetatable(L, -2);
}

}  // namespace

LuaScriptRunner::LuaScriptRunner() : mScriptId(nextScriptId()) {}

LuaScriptRunner::LuaScriptRunner(const LuaScriptRunner& other)
    : mScriptName(other.mScriptName), mScriptArgs(other.mScriptArgs), mScriptId(nextScriptId()),
      mScriptType(other.mScriptType)
{}

LuaScriptRunner::~LuaScriptRunner()
{
    forgetEnvironment();
    if (isStarted())
        getTimeShares().forget(this);
}

bool LuaScriptRunner::prepareEnvironment()
{
    if (!isStarted()) {
        logError("%s.", "Lua interpreter doesn't exist.  Aborting environment setup");
        return false;
    }

    forgetEnvironment();
    lua_State* L = getL();
    LuaLimits& limits = getLimits();
    mBudget = limits.openBudget(mScriptType);
    if (!mBudget.isOpen()) {
        logError("Not enough memory left to start the script: the scripts running have set aside %zu of the %zu MiB "
                 "that all may hold.",
                 limits.getSetAsideMemory() >> 20, limits.getMemoryLimit() >> 20);
        return false;
    }

    // What `require` answers for a library is the script's own copy, the one that its global of that name holds.
    const LuaLimits::ChargeTo charge(L, mBudget);
    lua_newtable(L);
    const S32 copies = lua_gettop(L);
    pushEnvironmentTable(L, copies);
    const S32 environment = copies + 1;
    pushLibraries(L, copies);
    LuaHost::installRequire(L, environment, -1, getScriptingDir());
    markSet(L, environment, "require");
    lua_settop(L, environment);
    lua_remove(L, copies);
    LuaProxy::registerMaker(L, -1);
    fileRunner(L, this);
    mEnvironment = luaL_ref(L, LUA_REGISTRYINDEX);
    mEnvironmentInterpreter = getInterpreterNumber();

    pushEnvironment();
    setSelf("_G");
    return true;
}

void LuaScriptRunner::pushEnvironment() const
{
    QOR_ASSERT(mEnvironmentInterpreter == getInterpreterNumber(), "The script's environment has not been prepared");
    lua_rawgeti(getL(), LUA_REGISTRYINDEX, mEnvironment);
}

void LuaScriptRunner::forgetEnvironment()
{
    if (isStarted() && mEnvironmentInterpreter == getInterpreterNumber()) {
        // What the script made goes with it, unless the game has taken it over.
        lua_State* L = getL();
        pushEnvironment();
        LuaProxy::releaseMadeBy(L, -1);
        fileRunner(L, nullptr);
        lua_pop(L, 1);
        forgetTimerEvents();
        luaL_unref(L, LUA_REGISTRYINDEX, mEnvironment);
    }
    mEnvironmentInterpreter = 0;
    mBudget = ScriptBudget();
}

LuaScriptRunner* LuaScriptRunner::findRunner(lua_State* L, S32 environment)
{
    environment = LuaBase::absoluteIndex(L, environment);
    // Looked up without making the table, which may be asked outside any protected call.
    lua_getfield(L, LUA_REGISTRYINDEX, RunnersKey);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return nullptr;
    }
    lua_pushvalue(L, environment);
    lua_rawget(L, -2);
    auto* runner = static_cast<LuaScriptRunner*>(lua_touserdata(L, -1));
    lua_pop(L, 2);
    return runner;
}

void LuaScriptRunner::setEnvironment() const
{
    pushEnvironment();
    lua_setfenv(getL(), -2);
}

void LuaScriptRunner::setSelf(const char* name) const
{
    lua_State* L = getL();
    pushEnvironment();
    markSet(L, -1, name);
    lua_pushstring(L, name);
    lua_pushvalue(L, -3);
    lua_rawset(L, -3);
    lua_pop(L, 2);
}

void LuaScriptRunner::setLuaArgs(const Vector<std::string>& args) const
{
    lua_State* L = getL();
    lua_createtable(L, args.size(), 1);
    for (S32 i = 0; i <= args.size(); ++i) {
        LuaBase::returnString(L, i == 0 ? mScriptName : args[i - 1]);
        lua_rawseti(L, -2, i);
    }
    setSelf("arg");
}

bool LuaScriptRunner::pushFunction(const LuaName& function) const
{
    lua_State* L = getL();
    if (mEnvironmentInterpreter != getInterpreterNumber())
        return false;

    pushEnvironment();
    function.push(L);
    lua_rawget(L, -2);
    lua_remove(L, -2);
    if (lua_isfunction(L, -1))
        return true;

    lua_pop(L, 1);
    return false;
}

bool LuaScriptRunner::hasFunction(const LuaName& function) const
{
    if (!isStarted())
        return false;

    const StackGuard guard(getL());
    return pushFunction(function);
}

void LuaScriptRunner::pushStackTracer() const
{
    lua_State* L = getL();
    if (!pushFunction(StackTracerName))
        throw LuaException("Method _stackTracer() could not be found!\nYour scripting environment appears corrupted.  "
                           "Consider reinstalling Quarkblitz.");

    // The shipped tracer always ends; a script's own might not.
    StackTracerName.push(L);
    lua_gettable(L, LUA_GLOBALSINDEX);
    const bool isShipped = lua_rawequal(L, -1, -2);
    lua_pop(L, 1);
    if (!isShipped)
        LuaHost::guardErrorHandler(L, -1);
}

/// Runs the chunk on top of the stack in the script's environment, and returns the status of the call.
S32 LuaScriptRunner::runChunk(S32 errorHandler) const
{
    // A saved chunk is shared, and may be running for another script further down; that one gets its environment back.
    struct EnvironmentKeeper
    {
        lua_State* L;
        S32 chunk;

        ~EnvironmentKeeper()
        {
            lua_pushvalue(L, chunk + 1);
            lua_setfenv(L, chunk);
        }
    };

    lua_State* L = getL();
    const S32 chunk = lua_gettop(L);
    lua_getfenv(L, chunk);
    const EnvironmentKeeper keeper{L, chunk};

    lua_pushvalue(L, chunk);
    setEnvironment();
    // Its time counts towards the script's share, which its next call then finds taken.
    const ScriptTimeShares::Call timing(getTimeShares(), this);
    const LuaLimits::ChargeTo charge(L, mBudget);
    return LuaHost::protectedCall(L, 0, 0, errorHandler);
}

bool LuaScriptRunner::runHelperInEnvironment(const char* key, ScriptContext context)
{
    lua_State* L = getL();
    const StackGuard guard(L);
    LuaBase::setScriptContext(L, context);

    try {
        lua_getfield(L, LUA_REGISTRYINDEX, key);
        QOR_ASSERT(lua_isfunction(L, -1), "No helper chunk is saved under this key");
        if (runChunk(0) != 0)
            throw LuaException(popErrorText(L));
        return true;
    } catch (const LuaException& exception) {
        logError("Failed to load startup functions %s: %s", key, exception.what());
        return false;
    }
}

void LuaScriptRunner::releaseEnvironment()
{
    if (!isStarted())
        return;

    lua_State* L = getL();
    // A robot's share, half full, is more than any robot of the game holds.
    constexpr std::size_t MuchHeld = ScriptBudget::RobotShare / 2;
    const bool holdsMuch = mBudget.getUsed() > MuchHeld;
    if (holdsMuch && mEnvironmentInterpreter == getInterpreterNumber()) {
        // Its functions may live on elsewhere, in objects or timers, and they keep the table.
        const StackGuard guard(L);
        pushEnvironment();
        if (pushReacher(L, -1)) {
            lua_pop(L, 1);
            lua_pushnil(L);
            lua_setmetatable(L, -2);
        }
        if (lua_istable(L, -1)) {
            lua_pushnil(L);
            while (lua_next(L, -2)) {
                lua_pop(L, 1);
                lua_pushvalue(L, -1);
                lua_pushnil(L);
                lua_rawset(L, -4);
            }
        }
    }

    forgetEnvironment();
    if (holdsMuch) {
        lua_gc(L, LUA_GCCOLLECT, 0);
        getLimits().noteCollection();
    }
}

bool LuaScriptRunner::runScript(bool cacheScript)
{
    if (!prepareEnvironment())
        return false;
    getTimeShares().admit(this, mScriptName);
    return loadScript(cacheScript) && runMain();
}

bool LuaScriptRunner::loadScript(bool cacheScript)
{
    if (mScriptName.empty())
        return true;

    lua_State* L = getL();
    const StackGuard guard(L);
    try {
        pushStackTracer();
        const S32 tracer = lua_gettop(L);
        if (cacheScript)
            pushCachedChunk(mScriptName);
        else
            LuaHost::compileFile(L, mScriptName);

        if (runChunk(tracer) != 0)
            throw LuaException("Error starting script:\n" + popErrorText(L));
        return true;
    } catch (const LuaException& exception) {
        logError("%s", exception.what());
        return false;
    }
}

bool LuaScriptRunner::runString(const std::string& code)
{
    lua_State* L = getL();
    const StackGuard guard(L);
    try {
        if (LuaHost::compile(L, code, code) != 0 || runChunk(0) != 0)
            throw LuaException(popErrorText(L));
        return true;
    } catch (const LuaException& exception) {
        logError("%s", exception.what());
        return false;
    }
}

bool LuaScriptRunner::runMain()
{
    return runMain(mScriptArgs);
}

bool LuaScriptRunner::runMain(const Vector<std::string>& args)
{
    setLuaArgs(args);
    return !runCmd(MainName, 0, 0);
}

void LuaScriptRunner::callFunction(const LuaName& function, S32 resultCount, S32 argCount) const
{
    lua_State* L = getL();
    const S32 tracer = lua_gettop(L) - argCount + 1;

    pushStackTracer();
    if (!pushFunction(function))
        throw LuaException(std::string("Cannot load method") + function.getText() + "()!\n");

    lua_insert(L, tracer);
    lua_insert(L, tracer);
    const LuaLimits::ChargeTo charge(L, mBudget);
    if (LuaHost::protectedCall(L, argCount, resultCount, tracer) != 0)
        throw LuaException(std::string("In method ") + function.getText() + "():\n" + popErrorText(L));
    lua_remove(L, tracer);
}

bool LuaScriptRunner::runCmd(const LuaName& function, S32 resultCount, S32 argCount)
{
    lua_State* L = getL();
    const S32 base = argCount == WholeStack ? 0 : lua_gettop(L) - argCount;
    ScriptTimeShares::Call timing(getTimeShares(), this);

    try {
        callFunction(function, resultCount, lua_gettop(L) - base);
        const ScriptTimeShares::Excess excess = timing.end();
        if (excess == ScriptTimeShares::Excess::None)
            return false;
        lua_settop(L, base);
        stopForTakingTooMuchTime(excess);
        return true;
    } catch (const LuaException& exception) {
        Qor::logMessage(Qor::LogError, "%s\n%s", getErrorMessagePrefix(), exception.what());
        Qor::logMessage(Qor::LogError, "Dump of Lua/C++ stack:");
        LuaBase::dumpStack(L);
        Qor::logMessage(Qor::LogError, "Terminating script");
    }

    // A call stopped for taking the script past its share says how much it took.
    const ScriptTimeShares::Excess excess = timing.end();
    lua_settop(L, base);
    if (excess != ScriptTimeShares::Excess::None)
        stopForTakingTooMuchTime(excess);
    else
        killScript();
    return true;
}

void LuaScriptRunner::stopForTakingTooMuchTime(ScriptTimeShares::Excess excess)
{
    ScriptTimeShares& shares = getTimeShares();
    const ScriptTimeShares::Lately lately = shares.getLately(this, shares.now());
    const char* name = (mScriptName.empty() ? mScriptId : mScriptName).c_str();
    if (excess == ScriptTimeShares::Excess::Own)
        logError("Script %s took %.1f s of the server's last %.1f s, more than its share of %.0f%%, and was stopped",
                 name, toSeconds(lately.ran), toSeconds(lately.over), shares.getShare() * 100);
    else
        logError("Script %s took %.1f s of the server's last %.1f s, when all scripts together had taken more than "
                 "their share, and was stopped",
                 name, toSeconds(lately.ran), toSeconds(lately.over));
    shares.forget(this);
    killScript();
}

S32 LuaScriptRunner::runCallback(lua_State* L)
{
    pushRunnerTable(L);
    lua_pushvalue(L, 1);
    lua_rawget(L, -2);
    auto* runner = static_cast<LuaScriptRunner*>(lua_touserdata(L, -1));
    lua_pop(L, 2);
    lua_remove(L, 1);
    if (!runner) {
        lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
        return lua_gettop(L);
    }

    S32 status = 0;
    {
        const LuaLimits::ChargeTo charge(L, runner->mBudget);
        status = lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0);
    }
    if (status == 0)
        return lua_gettop(L);

    // A script whose callback it refused memory is stopped as in any other call of its own, so that its share is
    // free at once; other errors are the timer's to report.
    if (status == LUA_ERRMEM) {
        runner->logError("%s: %s", runner->mScriptName.c_str(), LuaHost::MemoryErrorText);
        runner->killScript();
    }
    return lua_error(L);
}

void LuaScriptRunner::logError(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    const std::string text = formatStringV(format, args);
    va_end(args);

    Qor::logMessage(Qor::LogError, "%s %s", getErrorMessagePrefix(), text.c_str());
}

}  // namespace Vorn
