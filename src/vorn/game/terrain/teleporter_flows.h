#pragma once

#include "qor/ghost/ghost_connection.h"
#include "vorn/core/base/types.h"

#include <functional>

namespace Vorn {

using Qor::GhostConnection;

/// The calls that a server's teleporter has sent each client about its destinations and that the client has not yet
/// taken in, so that what waits for one client stays bounded whatever a script does to the list.
///
/// A change goes to each client in a call of its own while that client has fewer than `MaxWaitingCalls` of them on
/// their way. A client that has that many is sent nothing more until it has taken them all in, and then its whole
/// list in one call, which stands for every change in between. A client is followed from its ghost's confirmation on.
class TeleporterFlows
{
public:
    static constexpr S32 MaxWaitingCalls = 64;

    TeleporterFlows() = default;
    /// A copy is a new object to the network, which no client has.
    TeleporterFlows(const TeleporterFlows&) {}
    TeleporterFlows& operator=(const TeleporterFlows&) { return *this; }

    /// The client has just confirmed the ghost, whose first update it has.
    void start(GhostConnection& connection);
    /// Sends the call to that client alone, and counts it.
    void sendTo(GhostConnection& connection, const RefPtr<Qor::NetEvent>& call);
    /// Sends a change to every client that keeps up, and leaves behind those that have too many calls waiting.
    void sendChange(const Qor::NetObject& teleporter, const RefPtr<Qor::NetEvent>& call);
    /// Sends the whole list, which `makeList` builds once, to each client that was left behind and has since taken in
    /// everything that it was sent.
    void catchUp(const Qor::NetObject& teleporter, const std::function<RefPtr<Qor::NetEvent>()>& makeList);

    bool isAnyBehind() const { return mIsAnyBehind; }
    /// The calls on their way to that client; 0 for a client that is not followed.
    S32 getWaitingCalls(const GhostConnection& connection);

private:
    struct Flow
    {
        SafePtr<GhostConnection> connection;
        /// For each call on its way, the connection's count of ordered events once it was posted.
        Vector<S64> waitingEnds;
        bool isBehind = false;

        S32 countWaiting();
    };

    Flow* find(const GhostConnection& connection);
    /// The flows to clients that have the ghost now, after dropping those of connections that have gone.
    template <typename Visit>
    void forEachLive(const Qor::NetObject& teleporter, Visit visit);

    Vector<Flow> mFlows;
    bool mIsAnyBehind = false;
};

}  // namespace Vorn
