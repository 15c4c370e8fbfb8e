/*
 * Collects changes to objects and spreads them to the records that connections keep for them.
 * setMaskBits() gathers bits on the object and links it into a static dirty list;
 * collapseDirtyList() later adds those bits to each record in the object's mFirstGhost chain and
 * empties the list. Lookup slots come from one pool for the whole process. The list and the pool
 * are shared without a lock, so callers must not use them from several threads at once.
 */
#include "qor/ghost/net_object.h"

#include "qor/ghost/ghost_connection.h"
#include "qor/ghost/ghost_info.h"
#include "qor/ghost/net_object_rpc_event.h"

#include <vector>

namespace Qor {

namespace {

constexpr F32 PriorityPerSkip = 0.1f;

/// The lookup slots that objects hold, and those that ended objects gave back. Kept small, since every source
/// connection has a table as long as the highest slot.
struct LookupSlots
{
    U32 count = 0;
    std::vector<U32> free;
};

/// Never destroyed: objects that live to the exit give their slots back after the other statics have gone.
LookupSlots& lookupSlots()
{
    static LookupSlots& slots = *new LookupSlots;
    return slots;
}

}  // namespace

NetObject::~NetObject()
{
    // detachObject() unlinks the first record, which moves mFirstGhost on and ends the loop. It
    // also clears a table entry through mLookupSlot, so the slot is given back last.
    while (mFirstGhost)
        mFirstGhost->connection->detachObject(*mFirstGhost);
    if (mDirtyMask)
        leaveDirtyList();
    if (mLookupSlot != NoLookupSlot)
        lookupSlots().free.push_back(mLookupSlot);
}

U32 NetObject::takeLookupSlot()
{
    if (mLookupSlot != NoLookupSlot)
        return mLookupSlot;

    LookupSlots& slots = lookupSlots();
    // Returned slots go out before new ones: with 0 to 2 handed out and 1 returned, the next
    // objects get 1 and then 3.
    if (slots.free.empty()) {
        mLookupSlot = slots.count++;
    } else {
        mLookupSlot = slots.free.back();
        slots.free.pop_back();
    }
    return mLookupSlot;
}

void NetObject::setMaskBits(U32 bits)
{
    QOR_ASSERT(bits != 0, "Invalid net mask bits set.");

    // A nonzero mask means the object is already linked, so further calls just add bits. Zero bits
    // would break that rule by linking an object with an empty mask.
    if (mDirtyMask) {
        QOR_ASSERT(isInDirtyList(), "Invalid dirty list state.");
    } else {
        QOR_ASSERT(!isInDirtyList(), "Object with zero mask already in list.");
        mNextDirty = std::exchange(sDirtyList, this);
        if (mNextDirty)
            mNextDirty->mPrevDirty = this;
    }
    mDirtyMask |= bits;
}

void NetObject::clearMaskBits(U32 bits)
{
    // With mask 6, clearing 2 leaves 4 and the object stays listed; clearing 6 takes it off the
    // list, which also zeroes the mask.
    if (mDirtyMask & ~bits)
        mDirtyMask &= ~bits;
    else if (mDirtyMask)
        leaveDirtyList();

    // Bits already handed to the connections are withdrawn too. A record left with no bits turns
    // idle, but its place in this chain does not change.
    for (GhostInfo* ghost = mFirstGhost; ghost; ghost = ghost->nextForObject)
        ghost->connection->setPendingMask(*ghost, ghost->pendingMask & ~bits);
}

void NetObject::leaveDirtyList()
{
    (mPrevDirty ? mPrevDirty->mNextDirty : sDirtyList) = mNextDirty;
    if (mNextDirty)
        mNextDirty->mPrevDirty = mPrevDirty;

    mPrevDirty = mNextDirty = nullptr;
    mDirtyMask = 0;
}

void NetObject::collapseDirtyList()
{
    while (NetObject* object = sDirtyList) {
        for (GhostInfo* ghost = object->mFirstGhost; ghost; ghost = ghost->nextForObject)
            ghost->connection->setPendingMask(*ghost, ghost->pendingMask | object->mDirtyMask);

        // This zeroes mDirtyMask, so it must follow the loop that hands the mask out.
        object->leaveDirtyList();
        QOR_ASSERT(!object->isInDirtyList(), "Error in collapse");
    }
}

F32 NetObject::getUpdatePriority(GhostConnection*, U32, S32 updateSkips)
{
    // An update that has waited for 5 packets gets priority 0.5.
    return F32(updateSkips) * PriorityPerSkip;
}

void NetObject::performScopeQuery(GhostConnection* connection)
{
    connection->objectInScope(this);
}

void NetObject::postNetEvent(const RefPtr<NetEvent>& event)
{
    const auto* call = dynamic_cast<const NetObjectRPCEvent*>(event.get());
    QOR_ASSERT(call && call->isToGhost() != isGhost(), "Invalid RPC call - going in the wrong direction!");

    if (isGhost()) {
        // A ghost without an owning connection drops the call.
        if (mOwningConnection)
            mOwningConnection->postNetEvent(event);
    } else if (sRPCDestConnection) {
        // No check for a confirmed ghost is made here; NetObjectRPCEvent::pack() writes an empty
        // call if the index is still unknown by then.
        sRPCDestConnection->postNetEvent(event);
    } else {
        for (GhostInfo* ghost = mFirstGhost; ghost; ghost = ghost->nextForObject) {
            if (ghost->isFullyCreated())
                ghost->connection->postNetEvent(event);
        }
    }
}

}  // namespace Qor
