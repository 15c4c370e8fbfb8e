#pragma once

#include "vorn/core/base/types.h"

#include <deque>

namespace Vorn {

/// The destination calls of all teleporters on their way to one client.
///
/// Each teleporter keeps its own within a whole list, so a level of many big ones that a script keeps changing had a
/// list of each waiting for every client, and every other call of the client's waiting behind them all. Together they
/// keep within `Limit`: a teleporter that finds no room waits its turn, and the room that comes free goes to those that
/// wait in the order in which they were turned away, so that each is sent its list in time however many there are.
class WaitingTeleporterCalls
{
public:
    /// Two whole lists of the biggest teleporter, which a client on the default connection setting takes in within
    /// two seconds or so.
    static constexpr S32 Limit = 2048;

    /// Whether `teleporter` may post `calls` more, now that the connection has been given `posted` ordered events and
    /// its peer has the first `delivered` of them. One that may not is given a turn, and is let only when it comes.
    bool takeRoom(const void* teleporter, S32 calls, S64 posted, S64 delivered);
    /// A call was posted, and is on its way until the connection has delivered `end` ordered events.
    void add(S64 end) { mEnds.push_back(end); }
    /// The teleporter no longer waits for a turn.
    void leave(const void* teleporter);
    /// The calls on their way, as of the last `takeRoom`.
    S32 count() const { return S32(mEnds.size()); }

private:
    std::deque<S64> mEnds;  ///< In the order posted.
    std::deque<const void*> mTurns;
};

}  // namespace Vorn
