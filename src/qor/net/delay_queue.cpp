/*
 * Keeps delayed packets sorted with a comparison that tolerates wrapping, so that taking one out
 * only looks at the front.
 */
#include "qor/net/delay_queue.h"

#include <algorithm>

namespace Qor {

namespace {

bool isEarlier(U32 time, U32 other)
{
    // The signed difference survives a wrap: 0xFFFFFFF0 counts as earlier than 0x10, since it
    // gives -32.
    return S32(time - other) < 0;
}

}  // namespace

void DelayQueue::push(DelayedPacket packet)
{
    const auto place = std::ranges::upper_bound(mPackets, packet.dueTime, isEarlier, &DelayedPacket::dueTime);
    mPackets.insert(place, std::move(packet));
}

std::optional<DelayedPacket> DelayQueue::popDue(U32 time)
{
    if (mPackets.empty() || !isEarlier(mPackets.front().dueTime, time))
        return std::nullopt;

    DelayedPacket packet = std::move(mPackets.front());
    mPackets.pop_front();
    return packet;
}

}  // namespace Qor
