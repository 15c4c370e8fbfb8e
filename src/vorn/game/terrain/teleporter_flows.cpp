#include "vorn/game/terrain/teleporter_flows.h"

namespace Vorn {

S32 TeleporterFlows::Flow::countWaiting()
{
    const S64 delivered = connection->getOrderedEventsDelivered();
    waitingEnds.eraseIf([delivered](S64 end) { return end <= delivered; });
    return waitingEnds.size();
}

TeleporterFlows::Flow* TeleporterFlows::find(const GhostConnection& connection)
{
    for (Flow& flow : mFlows)
        if (flow.connection.get() == &connection)
            return &flow;
    return nullptr;
}

template <typename Visit>
void TeleporterFlows::forEachLive(const Qor::NetObject& teleporter, Visit visit)
{
    mFlows.eraseIf([](const Flow& flow) { return !flow.connection; });
    for (Flow& flow : mFlows)
        if (flow.connection->getGhostIndex(&teleporter) >= 0)
            visit(flow);
}

void TeleporterFlows::start(GhostConnection& connection)
{
    Flow* flow = find(connection);
    if (!flow)
        flow = &mFlows.emplace_back(Flow{&connection, {}, false});
    flow->waitingEnds.clear();
    flow->isBehind = false;
}

void TeleporterFlows::sendTo(GhostConnection& connection, const RefPtr<Qor::NetEvent>& call)
{
    Flow* flow = find(connection);
    if (flow && connection.postNetEvent(call))
        flow->waitingEnds.push_back(connection.getOrderedEventsPosted());
}

void TeleporterFlows::sendChange(const Qor::NetObject& teleporter, const RefPtr<Qor::NetEvent>& call)
{
    forEachLive(teleporter, [&](Flow& flow) {
        if (flow.isBehind)
            return;
        if (flow.countWaiting() < MaxWaitingCalls)
            return sendTo(*flow.connection, call);

        flow.isBehind = true;
        mIsAnyBehind = true;
    });
}

void TeleporterFlows::catchUp(const Qor::NetObject& teleporter, const std::function<RefPtr<Qor::NetEvent>()>& makeList)
{
    if (!std::exchange(mIsAnyBehind, false))
        return;

    RefPtr<Qor::NetEvent> list;
    forEachLive(teleporter, [&](Flow& flow) {
        if (!flow.isBehind)
            return;
        if (flow.countWaiting() > 0) {
            mIsAnyBehind = true;
            return;
        }

        if (!list)
            list = makeList();
        flow.isBehind = false;
        sendTo(*flow.connection, list);
    });
}

S32 TeleporterFlows::getWaitingCalls(const GhostConnection& connection)
{
    Flow* flow = find(connection);
    return flow && flow->connection ? flow->countWaiting() : 0;
}

}  // namespace Vorn
