#pragma once

#include "qor/ghost/ghost_connection.h"
#include "vorn/core/base/types.h"

#include <functional>

namespace Vorn {

using Qor::GhostConnection;

/// The calls in which a server's object sends each client its whole state, where an update could not hold it, so that
/// what waits for one client stays bounded however often a script changes that state.
///
/// A client has at most one such call on its way. A change while one is on its way is sent once the client has taken
/// it in, as the state is then: each call stands for every change before it. So a client that keeps up is sent each
/// change at once, as before, and one that does not is sent the latest state as often as its link carries it. A client
/// is followed from its ghost's confirmation on.
class WholeStateFlows
{
public:
    using MakeCall = std::function<RefPtr<Qor::NetEvent>()>;

    WholeStateFlows() = default;
    /// A copy is a new object to the network, which no client has.
    WholeStateFlows(const WholeStateFlows&) {}
    WholeStateFlows& operator=(const WholeStateFlows&) { return *this; }

    /// The client has just confirmed the ghost: it is sent the state now.
    void start(GhostConnection& connection, const RefPtr<Qor::NetEvent>& call);
    /// The state has changed; each client is sent it as soon as it has taken in what it was sent before.
    void change(const Qor::NetObject& object, const MakeCall& makeCall);
    /// Whether a client still waits for the latest state, which `send` then tries again.
    bool hasWork() const { return mIsAnyBehind; }
    /// Sends the state, which `makeCall` builds once, to each client that is behind and has nothing on its way.
    void send(const Qor::NetObject& object, const MakeCall& makeCall);

private:
    struct Flow
    {
        SafePtr<GhostConnection> connection;
        /// The connection's count of ordered events once the last call was posted.
        S64 waitingEnd = 0;
        bool isBehind = false;
    };

    Flow* find(const GhostConnection& connection);
    static void post(Flow& flow, const RefPtr<Qor::NetEvent>& call);

    Vector<Flow> mFlows;
    bool mIsAnyBehind = false;
};

}  // namespace Vorn
