#pragma once

/// Remote calls: a method called on one end of a connection runs on the other, with the same arguments.
///
/// A header only declares a call, which costs a few plain declarations and no templates:
///
///     class ChatConnection : public EventConnection
///     {
///     public:
///         QOR_DECLARE_RPC(s2cShowLine, (StringTableEntry speaker, const std::string& line));
///         QOR_DECLARE_RPC(c2sLeave, ());
///     };
///
/// Each declaration gives the class
///
///     void s2cShowLine(...)                        sends the call
///     RefPtr<NetEvent> s2cShowLine_construct(...)  builds it, for postNetEvent() on chosen connections or later
///     virtual void s2cShowLine_remote(...)         handles it on the other end; a subclass may override this
///
/// One source file includes "qor/rpc/rpc_implement.h" and, in the class's namespace, says how the call travels and
/// writes the handler. After the parameters come their names, the guarantee and the direction, then optionally the
/// call's version (0) and its mask of class groups (the game's):
///
///     QOR_IMPLEMENT_RPC(ChatConnection, s2cShowLine, (StringTableEntry speaker, const std::string& line),
///                       (speaker, line), GuaranteedOrdered, ServerToClient)
///     {
///         mLog.add(speaker, line);
///     }
///
/// A NetObject's calls are declared and implemented in the same way. Their direction is RPCToGhost or
/// RPCToGhostParent, and their handlers learn the caller from getRPCSourceConnection().
///
/// QOR_IMPLEMENT_UNHANDLED_RPC takes the same arguments and a semicolon in place of the body: the call is ignored
/// unless a subclass overrides its handler.
///
/// Parameters are taken by value or by const reference. They may be bool, integers of 8 to 32 bits, F32, the types
/// of argument_types.h, std::string, StringTableEntry, RefPtr<ByteBuffer>, IPAddress, a class with read(BitStream*)
/// and write(BitStream*) members, or a Vector of any of these; marshal.h tells how to add others.
///
/// Class ids follow the calls' versions and names, so names are part of the protocol, and a call added later needs
/// a higher version than any that older peers know.

#include "qor/base/object.h"
#include "qor/rpc/argument_types.h"
#include "qor/rpc/net_event.h"

#define QOR_DECLARE_RPC(name, parameters)                                                                              \
    class name##_event;                                                                                                \
    void name parameters;                                                                                              \
    ::Qor::RefPtr<::Qor::NetEvent> name##_construct parameters;                                                        \
    virtual void name##_remote parameters
