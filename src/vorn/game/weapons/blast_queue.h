#pragma once

#include "qor/base/object.h"
#include "vorn/core/base/types.h"

#include <deque>

namespace Vorn {

class Ordnance;

/// The blasts of a game's ordnance, in the order in which they went off.
///
/// A blast that sets off other ordnance deals all of its damage before theirs begins, as its wave reaches them
/// before theirs spreads: what it sets off joins the back of the queue instead of exploding within its call. So a
/// chain of any length goes off ring by ring from where it began and needs no deeper a stack than one blast.
///
/// What the blasts of a tick cost is the objects that they find, each blast counting one more for itself: once they
/// have found `MaxReachPerTick` between them, the rest wait in their order for the next tick, which deals them first.
/// So a tick's blasts find no more than that and the last one's objects, and its first blast is always dealt.
class BlastQueue
{
public:
    /// What a blast finds is all that its search returns, damaged or not. The standard robots' matches on the shipped
    /// levels find at most 49 objects in a tick; a pile of 2,000 bursts that set one another off found 4 million in
    /// one tick, which held a server for a quarter of a second.
    static constexpr S32 MaxReachPerTick = 4096;

    /// Deals the ordnance's blast once those before it have gone off, in this tick if it has room.
    void add(Ordnance& ordnance, U32 now);
    /// Deals what earlier ticks left, within this tick's room. The game calls it at the start of each tick.
    void dealWaiting(U32 now);
    void clear() { mWaiting.clear(); }

private:
    std::deque<SafePtr<Ordnance>> mWaiting;
    U32 mTickTime = 0;
    S32 mFoundThisTick = 0;
    bool mDealing = false;
};

}  // namespace Vorn
