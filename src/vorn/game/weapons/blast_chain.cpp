#include "vorn/game/weapons/blast_chain.h"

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

BlastChain::InProgress::InProgress(Ordnance* blasting) : ordnance(blasting) {}

void BlastChain::add(Ordnance& ordnance, U32 now)
{
    // While the chain is dealt, what goes off was set off by the blast on top.
    if (mDealing && mHeld < MaxHeldInProgress)
        mInProgress.emplace_back(&ordnance);
    else
        mWaiting.emplace_back(&ordnance);
    dealWaiting(now);
}

void BlastChain::dealWaiting(U32 now)
{
    // The loop that deals the chain deals what joins it too.
    if (mDealing)
        return;

    if (now != mTickTime) {
        mTickTime = now;
        mFoundThisTick = 0;
    }

    const DealingGuard dealing(mDealing);
    while (dealStep()) {
    }
}

void BlastChain::clear()
{
    mInProgress.clear();
    mWaiting.clear();
    mHeld = 0;
}

bool BlastChain::dealStep()
{
    if (mInProgress.empty()) {
        if (mWaiting.empty())
            return false;
        mInProgress.emplace_back(mWaiting.front());
        mWaiting.pop_front();
    }

    InProgress& blast = mInProgress.back();
    Ordnance* ordnance = blast.ordnance;
    if (!ordnance || !ordnance->canDealBlast()) {
        popTop();
    } else if (!blast.searched) {
        if (mFoundThisTick >= MaxReachPerTick)
            return false;
        search(blast);
    } else if (blast.next < blast.targets.size()) {
        if (blast.searchedAt != mTickTime && !chargeCarried())
            return false;
        // What this sets off goes on top, and deals its blast before this one goes on.
        if (QbObject* victim = blast.targets[blast.next++])
            ordnance->dealBlastTo(*victim);
    } else {
        ordnance->endBlast();
        popTop();
    }
    return true;
}

void BlastChain::search(InProgress& blast)
{
    QbObject::BlastSearch found = blast.ordnance->searchBlast();
    mFoundThisTick += 1 + found.found;
    mHeld += found.targets.size();
    blast.targets = std::move(found.targets);
    blast.searched = true;
    blast.searchedAt = mTickTime;
}

bool BlastChain::chargeCarried()
{
    if (mFoundThisTick >= MaxReachPerTick)
        return false;
    ++mFoundThisTick;
    return true;
}

void BlastChain::popTop()
{
    mHeld -= mInProgress.back().targets.size();
    mInProgress.pop_back();
}

}  // namespace Vorn
