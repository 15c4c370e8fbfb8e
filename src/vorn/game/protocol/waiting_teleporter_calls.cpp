#include "vorn/game/protocol/waiting_teleporter_calls.h"

#include <algorithm>

namespace Vorn {

bool WaitingTeleporterCalls::takeRoom(const void* teleporter, S32 calls, S64 posted, S64 delivered)
{
    // The connection delivers its ordered events in the order posted, so those that have arrived are at the front.
    // One beyond all that was posted belongs to a queue that the connection has since emptied.
    while (!mEnds.empty() && (mEnds.front() <= delivered || mEnds.back() > posted))
        mEnds.pop_front();

    const bool hasTurn = mTurns.empty() || mTurns.front() == teleporter;
    if (hasTurn && count() + calls <= Limit) {
        if (!mTurns.empty())
            mTurns.pop_front();
        return true;
    }
    if (std::ranges::find(mTurns, teleporter) == mTurns.end())
        mTurns.push_back(teleporter);
    return false;
}

void WaitingTeleporterCalls::leave(const void* teleporter)
{
    std::erase(mTurns, teleporter);
}

}  // namespace Vorn
