/*
 * Times calls into scripts, turns their time into debts, and works out when the running call must
 * stop. Open calls form a stack: beginCall pushes, and endCall pops, hands the whole time to the
 * caller as nested and charges the script the rest, so calls must end in the reverse order of
 * their start. Debts are stored as of their last settling and reduced when read, by a paying time
 * that stands still while a call is open. Changes to the stack end in settleStopTime, which leaves
 * a single moment for hasOverrun to compare.
 */
#include "vorn/core/script_limits/script_time_shares.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Vorn {
namespace {

using Clock = ScriptTimeShares::Clock;

Clock::duration paidBy(Clock::duration serversOwn, double share)
{
    return std::chrono::duration_cast<Clock::duration>(serversOwn * share);
}

}  // namespace

ScriptTimeShares::Call::Call(ScriptTimeShares& shares, Script script) : mShares(shares), mScript(script)
{
    mShares.beginCall(script, mShares.now());
}

ScriptTimeShares::Call::~Call()
{
    // A second end would pop the caller's entry from the stack.
    if (!mIsEnded)
        end();
}

ScriptTimeShares::Excess ScriptTimeShares::Call::end()
{
    mIsEnded = true;
    return mShares.endCall(mScript, mShares.now());
}

ScriptTimeShares::ChargedToCaller::ChargedToCaller(ScriptTimeShares& shares)
    : mShares(shares), mDepth(shares.mOpenCalls.size())
{
    // The caller's nested time is remembered here and put back at the end, so calls made in
    // between are not taken off its own. A caller that runs 50 ms, 20 of them in such a call, is
    // charged 50 rather than 30, and the inner script its 20 as well.
    if (mDepth > 0)
        mNestedBefore = mShares.mOpenCalls.back().nested;
}

ScriptTimeShares::ChargedToCaller::~ChargedToCaller()
{
    if (mDepth > 0 && mShares.mOpenCalls.size() == mDepth) {
        mShares.mOpenCalls.back().nested = mNestedBefore;
        // With the nested time put back the caller owes more, so its stop comes sooner.
        mShares.settleStopTime(mShares.now());
    }
}

ScriptTimeShares::Tick::Tick(ScriptTimeShares* shares) : mShares(shares)
{
    if (!mShares)
        return;
    mShares->mIsInTick = true;
    mShares->mTickTaken = {};
}

ScriptTimeShares::Tick::~Tick()
{
    if (!mShares)
        return;
    mShares->mIsInTick = false;
    mShares->mTickTaken = {};
}

ScriptTimeShares::Load::Load(ScriptTimeShares* shares) : mShares(shares)
{
    if (!mShares)
        return;
    // A load counts as a tick too, since getTickTaken and tickStopTime look only at mIsInTick.
    mWasInTick = std::exchange(mShares->mIsInTick, true);
    mShares->mIsInLoad = true;
    mShares->mTickTaken = {};
}

ScriptTimeShares::Load::~Load()
{
    if (!mShares)
        return;
    mShares->mIsInLoad = false;
    mShares->mIsInTick = mWasInTick;
    if (!mWasInTick)
        mShares->mTickTaken = {};
}

ScriptTimeShares::BuildingLevel::BuildingLevel(ScriptTimeShares* shares) : mShares(shares)
{
    // Outside a tick or load the flag becomes false. The former value is put back later, so these
    // objects can nest.
    if (mShares)
        mWasBuilding = std::exchange(mShares->mIsBuildingLevel, mShares->mIsInTick);
}

ScriptTimeShares::BuildingLevel::~BuildingLevel()
{
    if (mShares)
        mShares->mIsBuildingLevel = mWasBuilding;
}

void ScriptTimeShares::nameRunningScript(Script script)
{
    if (mOpenCalls.empty())
        return;
    // Only the stop time follows this name, and it counts the call from its start. The charge at
    // the end goes to the script that the Call object holds.
    mOpenCalls.back().script = script;
    settleStopTime(now());
}

void ScriptTimeShares::admit(Script script, const std::string& file)
{
    const Clock::time_point now = this->now();
    Account& account = mAccounts[script];
    account = {};
    account.file = file;
    account.settledAt = now;
    // Paying starts from this moment; left at zero, it would let all the time paid before the
    // script came reduce its debt.
    account.payingTimeAtSettling = payingTimeAt(now);
    const auto left = mLeftByFile.find(file);
    if (file.empty() || left == mLeftByFile.end())
        return;
    account.debt = debtOf(left->second, now);
    if (account.debt > Clock::duration::zero())
        account.lately = {left->second.lately.ran, left->second.lately.over + (now - left->second.settledAt)};
}

void ScriptTimeShares::forget(Script script)
{
    const Clock::time_point now = this->now();
    if (const auto entry = mAccounts.find(script); entry != mAccounts.end()) {
        const Account& account = entry->second;
        const Clock::duration owed = debtOf(account, now);
        // A script that started owing what others of its file had left owes it still, so the most that one of them
        // owes is what the file owes.
        if (Account* left = account.file.empty() ? nullptr : &mLeftByFile[account.file];
            left && owed > debtOf(*left, now)) {
            left->debt = owed;
            left->lately = {account.lately.ran, account.lately.over + (now - account.settledAt)};
            left->settledAt = now;
            left->payingTimeAtSettling = payingTimeAt(now);
        }
        mAccounts.erase(entry);
    }
    // The entries stay on the stack, since their Call objects will still pop them, but an entry
    // without a script gets no stop time.
    for (OpenCall& call : mOpenCalls)
        if (call.script == script)
            call.script = nullptr;
    if (mAccounts.empty()) {
        mJointDebt = {};
        mLeftByFile.clear();
    }
    settleStopTime(now);
}

ScriptTimeShares::Clock::duration ScriptTimeShares::getJointDebt(Clock::time_point now) const
{
    // While a call is open the debt grows with the clock and nothing is paid. Counting from the
    // outermost start takes nested calls in once. Otherwise a debt of 500 ms at a share of 1.0 is
    // 300 ms after 200 ms without scripts.
    if (!mOpenCalls.empty())
        return mJointDebt + (now - mOpenCalls.front().start);
    return std::max(mJointDebt - paidBy(now - mJointSettledAt, mJointShare), Clock::duration::zero());
}

ScriptTimeShares::Clock::duration ScriptTimeShares::getTickTaken(Clock::time_point now) const
{
    if (!mIsInTick)
        return Clock::duration::zero();
    return mTickTaken + (mOpenCalls.empty() ? Clock::duration::zero() : now - mOpenCalls.front().start);
}

void ScriptTimeShares::beginCall(Script script, Clock::time_point now)
{
    if (mOpenCalls.empty()) {
        // The order matters: the paying time is worked out from the old joint debt and its old
        // moment, the debt from the old moment, and both while the stack is still empty.
        mPayingTime += payingSinceSettled(now);
        mJointDebt = getJointDebt(now);
        mJointSettledAt = now;
    }
    mOpenCalls.push_back({now, {}, script});
    settleStopTime(now);
}

ScriptTimeShares::Excess ScriptTimeShares::endCall(Script script, Clock::time_point now)
{
    const OpenCall call = mOpenCalls.back();
    mOpenCalls.pop_back();
    const Clock::duration took = now - call.start;
    if (!mOpenCalls.empty()) {
        mOpenCalls.back().nested += took;
    } else {
        // Settled before the charge below, which judges the script by the joint debt with this
        // call in it.
        mJointDebt += took;
        mJointSettledAt = now;
        if (mIsInTick)
            mTickTaken += took;
    }
    Excess excess = script ? charge(script, took - call.nested, now) : Excess::None;
    // A call that ran past its slice is stopped even where the interpreter could not look at the clock meanwhile.
    if (excess == Excess::None && script && call.isStoppedByTick && now > call.stopsAt)
        excess = mIsInLoad ? Excess::Load : Excess::Tick;
    settleStopTime(now);
    return excess;
}

ScriptTimeShares::Clock::duration ScriptTimeShares::payingSinceSettled(Clock::time_point now) const
{
    // While the joint debt is past its allowance, the server's own time pays each script's debt at the allowance's
    // part of the joint debt of its pace: a script that keeps to its share still pays off what it runs, as long as the
    // joint debt is less than some dozens of times its allowance, but those that each owe a little and pay it off as
    // they go do not, once many of them are running. The joint debt falls at its own pace meanwhile.
    using Seconds = std::chrono::duration<double>;
    const double own = Seconds(now - mJointSettledAt).count();
    const double debt = Seconds(mJointDebt).count();
    const double allowance = Seconds(mJointAllowance).count();
    double paying = own;
    if (debt > allowance && allowance > 0) {
        // A joint debt that is never paid off stays level, so the pace is constant; this also
        // keeps the divisions below from dividing by zero.
        if (mJointShare <= 0) {
            paying = own * allowance / debt;
        } else {
            // The pace is allowance / debt while the debt falls steadily, which adds up to a
            // logarithm, and is full once the debt is within the allowance. With a debt of 6 s, an
            // allowance of 3 s, a share of 1 and 4 s of own time, the first 3 s pay 3 * ln 2,
            // about 2.08 s, and the last one pays 1 s.
            const double untilWithin = (debt - allowance) / mJointShare;
            const double debtAtEnd = std::max(debt - mJointShare * own, allowance);
            paying = allowance / mJointShare * std::log(debt / debtAtEnd) + std::max(own - untilWithin, 0.0);
        }
    }
    return std::chrono::duration_cast<Clock::duration>(Seconds(paying));
}

ScriptTimeShares::Clock::duration ScriptTimeShares::payingTimeAt(Clock::time_point now) const
{
    // While a call is open, beginCall has already added the time before it, and the call itself
    // pays nothing.
    return mPayingTime + (mOpenCalls.empty() ? payingSinceSettled(now) : Clock::duration::zero());
}

ScriptTimeShares::Clock::duration ScriptTimeShares::debtAt(Script script, Clock::time_point now) const
{
    const auto entry = mAccounts.find(script);
    return entry == mAccounts.end() ? Clock::duration::zero() : debtOf(entry->second, now);
}

ScriptTimeShares::Clock::duration ScriptTimeShares::debtOf(const Account& account, Clock::time_point now) const
{
    // The account itself is not changed: 10 s of paying time at a share of 0.1 take 1 s off
    // whatever it holds.
    const Clock::duration paying = payingTimeAt(now) - account.payingTimeAtSettling;
    return std::max(account.debt - paidBy(paying, mShare), Clock::duration::zero());
}

ScriptTimeShares::Excess ScriptTimeShares::judge(Clock::duration debt, Clock::duration jointDebt) const
{
    // With the default limits and a joint debt of 3.5 s, a script that owes 150 ms is Joint and
    // one that owes 80 ms is None.
    if (debt > mAllowance)
        return Excess::Own;
    if (jointDebt > mJointAllowance && debt > mLargeDebt)
        return Excess::Joint;
    return Excess::None;
}

ScriptTimeShares::Excess ScriptTimeShares::charge(Script script, Clock::duration spent, Clock::time_point now)
{
    // Read before the account is settled anew, since it depends on the old debt and the old paying
    // time.
    const Clock::duration debt = debtAt(script, now);
    const auto [entry, isNew] = mAccounts.try_emplace(script);
    Account& account = entry->second;
    // A script that owed nothing starts a new stretch, as long as this call's own time; otherwise
    // the stretch grows by all the time since the last settling.
    if (isNew || debt == Clock::duration::zero())
        account.lately = {Clock::duration::zero(), spent};
    else
        account.lately.over += now - account.settledAt;

    account.debt = debt + spent;
    account.lately.ran += spent;
    account.settledAt = now;
    account.payingTimeAtSettling = payingTimeAt(now);
    return judge(account.debt, getJointDebt(now));
}

void ScriptTimeShares::settleStopTime(Clock::time_point now)
{
    if (mOpenCalls.empty())
        return;
    OpenCall& call = mOpenCalls.back();
    call.stopsAt = Clock::time_point::max();
    call.isStoppedByTick = false;
    if (!call.script)
        return;
    if (const Clock::time_point tickStop = tickStopTime(call, now); tickStop != Clock::time_point::max()) {
        call.stopsAt = tickStop;
        call.isStoppedByTick = true;
    }

    // The account leaves out the open call, so its time so far is added, less that of the calls
    // inside it.
    const Clock::duration debt = debtAt(call.script, now) + (now - call.start - call.nested);
    const Clock::duration jointDebt = getJointDebt(now);
    if (judge(debt, jointDebt) != Excess::None) {
        // hasOverrun asks for a later moment than this one, so the call counts as overrun as soon
        // as the clock moves on.
        call.stopsAt = now;
        call.isStoppedByTick = false;
        return;
    }
    const Clock::duration untilOwn = mAllowance - debt;
    // A joint stop needs both limits passed, hence the later of the two; the script's own limit
    // needs only itself, hence the sooner below. Owing 40 ms with a joint debt of 2.5 s, a script
    // has 2960 ms of its own and max(500, 60) ms jointly, so it stops in 500 ms.
    const Clock::duration untilJoint = std::max(mJointAllowance - jointDebt, mLargeDebt - debt);
    if (const Clock::time_point shareStop = now + std::min(untilOwn, untilJoint); shareStop < call.stopsAt) {
        call.stopsAt = shareStop;
        call.isStoppedByTick = false;
    }
}

ScriptTimeShares::Clock::time_point ScriptTimeShares::tickStopTime(const OpenCall& call, Clock::time_point now) const
{
    if (!mIsInTick)
        return Clock::time_point::max();
    // When the tick's scripts have taken, or will take, its allowance: negative once they have.
    const Clock::duration untilAllowance = currentAllowance() - getTickTaken(now);
    // A call that is running when the allowance runs out gets a slice from that moment, and one
    // that starts later gets it from its start. With 150 of 200 ms taken and a slice of 10 ms, a
    // call may run for 60 ms; with 250 taken, for 10.
    return std::max(now + untilAllowance, call.start) + mTickSlice;
}

ScriptTimeShares::Lately ScriptTimeShares::getLately(Script script, Clock::time_point now) const
{
    const auto entry = mAccounts.find(script);
    if (entry == mAccounts.end())
        return {};
    const Account& account = entry->second;
    // The stretch is carried on to now, but the time of calls still open is not yet in what the
    // script ran.
    return {account.lately.ran, account.lately.over + (now - account.settledAt)};
}

}  // namespace Vorn
