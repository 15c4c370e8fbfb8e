#pragma once

// The border between C++ and the interpreter.
//
// The interpreter's protected call swallows any C++ exception but its own. So exceptions are caught where a bound
// function returns to the interpreter. A `LuaException`, the game's refusal, becomes an ordinary error of the script,
// which `pcall` catches. Any other, and a stop of the script's limits (`ScriptStop`), is kept as pending while a Lua
// error that no `pcall` catches unwinds the script, and thrown again from `protectedCall` as a `LuaStop`. A script that
// runs too long is stopped so, also when the game's own code that it called gives up at the call's deadline by
// throwing `DeadlinePassed`. Nothing here may use `catch (...)`, which would swallow the interpreter's exception in
// turn.

#include "vorn/core/base/deadline.h"
#include "vorn/core/base/types.h"
#include "vorn/core/lua/lua_exception.h"
#include "vorn/core/script_limits/library_work.h"
#include "vorn/core/script_limits/lua_limits.h"
#include "vorn/core/script_limits/script_stop.h"

#include <lua.hpp>

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace Vorn::LuaHost {

// The stop of a script and the count of the library's work belong to the limits, which the host shares.
using LibraryWork::countWorkOrLookAtTheClock;
using LibraryWork::goesWithoutTheClock;
using LibraryWork::limitLongLibraryCalls;
using LibraryWork::lookAtTheClockNext;
using LibraryWork::lookedAtTheClock;
using ScriptStop::isStopping;
using ScriptStop::MemoryErrorText;
using ScriptStop::stopScript;

namespace Detail {

using LibraryWork::callWrapped;
using LibraryWork::wrapFunction;
using ScriptStop::raisePendingException;
using ScriptStop::Detail::gPendingException;

/// Whether a call that a script caused, through the game, ended past the deadline of the call that it is part of.
/// That call took the count hook's turns, so the script that caused it looks at the clock when the bound function
/// returns; else a loop that makes such calls, whose failures the game takes in its stride, would run on.
inline bool gNestedCallOverran = false;

/// Gives the pending exception of a script past its deadline, and reports whether it did.
bool stopAfterNestedCallOverran(lua_State* L);

/// Raises the refusal as an ordinary error of the script, at the line that made the call.
S32 raiseRefusal(lua_State* L, const char* reason);

}  // namespace Detail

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
        } catch (const LuaStop& stop) {
            Detail::gPendingException = stop.what();
        } catch (const LuaException& refusal) {
            return Detail::raiseRefusal(L, refusal.what());
        } catch (const std::exception& exception) {
            Detail::gPendingException = exception.what();
        } catch (const DeadlinePassed&) {
            Detail::gPendingException = LuaLimits::timeErrorText(L);
        }
    }
    return Detail::raisePendingException(L);
}

/// As `lua_pcall`, but throws the `LuaStop` that stopped the script, past its time or memory, or with an exception
/// of the game's own code that it called. The call keeps to the interpreter's `LuaLimits`; a refused allocation ends it
/// with LUA_ERRMEM and a message that says so.
S32 protectedCall(lua_State* L, S32 argCount, S32 resultCount, S32 errorHandler = 0);

/// Replaces `pcall`, `xpcall` and `coroutine.resume` by versions that let a pending exception pass, `unpack` and the
/// pattern functions by versions that no argument can crash, and `collectgarbage` by one that keeps the collector's
/// settings, which hold for every script.
void guardStandardLibraries(lua_State* L);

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
