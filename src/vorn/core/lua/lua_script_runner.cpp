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

#include <cstdarg>

namespace Vorn {
namespace {

using LuaHost::popErrorText;
using LuaHost::StackGuard;

const LuaName StackTracerName("_stackTracer");
const LuaName MainName("main");

std::string nextScriptId()
{
    static U32 nextNumber = 0;
    return "script" + intToString(nextNumber++);
}

void pushOwnCopy(lua_State* L, S32 index, S32 copies);

/// Records the value on top of the stack as the copy of the one at `original`.
void rememberCopy(lua_State* L, S32 original, S32 copies)
{
    lua_pushvalue(L, original);
    lua_pushvalue(L, -2);
    lua_rawset(L, copies);
}

void pushTableCopy(lua_State* L, S32 table, S32 copies)
{
    constexpr S32 SlotsNeeded = 8;  // the copy, an entry and its copy, and what copying a vector takes
    luaL_checkstack(L, SlotsNeeded, "tables nested too deeply");

    S32 entryCount = 0;
    for (lua_pushnil(L); lua_next(L, table); lua_pop(L, 1))
        ++entryCount;
    lua_createtable(L, 0, entryCount);
    const S32 copy = lua_gettop(L);
    rememberCopy(L, table, copies);  // before the entries, which may lead back to the table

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
    lua_rawget(L, copies);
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

}  // namespace

LuaScriptRunner::LuaScriptRunner() : mScriptId(nextScriptId()) {}

LuaScriptRunner::LuaScriptRunner(const LuaScriptRunner& other)
    : mScriptName(other.mScriptName), mScriptArgs(other.mScriptArgs), mScriptId(nextScriptId()),
      mScriptType(other.mScriptType)
{}

LuaScriptRunner::~LuaScriptRunner()
{
    forgetEnvironment();
}

bool LuaScriptRunner::prepareEnvironment()
{
    if (!isStarted()) {
        logError("%s.", "Lua interpreter doesn't exist.  Aborting environment setup");
        return false;
    }

    // What `require` answers for a library is the script's own copy, the one that its global of that name holds.
    lua_State* L = getL();
    lua_newtable(L);
    const S32 copies = lua_gettop(L);
    pushOwnCopy(L, LUA_GLOBALSINDEX, copies);
    const S32 environment = copies + 1;
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    pushOwnCopy(L, -1, copies);
    LuaHost::installRequire(L, environment, -1, getScriptingDir());
    lua_settop(L, environment);
    lua_remove(L, copies);
    LuaProxy::registerMaker(L, -1);
    forgetEnvironment();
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
        lua_pop(L, 1);
        forgetTimerEvents();
        luaL_unref(L, LUA_REGISTRYINDEX, mEnvironment);
    }
    mEnvironmentInterpreter = 0;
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
    const bool isCrowded = getLimits().isCrowded();
    if (isCrowded && mEnvironmentInterpreter == getInterpreterNumber()) {
        // Its functions may live on elsewhere, in objects or timers, and they keep the table.
        const StackGuard guard(L);
        pushEnvironment();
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
    if (isCrowded)
        lua_gc(L, LUA_GCCOLLECT, 0);
}

bool LuaScriptRunner::runScript(bool cacheScript)
{
    return prepareEnvironment() && loadScript(cacheScript) && runMain();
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
    if (LuaHost::protectedCall(L, argCount, resultCount, tracer) != 0)
        throw LuaException(std::string("In method ") + function.getText() + "():\n" + popErrorText(L));
    lua_remove(L, tracer);
}

bool LuaScriptRunner::runCmd(const LuaName& function, S32 resultCount, S32 argCount)
{
    lua_State* L = getL();
    const S32 base = argCount == WholeStack ? 0 : lua_gettop(L) - argCount;

    try {
        callFunction(function, resultCount, lua_gettop(L) - base);
        return false;
    } catch (const LuaException& exception) {
        Qor::logMessage(Qor::LogError, "%s\n%s", getErrorMessagePrefix(), exception.what());
        Qor::logMessage(Qor::LogError, "Dump of Lua/C++ stack:");
        LuaBase::dumpStack(L);
        Qor::logMessage(Qor::LogError, "Terminating script");
    }

    lua_settop(L, base);
    killScript();
    return true;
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
