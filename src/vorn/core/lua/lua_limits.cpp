#include "vorn/core/lua/lua_limits.h"

#include "vorn/core/base/string_utils.h"
#include "vorn/core/lua/lua_host.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

namespace Vorn {
namespace {

/// A loop of library calls that each take long, such as building large strings, gets few instructions done; so the
/// clock is read often, which costs the interpreter a few percent.
constexpr S32 InstructionsPerCheck = 100;

constexpr const char* TimeErrorText = "Script ran too long and was stopped";

/// The file and line that the running script has reached, as a Lua error gives them. When the game's own code runs,
/// that is the line that called it.
std::string describeRunningLine(lua_State* L)
{
    lua_Debug debug{};
    for (S32 level = 0; lua_getstack(L, level, &debug); ++level)
        if (lua_getinfo(L, "Sl", &debug) && debug.currentline > 0)
            return formatString("%s:%d: ", debug.short_src, debug.currentline);
    return "";
}

}  // namespace

lua_State* LuaLimits::newState()
{
    lua_State* L = lua_newstate(allocate, this);
    // Threads copy the hook of the thread that creates them, so every coroutine is covered as well.
    if (L)
        lua_sethook(L, checkTime, LUA_MASKCOUNT, InstructionsPerCheck);
    return L;
}

LuaLimits* LuaLimits::of(lua_State* L)
{
    void* self = nullptr;
    return lua_getallocf(L, &self) == allocate ? static_cast<LuaLimits*>(self) : nullptr;
}

void* LuaLimits::allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize)
{
    auto& limits = *static_cast<LuaLimits*>(self);
    if (newSize == 0) {
        std::free(block);
        limits.mMemoryInUse -= oldSize;
        return nullptr;
    }
    if (!limits.mayGrow(oldSize, newSize)) {
        ++limits.mRefusalCount;
        limits.mCollectBeforeNextCall = true;
        return nullptr;
    }

    void* resized = std::realloc(block, newSize);
    if (resized)
        limits.mMemoryInUse = limits.mMemoryInUse - oldSize + newSize;
    return resized;
}

/// The interpreter cannot recover from a refused shrink, and the game's own allocations between calls run outside
/// any protected call, where a refusal would be fatal.
bool LuaLimits::mayGrow(std::size_t oldSize, std::size_t newSize) const
{
    return newSize <= oldSize || mCallDepth == 0 || mMemoryInUse - oldSize + newSize <= mMemoryLimit;
}

void LuaLimits::reserve(lua_State* L, std::size_t bytes)
{
    const LuaLimits* limits = of(L);
    if (limits && limits->wouldRefuse(bytes))
        lua_newuserdata(L, std::min(bytes, std::numeric_limits<std::size_t>::max() / 2));  // refused
}

void LuaLimits::checkTime(lua_State* L, lua_Debug*)
{
    // It goes on raising for as long as the call lasts, so that no error handler of the script can run on.
    stopIfOutOfTime(L);
}

Deadline LuaLimits::getDeadline() const
{
    return mCallDepth > 0 ? Deadline(mCallStart + mTimeLimit) : Deadline();
}

Deadline LuaLimits::deadlineOf(lua_State* L)
{
    const LuaLimits* limits = of(L);
    return limits ? limits->getDeadline() : Deadline();
}

std::string LuaLimits::timeErrorText(lua_State* L)
{
    return describeRunningLine(L) + TimeErrorText;
}

void LuaLimits::stopForTime(lua_State* L)
{
    LuaHost::stopScript(L, timeErrorText(L));
    std::abort();  // stopScript raises a Lua error and never returns
}

void LuaLimits::stopIfOutOfTime(lua_State* L)
{
    // Once a script is being stopped, only the shipped error handler still runs, and it must finish its report: raised
    // in there, the stop would call the handler again and again, until the interpreter gave up on the handler.
    if (deadlineOf(L).hasPassed() && !LuaHost::isStopping())
        stopForTime(L);
}

LuaLimits::Call::Call(lua_State* L) : mLimits(of(L)), mState(L)
{
    if (!mLimits)
        return;

    if (mLimits->mCallDepth++ == 0)
        mLimits->mCallStart = Clock::now();
    mRefusalsAtStart = mLimits->mRefusalCount;
}

LuaLimits::Call::~Call()
{
    if (!mLimits)
        return;

    // Whatever filled the memory is most likely garbage once the call has ended, and the next script should not pay for
    // it, neither in its memory nor in its time: the collection is part of the call that was refused.
    if (--mLimits->mCallDepth == 0 && std::exchange(mLimits->mCollectBeforeNextCall, false))
        lua_gc(mState, LUA_GCCOLLECT, 0);
}

bool LuaLimits::Call::wasMemoryRefused() const
{
    return mLimits && mLimits->mRefusalCount != mRefusalsAtStart;
}

}  // namespace Vorn
