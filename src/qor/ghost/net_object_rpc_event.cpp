/*
 * Carries a remote call between an object and its ghost. pack() replaces the target with its ghost
 * index, unpack() resolves that index on the other end according to the call's direction, and
 * process() runs the call there.
 */
#include "qor/ghost/net_object_rpc_event.h"

#include "qor/ghost/ghost_connection.h"
#include "qor/rpc/functor.h"

namespace Qor {

std::string NetObjectRPCEvent::makeClassName(const char* call)
{
    return std::string("RPCEV_") + call;
}

void NetObjectRPCEvent::pack(EventConnection* connection, BitStream* stream)
{
    const auto* ghosting = dynamic_cast<GhostConnection*>(connection);
    const S32 index = ghosting ? ghosting->getGhostIndex(mTarget) : -1;
    // A single false flag stands for a call without a target. unpack() must read flag, index and
    // arguments in this same order.
    if (!stream->writeFlag(index >= 0))
        return;

    stream->writeInt(U32(index), GhostConnection::GhostIndexBits);
    RPCEvent::pack(connection, stream);
}

void NetObjectRPCEvent::unpack(EventConnection* connection, BitStream* stream)
{
    // Class ids are shared by all connections of a group, also by those that have no ghosts.
    const auto* ghosting = dynamic_cast<GhostConnection*>(connection);
    if (!ghosting || !(isToGhost() ? ghosting->isGhostingTo() : ghosting->isGhostingFrom()))
        return NetConnection::setPacketError("Invalid Packet.");
    if (!stream->readFlag())
        return;

    const S32 index = S32(stream->readInt(GhostConnection::GhostIndexBits));
    RPCEvent::unpack(connection, stream);
    mTarget = isToGhost() ? ghosting->resolveGhost(index) : ghosting->resolveGhostParent(index);
}

void NetObjectRPCEvent::process(EventConnection* connection)
{
    // The target is null if the index was not sent or not resolved, or if the object has since
    // gone. The index comes from the peer and may name an object of another class.
    if (!mTarget || !checkClassType(mTarget))
        return;

    // Handlers read this through getRPCSourceConnection(), so it is set just around the dispatch.
    NetObject::sRPCSourceConnection = static_cast<GhostConnection*>(connection);
    getFunctor().dispatch(mTarget);
    NetObject::sRPCSourceConnection = nullptr;
}

}  // namespace Qor
