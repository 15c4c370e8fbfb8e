#pragma once

// What the scripts may spend. They arrive with levels from other players, so a loop without end or an allocation
// without end must not stall the server or exhaust its memory. Either ends the script with an ordinary error.
//
// The limits belong to one interpreter: its allocator counts every byte, and a count hook looks at the clock. The
// clock starts when the game calls into the scripts while no call is running; what that call causes (a script calls
// the game, which calls a script) shares its time. Between calls the game's own allocations are never refused, since
// they run outside any protected call.

#include "vorn/core/base/deadline.h"
#include "vorn/core/base/types.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>

struct lua_State;
struct lua_Debug;

namespace Vorn {

class LuaLimits
{
public:
    using Clock = std::chrono::steady_clock;

    /// The longest that one call from the game may run. The shipped scripts need a few milliseconds at most.
    static constexpr std::chrono::milliseconds DefaultTimeLimit{2000};
    /// All that the interpreter may hold, with its garbage. Start-up takes about 1 MiB.
    static constexpr std::size_t DefaultMemoryLimit = std::size_t{256} << 20;

    LuaLimits() = default;
    LuaLimits(const LuaLimits&) = delete;
    LuaLimits& operator=(const LuaLimits&) = delete;

    /// A new interpreter that keeps to these limits, which must outlive it. Null when even that fails.
    lua_State* newState();

    /// The limits of an interpreter, or null for one that `newState` did not make.
    static LuaLimits* of(lua_State* L);

    void setTimeLimit(std::chrono::milliseconds limit) { mTimeLimit = limit; }
    std::chrono::milliseconds getTimeLimit() const { return mTimeLimit; }
    void setMemoryLimit(std::size_t bytes) { mMemoryLimit = bytes; }
    /// What the interpreter holds, and what the game holds for its scripts.
    std::size_t getMemoryInUse() const { return mMemoryInUse; }
    /// Counts memory that the game holds for the scripts, such as the objects that they made, or gives it back.
    void countHeldForScripts(std::ptrdiff_t bytes) { mMemoryInUse += bytes; }
    /// Whether making an object merits a collection first: little is left of what the interpreter may hold, and much
    /// has been allocated since the last such collection, so that a script that keeps all it makes is soon refused.
    bool meritsCollection() const
    {
        const std::size_t little = mMemoryLimit / 8;
        return mMemoryInUse > mMemoryLimit - little && mMemoryInUse > mMemoryInUseAfterCollection + little / 2;
    }
    void noteCollection() { mMemoryInUseAfterCollection = mMemoryInUse; }
    /// Whether a call from the game into the scripts is running.
    bool isCalling() const { return mCallDepth > 0; }
    /// Whether the interpreter holds more than half of what it may. Letting go of a script then merits a collection.
    bool isCrowded() const { return mMemoryInUse > mMemoryLimit / 2; }
    /// Whether the allocator would refuse a new block of this size now.
    bool wouldRefuse(std::size_t bytes) const
    {
        return mCallDepth > 0 && bytes > mMemoryLimit - std::min(mMemoryLimit, mMemoryInUse);
    }
    /// Fails with the interpreter's own memory error when the limit leaves no room for a result of this size, so that
    /// work which would build it need not begin.
    static void reserve(lua_State* L, std::size_t bytes);

    /// When the running call from the game must end; one that never comes while none runs. Work that a script asks of
    /// the game's own code, where the count hook cannot look at the clock, checks it between its steps.
    Deadline getDeadline() const;
    /// The deadline of an interpreter's running call, or one that never comes for an interpreter without limits.
    static Deadline deadlineOf(lua_State* L);
    /// The error of a script that ran too long, with the place that it had reached.
    static std::string timeErrorText(lua_State* L);
    /// Ends the running call with that error, as the count hook does.
    [[noreturn]] static void stopForTime(lua_State* L);
    /// The same, once the running call has spent its time.
    static void stopIfOutOfTime(lua_State* L);

    /// Marks a call from the game into the scripts, for as long as it lives.
    class Call
    {
    public:
        explicit Call(lua_State* L);
        ~Call();

        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

        /// Whether the allocator refused memory since the call began.
        bool wasMemoryRefused() const;

    private:
        LuaLimits* mLimits;
        lua_State* mState;
        U32 mRefusalsAtStart = 0;
    };

private:
    static void* allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize);
    static void checkTime(lua_State* L, lua_Debug* debug);

    bool mayGrow(std::size_t oldSize, std::size_t newSize) const;

    std::chrono::milliseconds mTimeLimit = DefaultTimeLimit;
    std::size_t mMemoryLimit = DefaultMemoryLimit;
    std::size_t mMemoryInUse = 0;
    std::size_t mMemoryInUseAfterCollection = 0;

    S32 mCallDepth = 0;
    Clock::time_point mCallStart;
    U32 mRefusalCount = 0;
    bool mCollectBeforeNextCall = false;
};

}  // namespace Vorn
