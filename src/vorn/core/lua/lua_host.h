#pragma once

// The border between C++ and the interpreter.
//
// The interpreter's protected call swallows any C++ exception but its own. So a `LuaException` is caught where a
// bound function returns to the interpreter, kept as pending while a Lua error unwinds the script, and thrown again
// from `protectedCall`. A script that runs too long is stopped the same way, also when the game's own code that it
// called gives up at the call's deadline by throwing `DeadlinePassed`. Nothing here may use `catch (...)`, which
// would swallow the interpreter's exception in turn.

#include "vorn/core/base/deadline.h"
#include "vorn/core/base/types.h"
#include "vorn/core/script_limits/library_pace.h"
#include "vorn/core/script_limits/lua_limits.h"

#include <lua.hpp>

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace Vorn::LuaHost {

/// What a call that the interpreter refused memory ends with, unless the script caught the refusal.
inline constexpr const char* MemoryErrorText = "Script used too much memory and was stopped";

namespace Detail {

/// The text of the exception that is on its way out of the running script.
inline std::optional<std::string> gPendingException;

/// Whether a call that a script caused, through the game, ended past the deadline of the call that it is part of.
/// That call took the count hook's turns, so the script that caused it looks at the clock when the bound function
/// returns; else a loop that makes such calls, whose failures the game takes in its stride, would run on.
inline bool gNestedCallOverran = false;

/// Library work that went to the library since the clock was last looked at, in steps at the library's pace here, up to
/// what the pace lets go without the clock. A call of few steps needs no look of its own: a loop of them, a sort or a
/// substitution that calls them, looks once their work since the last look would pass that many steps, and so ends at
/// most that much work past its deadline, as a single call of as many steps would. The count hook's looks start the
/// count again.
inline U64 gStepsSinceTheClock = 0;

/// Gives the pending exception of a script past its deadline, and reports whether it did.
bool stopAfterNestedCallOverran(lua_State* L);

S32 raisePendingException(lua_State* L);

/// Runs the library function that a wrapper replaces, in the wrapper's frame so that its errors read as before.
S32 callWrapped(lua_State* L);

/// Replaces a library function by a wrapper, which finds the function in its first upvalue. A function is wrapped
/// once at most: the function that it replaces runs in the wrapper's frame, so a second wrapper would call itself.
void wrapFunction(lua_State* L, const char* library, const char* name, lua_CFunction wrapper);

}  // namespace Detail

/// Counts library work of `steps` and says whether it may start without a look at the clock.
inline bool goesWithoutTheClock(U64 steps)
{
    const U64 unlooked = LibraryPace::stepsWithoutTheClock();
    if (steps > unlooked || Detail::gStepsSinceTheClock > unlooked - steps)
        return false;
    Detail::gStepsSinceTheClock += steps;
    return true;
}

/// The clock was looked at, and library work of `steps` starts from there.
inline void lookedAtTheClock(U64 steps = 0)
{
    Detail::gStepsSinceTheClock = std::min(steps, LibraryPace::stepsWithoutTheClock());
}

/// Counts library work of `steps`, and looks at the clock first where it would pass what may go unlooked.
inline void countWorkOrLookAtTheClock(lua_State* L, U64 steps)
{
    if (goesWithoutTheClock(steps))
        return;
    LuaLimits::stopIfOutOfTime(L);
    lookedAtTheClock(steps);
}

/// The game's own code has run for a script, for a time that no count holds: the next library call looks.
inline void lookAtTheClockNext()
{
    Detail::gStepsSinceTheClock = LibraryPace::stepsWithoutTheClock();
}

/// Whether the running call is being stopped, by an error that no script can catch on its way out.
inline bool isStopping()
{
    return Detail::gPendingException.has_value();
}

/// Runs a function that a script has called. Every bound function goes through here, so it is inline: a call of a
/// bound method then costs one call fewer.
template <lua_CFunction Function>
S32 guarded(lua_State* L)
{
    // Only an error handler can still be running while an exception is pending; it may not act on the game.
    if (!Detail::gPendingException) {
        try {
            const S32 resultCount = Function(L);
            lookAtTheClockNext();
            if (!Detail::gNestedCallOverran || !Detail::stopAfterNestedCallOverran(L)) [[likely]]
                return resultCount;
        } catch (const std::exception& exception) {
            Detail::gPendingException = exception.what();
        } catch (const DeadlinePassed&) {
            Detail::gPendingException = LuaLimits::timeErrorText(L);
        }
    }
    return Detail::raisePendingException(L);
}

/// As `lua_pcall`, but throws the `LuaException` with which a bound function ended the call, or the one that
/// stopped a script past its time. The call keeps to the interpreter's `LuaLimits`; a refused allocation ends it with
/// LUA_ERRMEM and a message that says so.
S32 protectedCall(lua_State* L, S32 argCount, S32 resultCount, S32 errorHandler = 0);

/// Ends the running call with an error that no `pcall` of the script can catch: `protectedCall` throws it.
S32 stopScript(lua_State* L, const std::string& reason);

/// Replaces `pcall`, `xpcall` and `coroutine.resume` by versions that let a pending exception pass, `unpack` and the
/// pattern functions by versions that no argument can crash, and `collectgarbage` by one that keeps the collector's
/// settings, which hold for every script.
void guardStandardLibraries(lua_State* L);

/// Replaces the library functions whose work grows with their arguments by versions that keep to the limits: those
/// that can build a large result refuse it before they start when the memory limit leaves no room for it, and the
/// others look at the clock first. Part of `guardStandardLibraries`.
void limitLongLibraryCalls(lua_State* L);

/// Makes the error handler at `index` one that does not run while a script is being stopped. A stopping error is
/// raised from the count hook, and the interpreter runs its handler with hooks off: a script's own could run for ever.
void guardErrorHandler(lua_State* L, S32 index);

/// Pops an error value, which need not be a string, and returns its text.
std::string popErrorText(lua_State* L);

/// As `luaL_loadbuffer`, but refuses precompiled code, which is unchecked and can escape any sandbox.
S32 compile(lua_State* L, std::string_view source, const std::string& chunkName);

/// Pushes the compiled chunk of a source file, or throws a `LuaException`.
void compileFile(lua_State* L, const std::string& path);

/// Gives the environment at `index` a `require` of its own. It answers with the libraries of the table at
/// `libraries`, and loads source files of `folder` only, which it runs in that environment.
void installRequire(lua_State* L, S32 index, S32 libraries, const std::string& folder);

/// Raises the argument error for a value of the wrong type.
S32 raiseTypeError(lua_State* L, S32 index, const char* expected);

/// The name by which scripts know the type of a value.
const char* typeName(lua_State* L, S32 index);

/// Restores the height that the stack had when the guard was made. It must not be in scope when a Lua error is
/// raised, since it would pop the error value.
class StackGuard
{
public:
    explicit StackGuard(lua_State* L) : mState(L), mTop(lua_gettop(L)) {}
    ~StackGuard() { lua_settop(mState, mTop); }

    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;

private:
    lua_State* mState;
    S32 mTop;
};

}  // namespace Vorn::LuaHost
