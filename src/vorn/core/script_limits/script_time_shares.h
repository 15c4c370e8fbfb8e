#pragma once

// How much of the server's time each script takes, call after call. The time limit bounds one call, and so a loop
// without end; this bounds the load of a script that keeps to that limit in every call and still takes most of every
// tick. Over any stretch of time a script may run for its share of that stretch and an allowance besides: what it runs
// is a debt, which every moment of the server's time pays off by the share, and a script whose debt passes the
// allowance has taken more than its share. The allowance is larger than the limit of one call, so that a script with
// one long call now and then, such as a generator's main that builds its level, never notices.
//
// When one script's call causes another's (a robot adds an object, and a generator's handler hears of it), the time of
// the inner call is the inner script's, and not the caller's.
//
// Only the time that no script runs pays the debts: what one script takes is not the server's time to pay another's
// with, or else a dozen scripts that each took a twelfth of the time would take all of it and never pass their shares.
//
// All scripts together have a share and an allowance too, since each script's allowance is its own: ten scripts that
// each ran up to theirs held the game up for ten times as long. What they run together is a joint debt, paid off by
// the server's own time as theirs are. While it is past its allowance, every script that owes more than a little is
// one of those that took most, and is stopped; the others, which keep to their shares, never notice. Meanwhile the
// server's own time pays each script's debt the more slowly the further the joint debt is past its allowance: else
// thirty scripts that each owed a little less than "more than a little", and were paid off as they went, would share
// most of the time between them for as long as they liked, and none would ever be stopped. A script is
// stopped in the call that takes it past its share, at the interpreter's next look at the clock, and not only when
// that call ends.
//
// Shares and debts are paid over seconds, and so they cannot keep one tick short: a crowd of scripts that each run
// long once in a while, all in the same tick, each keep to their own share, and to the joint one, and still hold that
// tick up for as long as each took times their number. So the scripts of one tick of the game have an allowance of
// their own: once they have taken it together, a call that runs on for more than a short slice of that tick is
// stopped, and its script with it; a standard robot takes a fraction of a millisecond in a call and never notices.
// Once they have taken the tick's limit together, no more calls start in that tick: what is still due to run waits
// for a later tick (the timer's events), or is not heard (an event). A tick thus holds its scripts for at most its
// limit and a slice, however many there are.
//
// A level's load comes within a step, and the players wait for it as for a tick: its scripts (the old level's as it
// ends, the robots of the new one's lines, its generators, and what hears of the players' return) have together the
// load's limit, which is that of one call, and the rest of the step counts what they took. Until the generators build
// the level, their calls are cut to a slice once the tick's allowance is taken, as in a tick, so that the generators
// keep nearly all of the limit; while they build it, a call runs on until the load's limit is taken.

#include "vorn/core/base/script_clock.h"

#include <chrono>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vorn {

class LuaScriptRunner;

class ScriptTimeShares
{
public:
    using Clock = ScriptClock;
    using Script = const LuaScriptRunner*;

    /// The part of the server's time that each script may take: 3.3 ms of each 33 ms tick, on average.
    static constexpr double DefaultShare = 0.1;
    /// How far a script may run ahead of its share; one and a half times the longest call.
    static constexpr Clock::duration DefaultAllowance = std::chrono::seconds(3);
    /// The part of the server's time that all scripts together may take, as a pace of paying off: as long as the
    /// server's own time, so half of it.
    static constexpr double DefaultJointShare = 1.0;
    /// How far all scripts together may run ahead of their share: as far as one script.
    static constexpr Clock::duration DefaultJointAllowance = std::chrono::seconds(3);
    /// While the joint debt is past its allowance, a script that owes more than this is stopped. A standard robot owes
    /// a fraction of a millisecond between its ticks, and a script that keeps most of the tick owes seconds.
    static constexpr Clock::duration DefaultLargeDebt = std::chrono::milliseconds(100);
    /// What the scripts of one tick may take together before their calls are cut to a slice: several ticks' worth.
    static constexpr Clock::duration DefaultTickAllowance = std::chrono::milliseconds(200);
    /// How long a call may run on in a tick whose scripts have taken their allowance; a hundred times what a
    /// standard robot takes, so that it never notices even in a build that checks addresses.
    static constexpr Clock::duration DefaultTickSlice = std::chrono::milliseconds(10);
    /// What the scripts of one tick may take together before no more of their calls start in it: half the limit of
    /// one call, so that, the last slice and the game's own work added, a tick stays well within it.
    static constexpr Clock::duration DefaultTickLimit = std::chrono::milliseconds(1000);
    /// What the scripts of a level's load may take together, within the step that it comes in: the limit of one call,
    /// so that a generator's main that builds the level still has it when the load's other scripts take little.
    static constexpr Clock::duration DefaultLoadLimit = std::chrono::milliseconds(2000);

    /// The error with which a call that takes its script past its share ends.
    static constexpr const char* OverrunText = "Script took more than its share of the server's time and was stopped";

    /// Whether a script has taken more than its share, and which.
    enum class Excess
    {
        None,
        Own,    ///< the script's own
        Joint,  ///< that of all scripts together, of which it took much
        Tick,   ///< that of the scripts of one tick, in which it ran on past its slice
        Load,   ///< that of the scripts of a level's load, in which it ran on past its slice or the load's limit
    };

    /// What a script has run since it last kept to its share, and over how long.
    struct Lately
    {
        Clock::duration ran{};
        Clock::duration over{};
    };

    /// Times one call into a script, from its making to `end`, or else to its destruction.
    class Call
    {
    public:
        /// No script is charged for a null one; its time is still not its caller's.
        Call(ScriptTimeShares& shares, Script script);
        ~Call();

        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

        /// For a call that learns only as it runs whose it is.
        void chargeTo(Script script) { mScript = script; }

        /// Charges the call's time, less that of the calls that it caused, to the script. Returns whether the script
        /// has now taken more than its share.
        Excess end();

    private:
        const ScriptClock::Call mClockCall;
        ScriptTimeShares& mShares;
        Script mScript;
        bool mIsEnded = false;
    };

    /// While it lives, what the calls that run take is charged to the script whose call is running as well, as if they
    /// were its own: a script that starts another pays for that start, so that it cannot spend its time in fresh
    /// scripts, each with a share of its own.
    class ChargedToCaller
    {
    public:
        explicit ChargedToCaller(ScriptTimeShares& shares);
        ~ChargedToCaller();

        ChargedToCaller(const ChargedToCaller&) = delete;
        ChargedToCaller& operator=(const ChargedToCaller&) = delete;

    private:
        ScriptTimeShares& mShares;
        std::size_t mDepth;
        Clock::duration mNestedBefore{};
    };

    /// While it lives, the calls that run are those of one tick of the game; outside it, as while a level loads,
    /// only the shares bound them.
    class Tick
    {
    public:
        /// For none, nothing is counted.
        explicit Tick(ScriptTimeShares* shares);
        ~Tick();

        Tick(const Tick&) = delete;
        Tick& operator=(const Tick&) = delete;

    private:
        ScriptTimeShares* mShares;
    };

    /// While it lives, the calls that run are those of a level's load: its scripts together may take the load's limit,
    /// the limit of one call, rather than a tick's, counted afresh, so that what the level before took does not cut
    /// the next. Their calls are cut to a slice once they have taken the tick's allowance, as in a tick, except while
    /// the level is built. The rest of the step that the load comes in counts what the load took, since the players
    /// wait for that step as a whole.
    class Load
    {
    public:
        explicit Load(ScriptTimeShares* shares);
        ~Load();

        Load(const Load&) = delete;
        Load& operator=(const Load&) = delete;

    private:
        ScriptTimeShares* mShares;
        bool mWasInTick = false;
    };

    /// While it lives, the level's own scripts build it: its generators within the load, and the robots of its lines as
    /// they start, in the load or in a later tick. Their calls run on until the scripts of the load or tick have taken
    /// its limit, so that a generator's main keeps the time of one call less what the load took before it, and a robot
    /// that the game started late in a busy tick is not cut to a slice for having come late.
    class BuildingLevel
    {
    public:
        explicit BuildingLevel(ScriptTimeShares* shares);
        ~BuildingLevel();

        BuildingLevel(const BuildingLevel&) = delete;
        BuildingLevel& operator=(const BuildingLevel&) = delete;

    private:
        ScriptTimeShares* mShares;
        bool mWasBuilding = false;
    };

    void setShare(double share) { mShare = share; }
    double getShare() const { return mShare; }
    void setAllowance(Clock::duration allowance) { mAllowance = allowance; }
    void setJointShare(double share) { mJointShare = share; }
    void setJointAllowance(Clock::duration allowance) { mJointAllowance = allowance; }
    void setLargeDebt(Clock::duration debt) { mLargeDebt = debt; }
    void setTickAllowance(Clock::duration allowance) { mTickAllowance = allowance; }
    Clock::duration getTickAllowance() const { return mTickAllowance; }
    void setTickSlice(Clock::duration slice) { mTickSlice = slice; }
    Clock::duration getTickSlice() const { return mTickSlice; }
    void setTickLimit(Clock::duration limit) { mTickLimit = limit; }
    void setLoadLimit(Clock::duration limit) { mLoadLimit = limit; }
    Clock::duration getLoadLimit() const { return mLoadLimit; }
    /// For tests, a clock that they move; null for the steady one.
    void setClock(Clock::time_point (*now)()) { mClock = now; }
    Clock::time_point now() const { return mClock ? mClock() : Clock::now(); }

    Lately getLately(Script script, Clock::time_point now) const;
    /// The script of the innermost call that is running; null for none, or for a call timed for no script.
    Script getRunningScript() const { return mOpenCalls.empty() ? nullptr : mOpenCalls.back().script; }
    /// Names the script of the innermost call that is running, for a call that learns it as it runs: from now on, the
    /// call is stopped when it takes that script past its share.
    void nameRunningScript(Script script);
    /// Whether the innermost call that is running has taken its script past its share; cheap enough for the count hook.
    bool hasOverrun(Clock::time_point now) const { return now > getStopTime(); }
    /// When the innermost call that is running takes its script past its share, or past its slice of the tick; never,
    /// while none runs. The game's own loops that a script calls stop there too, since the count hook cannot look.
    Clock::time_point getStopTime() const
    {
        return mOpenCalls.empty() ? Clock::time_point::max() : mOpenCalls.back().stopsAt;
    }
    /// What all scripts together owe.
    Clock::duration getJointDebt(Clock::time_point now) const;
    /// What the scripts of the tick that is running have taken together; nothing outside a tick.
    Clock::duration getTickTaken(Clock::time_point now) const;
    /// Whether the scripts of the tick that is running have taken its limit, so that no more of their calls start.
    bool isTickSpent() const { return mIsInTick && getTickTaken(now()) >= currentLimit(); }
    /// Whether the scripts of the tick or load that is running have taken its allowance, past which their calls are cut
    /// to a slice: what the game starts by itself, such as a level's robots, waits for a later tick instead.
    bool isTickBusy() const { return mIsInTick && getTickTaken(now()) >= mTickAllowance; }
    /// Whether the calls that run are those of a level's load.
    bool isInLoad() const { return mIsInLoad; }
    /// For a script that starts from a file, before its first call: it owes what the scripts of that file that have
    /// gone left owing, as they would have. A script that would take more than its share in fresh scripts, each
    /// starting from nothing, finds each of them owing it all.
    void admit(Script script, const std::string& file);
    /// For a script that has gone, or been stopped: what it owes stays with its file. When the last has gone, so has
    /// what they owed together and what each file's owed.
    void forget(Script script);

private:
    struct Account
    {
        Clock::duration debt{};
        Clock::time_point settledAt;
        /// The server's time that pays debts, as it stood when the account was settled.
        Clock::duration payingTimeAtSettling{};
        Lately lately;
        /// The file that the script started from; empty for none.
        std::string file;
    };

    struct OpenCall
    {
        Clock::time_point start;
        Clock::duration nested{};
        Script script = nullptr;
        /// When the call, running on, takes its script past its share.
        Clock::time_point stopsAt = Clock::time_point::max();
        /// Whether that is when it runs past its slice of the tick.
        bool isStoppedByTick = false;
    };

    void beginCall(Script script, Clock::time_point now);
    /// The server's own time that has paid the scripts' debts until now: the time that no script runs, of which only
    /// a part counts while the joint debt is past its allowance.
    Clock::duration payingTimeAt(Clock::time_point now) const;
    /// What of that has passed since the last outermost call began or ended.
    Clock::duration payingSinceSettled(Clock::time_point now) const;
    Excess endCall(Script script, Clock::time_point now);
    Excess charge(Script script, Clock::duration spent, Clock::time_point now);
    /// What the script owes now, its calls that are running left out.
    Clock::duration debtAt(Script script, Clock::time_point now) const;
    Clock::duration debtOf(const Account& account, Clock::time_point now) const;
    Excess judge(Clock::duration debt, Clock::duration jointDebt) const;
    /// Finds when the innermost call that is running takes its script past its share: both debts grow with it.
    void settleStopTime(Clock::time_point now);
    /// When the call runs past its slice of the tick; never outside a tick.
    Clock::time_point tickStopTime(const OpenCall& call, Clock::time_point now) const;
    /// What the scripts of the tick or load that is running may take before no more of their calls start.
    Clock::duration currentLimit() const { return mIsInLoad ? mLoadLimit : mTickLimit; }
    /// What they may take before their calls are cut to a slice.
    Clock::duration currentAllowance() const
    {
        return mIsBuildingLevel ? std::max(mTickAllowance, currentLimit() - mTickSlice) : mTickAllowance;
    }

    double mShare = DefaultShare;
    Clock::duration mAllowance = DefaultAllowance;
    double mJointShare = DefaultJointShare;
    Clock::duration mJointAllowance = DefaultJointAllowance;
    Clock::duration mLargeDebt = DefaultLargeDebt;
    Clock::duration mTickAllowance = DefaultTickAllowance;
    Clock::duration mTickSlice = DefaultTickSlice;
    Clock::duration mTickLimit = DefaultTickLimit;
    Clock::duration mLoadLimit = DefaultLoadLimit;
    bool mIsInTick = false;
    bool mIsInLoad = false;
    bool mIsBuildingLevel = false;
    /// What the outermost calls that have ended in the tick that is running took.
    Clock::duration mTickTaken{};
    Clock::time_point (*mClock)() = nullptr;
    /// What all scripts owed when the last outermost call began or ended, and when that was.
    Clock::duration mJointDebt{};
    Clock::time_point mJointSettledAt;
    std::unordered_map<Script, Account> mAccounts;
    /// What the scripts of each file that have gone left owing, paid off as any script's debt.
    std::unordered_map<std::string, Account> mLeftByFile;
    /// The server's own time that paid the scripts' debts until the last outermost call began.
    Clock::duration mPayingTime{};
    /// The calls that are running, the innermost last.
    std::vector<OpenCall> mOpenCalls;
};

}  // namespace Vorn
