#pragma once

#include "qor/base/object.h"
#include "qor/base/vector.h"
#include "vorn/core/base/types.h"

#include <deque>

namespace Vorn {

class Ordnance;
class QbObject;

/// The blasts of a game's ordnance, dealt in the order in which they reach what they find.
///
/// A blast deals its damage to what its search found, one object after another, and ordnance that it sets off on the
/// way goes off before it goes on to the next object: a blast that another sets off damages the ships beyond it
/// before the other goes on to them, and a kill goes to the owner of the blast that struck last. The blasts in
/// progress are a stack, each with what it found and how far it has got, so that a chain of any length needs no
/// deeper a call than one blast.
///
/// What the blasts of a tick cost is the objects that their searches find, each blast counting one more for itself,
/// and those that an earlier tick's search found as they are gone through: once these reach `MaxReachPerTick`, the
/// chain stops, and the next tick takes it up where it stopped, and then the blasts that wait, in the order in which
/// they went off. So a tick's blasts find no more than that and the last one's objects, and each tick takes the chain
/// a step further.
class BlastChain
{
public:
    /// What a blast finds is all that its search returns, damaged or not. The standard robots' matches on the shipped
    /// levels find at most 49 objects in a tick; a pile of 2,000 bursts that set one another off found 4 million in
    /// one tick, which held a server for a quarter of a second.
    static constexpr S32 MaxReachPerTick = 4096;
    /// What the blasts in progress may hold of what they found. In a pile, each blast that another sets off finds
    /// most of the pile again before any of them is done, which the square of the pile's size would measure; past
    /// this, what a blast sets off waits behind the chain, as what goes off outside a blast does.
    static constexpr S32 MaxHeldInProgress = 16 * MaxReachPerTick;

    /// Deals the ordnance's blast: before the blast that set it off goes on, or else once the chain and those that
    /// wait before it have gone off; in this tick if it has room.
    void add(Ordnance& ordnance, U32 now);
    /// Goes on with what earlier ticks left, within this tick's room. The game calls it at the start of each tick.
    void dealWaiting(U32 now);
    void clear();

private:
    /// A blast in progress: what its search found, once it has searched, and how far it has got through that.
    struct InProgress
    {
        explicit InProgress(Ordnance* blasting);

        SafePtr<Ordnance> ordnance;
        bool searched = false;
        U32 searchedAt = 0;  ///< the time of the tick
        Vector<SafePtr<QbObject>> targets;
        S32 next = 0;
    };

    /// Deals one step of the blast on top: its search, its damage to one object, or its end. False when nothing is
    /// left to deal in this tick.
    bool dealStep();
    void search(InProgress& blast);
    /// Counts one object that an earlier tick's search found towards this tick's reach. False when it has no room.
    bool chargeCarried();
    void popTop();

    std::deque<InProgress> mInProgress;  ///< the one at the back is being dealt
    std::deque<SafePtr<Ordnance>> mWaiting;
    S32 mHeld = 0;  ///< the targets of the blasts in progress
    U32 mTickTime = 0;
    S32 mFoundThisTick = 0;
    bool mDealing = false;
};

}  // namespace Vorn
