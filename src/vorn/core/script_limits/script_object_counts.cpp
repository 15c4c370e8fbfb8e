/*
 * Keeps one count for each account and their sum in a single shared instance. A caller asks
 * findRefusal before an object enters, then calls add, and remove when it leaves; add and remove
 * change both numbers together, so the sum stays true.
 */
#include "vorn/core/script_limits/script_object_counts.h"

#include "vorn/core/base/string_utils.h"

namespace Vorn {

ScriptObjectCounts& ScriptObjectCounts::get()
{
    static ScriptObjectCounts counts;
    return counts;
}

void ScriptObjectCounts::startAnew()
{
    get() = ScriptObjectCounts();
}

std::string ScriptObjectCounts::findRefusal(ScriptBudget::Account account) const
{
    // Asked before the object is added, so a script that holds exactly its limit is refused.
    if (getCount(account) >= mScriptLimit)
        return formatString("This script already has %u objects in the game, as many as a script may have",
                            mScriptLimit);
    if (mTotal >= mAllScriptsLimit)
        return formatString("The scripts of this level already have %u objects in the game, as many as they may have",
                            mAllScriptsLimit);
    return {};
}

void ScriptObjectCounts::add(ScriptBudget::Account account)
{
    if (account >= mCounts.size())
        mCounts.resize(account + std::size_t{1});
    // The account is the index, and the vector grows to reach it, with zeros for the accounts
    // between.
    ++mCounts[account];
    ++mTotal;
}

void ScriptObjectCounts::remove(ScriptBudget::Account account)
{
    // Removing from an account with no count, as after startAnew, changes nothing; otherwise the
    // unsigned numbers would wrap.
    if (account >= mCounts.size() || mCounts[account] == 0)
        return;
    --mCounts[account];
    --mTotal;
}

}  // namespace Vorn
