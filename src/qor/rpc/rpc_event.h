#pragma once

#include "qor/base/class_registry.h"
#include "qor/rpc/net_event.h"

namespace Qor {

class Functor;

/// How a remote call travels and is registered.
template <class Direction>
struct RPCOptions
{
    GuaranteeType guarantee;
    Direction direction;
    S32 version = 0;
    U32 groupMask = NetClassGroupGameMask;
};

/// The event that carries a call from one end of a connection to the other.
class RPCEvent : public NetEvent
{
public:
    using NetEvent::NetEvent;

    void pack(EventConnection* connection, BitStream* stream) override;
    void unpack(EventConnection* connection, BitStream* stream) override;
    void process(EventConnection* connection) override;

protected:
    virtual Functor& getFunctor() = 0;

    /// Whether the object is of the class that declares the call. A peer can aim any call at any object.
    virtual bool checkClassType(Object* object) const = 0;
};

}  // namespace Qor
