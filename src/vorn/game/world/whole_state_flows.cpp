/*
 * Tracks, for each connection, whether its last whole-state call has arrived, by comparing the
 * connection's counts of ordered events posted and delivered. `change` marks each flow as behind
 * and runs `send`, which posts to those that have caught up. A flow that must wait sets
 * `mIsAnyBehind` again, which is what asks for another `send`.
 */
#include "vorn/game/world/whole_state_flows.h"

namespace Vorn {

WholeStateFlows::Flow* WholeStateFlows::find(const GhostConnection& connection)
{
    for (Flow& flow : mFlows)
        if (flow.connection.get() == &connection)
            return &flow;
    return nullptr;
}

void WholeStateFlows::post(Flow& flow, const RefPtr<Qor::NetEvent>& call)
{
    flow.isBehind = false;
    if (flow.connection->postNetEvent(call))
        flow.waitingEnd = flow.connection->getOrderedEventsPosted();
}

void WholeStateFlows::start(GhostConnection& connection, const RefPtr<Qor::NetEvent>& call)
{
    Flow* flow = find(connection);
    if (!flow)
        flow = &mFlows.emplace_back(Flow{&connection, 0, false});
    post(*flow, call);
}

void WholeStateFlows::change(const Qor::NetObject& object, const MakeCall& makeCall)
{
    for (Flow& flow : mFlows)
        flow.isBehind = true;
    mIsAnyBehind = true;
    send(object, makeCall);
}

void WholeStateFlows::send(const Qor::NetObject& object, const MakeCall& makeCall)
{
    RefPtr<Qor::NetEvent> call;
    mIsAnyBehind = false;
    mFlows.eraseIf([](const Flow& flow) { return !flow.connection; });
    for (Flow& flow : mFlows) {
        if (!flow.isBehind || flow.connection->getGhostIndex(&object) < 0)
            continue;
        // With `waitingEnd` at 12 and 11 events delivered, the last call is still on its way; at
        // 12 the flow is free.
        if (flow.connection->getOrderedEventsDelivered() < flow.waitingEnd) {
            mIsAnyBehind = true;
            continue;
        }
        if (!call)
            call = makeCall();
        post(flow, call);
    }
}

}  // namespace Vorn
