// The scripts' timer, as the game drives it. The queue lives in the interpreter, in "timer.lua", where what scripts
// schedule counts against their memory; the game keeps the timer's clock and the time at which its first event comes
// due, so that a tick in which none does makes no call into the scripts.

#include "vorn/core/lua/lua_script_runner.h"

#include "qor/base/log.h"
#include "vorn/core/lua/lua_exception.h"
#include "vorn/core/lua/lua_host.h"
#include "vorn/core/lua/lua_limits.h"
#include "vorn/core/lua/lua_proxy.h"

#include <limits>
#include <optional>

namespace Vorn {
namespace {

/// One interpreter's timer. Times are milliseconds of game time since the level began.
struct TimerState
{
    F64 now = 0;
    /// No event comes due before this; the timer lowers it as it schedules, and raises it once it has run what was due.
    F64 wake = std::numeric_limits<F64>::infinity();
    /// A registry slot that always holds a value, so that handing a script's environment to the timer allocates
    /// nothing.
    S32 forgetSlot = LUA_NOREF;
};

TimerState gTimer;

S32 readClock(lua_State* L)
{
    lua_pushnumber(L, gTimer.now);
    return 1;
}

S32 wakeAt(lua_State* L)
{
    gTimer.wake = lua_tonumber(L, 1);
    return 0;
}

/// The timer keeps these in locals, and the sandbox takes them away.
void installTimerHost(lua_State* L)
{
    gTimer = TimerState();
    lua_pushboolean(L, false);
    gTimer.forgetSlot = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_register(L, "_callingScript", LuaProxy::callingScript);
    lua_register(L, "_scriptHasEnded", LuaProxy::hasEnded);
    lua_register(L, "_timerClock", readClock);
    lua_register(L, "_timerWakeAt", wakeAt);
}

const LuaScriptRunner::GlobalsInstaller timerHost(installTimerHost);

/// Takes a method's name and its arguments, and returns what the method returns. Scripts have copies of "Timer" and
/// never reach this one, but a helper script from elsewhere may lack the method, so even the lookup is protected.
S32 invokeTimerMethod(lua_State* L)
{
    lua_getglobal(L, "Timer");
    lua_getfield(L, -1, lua_tostring(L, 1));
    lua_replace(L, 1);
    lua_insert(L, 2);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

/// The number that the method returns, or nothing when it fails, which is logged.
std::optional<F64> callTimer(const char* method)
{
    lua_State* L = LuaScriptRunner::getL();
    const LuaHost::StackGuard guard(L);
    lua_pushcfunction(L, invokeTimerMethod);
    lua_pushstring(L, method);

    try {
        if (LuaHost::protectedCall(L, 1, 1) != 0)
            throw LuaException(LuaHost::popErrorText(L));
        return lua_isnumber(L, -1) ? std::optional(lua_tonumber(L, -1)) : std::nullopt;
    } catch (const LuaException& exception) {
        Qor::logMessageAll("Timer Error: %s", exception.what());
        return std::nullopt;
    }
}

S32 forgetInSlot(lua_State* L)
{
    lua_rawgeti(L, LUA_REGISTRYINDEX, gTimer.forgetSlot);
    lua_pushboolean(L, false);
    lua_rawseti(L, LUA_REGISTRYINDEX, gTimer.forgetSlot);
    lua_pushcfunction(L, invokeTimerMethod);
    lua_pushstring(L, "_forget");
    lua_pushvalue(L, -3);
    lua_call(L, 2, 0);
    return 0;
}

}  // namespace

/// The script may end in the middle of any call, one that has spent its time or its memory included, and even then
/// its events must go. So nothing here allocates before the protected call, and the count hook, which would stop the
/// timer's work with the call's, is off meanwhile; what the timer does to forget a script allocates nothing either.
void LuaScriptRunner::forgetTimerEvents(lua_State* L)
{
    lua_rawseti(L, LUA_REGISTRYINDEX, gTimer.forgetSlot);

    const lua_Hook hook = lua_gethook(L);
    const S32 hookMask = lua_gethookmask(L);
    const S32 hookCount = lua_gethookcount(L);
    lua_sethook(L, nullptr, 0, 0);
    const S32 status = lua_cpcall(L, forgetInSlot, nullptr);
    lua_sethook(L, hook, hookMask, hookCount);

    if (status != 0) {
        const std::string message = LuaHost::popErrorText(L);
        Qor::logMessageAll("Timer Error: %s", message.c_str());
    }
}

/// A script's due events run in one call. None starts once one call's time limit has passed since the first began, and
/// what is still due then waits for the next tick; the last to start may spend a whole limit of its own, so a tick
/// takes up to twice it.
void LuaScriptRunner::tickTimer(U32 elapsedMs)
{
    if (!isStarted())
        return;
    gTimer.now += elapsedMs;
    if (gTimer.now < gTimer.wake)
        return;

    // Each call takes one due event at least, and those that fail too, so the count bounds the calls.
    const auto dueCount = static_cast<S64>(callTimer("_tick").value_or(0));
    const Deadline tickEnd(LuaLimits::Clock::now() + getLimits().getTimeLimit());
    for (S64 i = 0; i < dueCount && gTimer.wake <= gTimer.now && !tickEnd.hasPassed(); ++i)
        if (const std::optional<F64> wake = callTimer("_runNext"))
            gTimer.wake = *wake;
}

void LuaScriptRunner::initializeTimer()
{
    gTimer.now = 0;
    if (!isStarted())
        return;
    // A timer that failed to empty itself is asked again in the next tick.
    gTimer.wake = callTimer("_initialize").value_or(0);
}

}  // namespace Vorn
