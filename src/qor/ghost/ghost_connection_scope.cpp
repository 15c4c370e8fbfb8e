// GhostConnection: the source's records of which objects the receiver sees.

#include "qor/ghost/ghost_connection.h"

#include "qor/ghost/ghost_info.h"

namespace Qor {

namespace {

/// With more records than this in use, idle ghosts no longer linger outside the scope.
constexpr S32 NearlyFullCount = GhostConnection::MaxGhostCount - 10;

}  // namespace

// Scope

void GhostConnection::setScopeObject(NetObject* object)
{
    mScopeObject = object;
}

// Refreshes scope before each packet: stale InScope bits are dropped, then the scope object's
// query sets them again through objectInScope(). The loop covers only the update part, so idle
// records keep their old bit until shedIdleGhosts() clears it.
void GhostConnection::prepareWritePacket()
{
    EventConnection::prepareWritePacket();
    if (!mGhostFrom && !mGhostingReady)
        return;

    // Shedding starts when nine or fewer records are left to take, because objectInScope() ignores
    // new objects once none is left. It comes before the query, which marks again the idle ghosts
    // that are still wanted.
    if (mInUseCount > NearlyFullCount)
        shedIdleGhosts();

    for (GhostInfo* ghost : getUpdatePart()) {
        ++ghost->skipCount;
        if (!ghost->has(GhostInfo::ScopeAlways))
            ghost->state &= ~GhostInfo::InScope;
    }

    if (mScopeObject)
        mScopeObject->performScopeQuery(this);
}

/// Detaches the idle ghosts that the last scope query left out, and puts the others to the next one.
void GhostConnection::shedIdleGhosts()
{
    // detachObject() swaps the record at `position` with the one at mUpdateCount. With
    // mUpdateCount 3 and position 5, record 3 lands at 5; it was visited already, so the walk
    // neither skips a record nor meets one twice.
    for (S32 position = mUpdateCount; position < mInUseCount; ++position) {
        GhostInfo& ghost = *mGhostArray[position];
        if (ghost.has(GhostInfo::ScopeAlways))
            continue;

        if (ghost.has(GhostInfo::InScope))
            ghost.state &= ~GhostInfo::InScope;
        else
            detachObject(ghost);
    }
}

// A known object just gets its bit set, so calling this twice in one query changes nothing more. A
// new object is passed over without notice when the records are used up or its class id is not
// below mGhostClassCount; a later query may offer it again.
void GhostConnection::objectInScope(NetObject* object)
{
    if (!mGhostingActive || !mGhostFrom || !object->isGhostable() || (object->isScopeLocal() && !isLocalConnection()))
        return;

    if (GhostInfo* ghost = findGhostInfo(object))
        ghost->state |= GhostInfo::InScope;
    else if (mInUseCount < MaxGhostCount && object->getClassId(getNetClassGroup()) < mGhostClassCount)
        attachObject(takeFreeGhostInfo(), *object);
}

void GhostConnection::objectLocalScopeAlways(NetObject* object)
{
    // This creates the record if it can. When the object is refused there, the look-up below finds
    // nothing and no mark is kept.
    objectInScope(object);
    if (GhostInfo* ghost = findGhostInfo(object))
        ghost->state |= GhostInfo::ScopeAlways;
}

// The InScope bit stays as it was, so the ghost is not dropped here. From now on it depends on the
// scope queries like any other.
void GhostConnection::objectLocalClearAlways(NetObject* object)
{
    if (GhostInfo* ghost = findGhostInfo(object))
        ghost->state &= ~GhostInfo::ScopeAlways;
}

// Look-ups

GhostInfo* GhostConnection::findGhostInfo(const NetObject* object) const
{
    // The slot is read from the object, which the caller has at hand, so a look-up touches one small array.
    const U32 slot = object->mLookupSlot;
    // An object that was never ghosted holds NoLookupSlot, the largest U32, and fails the size
    // check. So does one whose slot lies beyond this connection's table.
    return mGhostFrom && slot < mGhostLookup.size() ? mGhostLookup[slot] : nullptr;
}

S32 GhostConnection::getGhostIndex(const NetObject* object) const
{
    if (!object)
        return -1;
    // On the receiving side the object is itself a ghost and carries its index.
    if (!mGhostFrom)
        return object->getNetIndex();

    const GhostInfo* ghost = findGhostInfo(object);
    // A record whose creation is unconfirmed or whose kill has begun gives -1, so callers never
    // name a ghost that the receiver may lack.
    return ghost && ghost->isFullyCreated() ? S32(ghost->ghostIndex) : -1;
}

NetObject* GhostConnection::resolveGhostParent(S32 index) const
{
    return mGhostRecords.isValidIndex(index) ? mGhostRecords[index]->object : nullptr;
}

// The life of a record

GhostInfo& GhostConnection::takeFreeGhostInfo()
{
    // No free record is left to reuse. Both arrays grow together, so ghostIndex equals the place
    // in mGhostRecords, which resolveGhostParent() relies on. arrayPos starts with the same value
    // but changes with each swap, while ghostIndex stays.
    if (mInUseCount == mGhostArray.size()) {
        GhostInfo& added = *mGhostRecords.emplace_back(std::make_unique<GhostInfo>());
        added.connection = this;
        added.arrayPos = mGhostArray.size();
        added.ghostIndex = U32(added.arrayPos);
        mGhostArray.push_back(&added);
    }
    // The record joins the end of the idle part, which is right for its zero mask.
    return *mGhostArray[mInUseCount++];
}

void GhostConnection::attachObject(GhostInfo& ghost, NetObject& object)
{
    ghost.object = &object;
    ghost.state = GhostInfo::InScope | GhostInfo::NotYetCreated;
    ghost.skipCount = 0;
    ghost.wasReportedOversized = false;
    // The receiver has nothing yet, so every part of the state is due. This also moves the record
    // to the update part.
    setPendingMask(ghost, GhostInfo::AllMaskBits);

    ghost.nextForObject = std::exchange(object.mFirstGhost, &ghost);
    if (ghost.nextForObject)
        ghost.nextForObject->prevForObject = &ghost;

    // The slot is the same on every connection, so it can lie far past the end of this table: slot
    // 7 makes a table of 3 entries grow to 8.
    const U32 slot = object.takeLookupSlot();
    if (slot >= mGhostLookup.size())
        mGhostLookup.resize(slot + 1);
    mGhostLookup[slot] = &ghost;
}

/// Parts the record from its object. It stays in use until the receiver is known to be rid of the ghost.
void GhostConnection::detachObject(GhostInfo& ghost)
{
    ghost.state |= GhostInfo::KillPending;
    // A record with a kill pending belongs in the update part, so an idle one is given a mask to
    // bring it there.
    if (!ghost.pendingMask)
        setPendingMask(ghost, GhostInfo::AllMaskBits);
    // A record that was detached before has no links left to undo.
    if (!ghost.object)
        return;

    (ghost.prevForObject ? ghost.prevForObject->nextForObject : ghost.object->mFirstGhost) = ghost.nextForObject;
    if (ghost.nextForObject)
        ghost.nextForObject->prevForObject = ghost.prevForObject;

    // This needs the object pointer, so it comes before the reset. A stale entry would be found by
    // the next object that is given the same slot.
    mGhostLookup[ghost.object->mLookupSlot] = nullptr;
    ghost.object = nullptr;
    ghost.prevForObject = ghost.nextForObject = nullptr;
}

void GhostConnection::freeGhostInfo(GhostInfo& ghost)
{
    QOR_ASSERT(ghost.arrayPos < mInUseCount, "Ghost already freed.");
    QOR_ASSERT(ghost.arrayPos >= mUpdateCount || ghost.pendingMask, "Invalid ghost mask.");
    QOR_ASSERT(!ghost.lastRef, "Ack!");

    // The mask goes first, since only an idle record may move to the free part. With mUpdateCount
    // 2, mInUseCount 5 and the ghost at 0, it moves to 1 and then to 4, leaving counts of 1 and 4.
    setPendingMask(ghost, 0);
    moveGhostToFreeList(ghost);
}

void GhostConnection::clearGhostInfo()
{
    if (!mGhostFrom)
        return;

    // The packets in flight drop their references before the records are destroyed below.
    for (const auto& notify : getPacketsInFlight())
        static_cast<GhostPacketNotify&>(*notify).ghostRefs.clear();

    // Each pass frees the record at the front and lowers mInUseCount by one. Records that are
    // already detached pass through as well.
    while (mInUseCount > 0) {
        GhostInfo& ghost = *mGhostArray.front();
        detachObject(ghost);
        // The reference went with the lists cleared above, and freeGhostInfo() asserts that none
        // is left.
        ghost.lastRef = nullptr;
        freeGhostInfo(ghost);
    }
    QOR_ASSERT(mUpdateCount == 0, "Invalid indices.");

    mGhostArray.clear();
    mGhostRecords.clear();
}

// The three parts of the array. A record changes parts by trading places with the one at the border.

void GhostConnection::setPendingMask(GhostInfo& ghost, U32 mask)
{
    // A record moves only when its mask changes between zero and nonzero. The old mask is needed
    // for that test, so the new one is stored last.
    if (mask && !ghost.pendingMask)
        moveGhostToUpdateList(ghost);
    else if (!mask && ghost.pendingMask)
        moveGhostToIdleList(ghost);
    ghost.pendingMask = mask;
}

void GhostConnection::moveGhostToUpdateList(GhostInfo& ghost)
{
    QOR_ASSERT(ghost.arrayPos >= mUpdateCount && ghost.arrayPos < mInUseCount, "Out of range arrayIndex.");
    // With mUpdateCount 2 and the ghost at 4, the two trade places and the count becomes 3.
    // Growing a part uses the old border as the target, shrinking it uses the new one.
    moveGhost(ghost, mUpdateCount++);
}

void GhostConnection::moveGhostToIdleList(GhostInfo& ghost)
{
    QOR_ASSERT(ghost.arrayPos < mUpdateCount, "Out of range arrayIndex.");
    moveGhost(ghost, --mUpdateCount);
}

void GhostConnection::moveGhostToFreeList(GhostInfo& ghost)
{
    QOR_ASSERT(ghost.arrayPos >= mUpdateCount && ghost.arrayPos < mInUseCount, "Out of range arrayIndex.");
    moveGhost(ghost, --mInUseCount);
}

void GhostConnection::moveGhost(GhostInfo& ghost, S32 position)
{
    QOR_ASSERT(mGhostArray[ghost.arrayPos] == &ghost, "Invalid array object.");

    GhostInfo& other = *mGhostArray[position];
    std::swap(mGhostArray[ghost.arrayPos], mGhostArray[position]);
    // The positions follow the pointers, because the swap above still finds the ghost by its old
    // arrayPos. When both places are the same, nothing changes.
    std::swap(ghost.arrayPos, other.arrayPos);
}

}  // namespace Qor
