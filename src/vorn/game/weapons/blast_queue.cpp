#include "vorn/game/weapons/blast_queue.h"

#include "vorn/game/weapons/ordnance.h"

namespace Vorn {
namespace {

/// Holds the flag for as long as the loop runs, however it ends.
class DealingGuard
{
public:
    explicit DealingGuard(bool& dealing) : mDealing(dealing) { mDealing = true; }
    ~DealingGuard() { mDealing = false; }
    DealingGuard(const DealingGuard&) = delete;
    DealingGuard& operator=(const DealingGuard&) = delete;

private:
    bool& mDealing;
};

}  // namespace

void BlastQueue::add(Ordnance& ordnance, U32 now)
{
    mWaiting.emplace_back(&ordnance);
    dealWaiting(now);
}

void BlastQueue::dealWaiting(U32 now)
{
    // A blast that sets off more only queues them: the loop that deals this one deals them too.
    if (mDealing)
        return;

    if (now != mTickTime) {
        mTickTime = now;
        mFoundThisTick = 0;
    }

    const DealingGuard dealing(mDealing);
    while (!mWaiting.empty() && mFoundThisTick < MaxReachPerTick) {
        const SafePtr<Ordnance> next = mWaiting.front();
        mWaiting.pop_front();
        if (next)
            mFoundThisTick += 1 + next->dealBlast();
    }
}

}  // namespace Vorn
