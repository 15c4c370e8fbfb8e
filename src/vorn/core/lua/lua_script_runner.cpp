// The environment is the script's own table, on which it can set a metatable. The host therefore reads and writes
// it raw: a metamethod would run outside any protected call.

#include "vorn/core/lua/lua_script_runner.h"

#include "qor/base/log.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/lua/lua_base.h"
#include "vorn/core/lua/lua_host.h"
#include "vorn/core/lua/lua_proxy.h"
#include "vorn/core/lua/script_environment.h"
#include "vorn/core/script_limits/lua_limits.h"
#include "vorn/core/script_limits/script_time_shares.h"

#include <chrono>
#include <cstdarg>

namespace Vorn {
namespace {

using LuaHost::popErrorText;
using LuaHost::StackGuard;

const LuaName StackTracerName("_stackTracer");
const LuaName MainName("main");
const LuaName GlobalsGlobal("_G");
const LuaName ArgumentsGlobal("arg");

/// Where the registry finds the runner of an environment, for the callers that know only the environment, such as the
/// timer. A runner takes its entry out when it lets go of its environment.
const LuaName RunnersKey("runners_by_environment");

std::string nextScriptId()
{
    static U32 nextNumber = 0;
    return "script" + intToString(nextNumber++);
}

void pushRunnerTable(lua_State* L)
{
    RunnersKey.getFrom(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1))
        return;

    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    RunnersKey.setIn(L, LUA_REGISTRYINDEX);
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

    const LuaLimits::ChargeTo charge(L, mBudget);
    ScriptEnvironment::push(L, getScriptingDir());
    LuaProxy::registerMaker(L, -1);
    fileRunner(L, this);
    mEnvironment = luaL_ref(L, LUA_REGISTRYINDEX);
    mEnvironmentInterpreter = getInterpreterNumber();

    pushEnvironment();
    setSelf(GlobalsGlobal);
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
    RunnersKey.getFrom(L, LUA_REGISTRYINDEX);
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

namespace {

/// With a value, and below it its name, the environment and the value again, sets the name and pops all four.
void setNamedValue(lua_State* L)
{
    ScriptEnvironment::markSet(L, -3, -2);
    lua_rawset(L, -3);
    lua_pop(L, 2);
}

}  // namespace

void LuaScriptRunner::setSelf(const char* name) const
{
    lua_State* L = getL();
    pushEnvironment();
    lua_pushstring(L, name);
    lua_pushvalue(L, -3);
    setNamedValue(L);
}

void LuaScriptRunner::setSelf(const LuaName& name) const
{
    lua_State* L = getL();
    pushEnvironment();
    name.push(L);
    lua_pushvalue(L, -3);
    setNamedValue(L);
}

void LuaScriptRunner::setLuaArgs(const Vector<std::string>& args) const
{
    lua_State* L = getL();
    lua_createtable(L, args.size(), 1);
    for (S32 i = 0; i <= args.size(); ++i) {
        LuaBase::returnString(L, i == 0 ? mScriptName : args[i - 1]);
        lua_rawseti(L, -2, i);
    }
    setSelf(ArgumentsGlobal);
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
        ScriptEnvironment::stopCopying(L, -1);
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
    else if (excess == ScriptTimeShares::Excess::Tick)
        logError("Script %s ran on for more than %.0f ms in a tick in which all scripts together had taken more than "
                 "%.0f ms, and was stopped",
                 name, toSeconds(shares.getTickSlice()) * 1000, toSeconds(shares.getTickAllowance()) * 1000);
    else if (excess == ScriptTimeShares::Excess::Load)
        logError("Script %s ran on while a level loaded, after all scripts of the load together had taken more than "
                 "%.0f ms before its generators, or %.0f ms in all, and was stopped",
                 name, toSeconds(shares.getTickAllowance()) * 1000, toSeconds(shares.getLoadLimit()) * 1000);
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

    const Qor::LogSourceScope source(ScriptBudget::logSourceOf(mBudget.getAccount()));
    Qor::logMessage(Qor::LogError, "%s %s", getErrorMessagePrefix(), text.c_str());
}

}  // namespace Vorn
