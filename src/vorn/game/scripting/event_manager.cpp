/*
 * Keeps, for each event type, the scripts that listen to it, and calls their handlers when the
 * event is fired. Subscription requests wait in joining and leaving lists until `update` merges
 * them into the live list, which is the one that delivery reads. Every `fireEvent` overload packs
 * its arguments into a function that pushes them, and passes it to `deliver`, which holds the
 * common rules on pausing, skipping and stack use. The subscribers are held as plain pointers, so
 * a script has to be taken out of the lists before it is destroyed.
 */
#include "vorn/game/scripting/event_manager.h"

#include "qor/base/log.h"
#include "qor/base/text_cut.h"
#include "qor/stream/bit_stream.h"
#include "vorn/core/lua/lua_binding.h"
#include "vorn/core/lua/lua_host.h"
#include "vorn/game/scripting/game_script_runner.h"
#include "vorn/game/scripting/player_info.h"
#include "vorn/game/scripting/script_context_scope.h"
#include "vorn/game/ship/ship.h"
#include "vorn/game/world/zone.h"

#include <algorithm>

namespace Vorn {
namespace {

using namespace LuaBase;

struct EventNames
{
    const char* name;
    LuaName handler;
};

// Indexed by the value of `EventType`, so the rows must keep that order. The handler is the name
// with "on" before it.
const std::array<EventNames, EventTypeCount> Events{{
    {"Tick", LuaName("onTick")},
    {"ShipSpawned", LuaName("onShipSpawned")},
    {"ShipKilled", LuaName("onShipKilled")},
    {"PlayerJoined", LuaName("onPlayerJoined")},
    {"PlayerLeft", LuaName("onPlayerLeft")},
    {"PlayerTeamChanged", LuaName("onPlayerTeamChanged")},
    {"MsgReceived", LuaName("onMsgReceived")},
    {"NexusOpened", LuaName("onNexusOpened")},
    {"NexusClosed", LuaName("onNexusClosed")},
    {"ShipEnteredZone", LuaName("onShipEnteredZone")},
    {"ShipLeftZone", LuaName("onShipLeftZone")},
    {"ScoreChanged", LuaName("onScoreChanged")},
    {"GameOver", LuaName("onGameOver")},
}};
// Compares the two counts only; the order of the rows is not checked.
static_assert(EventTypeCount == ScriptEventCount);

/// Room for a handler, its arguments and the work of pushing them.
constexpr S32 StackSlotsPerCall = 16;

/// Only `shutdown` deletes it, since scripts that live until the process exits still unsubscribe from it.
EventManager* gEventManager = nullptr;

const LuaName& getHandlerName(EventType event)
{
    return Events[static_cast<size_t>(event)].handler;
}

template <typename List>
bool lists(const List& list, const GameScriptRunner* subscriber)
{
    return std::ranges::any_of(list, [=](const auto& entry) { return entry.subscriber == subscriber; });
}

template <typename List>
void removeFrom(List& list, const GameScriptRunner* subscriber)
{
    list.eraseIf([=](const auto& entry) { return entry.subscriber == subscriber; });
}

}  // namespace

const char* getEventName(EventType event)
{
    return Events[static_cast<size_t>(event)].name;
}

EventManager* EventManager::get()
{
    // Creation on demand also applies after `shutdown`: a later call makes a new manager, without
    // subscriptions.
    if (!gEventManager)
        gEventManager = new EventManager;
    return gEventManager;
}

void EventManager::shutdown()
{
    // The global is cleared before the delete begins, so nothing can reach the old manager through
    // it meanwhile. A second call deletes null, which does nothing.
    delete std::exchange(gEventManager, nullptr);
}

bool EventManager::subscribe(GameScriptRunner* subscriber, EventType event, ScriptContext context, bool quiet)
{
    Subscribers& subscribers = subscribersOf(event);
    // Withdraws a waiting departure. A live script that unsubscribes and subscribes again before
    // `update` just stays live, with its earlier context and serial number.
    removeFrom(subscribers.leaving, subscriber);
    // A script is listed once per event, so subscribing twice does not make its handler run twice.
    if (lists(subscribers.live, subscriber) || lists(subscribers.joining, subscriber))
        return true;

    // Checked at subscription, so a script without the function never enters the lists.
    if (!subscriber->hasFunction(getHandlerName(event))) {
        if (!quiet)
            Qor::logMessage(Qor::LogError,
                            "Error subscribing to %s event: couldn't find handler function.  Unsubscribing.",
                            getEventName(event));
        return false;
    }

    subscribers.joining.push_back({subscriber, context, mNextSerialNumber++});
    mAnyPending = true;
    return true;
}

void EventManager::unsubscribe(GameScriptRunner* subscriber, EventType event)
{
    Subscribers& subscribers = subscribersOf(event);
    // A subscription still waiting has never been live, so it can be dropped at once; only a live
    // one has to be queued.
    removeFrom(subscribers.joining, subscriber);

    const auto live = std::ranges::find(subscribers.live, subscriber, &Subscription::subscriber);
    // The second test keeps a repeated call from queueing the same departure twice.
    if (live != subscribers.live.end() && !lists(subscribers.leaving, subscriber)) {
        subscribers.leaving.push_back(*live);
        mAnyPending = true;
    }
}

void EventManager::unsubscribeImmediate(GameScriptRunner* subscriber, EventType event)
{
    // Bypasses the queue and clears all three lists, so no pointer to the script is left for this
    // event. A delivery already under way notices it too, as it looks each subscriber up in the
    // live list before use.
    Subscribers& subscribers = subscribersOf(event);
    removeFrom(subscribers.live, subscriber);
    removeFrom(subscribers.joining, subscriber);
    removeFrom(subscribers.leaving, subscriber);
}

void EventManager::update()
{
    // Reads and clears the mark in one step; without queued changes the lists are not walked at
    // all.
    if (!std::exchange(mAnyPending, false))
        return;

    for (Subscribers& subscribers : mSubscribers) {
        for (const Subscription& leaver : subscribers.leaving)
            removeFrom(subscribers.live, leaver.subscriber);
        subscribers.live.append(subscribers.joining);
        subscribers.leaving.clear();
        subscribers.joining.clear();
    }
}

bool EventManager::isSubscribed(const GameScriptRunner* subscriber, EventType event) const
{
    return lists(subscribersOf(event).live, subscriber);
}

bool EventManager::isPendingSubscribed(const GameScriptRunner* subscriber, EventType event) const
{
    return lists(subscribersOf(event).joining, subscriber);
}

bool EventManager::isPendingUnsubscribed(const GameScriptRunner* subscriber, EventType event) const
{
    return lists(subscribersOf(event).leaving, subscriber);
}

bool EventManager::suppressEvent(EventType event) const
{
    // A paused manager lets events through only while steps remain. The initial count of -1 and a
    // used-up count of 0 both hold them back.
    return subscribersOf(event).live.empty() || (mIsPaused && mStepCount < 1);
}

void EventManager::addSteps(S32 steps)
{
    // Ignored while running, so steps cannot be saved up for a later pause.
    if (mIsPaused)
        mStepCount = steps;
}

/// `pushArguments` runs anew for each subscriber, and must observe its objects through `SafePtr`s.
template <typename PushArguments>
void EventManager::deliver(EventType event, const GameScriptRunner* caller, PushArguments pushArguments)
{
    if (suppressEvent(event))
        return;
    // Only ticks use up steps. After `addSteps(2)` in a pause, the first tick lowers the count to
    // 1 and the second to 0, and the third is held back by the test above.
    if (event == EventType::Tick && mStepCount > 0)
        --mStepCount;

    lua_State* L = LuaScriptRunner::getL();
    const ScriptContextScope contextScope;
    // A reference, not a copy: it shows what earlier handlers have done to the list, which the
    // lookup in the loop relies on.
    const Vector<Subscription>& live = subscribersOf(event).live;

    // Handlers can change the live list, so the walk is over a copy. Its storage serves event after event; an event
    // fired from a handler takes a copy of its own.
    Vector<Subscription> walk = std::move(mSpareWalk);
    walk = live;
    for (const Subscription& subscription : walk) {
        GameScriptRunner* script = subscription.subscriber;
        // Looks for the serial number, not the address. If subscription 4 ends and a new script at
        // the same address gets number 9, the search for 4 finds nothing and the entry is skipped.
        const bool isGone =
            std::ranges::find(live, subscription.serialNumber, &Subscription::serialNumber) == live.end();
        // The order matters: `script` may point to a deleted object when `isGone` is true, so
        // `isStopped` must be asked last.
        if (isGone || script == caller || script->isStopped())
            continue;
        // The scripts of this tick have taken what a tick allows them: the others do not hear of this event.
        if (LuaScriptRunner::getTimeShares().isTickSpent())
            break;

        // Pushing beyond the reserved stack space is not allowed in Lua. A failure costs this
        // subscriber the event, and the others still get their turn.
        if (!lua_checkstack(L, StackSlotsPerCall)) {
            script->handleEventFiringError(event, "stack overflow");
            continue;
        }

        const LuaHost::StackGuard guard(L);
        // The argument count is measured, not passed in. With 3 values on the stack before and 7
        // after a zone event's four pushes, the handler gets 4 arguments.
        const S32 base = lua_gettop(L);
        pushArguments(L);
        // The context belongs to the subscription, so it is set anew before each handler.
        setScriptContext(L, subscription.context);
        script->runCmd(getHandlerName(event), 0, lua_gettop(L) - base);
    }
    // Gives the storage back for the next event. A `break` above still arrives here, whereas a
    // `return` from the loop would lose it.
    mSpareWalk = std::move(walk);
}

void EventManager::fireEvent(EventType event)
{
    deliver(event, nullptr, [](lua_State*) {});
}

void EventManager::fireEvent(EventType event, U32 elapsedMs)
{
    deliver(event, nullptr, [=](lua_State* L) { lua_pushinteger(L, elapsedMs); });
}

void EventManager::fireEvent(EventType event, Ship* ship)
{
    // Holding the ship through a `SafePtr` lets each push see whether it still exists.
    deliver(event, nullptr, [ship = SafePtr<QbObject>(ship)](lua_State* L) { bindPush(L, ship.get()); });
}

void EventManager::fireEvent(EventType event, Ship* ship, QbObject* damagingObject, QbObject* shooter)
{
    const std::array<SafePtr<QbObject>, 3> objects{ship, damagingObject, shooter};
    // Capturing by reference is enough, since `deliver` runs the function only before it returns.
    deliver(event, nullptr, [&](lua_State* L) {
        for (QbObject* object : objects)
            bindPush(L, object);
    });
}

void EventManager::fireEvent(EventType event, Ship* ship, Zone* zone)
{
    const std::array<SafePtr<QbObject>, 2> objects{ship, zone};
    // Type and id are read before delivery. If a handler deletes the zone, later subscribers get
    // nil for it but still receive both numbers. `zone` itself must not be null.
    const S32 zoneType = zone->getObjectTypeNumber();
    const S32 zoneId = zone->getId();
    deliver(event, nullptr, [&](lua_State* L) {
        for (QbObject* object : objects)
            bindPush(L, object);
        lua_pushinteger(L, zoneType);
        lua_pushinteger(L, zoneId);
    });
}

void EventManager::fireEvent(EventType event, S32 scoreChange, S32 team, LuaPlayerInfo* player)
{
    deliver(event, nullptr, [=, player = SafePtr<LuaPlayerInfo>(player)](lua_State* L) {
        // The pushing order is the handler's parameter order: score change, team, player.
        lua_pushinteger(L, scoreChange);
        lua_pushinteger(L, team);
        bindPush(L, player.get());
    });
}

void EventManager::fireEvent(GameScriptRunner* caller, EventType event, const char* message, LuaPlayerInfo* sender,
                             bool global)
{
    // The listeners hear the line as the players get it: a script's longer line would hand the others a text longer
    // than they could build, which the pace of their count hooks does not allow for.
    std::string text(Qor::cutAtCharacter(message, Qor::BitStream::MaxStringLength));
    // The function owns its copy of the text, so every subscriber hears the same line whatever
    // becomes of `message`. `deliver` passes over `caller`.
    deliver(event, caller, [=, text = std::move(text), sender = SafePtr<LuaPlayerInfo>(sender)](lua_State* L) {
        returnString(L, text);
        bindPush(L, sender.get());
        lua_pushboolean(L, global);
    });
}

void EventManager::fireEvent(GameScriptRunner* caller, EventType event, LuaPlayerInfo* player)
{
    // A null `caller` equals no subscriber, so then nobody is left out.
    deliver(event, caller, [player = SafePtr<LuaPlayerInfo>(player)](lua_State* L) { bindPush(L, player.get()); });
}

}  // namespace Vorn
