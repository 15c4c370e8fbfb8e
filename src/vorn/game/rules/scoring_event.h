// The things that can earn or cost points. Each game mode decides what they are worth.
#pragma once

#include "vorn/core/base/types.h"

namespace Vorn {

/// Scripts know these by their numbers.
enum class ScoringEvent : U32
{
    KillEnemy,
    KillSelf,
    KillTeammate,
    KillEnemyTurret,
    KillOwnTurret,
    KilledByAsteroid,
    KilledByTurret,
    CaptureFlag,
    CaptureZone,
    UncaptureZone,
    HoldFlagInZone,
    RemoveFlagFromEnemyZone,
    RabbitHoldsFlag,
    RabbitKilled,
    RabbitKills,
    ReturnFlagsToNexus,
    ReturnFlagToZone,
    LostFlag,
    ReturnTeamFlag,
    ScoreGoalEnemyTeam,
    ScoreGoalHostileTeam,
    ScoreGoalOwnTeam,
    EnemyCoreDestroyed,
    OwnCoreDestroyed,
    Count,
};

/// Whose score the points go to.
enum class ScoringGroup
{
    Individual,
    Team,
};

/// In place of points, for an event that does not occur in a game mode.
inline constexpr S32 NotScored = -99999;

/// The event's key in the script table "ScoringEvent". It must be below `Count`.
const char* getScoringEventName(ScoringEvent event);
/// The event in the words of the rules report.
const char* getScoringEventDescription(ScoringEvent event);

}  // namespace Vorn
