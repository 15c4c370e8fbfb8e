/*
 * Keeps a stack of running calls and a debt account per script. Ending a call pops the top entry,
 * adds its whole duration to the parent's nested time or, at the outermost level, to the ended
 * total, and charges the script the remainder. Calls must therefore end in the reverse order of
 * their start.
 */
#include "vorn/core/lua/script_time_shares.h"

#include <algorithm>

namespace Vorn {

ScriptTimeShares::Call::Call(ScriptTimeShares& shares, Script script) : mShares(shares), mScript(script)
{
    mShares.beginCall(script, Clock::now());
}

ScriptTimeShares::Call::~Call()
{
    if (!mIsEnded)
        end();
}

bool ScriptTimeShares::Call::end()
{
    mIsEnded = true;
    return mShares.endCall(mScript, Clock::now());
}

ScriptTimeShares::ChargedToCaller::ChargedToCaller(ScriptTimeShares& shares)
    : mShares(shares), mDepth(shares.mOpenCalls.size())
{
    if (mDepth > 0)
        mNestedBefore = mShares.mOpenCalls.back().nested;
}

ScriptTimeShares::ChargedToCaller::~ChargedToCaller()
{
    // Dropping the nested time added since construction leaves it in the caller's own time, so it
    // is charged there too.
    if (mDepth > 0 && mShares.mOpenCalls.size() == mDepth)
        mShares.mOpenCalls.back().nested = mNestedBefore;
}

bool ScriptTimeShares::endCall(Script script, Clock::time_point now)
{
    const OpenCall call = mOpenCalls.back();
    mOpenCalls.pop_back();
    const Clock::duration took = now - call.start;
    if (!mOpenCalls.empty())
        mOpenCalls.back().nested += took;
    else
        mEndedScriptTime += took;
    return script && charge(script, took - call.nested, now);
}

ScriptTimeShares::Clock::duration ScriptTimeShares::scriptTimeAt(Clock::time_point now) const
{
    // The outermost call's span already contains those nested in it, so adding them would count
    // time twice.
    return mEndedScriptTime + (mOpenCalls.empty() ? Clock::duration::zero() : now - mOpenCalls.front().start);
}

bool ScriptTimeShares::charge(Script script, Clock::duration spent, Clock::time_point now)
{
    const auto [entry, isNew] = mAccounts.try_emplace(script);
    Account& account = entry->second;
    const Clock::duration scriptTime = scriptTimeAt(now);
    if (!isNew) {
        // With 33 ms since settling, 13 of them in scripts, 20 ms remain and pay off 2 ms at a
        // share of 0.1.
        const Clock::duration serversOwn =
            std::max((now - account.settledAt) - (scriptTime - account.scriptTimeAtSettling), Clock::duration::zero());
        const auto paid = std::chrono::duration_cast<Clock::duration>(serversOwn * mShare);
        account.debt = std::max(account.debt - paid, Clock::duration::zero());
    }
    // A cleared debt restarts the window with this call alone; otherwise the window grows by the
    // time since the last settling.
    if (account.debt == Clock::duration::zero())
        account.lately = {Clock::duration::zero(), spent};
    else
        account.lately.over += now - account.settledAt;

    account.debt += spent;
    account.lately.ran += spent;
    account.settledAt = now;
    account.scriptTimeAtSettling = scriptTime;
    return account.debt > mAllowance;
}

ScriptTimeShares::Lately ScriptTimeShares::getLately(Script script, Clock::time_point now) const
{
    const auto entry = mAccounts.find(script);
    if (entry == mAccounts.end())
        return {};
    const Account& account = entry->second;
    return {account.lately.ran, account.lately.over + (now - account.settledAt)};
}

}  // namespace Vorn
