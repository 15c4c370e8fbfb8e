#pragma once

// The library's work, counted against the clock. A function of the interpreter's library runs to its end once called,
// since the count hook looks at the clock between the interpreter's steps only; so the game wraps those whose work
// grows with their arguments, and each wrapper counts the work that it lets go, at the library's pace, or looks at the
// clock first.

#include "vorn/core/base/types.h"
#include "vorn/core/script_limits/library_pace.h"
#include "vorn/core/script_limits/lua_limits.h"

#include <lua.hpp>

#include <algorithm>

namespace Vorn::LibraryWork {

namespace Detail {

/// Library work that went to the library since the clock was last looked at, in steps at the library's pace here, up to
/// what the pace lets go without the clock. A call of few steps needs no look of its own: a loop of them, a sort or a
/// substitution that calls them, looks once their work since the last look would pass that many steps, and so ends at
/// most that much work past its deadline, as a single call of as many steps would. The count hook's looks start the
/// count again.
inline U64 gStepsSinceTheClock = 0;

inline U64 gWeighings = 0;

/// The looks at the clock that started the count of library work again, and the times that the next call was made to
/// look.
inline U64 gLooks = 0;

}  // namespace Detail

/// Counts a pattern call, or a step of an iteration, that the game weighed on its own before the library made it.
inline void countWeighing()
{
    ++Detail::gWeighings;
}

/// The weighings since the program started: what the weighing of a script's text work costs the game, in calls.
inline U64 weighings()
{
    return Detail::gWeighings;
}

/// The looks at the clock since the program started, with the times that the next call was made to look: work counted
/// since one of them holds until the next.
inline U64 looks()
{
    return Detail::gLooks;
}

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
    ++Detail::gLooks;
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
    // What was counted before it no longer spares a look either.
    ++Detail::gLooks;
    Detail::gStepsSinceTheClock = LibraryPace::stepsWithoutTheClock();
}

/// Runs the library function that a wrapper replaces, in the wrapper's frame so that its errors read as before.
S32 callWrapped(lua_State* L);

/// Replaces a library function by a wrapper, which finds the function in its first upvalue. A function is wrapped
/// once at most: the function that it replaces runs in the wrapper's frame, so a second wrapper would call itself.
void wrapFunction(lua_State* L, const char* library, const char* name, lua_CFunction wrapper);

/// Replaces the library functions whose work grows with their arguments by versions that keep to the limits: those
/// that can build a large result refuse it before they start when the memory limit leaves no room for it, and the
/// others look at the clock first.
void limitLongLibraryCalls(lua_State* L);

}  // namespace Vorn::LibraryWork
