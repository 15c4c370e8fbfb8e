#pragma once

#include "vorn/core/base/types.h"
#include "vorn/core/script_limits/script_budget.h"

#include <string>
#include <vector>

namespace Vorn {

/// How many objects the game holds in play for scripts: those that a script adds with `addItem`, and those that the
/// game makes when a script asks, as `spawnNow` does. Each counts for the script that asked from when it enters the
/// game until it leaves it.
///
/// A script's memory share bounds what such objects hold, but not what they cost the game in every tick: 50,000
/// asteroids that a generator had spawned took a server 150 to 300 ms a tick, within a share of 32 MiB. So each
/// script may have at most `ScriptLimit` of them in play, and all the scripts of a level together `AllScriptsLimit`;
/// the shipped scripts have some 10 at most. A call that would pass either is refused with an error that the script
/// can catch. Walls are not counted: they stand still, and `WallLimits` bounds them.
class ScriptObjectCounts
{
public:
    static constexpr U32 ScriptLimit = 2000;
    static constexpr U32 AllScriptsLimit = 5000;

    /// Those of the running interpreter.
    static ScriptObjectCounts& get();
    /// A new interpreter counts from none: the objects of one that has closed went with it. Its start calls this.
    static void startAnew();

    /// Empty when the script of that account may have one more object in play; else why not.
    std::string findRefusal(ScriptBudget::Account account) const;
    void add(ScriptBudget::Account account);
    void remove(ScriptBudget::Account account);

    U32 getCount(ScriptBudget::Account account) const { return account < mCounts.size() ? mCounts[account] : 0; }
    U32 getTotal() const { return mTotal; }

    /// For tests, which cannot make thousands of objects at every turn; until the interpreter closes.
    void setLimits(U32 script, U32 allScripts)
    {
        mScriptLimit = script;
        mAllScriptsLimit = allScripts;
    }

private:
    std::vector<U32> mCounts;
    U32 mTotal = 0;
    U32 mScriptLimit = ScriptLimit;
    U32 mAllScriptsLimit = AllScriptsLimit;
};

}  // namespace Vorn
