// The scripts' timer, as the game drives it. The queue lives in the interpreter, in "timer.lua", where what scripts
// schedule counts against their memory; the game keeps the timer's clock and the time at which its first event comes
// due, so that a tick in which none does makes no call into the scripts.

#include "vorn/core/lua/lua_script_runner.h"

#include "qor/base/log.h"
#include "vorn/core/base/script_clock.h"
#include "vorn/core/lua/lua_exception.h"
#include "vorn/core/lua/lua_host.h"
#include "vorn/core/lua/lua_name.h"
#include "vorn/core/lua/lua_proxy.h"
#include "vorn/core/script_limits/lua_limits.h"
#include "vorn/core/script_limits/script_time_shares.h"

#include <limits>
#include <optional>
#include <utility>

namespace Vorn {
namespace {

/// One interpreter's timer. Times are milliseconds of game time since the level began.
struct TimerState
{
    F64 now = 0;
    /// No event comes due before this; the timer lowers it as it schedules, and raises it once it has run what was due.
    F64 wake = std::numeric_limits<F64>::infinity();
    /// Whether a script may have ended since the timer last let go of those that had.
    bool hasEndedScripts = false;
    /// Whether the timer has let go of enough events since to merit a collection, which gives their memory back.
    bool meritsCollection = false;
};

TimerState gTimer;

/// Where the registry keeps the environment of the script whose events the timer's running call runs, and false
/// between calls.
const LuaName TimedScriptKey("timer_runs_for");

const LuaName TimerName("Timer");
const LuaName TickMethod("_tick");
const LuaName RunNextMethod("_runNext");
const LuaName ForgetEndedMethod("_forgetEnded");
const LuaName InitializeMethod("_initialize");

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

/// Names the script whose events the call runs; the game charges the call's time to it once the call has ended, and
/// stops the call meanwhile if it takes the script past its share.
S32 runsFor(lua_State* L)
{
    lua_settop(L, 1);
    LuaScriptRunner::nameTimedScript(L, 1);
    TimedScriptKey.setIn(L, LUA_REGISTRYINDEX);
    return 0;
}

/// The script that schedules an event. The timer's own call is timed for no script until it has ended, so where the
/// scheduling script left no function of its own on the stack (a callback's tail call, or a coroutine that one of the
/// library's functions runs in), it is the script whose events the call runs.
S32 callingScript(lua_State* L)
{
    LuaScriptRunner::pushCallingScript(L);
    if (!lua_isnil(L, -1) || LuaScriptRunner::getTimeShares().getRunningScript())
        return 1;
    lua_pop(L, 1);
    TimedScriptKey.getFrom(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_pushnil(L);
    }
    return 1;
}

/// The timer keeps these in locals, and the sandbox takes them away.
void installTimerHost(lua_State* L)
{
    gTimer = TimerState();
    // Made now, so that naming a script and calling the timer later allocate nothing.
    lua_pushboolean(L, false);
    TimedScriptKey.setIn(L, LUA_REGISTRYINDEX);
    for (const LuaName* name : {&TimerName, &TickMethod, &RunNextMethod, &ForgetEndedMethod, &InitializeMethod}) {
        name->push(L);
        lua_pop(L, 1);
    }
    lua_register(L, "_callingScript", callingScript);
    lua_register(L, "_scriptHasEnded", LuaProxy::hasEnded);
    lua_register(L, "_runAs", LuaScriptRunner::runCallback);
    lua_register(L, "_timerClock", readClock);
    lua_register(L, "_timerWakeAt", wakeAt);
    lua_register(L, "_timerRunsFor", runsFor);
}

const LuaScriptRunner::GlobalsInstaller timerHost(installTimerHost);

/// Takes a method's name and its arguments, and returns what the method returns. Scripts have copies of "Timer" and
/// never reach this one, but a helper script from elsewhere may lack the method, so even the lookup is protected.
S32 invokeTimerMethod(lua_State* L)
{
    TimerName.getFrom(L, LUA_GLOBALSINDEX);
    lua_pushvalue(L, 1);
    lua_gettable(L, -2);
    lua_replace(L, 1);
    lua_insert(L, 2);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

/// The number that the method returns, or nothing when it fails, which is logged.
std::optional<F64> callTimer(const LuaName& method)
{
    lua_State* L = LuaScriptRunner::getL();
    const LuaHost::StackGuard guard(L);
    // The timer names the script whose events it runs, whose failures it then logs.
    const Qor::LogSourceScope source(Qor::getLogSource());
    lua_pushcfunction(L, invokeTimerMethod);
    method.push(L);

    try {
        if (LuaHost::protectedCall(L, 1, 1) != 0)
            throw LuaException(LuaHost::popErrorText(L));
        return lua_isnumber(L, -1) ? std::optional(lua_tonumber(L, -1)) : std::nullopt;
    } catch (const LuaException& exception) {
        Qor::logMessageAll("Timer Error: %s", exception.what());
        return std::nullopt;
    }
}

/// Takes the events of the scripts that have ended out of the queue.
void dropEndedScripts()
{
    // The collector paces itself by what is allocated, and would leave a large queue's events for long.
    constexpr F64 EventsThatMeritCollection = 4096;
    gTimer.hasEndedScripts = false;
    if (callTimer(ForgetEndedMethod).value_or(0) >= EventsThatMeritCollection)
        gTimer.meritsCollection = true;
}

/// Only where no call runs, so that no finalizer acts in the middle of the game's work.
void collectIfMerited()
{
    if (std::exchange(gTimer.meritsCollection, false))
        lua_gc(LuaScriptRunner::getL(), LUA_GCCOLLECT, 0);
}

}  // namespace

/// A script may end in the middle of a call, one that has spent its time or its memory included, and the timer's work
/// would then be cut short with it; or as a call ends, with the call's error still on its way out, which a call of the
/// timer's would take for its own. So it waits, and the timer takes the script's events out before it runs any.
void LuaScriptRunner::forgetTimerEvents()
{
    gTimer.hasEndedScripts = true;
    if (!getLimits().isCalling() && !LuaHost::Detail::gPendingException)
        dropEndedScripts();
}

void LuaScriptRunner::sayEndedLogGaps(U32 elapsedMs)
{
    if (isStarted())
        getLimits().getLedger().sayEndedLogGaps(elapsedMs, LuaLimits::Clock::now());
}

/// A script's due events run in one call. None starts once one call's time limit has passed since the first began, or
/// once the scripts of the tick have taken its limit together, and what is still due then waits for the next tick.
void LuaScriptRunner::tickTimer(U32 elapsedMs)
{
    if (!isStarted())
        return;
    if (gTimer.hasEndedScripts)
        dropEndedScripts();
    collectIfMerited();
    sayEndedLogGaps(elapsedMs);
    gTimer.now += elapsedMs;
    if (gTimer.now < gTimer.wake)
        return;

    // Each call takes one due event at least, and those that fail too, so the count bounds the calls.
    const auto dueCount = static_cast<S64>(callTimer(TickMethod).value_or(0));
    // The events of a tick together have the limit of one call, counted as a call's time is, between their calls too.
    const ScriptClock::Call clockCall;
    const Deadline tickEnd(ScriptClock::now() + getLimits().getTimeLimit());
    const ScriptTimeShares& shares = getTimeShares();
    for (S64 i = 0; i < dueCount && gTimer.wake <= gTimer.now && !tickEnd.hasPassed() && !shares.isTickSpent(); ++i)
        if (const std::optional<F64> wake = runNextScriptsTimerEvents())
            gTimer.wake = *wake;
    if (gTimer.hasEndedScripts)
        dropEndedScripts();
    collectIfMerited();
}

/// The call's time is that of the script whose events it runs, whether or not a callback fails. The timer names the
/// script before the first callback; a script that has gone by the call's end is charged nothing, nor is any by a timer
/// that names none.
std::optional<F64> LuaScriptRunner::runNextScriptsTimerEvents()
{
    ScriptTimeShares::Call timing(getTimeShares(), nullptr);
    const std::optional<F64> wake = callTimer(RunNextMethod);

    lua_State* L = getL();
    LuaScriptRunner* script = nullptr;
    {
        const LuaHost::StackGuard guard(L);
        TimedScriptKey.getFrom(L, LUA_REGISTRYINDEX);
        if (lua_istable(L, -1))
            script = findRunner(L, -1);
        lua_pushboolean(L, false);
        TimedScriptKey.setIn(L, LUA_REGISTRYINDEX);
    }

    timing.chargeTo(script);
    if (const ScriptTimeShares::Excess excess = timing.end(); excess != ScriptTimeShares::Excess::None)
        script->stopForTakingTooMuchTime(excess);
    return wake;
}

void LuaScriptRunner::nameTimedScript(lua_State* L, S32 environment)
{
    LuaScriptRunner* script = lua_istable(L, environment) ? findRunner(L, environment) : nullptr;
    getTimeShares().nameRunningScript(script);
    if (script)
        Qor::LogSourceScope::rename(ScriptBudget::logSourceOf(script->mBudget.getAccount()));
}

void LuaScriptRunner::initializeTimer()
{
    gTimer.now = 0;
    if (!isStarted())
        return;
    // A timer that failed to empty itself is asked again in the next tick.
    gTimer.wake = callTimer(InitializeMethod).value_or(0);
}

}  // namespace Vorn
