#pragma once

#include "vorn/core/base/types.h"

namespace Vorn {

/// The tutorial messages shown during play. The numbers are positions in the stored list of those already seen,
/// so new ones go last.
enum class HelpItem : S32
{
    Welcome,
    KeyboardControls,
    JoystickControls,
    ModulesAndWeapons,
    ModuleControls,
    CommandersMap,
    ChangeWeapons,
    ChangeLoadout,
    GameModes,
    GameTypeAndTimer,
    EnergyGauge,
    ObjectiveArrows,
    AddBots,
    TryCloak,
    ViewScoreboard,
    TryTurbo,
    MoreHelp,

    // Things that the player comes near
    RepairItemSpotted,
    TestItemSpotted,
    ResourceItemSpotted,
    NexusSpotted,
    EnergyItemSpotted,
    FriendlyTurretSpotted,
    EnemyTurretSpotted,
    NeutralTurretSpotted,
    NeutralForceFieldSpotted,
    TeleporterSpotted,
    SpeedZoneSpotted,
    FriendlyForceFieldSpotted,
    DamagedForceFieldSpotted,
    EnemyForceFieldSpotted,
    AsteroidSpotted,
    EnemyMineSpotted,
    FriendlyMineSpotted,
    FriendlySpyBugSpotted,

    // Things that the player does
    LoadoutChangedFindZone,
    LoadoutChangedNoZone,
    LoadoutFinished,
    HowToChat,
    TryDroppingItem,
    RateThisLevel,

    // The start of a game
    QuarkmatchStart,
    TeamQuarkmatchStart,
    CoreStart,
    CtfStart,
    HtfStart,
    NexusStart,
    RabbitStart,
    TeamRabbitStart,
    RetrieveStart,
    SoccerStart,
    ZoneControlStart,

    LocalPlayerGrabbedCarrot,
    OtherPlayerGrabbedCarrot,

    Count,
};

}  // namespace Vorn
