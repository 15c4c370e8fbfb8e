#include "vorn/game/protocol/waiting_script_lines.h"

namespace Vorn {

bool WaitingScriptLines::hasRoom(const std::string& scriptId, S64 posted, S64 delivered)
{
    forgetArrived(posted, delivered);
    return count(scriptId) < LimitPerScript && S32(mLines.size()) < LimitPerConnection;
}

void WaitingScriptLines::add(const std::string& scriptId, S64 place)
{
    mLines.push_back({scriptId, place});
    ++mCountByScript[scriptId];
}

S32 WaitingScriptLines::count(const std::string& scriptId) const
{
    const auto found = mCountByScript.find(scriptId);
    return found == mCountByScript.end() ? 0 : found->second;
}

void WaitingScriptLines::forgetArrived(S64 posted, S64 delivered)
{
    // The connection delivers its ordered events in the order posted, so those that have arrived are at the front.
    while (!mLines.empty() && (mLines.front().place < delivered || mLines.front().place >= posted)) {
        const auto counted = mCountByScript.find(mLines.front().scriptId);
        if (--counted->second == 0)
            mCountByScript.erase(counted);
        mLines.pop_front();
    }
}

}  // namespace Vorn
