#pragma once

#include "qor/ghost/ghost_connection.h"
#include "vorn/core/base/types.h"
#include "vorn/game/protocol/game_connection.h"

#include <functional>
#include <optional>

namespace Vorn {

using Qor::GhostConnection;

/// The calls that a server's teleporter sends its clients about its destinations, so that what waits for one client
/// stays bounded whatever a script does to the list.
///
/// The changes of a tick are gathered and go to each client once a tick, a call for each, while the client then has
/// at most `MaxWaitingCalls` of them on their way. A client that would have more, and every client when a tick brings
/// more changes than that, is sent nothing more until it has taken in all that it was sent, and then its whole list: a
/// clearing call and one call for each destination, which stand for every change in between. So a burst of changes
/// costs a client one list, and what waits for it is at most a whole list or `MaxWaitingCalls` changes, whichever is
/// more. All teleporters together keep what waits for one client within the room of `WaitingTeleporterCalls`: one
/// that finds none leaves the client behind until it has its turn. A client is followed from its ghost's confirmation
/// on.
class TeleporterFlows
{
public:
    static constexpr S32 MaxWaitingCalls = 64;
    using Calls = Vector<RefPtr<Qor::NetEvent>>;
    using MakeList = std::function<Calls()>;

    TeleporterFlows() = default;
    /// A copy is a new object to the network, which no client has.
    TeleporterFlows(const TeleporterFlows&) {}
    TeleporterFlows& operator=(const TeleporterFlows&) { return *this; }
    ~TeleporterFlows();

    /// The client has just confirmed the ghost, and holds the list as it is now once `calls` have reached it.
    void start(GameConnection& connection, const Calls& calls);
    /// Keeps a change for the next `send`.
    void add(const RefPtr<Qor::NetEvent>& call);
    /// Keeps a change of `count` calls, which `makeCalls` builds unless they would make the burst too long anyway.
    void add(S32 count, const MakeList& makeCalls);
    /// The client's list is no longer known to be right: it is sent the whole list once it has taken in the rest.
    void resend(const GhostConnection& connection);
    bool hasWork() const { return !mPending.empty() || mIsBurstTooLong || mIsAnyBehind; }
    /// Sends the changes kept since the last time to each client that keeps up, and the whole list of `listCalls`
    /// calls, which `makeList` builds once, to each that was left behind and has since taken in everything that it was
    /// sent.
    void send(const Qor::NetObject& teleporter, S32 listCalls, const MakeList& makeList);

    /// Whether calls are on their way to that client, or kept to be sent it.
    bool hasCallsFor(const GhostConnection& connection);
    /// The calls on their way to that client; 0 for a client that is not followed.
    S32 getWaitingCalls(const GhostConnection& connection);

private:
    struct Flow
    {
        SafePtr<GameConnection> connection;
        /// For each call on its way, the connection's count of ordered events once it was posted.
        Vector<S64> waitingEnds;
        /// The kept changes that the client's list already holds.
        S32 pendingHeld = 0;
        bool isBehind = false;

        S32 countWaiting();
        /// Whether all teleporters together leave room for `calls` more now, or this one's turn has come.
        bool takeRoom(const TeleporterFlows& flows, S32 calls);
        void post(const RefPtr<Qor::NetEvent>& call);
        void post(const Calls& calls);
    };

    Flow* find(const GhostConnection& connection);
    void sendTo(Flow& flow, S32 listCalls, const MakeList& makeList, std::optional<Calls>& list);

    Vector<Flow> mFlows;
    Vector<RefPtr<Qor::NetEvent>> mPending;
    bool mIsBurstTooLong = false;
    bool mIsAnyBehind = false;
};

}  // namespace Vorn
