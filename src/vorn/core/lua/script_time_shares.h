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

#include <chrono>
#include <unordered_map>
#include <vector>

namespace Vorn {

class LuaScriptRunner;

class ScriptTimeShares
{
public:
    using Clock = std::chrono::steady_clock;
    using Script = const LuaScriptRunner*;

    /// The part of the server's time that each script may take: 3.3 ms of each 33 ms tick, on average.
    static constexpr double DefaultShare = 0.1;
    /// How far a script may run ahead of its share; one and a half times the longest call.
    static constexpr Clock::duration DefaultAllowance = std::chrono::seconds(3);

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
        bool end();

    private:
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

    void setShare(double share) { mShare = share; }
    double getShare() const { return mShare; }
    void setAllowance(Clock::duration allowance) { mAllowance = allowance; }

    Lately getLately(Script script, Clock::time_point now) const;
    /// The script of the innermost call that is running; null for none, or for a call timed for no script.
    Script getRunningScript() const { return mOpenCalls.empty() ? nullptr : mOpenCalls.back().script; }
    /// For a script that has gone, or been stopped.
    void forget(Script script) { mAccounts.erase(script); }

private:
    struct Account
    {
        Clock::duration debt{};
        Clock::time_point settledAt;
        /// What all scripts had run when it was settled.
        Clock::duration scriptTimeAtSettling{};
        Lately lately;
    };

    struct OpenCall
    {
        Clock::time_point start;
        Clock::duration nested{};
        Script script = nullptr;
    };

    void beginCall(Script script, Clock::time_point now) { mOpenCalls.push_back({now, {}, script}); }
    /// What all scripts have run until now, the calls that are running included.
    Clock::duration scriptTimeAt(Clock::time_point now) const;
    bool endCall(Script script, Clock::time_point now);
    bool charge(Script script, Clock::duration spent, Clock::time_point now);

    double mShare = DefaultShare;
    Clock::duration mAllowance = DefaultAllowance;
    std::unordered_map<Script, Account> mAccounts;
    /// What the outermost calls that have ended took.
    Clock::duration mEndedScriptTime{};
    /// The calls that are running, the innermost last.
    std::vector<OpenCall> mOpenCalls;
};

}  // namespace Vorn
