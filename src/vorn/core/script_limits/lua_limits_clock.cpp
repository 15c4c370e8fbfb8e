// The clock of a call, and how often the count hook looks at it. A call from the game ends with an error once it
// passes its time limit, its script's share of the server's time or its slice of a busy tick, at the hook's next look;
// the hook looks so often that the instructions between two looks read no more than a hundred texts of
// `LargeBytesPerCheck` could, counting every large block that a script can reach, its own and those that others placed
// where every script reads.

#include "vorn/core/script_limits/lua_limits.h"

#include "vorn/core/base/string_utils.h"
#include "vorn/core/script_limits/library_work.h"
#include "vorn/core/script_limits/script_stop.h"
#include "vorn/core/script_limits/script_time_shares.h"

#include <lua.hpp>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <string>
#include <utility>

namespace Vorn {
namespace {

/// A loop of library calls that each take long, such as building large strings, gets few instructions done; so the
/// clock is read often, which costs the interpreter a few percent.
constexpr S32 InstructionsPerCheck = 100;
/// One instruction may read two whole texts: comparing texts of zero bytes costs the interpreter a call of the C
/// library for each byte, so that one comparison of two texts of 8 MiB took 75 ms, and a hundred instructions of them
/// held the clock unread for seconds. While the scripts hold a block of more than `LargeBytesPerCheck`, the hook looks
/// at the clock so often that the instructions between two looks read no more than a hundred of that size could.
constexpr std::size_t LargeBytesPerCheck = std::size_t{256} << 10;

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

/// Only what scripts hold counts: the game's blocks, such as the table of texts and the stack, and the buffer for
/// joining texts are no values that an instruction reads. Nor is a block that the interpreter made by resizing another:
/// it makes each text at once in a block of its final size, which it never resizes, and what it grows is the other
/// values' room, such as the array of a table that a script appends to. A block made anew may be a text, whatever its
/// size, and counts. Blocks are counted by their size's power of two, so that the largest is known without a list of
/// them, and the largest power held is kept, so that the count hook need not look.
void LuaLimits::countLargeBlock(const void* block, std::size_t size, ScriptBudget::Account account, bool isHeld,
                                bool isResized)
{
    if (size <= LargeBytesPerCheck || account == ScriptBudget::HostAccount || block == mJoinBuffer)
        return;
    if (isResized) {
        if (isHeld)
            mResizedBlocks.insert(block);
        else
            mResizedBlocks.erase(block);
        return;
    }
    const S32 power = static_cast<S32>(std::bit_width(size)) - 1;
    U32& count = mLargeBlocks[static_cast<std::size_t>(power)];
    count = isHeld ? count + 1 : count - 1;
    if (isHeld)
        mLargestPower = std::max(mLargestPower, power);
    else
        while (mLargestPower >= 0 && mLargeBlocks[static_cast<std::size_t>(mLargestPower)] == 0)
            --mLargestPower;
    paceRunning();
}

void LuaLimits::setJoinBuffer(void* buffer, std::size_t size)
{
    mJoinBuffer = buffer;
    if (std::exchange(mJoinBufferSize, size) != size)
        paceRunning();
}

bool LuaLimits::isResizedBlock(const void* block, std::size_t size) const
{
    return size > LargeBytesPerCheck && mResizedBlocks.contains(block);
}

void LuaLimits::shareText(lua_State* L, S32 index)
{
    if (lua_type(L, index) != LUA_TSTRING)
        return;
    std::size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    addSharedText(text, length);
}

void LuaLimits::shareHolder()
{
    ++mSharedHolders;
    if (!std::exchange(mMayReachSharedHolders, true))
        paceRunning();
}

void LuaLimits::unshareHolders(U32 count)
{
    mSharedHolders -= std::min(count, mSharedHolders);
}

void LuaLimits::shareCompiledBlock(const void* block, std::size_t size)
{
    // The block's size is a little more than the text's length, which errs on the side of a closer pace.
    if (block != mJoinBuffer)
        addSharedText(static_cast<const char*>(block), size);
}

void LuaLimits::addSharedText(const char* start, std::size_t length)
{
    if (length <= LargeBytesPerCheck)
        return;
    mSharedTexts.emplace(start, length);
    if (length > mLongestSharedText) {
        mLongestSharedText = length;
        paceRunning();
    }
}

/// A text is one block of the interpreter's, which keeps its characters within it and never moves them: so a shared
/// text goes with the block that holds its characters, whatever the interpreter keeps before them.
void LuaLimits::forgetSharedTextsIn(const void* block, std::size_t size)
{
    if (mSharedTexts.empty() || size <= LargeBytesPerCheck)
        return;
    const char* const start = static_cast<const char*>(block);
    const auto first = mSharedTexts.lower_bound(start);
    const auto last = mSharedTexts.lower_bound(start + size);
    if (first == last)
        return;
    mSharedTexts.erase(first, last);
    mLongestSharedText = 0;
    for (const auto& shared : mSharedTexts)
        mLongestSharedText = std::max(mLongestSharedText, shared.second);
    paceRunning();
}

void LuaLimits::paceRunning() const
{
    if (mRunning)
        paceHook(mRunning);
}

/// The instructions between two looks at the clock read no more than a hundred texts of `LargeBytesPerCheck` could.
/// A script reaches the texts that it built itself, and those that others hold and it was given or built again: the
/// interpreter keeps one copy of equal texts, so a script that builds a text that another holds gets that one, but it
/// can only build what its share has room for. What one script (or the game) makes reaches another in these ways:
/// - the fields of the game's objects, ships, items, players, teams and the game itself, which every script reads:
///   a long text stored there is counted as reachable by all for as long as it lives, wherever it goes from there;
///   a table, function or thread stored there may come to hold anything that any script reaches, so while one is
///   there, or a script that may have taken it runs, every script is paced by the largest block that scripts hold.
///   A field's name cannot be read back, since no script can walk the fields;
/// - the texts of a script's code, which the game compiles at its own cost or at that of whoever runs then, and
///   keeps for the next script of the same file: a long one is counted as every script's for as long as it lives;
/// - the arguments of a robot, which the generator that made it chose, hold no zero byte, which the game's copy of
///   them ends at, so comparing them takes the C library's quick pass;
/// - each script has its own environment, its own copies of the libraries (which `require` answers with too) and of
///   the tables that the global table reaches, and the metatables that all share, that of texts among them, are out
///   of the scripts' reach, so no table of the game's carries a value from one script to another;
/// - an event's arguments are numbers, game objects and players, and the message of a chat line, of which scripts
///   hear what the players get, a line of at most 255 bytes;
/// - a text item's text is at most 255 bytes, the level's name is short, and a robot's name, which it chose itself,
///   is no longer than a robot's share;
/// - a file that a script reads must fit in its share, which is checked before the read;
/// - the buffer for joining texts, which another script may have grown: a join that fits in it takes nothing, and
///   gives the equal text that another holds, so a script may build, for nothing, a text as long as the buffer.
/// So a script's hook is paced by the smaller of the largest block that scripts hold and the larger of the running
/// script's share and the buffer for joining, or by the largest when shared holders may be reached, and by the longest
/// shared text: a robot, whose share is small, is not slowed by the large text of a generator that keeps it to itself,
/// once the collector has brought the buffer back to the size of what is joined. The game's own calls into the
/// scripts may reach anything, and are paced by the largest block and the longest shared text.
S32 LuaLimits::getInstructionsPerCheck() const
{
    if (mLargestPower < 0 && mLongestSharedText == 0)
        return InstructionsPerCheck;
    // The largest block is less than twice the power of two that counts it.
    std::size_t reach = mLargestPower < 0 ? 0 : std::size_t{2} << mLargestPower;
    if (mCurrent != ScriptBudget::HostAccount && !mMayReachSharedHolders)
        reach = std::min(reach, std::max(mLedger->getShare(mCurrent), mJoinBufferSize));
    reach = std::max(reach, mLongestSharedText);
    if (reach <= LargeBytesPerCheck)
        return InstructionsPerCheck;
    return std::max<S32>(static_cast<S32>(InstructionsPerCheck * LargeBytesPerCheck / reach), 1);
}

void LuaLimits::paceHook(lua_State* thread) const
{
    const S32 count = getInstructionsPerCheck();
    // A hook that the game or a test set in place of the limits' own is left alone.
    if (lua_gethook(thread) == checkTime && lua_gethookcount(thread) != count)
        lua_sethook(thread, checkTime, LUA_MASKCOUNT, count);
}

void LuaLimits::checkTime(lua_State* L, lua_Debug*)
{
    LuaLimits* limits = of(L);
    if (!limits)
        return;
    // It goes on raising for as long as the call lasts, so that no error handler of the script can run on; but once a
    // script is being stopped, only the shipped error handler still runs, and it must finish its report. The clock is
    // read once for both limits.
    if (!ScriptStop::isStopping()) {
        const Clock::time_point now = Clock::now();
        LibraryWork::lookedAtTheClock();
        if (limits->mCallDepth > 0 && now > limits->mCallStart + limits->mTimeLimit)
            stopForTime(L);
        if (limits->mTimeShares && limits->mTimeShares->hasOverrun(now))
            ScriptStop::stopScript(L, describeRunningLine(L) + ScriptTimeShares::OverrunText);
    }
    if (limits->takeOverdrawn())
        ScriptStop::stopScript(L, describeRunningLine(L) + ScriptStop::MemoryErrorText);
    limits->collectIfMerited(L);
    limits->paceHook(L);
}

Deadline LuaLimits::getDeadline() const
{
    if (mCallDepth == 0)
        return Deadline();
    // A call that takes its script past its share, or runs on past its slice of a busy tick, is stopped at the count
    // hook's next look; the game's loops, where the hook cannot look, stop there as well.
    const Clock::time_point limit = mCallStart + mTimeLimit;
    return Deadline(mTimeShares ? std::min(limit, mTimeShares->getStopTime()) : limit);
}

Deadline LuaLimits::deadlineOf(lua_State* L)
{
    const LuaLimits* limits = of(L);
    return limits ? limits->getDeadline() : Deadline();
}

std::string LuaLimits::timeErrorText(lua_State* L)
{
    // A call stopped before its own limit was stopped for its script's share, or for its slice of the tick.
    const LuaLimits* limits = of(L);
    const Clock::time_point now = Clock::now();
    const bool isWithinLimit = limits && limits->mCallDepth > 0 && now <= limits->mCallStart + limits->mTimeLimit;
    const bool isPastShare = limits && limits->mTimeShares && limits->mTimeShares->hasOverrun(now);
    return describeRunningLine(L) + (isWithinLimit && isPastShare ? ScriptTimeShares::OverrunText : TimeErrorText);
}

void LuaLimits::stopForTime(lua_State* L)
{
    ScriptStop::stopScript(L, timeErrorText(L));
    std::abort();  // stopScript raises a Lua error and never returns
}

void LuaLimits::stopIfOutOfTime(lua_State* L)
{
    // Once a script is being stopped, only the shipped error handler still runs, and it must finish its report: raised
    // in there, the stop would call the handler again and again, until the interpreter gave up on the handler.
    if (deadlineOf(L).hasPassed() && !ScriptStop::isStopping())
        stopForTime(L);
}

}  // namespace Vorn
