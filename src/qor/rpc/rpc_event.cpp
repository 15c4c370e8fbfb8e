/*
 * Sends, receives and runs a call through the subclass's functor; process() drops the call when
 * checkClassType() rejects the connection, since dispatch() casts unchecked.
 */
#include "qor/rpc/rpc_event.h"

#include "qor/rpc/event_connection.h"
#include "qor/rpc/functor.h"

namespace Qor {

void RPCEvent::pack(EventConnection*, BitStream* stream)
{
    getFunctor().write(stream);
}

void RPCEvent::unpack(EventConnection*, BitStream* stream)
{
    getFunctor().read(stream);
}

void RPCEvent::process(EventConnection* connection)
{
    if (checkClassType(connection))
        getFunctor().dispatch(connection);
}

}  // namespace Qor
