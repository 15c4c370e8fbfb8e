/*
 * Gathers a teleporter's destination changes and hands them to each followed client, one by one or
 * as a whole list. Changes pile up in `mPending` through `add`; `send` lets `sendTo` choose for
 * each client and then empties it. Only clients entered by `start` are sent anything. The event
 * counts that `Flow::post` records let `countWaiting` tell which calls have arrived.
 */
#include "vorn/game/terrain/teleporter_flows.h"

namespace Vorn {

// Prunes as it counts: ends of 7, 9 and 12 with 9 events delivered leave only 12, so the result is
// 1.
S32 TeleporterFlows::Flow::countWaiting()
{
    const S64 delivered = connection->getOrderedEventsDelivered();
    waitingEnds.eraseIf([delivered](S64 end) { return end <= delivered; });
    return waitingEnds.size();
}

bool TeleporterFlows::Flow::takeRoom(const TeleporterFlows& flows, S32 calls)
{
    return connection->getWaitingTeleporterCalls().takeRoom(&flows, calls, connection->getOrderedEventsPosted(),
                                                            connection->getOrderedEventsDelivered());
}

void TeleporterFlows::Flow::post(const RefPtr<Qor::NetEvent>& call)
{
    if (!connection->postNetEvent(call))
        return;
    // Read after posting, so that the count takes in this call.
    waitingEnds.push_back(connection->getOrderedEventsPosted());
    connection->getWaitingTeleporterCalls().add(waitingEnds.back());
}

void TeleporterFlows::Flow::post(const Calls& calls)
{
    for (const RefPtr<Qor::NetEvent>& call : calls)
        post(call);
}

TeleporterFlows::~TeleporterFlows()
{
    for (const Flow& flow : mFlows)
        if (flow.connection)
            flow.connection->getWaitingTeleporterCalls().leave(this);
}

TeleporterFlows::Flow* TeleporterFlows::find(const GhostConnection& connection)
{
    for (Flow& flow : mFlows)
        if (flow.connection.get() == &connection)
            return &flow;
    return nullptr;
}

void TeleporterFlows::start(GameConnection& connection, const Calls& calls)
{
    Flow* flow = find(connection);
    if (!flow)
        flow = &mFlows.emplace_back(Flow{&connection, {}, 0, false});
    flow->waitingEnds.clear();
    // The changes kept so far are already in the client's list: with 3 kept, the next `send`
    // begins for it at index 3.
    flow->pendingHeld = mPending.size();
    flow->isBehind = !calls.empty() && !flow->takeRoom(*this, calls.size());
    mIsAnyBehind = mIsAnyBehind || flow->isBehind;
    if (!flow->isBehind)
        flow->post(calls);
}

void TeleporterFlows::add(const RefPtr<Qor::NetEvent>& call)
{
    add(1, [&call] { return Calls{call}; });
}

void TeleporterFlows::add(S32 count, const MakeList& makeCalls)
{
    // With 60 kept, 5 more would make 65, so all are dropped, and so is every later change until
    // `send` resets the flag.
    if (mIsBurstTooLong || mPending.size() + count > MaxWaitingCalls) {
        mPending.clear();
        mIsBurstTooLong = true;
        return;
    }
    mPending.append(makeCalls());
}

void TeleporterFlows::resend(const GhostConnection& connection)
{
    if (Flow* flow = find(connection)) {
        flow->isBehind = true;
        mIsAnyBehind = true;
    }
}

void TeleporterFlows::send(const Qor::NetObject& teleporter, S32 listCalls, const MakeList& makeList)
{
    std::optional<Calls> list;
    // Found anew here, as `sendTo` sets it again for each client that stays behind.
    mIsAnyBehind = false;
    mFlows.eraseIf([](const Flow& flow) { return !flow.connection; });
    for (Flow& flow : mFlows) {
        if (flow.connection->getGhostIndex(&teleporter) >= 0)
            sendTo(flow, listCalls, makeList, list);
        flow.pendingHeld = 0;
    }
    mPending.clear();
    mIsBurstTooLong = false;
}

void TeleporterFlows::sendTo(Flow& flow, S32 listCalls, const MakeList& makeList, std::optional<Calls>& list)
{
    // A client that has nothing new to take in is not behind, however much of its last list is still on its way.
    const S32 changes = mPending.size() - flow.pendingHeld;
    if (!flow.isBehind && (mIsBurstTooLong || changes > 0)) {
        // The burst is tested first because `mPending` is then empty and `changes` may be
        // negative. Otherwise 60 calls on their way leave room for 4 changes, while a fifth puts
        // the client behind.
        if (mIsBurstTooLong || flow.countWaiting() + changes > MaxWaitingCalls || !flow.takeRoom(*this, changes))
            flow.isBehind = true;
        else
            for (S32 i = flow.pendingHeld; i < mPending.size(); ++i)
                flow.post(mPending[i]);
    }

    // A client marked behind just above can get its list in this same pass, if nothing is on its
    // way to it.
    if (flow.isBehind && flow.countWaiting() == 0 && flow.takeRoom(*this, listCalls)) {
        if (!list)
            list = makeList();
        flow.post(*list);
        flow.isBehind = false;
    }
    mIsAnyBehind = mIsAnyBehind || flow.isBehind;
}

bool TeleporterFlows::hasCallsFor(const GhostConnection& connection)
{
    Flow* flow = find(connection);
    return flow && flow->connection &&
           (flow->isBehind || mIsBurstTooLong || mPending.size() > flow->pendingHeld || flow->countWaiting() > 0);
}

S32 TeleporterFlows::getWaitingCalls(const GhostConnection& connection)
{
    Flow* flow = find(connection);
    // The connection can be gone while its flow remains, until the next `send` erases it.
    return flow && flow->connection ? flow->countWaiting() : 0;
}

}  // namespace Vorn
