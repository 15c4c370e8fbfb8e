#pragma once

#include "vorn/core/base/types.h"

namespace Vorn {

/// What a script can subscribe to. Scripts see these numbers, so they never change.
enum class EventType : S32
{
    Tick,
    ShipSpawned,
    ShipKilled,
    PlayerJoined,
    PlayerLeft,
    PlayerTeamChanged,
    MsgReceived,
    NexusOpened,
    NexusClosed,
    ShipEnteredZone,
    ShipLeftZone,
    ScoreChanged,
    GameOver,
    Count,
};

inline constexpr S32 EventTypeCount = static_cast<S32>(EventType::Count);

/// The event's key in the script table "Event".
const char* getEventName(EventType event);

}  // namespace Vorn
