#pragma once

#include "qor/ghost/net_object.h"
#include "qor/rpc/rpc_event.h"

namespace Qor {

enum class ObjectDirection : U32
{
    RPCToGhost = 1,
    RPCToGhostParent = 2,
};

/// The event that carries a call between an object and its ghost. It names its target by ghost index, and does
/// nothing when the target is unknown to the connection or has gone.
class NetObjectRPCEvent : public RPCEvent
{
public:
    /// The name under which the event of a call is registered.
    static std::string makeClassName(const char* call);

    NetObjectRPCEvent(NetObject* target, GuaranteeType guarantee, ObjectDirection direction)
        : RPCEvent(guarantee, EventDirection::EitherDirection), mTarget(target), mObjectDirection(direction)
    {}

    bool isToGhost() const { return mObjectDirection == ObjectDirection::RPCToGhost; }

    void pack(EventConnection* connection, BitStream* stream) override;
    void unpack(EventConnection* connection, BitStream* stream) override;
    void process(EventConnection* connection) override;

private:
    SafePtr<NetObject> mTarget;
    ObjectDirection mObjectDirection;
};

}  // namespace Qor
