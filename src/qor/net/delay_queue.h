#pragma once

#include "qor/base/object.h"
#include "qor/net/address.h"

#include <deque>
#include <optional>
#include <vector>

namespace Qor {

class NetConnection;

/// A copy of a packet that simulated lag holds back.
struct DelayedPacket
{
    std::optional<Address> destination;  ///< Where it is sent; without one it is handed to the receiver.
    SafePtr<NetConnection> receiver;
    U32 dueTime = 0;
    std::vector<U8> data;
};

/// Delayed packets by due time, and among equals in the order they came. The times may wrap.
class DelayQueue
{
public:
    void push(DelayedPacket packet);

    /// Takes out the first packet that fell due before `time`.
    std::optional<DelayedPacket> popDue(U32 time);

private:
    std::deque<DelayedPacket> mPackets;
};

}  // namespace Qor
