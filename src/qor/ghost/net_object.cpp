#include "qor/ghost/net_object.h"

#include "qor/ghost/ghost_connection.h"
#include "qor/ghost/ghost_info.h"
#include "qor/ghost/net_object_rpc_event.h"

namespace Qor {

namespace {
constexpr F32 PriorityPerSkip = 0.1f;
}

NetObject::~NetObject()
{
    while (mFirstGhost)
        mFirstGhost->connection->detachObject(*mFirstGhost);
    if (mDirtyMask)
        leaveDirtyList();
}

void NetObject::setMaskBits(U32 bits)
{
    QOR_ASSERT(bits != 0, "Invalid net mask bits set.");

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
    if (mDirtyMask & ~bits)
        mDirtyMask &= ~bits;
    else if (mDirtyMask)
        leaveDirtyList();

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

        object->leaveDirtyList();
        QOR_ASSERT(!object->isInDirtyList(), "Error in collapse");
    }
}

F32 NetObject::getUpdatePriority(GhostConnection*, U32, S32 updateSkips)
{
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
        if (mOwningConnection)
            mOwningConnection->postNetEvent(event);
    } else if (sRPCDestConnection) {
        sRPCDestConnection->postNetEvent(event);
    } else {
        for (GhostInfo* ghost = mFirstGhost; ghost; ghost = ghost->nextForObject) {
            if (ghost->isFullyCreated())
                ghost->connection->postNetEvent(event);
        }
    }
}

}  // namespace Qor
