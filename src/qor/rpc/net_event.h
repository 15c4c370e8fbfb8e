#pragma once

#include "qor/base/object.h"

namespace Qor {

class BitStream;
class EventConnection;

enum class GuaranteeType : U32
{
    GuaranteedOrdered,  ///< Delivered once, and processed in the order of posting.
    Guaranteed,         ///< Delivered once, and processed on arrival.
    Unguaranteed,       ///< Lost with its packet.
    BigData,            ///< As GuaranteedOrdered, but cut into parts, so that it may be larger than a packet.
};

/// The server is the side that accepted the connection.
enum class EventDirection : U32
{
    DirectionUnset,
    EitherDirection,
    ServerToClient,
    ClientToServer,
};

/// A message that one end of an EventConnection posts, and the other creates by class id, unpacks and processes.
/// The same object is packed again when its packet is lost, and may be posted on several connections.
class NetEvent : public Object
{
public:
    NetEvent(GuaranteeType guarantee, EventDirection direction) : mDirection(direction), mGuarantee(guarantee) {}

    GuaranteeType getGuarantee() const { return mGuarantee; }
    EventDirection getDirection() const { return mDirection; }

    virtual void pack(EventConnection* connection, BitStream* stream) = 0;
    virtual void unpack(EventConnection* connection, BitStream* stream) = 0;
    virtual void process(EventConnection* connection) = 0;

    virtual void notifyPosted(EventConnection* /*connection*/) {}
    virtual void notifySent(EventConnection* /*connection*/) {}
    virtual void notifyDelivered(EventConnection* /*connection*/, bool /*madeIt*/) {}

    virtual const char* getDebugName() const { return getClassName(); }

private:
    EventDirection mDirection;
    GuaranteeType mGuarantee;
};

}  // namespace Qor
