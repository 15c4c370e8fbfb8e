#include "vorn/core/script_limits/lua_limits.h"

#include "vorn/core/base/string_utils.h"
#include "vorn/core/script_limits/library_work.h"
#include "vorn/core/script_limits/script_stop.h"
#include "vorn/core/script_limits/script_time_shares.h"

#include <lua.hpp>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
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

/// Each block carries the account of its script just past its end, where no alignment is owed: the interpreter gives
/// the size of every block that it frees or resizes, so the tag is found without a table of blocks.
constexpr std::size_t TagSize = sizeof(ScriptBudget::Account);

/// The size of the texts that are joined when the interpreter opens, to make its buffer for joining.
constexpr std::size_t JoinBufferMarker = 1000;

ScriptBudget::Account readTag(const void* block, std::size_t size)
{
    ScriptBudget::Account account = 0;
    std::memcpy(&account, static_cast<const char*>(block) + size, TagSize);
    return account;
}

void writeTag(void* block, std::size_t size, ScriptBudget::Account account)
{
    std::memcpy(static_cast<char*>(block) + size, &account, TagSize);
}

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

LuaLimits::LuaLimits() : mLedger(std::make_shared<ScriptBudget::Ledger>(DefaultMemoryLimit)) {}

lua_State* LuaLimits::newState()
{
    // What was known of an interpreter that these limits had before is gone with it.
    mTableOfTexts = mNewTable = mJoinBuffer = nullptr;
    mJoinBufferSize = 0;
    mTableOfTextsSize = 0;
    mLargeBlocks = {};
    mLargestPower = -1;
    mResizedBlocks.clear();
    mRunning = nullptr;
    mSharedTexts.clear();
    mLongestSharedText = 0;
    mSharedHolders = 0;
    mMayReachSharedHolders = false;
    mCompiling = 0;
    mOpening = true;
    lua_State* L = lua_newstate(allocate, this);
    mOpening = false;
    if (L) {
        // Joins two texts, so that the buffer is made now, at a size that nothing else has then.
        const std::string half(JoinBufferMarker / 2, 'j');
        mJoinBufferMarker = JoinBufferMarker;
        lua_pushfstring(L, "%s%s", half.c_str(), half.c_str());
        lua_pop(L, 1);
        mJoinBufferMarker = 0;
    }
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

/// A new block is charged to the script that runs; one that grows or shrinks stays with the account that made it, and
/// one that goes is refunded there, whoever runs then, as when the collector frees one script's garbage during
/// another's call. The interpreter's own blocks, such as its stack, and the shared helpers' tables grow for whoever
/// runs: charged whole to the one that grows them, an innocent robot would pay for what a hoarder made. Its table of
/// texts is made anew rather than grown, and is known by its sizes, so it stays the game's as well; its buffer for
/// joining texts goes to whoever grows it. The interpreter cannot recover from a refused shrink, and the game's own
/// allocations between calls run outside any protected call, where a refusal would be fatal; so neither is ever
/// refused.
void* LuaLimits::allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize)
{
    auto& limits = *static_cast<LuaLimits*>(self);
    ScriptBudget::Ledger& ledger = *limits.mLedger;
    if (limits.mNewTable)
        limits.settleTableOfTexts(
            newSize == 0 &&
            ((block == limits.mTableOfTexts && oldSize == limits.mTableOfTextsSize) || (limits.mOpening && !block)));

    const ScriptBudget::Account oldAccount = block ? readTag(block, oldSize) : ScriptBudget::HostAccount;
    const std::size_t oldBytes = block ? oldSize + TagSize : 0;
    const bool wasResized = block && limits.isResizedBlock(block, oldSize);
    if (block)
        limits.countLargeBlock(block, oldSize, oldAccount, false, wasResized);
    if (newSize == 0) {
        if (block && block == limits.mJoinBuffer)
            limits.setJoinBuffer(nullptr, 0);
        if (block)
            limits.forgetSharedTextsIn(block, oldSize);
        std::free(block);
        if (block)
            ledger.give(oldAccount, oldBytes);
        limits.mMemoryInUse -= oldBytes;
        return nullptr;
    }

    const bool grows = newSize > oldSize || !block;
    const bool isJoinBuffer = block && block == limits.mJoinBuffer;
    ScriptBudget::Account newAccount = block && !(isJoinBuffer && grows) ? oldAccount : limits.mCurrent;
    const std::size_t newBytes = newSize + TagSize;
    const std::size_t needed = newAccount == oldAccount ? newBytes - oldBytes : newBytes;
    // A block that may be the table of texts made anew is charged to the game when the script has no room for it, and
    // moved to the script at the next call of the allocator unless the old table is freed then. A table half as large
    // is never refused, since the old one goes at once.
    const bool mayBeTable = !block && limits.mayBeTableOfTexts(newSize);
    if (mayBeTable && !ledger.hasRoom(newAccount, newBytes) &&
        ledger.getUsed(newAccount) <= ledger.getShare(newAccount) &&
        (newSize < limits.mTableOfTextsSize || ledger.hasRoom(ScriptBudget::HostAccount, newBytes)))
        newAccount = ScriptBudget::HostAccount;
    if (grows && limits.mCallDepth > 0 && !ledger.hasRoom(newAccount, needed) &&
        !(mayBeTable && newAccount == ScriptBudget::HostAccount && newSize < limits.mTableOfTextsSize)) {
        ++limits.mRefusalCount;
        limits.mCollectAfterRefusal = true;
        if (block)
            limits.countLargeBlock(block, oldSize, oldAccount, true, wasResized);
        return nullptr;
    }

    // Where the block was, which is all that its shared texts are known by once it has moved.
    const auto oldAddress = reinterpret_cast<std::uintptr_t>(block);
    void* resized = std::realloc(block, newBytes);
    if (!resized) {
        if (block)
            limits.countLargeBlock(block, oldSize, oldAccount, true, wasResized);
        return nullptr;
    }
    if (oldAddress != 0)
        limits.forgetSharedTextsIn(reinterpret_cast<const void*>(oldAddress), oldSize);
    writeTag(resized, newSize, newAccount);
    // Taken first, so that a closed account whose last block is resized never looks empty, and free for another.
    ledger.take(newAccount, newBytes);
    if (block)
        ledger.give(oldAccount, oldBytes);
    limits.mMemoryInUse = limits.mMemoryInUse - oldBytes + newBytes;
    if (isJoinBuffer || (!block && newSize == limits.mJoinBufferMarker))
        limits.setJoinBuffer(resized, newSize);
    limits.countLargeBlock(resized, newSize, newAccount, true, block != nullptr);
    if (mayBeTable) {
        limits.mNewTable = resized;
        limits.mNewTableSize = newSize;
        limits.mNewTableFor = limits.mCurrent;
        limits.mNewTableChargedTo = newAccount;
        limits.mNewTableWhileCompiling = limits.mCompiling > 0;
    } else if (!block && limits.mCompiling > 0) {
        limits.shareCompiledBlock(resized, newSize);
    }
    if (grows && !limits.mWantsCollection && ledger.meritsCollection(newAccount))
        limits.mWantsCollection = true;
    return resized;
}

bool LuaLimits::mayBeTableOfTexts(std::size_t size) const
{
    if (!std::has_single_bit(size))
        return false;
    // The first table is made while the interpreter opens, with a free of no block after it, as some other first
    // blocks have; the last such is the table.
    if (mOpening)
        return true;
    return mTableOfTexts && (size == 2 * mTableOfTextsSize || 2 * size == mTableOfTextsSize);
}

void LuaLimits::settleTableOfTexts(bool isTable)
{
    void* const table = std::exchange(mNewTable, nullptr);
    ScriptBudget::Ledger& ledger = *mLedger;
    const ScriptBudget::Account owner = isTable ? ScriptBudget::HostAccount : mNewTableFor;
    if (owner != mNewTableChargedTo) {
        const std::size_t bytes = mNewTableSize + TagSize;
        ledger.take(owner, bytes);
        ledger.give(mNewTableChargedTo, bytes);
        countLargeBlock(table, mNewTableSize, mNewTableChargedTo, false, false);
        writeTag(table, mNewTableSize, owner);
        countLargeBlock(table, mNewTableSize, owner, true, false);
        if (!isTable && ledger.getUsed(owner) > ledger.getShare(owner))
            mOverdrawn = owner;
    }
    if (isTable) {
        mTableOfTexts = table;
        mTableOfTextsSize = mNewTableSize;
    } else if (mNewTableWhileCompiling) {
        shareCompiledBlock(table, mNewTableSize);
    }
}

bool LuaLimits::takeOverdrawn()
{
    // The table is made anew within one call of the interpreter's, so a block still unsettled between two is none.
    if (mNewTable)
        settleTableOfTexts(false);
    // Only while it is still past its share: once the block is freed, the account may serve another script.
    if (mOverdrawn == ScriptBudget::HostAccount || mOverdrawn != mCurrent ||
        mLedger->getUsed(mOverdrawn) <= mLedger->getShare(mOverdrawn))
        return false;
    mOverdrawn = ScriptBudget::HostAccount;
    return true;
}

void LuaLimits::countHeld(ScriptBudget::Account account, std::ptrdiff_t bytes)
{
    if (bytes >= 0)
        mLedger->take(account, static_cast<std::size_t>(bytes));
    else
        mLedger->give(account, static_cast<std::size_t>(-bytes));
    mMemoryInUse += bytes;
}

void LuaLimits::noteCollection()
{
    mLedger->noteCollection();
    mWantsCollection = false;
}

/// A script's garbage counts against its share until the collector frees it, and the collector paces itself by the
/// whole interpreter: a small share may fill with garbage long before it comes round. So a script whose share is
/// nearly full has a collection of its own, between two of its instructions, before it is refused.
void LuaLimits::collectIfMerited(lua_State* L)
{
    if (!mWantsCollection)
        return;
    lua_gc(L, LUA_GCCOLLECT, 0);
    noteCollection();
}

void LuaLimits::collectProtected(lua_State* L)
{
    // A collection calls the finalizers, whose stack may grow; inside another call of the game's, that can be refused,
    // and the error must end the collection rather than leave through the game's code.
    const auto collect = [](lua_State* state) {
        lua_gc(state, LUA_GCCOLLECT, 0);
        return 0;
    };
    if (lua_cpcall(L, collect, nullptr) != 0)
        lua_pop(L, 1);
    noteCollection();
}

/// Every call from the game runs on the interpreter's one stack, which is the game's block and grows for whoever
/// recurses deeply; it shrinks only as collections find it mostly unused, by half at each. So a call that left the game
/// holding much more than when it began collects, in its own time, until the game's part is back or stops shrinking:
/// else a robot that recursed once, or was stopped for it, left the game holding many megabytes that no share counted.
void LuaLimits::giveBackWhatTheCallGrew(lua_State* L)
{
    constexpr std::size_t MuchGrowth = std::size_t{1} << 20;
    // Enough halvings to bring the largest stack that the limit allows back to a few kilobytes.
    constexpr S32 MostCollections = 16;
    std::size_t held = mLedger->getUsed(ScriptBudget::HostAccount);
    for (S32 i = 0; i < MostCollections && held > mGamesAtCallStart + MuchGrowth; ++i) {
        collectProtected(L);
        const std::size_t left = mLedger->getUsed(ScriptBudget::HostAccount);
        if (left >= held)
            return;
        held = left;
    }
}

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

ScriptBudget LuaLimits::openBudget(ScriptType type)
{
    // The scripts that could have taken something from a shared holder have all ended, and no shared place keeps one.
    if (mSharedHolders == 0 && !mLedger->hasOpenScript())
        mMayReachSharedHolders = false;
    return ScriptBudget(mLedger, mLedger->getShareFor(type));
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

void LuaLimits::reserve(lua_State* L, std::size_t bytes)
{
    const LuaLimits* limits = of(L);
    if (limits && limits->wouldRefuse(bytes))
        lua_newuserdata(L, std::min(bytes, std::numeric_limits<std::size_t>::max() / 2));  // refused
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

LuaLimits::Running::Running(lua_State* thread) : mLimits(of(thread))
{
    if (!mLimits)
        return;
    mOuter = std::exchange(mLimits->mRunning, thread);
    mLimits->paceHook(thread);
}

LuaLimits::Running::~Running()
{
    if (!mLimits)
        return;
    mLimits->mRunning = mOuter;
    if (mOuter)
        mLimits->paceHook(mOuter);
}

LuaLimits::Call::Call(lua_State* L) : mLimits(of(L)), mState(L), mRunning(L)
{
    if (!mLimits)
        return;

    if (mLimits->mCallDepth++ == 0) {
        mLimits->mCallStart = Clock::now();
        mLimits->mGamesAtCallStart = mLimits->mLedger->getUsed(ScriptBudget::HostAccount);
    }
    mRefusalsAtStart = mLimits->mRefusalCount;
}

/// What filled the share is most likely garbage once the refused call has ended. It is collected there, in the time
/// and on the account of the call that was refused, which its script pays for: left to the next call, which may be
/// another script's or the game's own, a script refused in every tick had that call spend a whole collection for it.
LuaLimits::Call::~Call()
{
    if (!mLimits)
        return;

    --mLimits->mCallDepth;
    if (wasMemoryRefused() && std::exchange(mLimits->mCollectAfterRefusal, false))
        mLimits->collectProtected(mState);
    if (mLimits->mCallDepth == 0)
        mLimits->giveBackWhatTheCallGrew(mState);
}

bool LuaLimits::Call::wasMemoryRefused() const
{
    return mLimits && mLimits->mRefusalCount != mRefusalsAtStart;
}

LuaLimits::Compiling::Compiling(lua_State* L) : mLimits(of(L))
{
    if (mLimits)
        ++mLimits->mCompiling;
}

LuaLimits::Compiling::~Compiling()
{
    if (mLimits)
        --mLimits->mCompiling;
}

LuaLimits::ChargeTo::ChargeTo(lua_State* L, ScriptBudget::Account account) : mLimits(of(L))
{
    if (!mLimits)
        return;
    mOuter = std::exchange(mLimits->mCurrent, account);
    // The pace depends on the running script's share, so the next instruction keeps to the new one's.
    mLimits->paceRunning();
}

LuaLimits::ChargeTo::~ChargeTo()
{
    if (!mLimits)
        return;
    mLimits->mCurrent = mOuter;
    mLimits->paceRunning();
}

}  // namespace Vorn
