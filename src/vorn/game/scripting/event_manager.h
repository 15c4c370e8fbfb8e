#pragma once

#include "vorn/core/lua/script_context.h"
#include "vorn/game/scripting/event_type.h"

#include <array>

namespace Vorn {

class GameScriptRunner;
class LuaPlayerInfo;
class QbObject;
class Ship;
class Zone;

/// Delivers game events to the scripts that have subscribed to them, by calling their function "on" + event name.
///
/// Subscribing and unsubscribing take effect at the next `update`. Firing is re-entrant: a handler may cause further
/// events, and may end scripts or delete the event's objects, which later subscribers then get as nil.
class EventManager
{
public:
    /// The one manager of the process, created on first use.
    static EventManager* get();
    static void shutdown();

    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    /// False when the script has no handler for the event, which is logged unless `quiet`.
    bool subscribe(GameScriptRunner* subscriber, EventType event, ScriptContext context, bool quiet = false);
    void unsubscribe(GameScriptRunner* subscriber, EventType event);
    void unsubscribeImmediate(GameScriptRunner* subscriber, EventType event);
    /// Applies the queued changes.
    void update();

    bool isSubscribed(const GameScriptRunner* subscriber, EventType event) const;
    bool isPendingSubscribed(const GameScriptRunner* subscriber, EventType event) const;
    bool isPendingUnsubscribed(const GameScriptRunner* subscriber, EventType event) const;

    /// NexusOpened, NexusClosed or GameOver.
    void fireEvent(EventType event);
    /// Tick.
    void fireEvent(EventType event, U32 elapsedMs);
    /// ShipSpawned.
    void fireEvent(EventType event, Ship* ship);
    /// ShipKilled. The last two may be null.
    void fireEvent(EventType event, Ship* ship, QbObject* damagingObject, QbObject* shooter);
    /// ShipEnteredZone or ShipLeftZone.
    void fireEvent(EventType event, Ship* ship, Zone* zone);
    /// ScoreChanged. The team is in the scripts' numbering, which starts at 1.
    void fireEvent(EventType event, S32 scoreChange, S32 team, LuaPlayerInfo* player);
    /// MsgReceived. The calling script, if there is one, does not hear itself.
    void fireEvent(GameScriptRunner* caller, EventType event, const char* message, LuaPlayerInfo* sender, bool global);
    /// PlayerJoined, PlayerLeft or PlayerTeamChanged, likewise.
    void fireEvent(GameScriptRunner* caller, EventType event, LuaPlayerInfo* player);

    /// Whether firing the event would reach nobody.
    bool suppressEvent(EventType event) const;

    // Pausing holds back every event, so that a script's author can watch robots tick by tick.

    bool isPaused() const { return mIsPaused; }
    void setPaused(bool paused) { mIsPaused = paused; }
    void togglePauseStatus() { mIsPaused = !mIsPaused; }
    /// While paused, lets that many ticks through, in place of any that were left.
    void addSteps(S32 steps);

private:
    struct Subscription
    {
        GameScriptRunner* subscriber;
        ScriptContext context;
        U64 serialNumber;  ///< Tells it from a later one whose subscriber has the same address.
    };

    struct Subscribers
    {
        Vector<Subscription> live;
        Vector<Subscription> joining;
        Vector<Subscription> leaving;
    };

    EventManager() = default;

    Subscribers& subscribersOf(EventType event) { return mSubscribers[static_cast<size_t>(event)]; }
    const Subscribers& subscribersOf(EventType event) const { return mSubscribers[static_cast<size_t>(event)]; }

    template <typename PushArguments>
    void deliver(EventType event, const GameScriptRunner* caller, PushArguments pushArguments);

    std::array<Subscribers, EventTypeCount> mSubscribers;
    Vector<Subscription> mSpareWalk;  ///< kept for its storage between events
    U64 mNextSerialNumber = 0;
    bool mAnyPending = false;
    bool mIsPaused = false;
    S32 mStepCount = -1;
};

}  // namespace Vorn
