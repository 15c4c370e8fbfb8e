#pragma once

// What the scripts may spend. They arrive with levels from other players, so a loop without end or an allocation
// without end must not stall the server or exhaust its memory. Either ends the script with an ordinary error.
//
// The limits belong to one interpreter: its allocator tags every block with the account of the script that allocated
// it, and charges it there (`ScriptBudget` says what each script may hold), and a count hook looks at the scripts'
// clock
// (`ScriptClock`), which counts none of what other processes took from a call. The clock starts when the game calls
// into the scripts while no call is running; what that call causes (a script calls the game, which calls a script)
// shares its time. Between calls the game's own allocations are never refused, since they run outside any protected
// call.

#include "vorn/core/base/deadline.h"
#include "vorn/core/base/script_clock.h"
#include "vorn/core/base/types.h"
#include "vorn/core/script_limits/pattern_bounds.h"
#include "vorn/core/script_limits/script_budget.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>

struct lua_State;
struct lua_Debug;

namespace Vorn {

class ScriptTimeShares;

class LuaLimits
{
public:
    using Clock = ScriptClock;

    /// The longest that one call from the game may run. The shipped scripts need a few milliseconds at most.
    static constexpr std::chrono::milliseconds DefaultTimeLimit{2000};
    /// All that the scripts may hold together, with their garbage; the game's own start-up of the interpreter, about
    /// 1 MiB, comes on top.
    static constexpr std::size_t DefaultMemoryLimit = std::size_t{256} << 20;

    LuaLimits();
    LuaLimits(const LuaLimits&) = delete;
    LuaLimits& operator=(const LuaLimits&) = delete;

    /// A new interpreter that keeps to these limits, which must outlive it. Null when even that fails.
    lua_State* newState();

    /// The limits of an interpreter, or null for one that `newState` did not make.
    static LuaLimits* of(lua_State* L);

    void setTimeLimit(std::chrono::milliseconds limit) { mTimeLimit = limit; }
    /// The shares of the server's time, which the count hook looks at as well, so that a call that takes its script
    /// past its share ends there. They must outlive the interpreter, or be unwatched first.
    void watchTimeShares(const ScriptTimeShares* shares) { mTimeShares = shares; }
    std::chrono::milliseconds getTimeLimit() const { return mTimeLimit; }
    /// Shares already open keep their size; only those opened later must fit.
    void setMemoryLimit(std::size_t bytes) { mLedger->setLimit(bytes); }
    std::size_t getMemoryLimit() const { return mLedger->getLimit(); }
    /// What the open shares, and what ended scripts left that others still reach, take of the limit.
    std::size_t getSetAsideMemory() const { return mLedger->getSetAside(); }
    /// What the interpreter holds, and what the game holds for its scripts.
    std::size_t getMemoryInUse() const { return mMemoryInUse; }

    /// Opens the share of a script of that kind, which has none when the limit leaves no room for it.
    ScriptBudget openBudget(ScriptType type);
    /// The scripts' accounts, for what the game holds on behalf of one that may have ended, and for tests.
    ScriptBudget::Ledger& getLedger() { return *mLedger; }
    /// The account that what is allocated now is charged to.
    ScriptBudget::Account getCurrentAccount() const { return mCurrent; }
    /// Counts memory that the game holds for a script, such as an object that it made, or gives it back. The account
    /// may have closed since: the script has ended, and its object outlived it.
    void countHeld(ScriptBudget::Account account, std::ptrdiff_t bytes);

    /// Whether making an object merits a collection first: little is left of the running script's share, and it has
    /// allocated much since the last collection, so that a script that keeps all it makes is soon refused.
    bool meritsCollection() const { return mLedger->meritsCollection(mCurrent); }
    void noteCollection();
    /// Whether the running script took a block past its share as if it were the interpreter's table of texts, which it
    /// must not hold; the script is then stopped, and its memory freed. Says so once.
    bool takeOverdrawn();
    /// Whether a call from the game into the scripts is running.
    bool isCalling() const { return mCallDepth > 0; }
    /// Whether the allocator would refuse a new block of this size now.
    bool wouldRefuse(std::size_t bytes) const { return mCallDepth > 0 && !mLedger->hasRoom(mCurrent, bytes); }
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
    /// How many instructions the count hook lets run between two looks at the clock: fewer while the scripts hold
    /// large texts that the running script can reach, since one instruction may read a whole text.
    S32 getInstructionsPerCheck() const;
    /// Counts the text at `index`, which one script placed where others read it, as reachable by every script for as
    /// long as it lives, when it is long enough to pace them.
    void shareText(lua_State* L, S32 index);
    /// A place that every script reads took a value that can hold others: a table, a function, a thread. What it
    /// holds may change, and what the scripts take from it stays with them, so every script is paced by the largest
    /// block that scripts hold, until no such place holds one and every script that ran meanwhile has ended.
    void shareHolder();
    /// Such places let go of that many of them.
    void unshareHolders(U32 count);
    /// The bounds of pattern calls from the long texts that the interpreter holds, which its allocator keeps true.
    PatternCost::TextBounds& getTextBounds() { return mTextBounds; }
    /// Ends the running call with that error, as the count hook does.
    [[noreturn]] static void stopForTime(lua_State* L);
    /// The same, once the running call has spent its time.
    static void stopIfOutOfTime(lua_State* L);

    /// Marks the thread of the interpreter that runs a script's instructions, for as long as it lives: the thread of a
    /// call from the game, or a coroutine that a script resumes. The count hook of the running thread is paced as the
    /// scripts' large texts come and go, so that an instruction after one that made a large text is already counted.
    class Running
    {
    public:
        explicit Running(lua_State* thread);
        ~Running();

        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        LuaLimits* mLimits;
        lua_State* mOuter = nullptr;
    };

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
        const ScriptClock::Call mClockCall;
        LuaLimits* mLimits;
        lua_State* mState;
        U32 mRefusalsAtStart = 0;
        Running mRunning;
    };

    /// Marks the compiling of a script's code, for as long as it lives. The texts of the code are made then, whoever
    /// pays for them, and every script that runs the code, or is handed a function of it, reaches them: so a long one
    /// is counted as every script's for as long as it lives.
    class Compiling
    {
    public:
        explicit Compiling(lua_State* L);
        ~Compiling();

        Compiling(const Compiling&) = delete;
        Compiling& operator=(const Compiling&) = delete;

    private:
        LuaLimits* mLimits;
    };

    /// Charges what is allocated to a script's account, for as long as it lives: the game runs that script's code,
    /// or works on its behalf. An account of none charges the game's. What is logged meanwhile is the script's.
    class ChargeTo
    {
    public:
        ChargeTo(lua_State* L, const ScriptBudget& budget) : ChargeTo(L, budget.getAccount()) {}
        ChargeTo(lua_State* L, ScriptBudget::Account account);
        ~ChargeTo();

        ChargeTo(const ChargeTo&) = delete;
        ChargeTo& operator=(const ChargeTo&) = delete;

    private:
        LuaLimits* mLimits;
        ScriptBudget::Account mOuter = ScriptBudget::HostAccount;
        Qor::LogSourceScope mLogSource;
    };

private:
    static void* allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize);
    static void checkTime(lua_State* L, lua_Debug* debug);

    void collectIfMerited(lua_State* L);
    /// Sets the count hook of the thread to look at the clock as often as the large texts ask.
    void paceHook(lua_State* thread) const;
    /// Counts the bytes of a block that a script holds, when it is large enough that reading it in one instruction
    /// takes long, or takes them off the count as the block goes. One that the interpreter made by resizing another is
    /// no text, and is only noted.
    void countLargeBlock(const void* block, std::size_t size, ScriptBudget::Account account, bool isHeld,
                         bool isResized);
    /// Notes where the buffer for joining texts now lies, and how large it is, which paces the running script.
    void setJoinBuffer(void* buffer, std::size_t size);
    /// Whether a block is a large one that `countLargeBlock` noted as made by resizing.
    bool isResizedBlock(const void* block, std::size_t size) const;
    /// A full collection, whose errors end it and nothing else.
    void collectProtected(lua_State* L);
    void giveBackWhatTheCallGrew(lua_State* L);
    /// Counts a block made while code compiles as a text that every script may reach, unless it is a large block of the
    /// interpreter's own.
    void shareCompiledBlock(const void* block, std::size_t size);
    /// Counts a text of that length, whose characters start there, as reachable by every script, when it is long enough
    /// to pace them.
    void addSharedText(const char* start, std::size_t length);
    /// Forgets the shared texts that lay in a block that goes, or moves.
    void forgetSharedTextsIn(const void* block, std::size_t size);
    /// Sets the hook of the running thread, if any, to the pace of the moment.
    void paceRunning() const;
    /// Whether a new block of that size may be the interpreter's table of texts made anew, twice or half as large.
    bool mayBeTableOfTexts(std::size_t size) const;
    /// Settles the block that `mayBeTableOfTexts` found, once the next call of the allocator shows what it was.
    void settleTableOfTexts(bool isTable);

    std::chrono::milliseconds mTimeLimit = DefaultTimeLimit;
    const ScriptTimeShares* mTimeShares = nullptr;
    std::shared_ptr<ScriptBudget::Ledger> mLedger;
    ScriptBudget::Account mCurrent = ScriptBudget::HostAccount;
    std::size_t mMemoryInUse = 0;
    bool mWantsCollection = false;

    /// The interpreter's table of texts, which it makes anew, twice or half as large, as the number of its texts
    /// changes: a new block of the new size, and at once the old one freed. Whoever runs then would pay for all the
    /// texts of the interpreter, so it is the game's.
    void* mTableOfTexts = nullptr;
    std::size_t mTableOfTextsSize = 0;
    /// A new block that may be the table made anew, until the next call of the allocator shows whether it is.
    void* mNewTable = nullptr;
    std::size_t mNewTableSize = 0;
    ScriptBudget::Account mNewTableFor = ScriptBudget::HostAccount;
    ScriptBudget::Account mNewTableChargedTo = ScriptBudget::HostAccount;
    bool mNewTableWhileCompiling = false;
    /// A script left past its share by a block that turned out to be no table; it is stopped at its next instruction.
    ScriptBudget::Account mOverdrawn = ScriptBudget::HostAccount;
    bool mOpening = false;

    /// The interpreter's one buffer for joining texts, which grows to the longest text joined: every script uses it,
    /// so it goes, whole, to the one that needs it larger, which needs all of it.
    void* mJoinBuffer = nullptr;
    std::size_t mJoinBufferSize = 0;
    std::size_t mJoinBufferMarker = 0;

    /// How many large blocks the scripts hold of each power of two, and the thread that runs a script's instructions
    /// now.
    std::array<U32, 64> mLargeBlocks{};
    /// The largest power of two of which the scripts hold a large block, or -1 for none.
    S32 mLargestPower = -1;
    /// The large blocks that the scripts hold, made by resizing others, which no instruction reads whole.
    std::set<const void*> mResizedBlocks;
    lua_State* mRunning = nullptr;

    /// The long texts that every script may reach, by the address of their characters, with their lengths, and the
    /// longest of them.
    std::map<const char*, std::size_t> mSharedTexts;
    std::size_t mLongestSharedText = 0;
    /// How many values that hold others the shared places keep, and whether the scripts may still reach one.
    U32 mSharedHolders = 0;
    bool mMayReachSharedHolders = false;
    /// How many compilings are running.
    S32 mCompiling = 0;

    S32 mCallDepth = 0;
    Clock::time_point mCallStart;
    U32 mRefusalCount = 0;
    bool mCollectAfterRefusal = false;
    /// What the game's account held when the outermost call began.
    std::size_t mGamesAtCallStart = 0;
    /// Forgotten as the blocks of their texts go or move; last, since the allocator and the count hook read the rest.
    PatternCost::TextBounds mTextBounds;
};

}  // namespace Vorn
