/*
 * Turns a scoring event into text: a short key for scripts and a phrase for the rules report. Both
 * lookups use the event's number as an index into one constant table, so the table and the enum
 * have to change together.
 */
#include "vorn/game/rules/scoring_event.h"

#include "qor/base/assert.h"

#include <iterator>

namespace Vorn {
namespace {

struct EventTexts
{
    const char* name;
    const char* description;
};

// Row order is the enum's order. `KillTeammate` has the value 2 and so reads the third row; a new
// event needs its row at the same place.
constexpr EventTexts Events[] = {
    {"KillEnemy", "Kill enemy player"},
    {"KillSelf", "Kill self"},
    {"KillTeammate", "Kill teammate"},
    {"KillEnemyTurret", "Kill enemy turret"},
    {"KillOwnTurret", "Kill own turret"},
    {"KilledByAsteroid", "Killed by asteroid"},
    {"KilledByTurret", "Killed by turret"},
    {"CaptureFlag", "Touch enemy flag to your flag"},
    {"CaptureZone", "Capture zone"},
    {"UncaptureZone", "Lose captured zone to other team"},
    {"HoldFlagInZone", "Hold flag in zone for time"},
    {"RemoveFlagFromEnemyZone", "Remove flag from enemy zone"},
    {"RabbitHoldsFlag", "Hold flag, per second"},
    {"RabbitKilled", "Kill the rabbit"},
    {"RabbitKills", "Kill other player if you are rabbit"},
    {"ReturnFlagsToNexus", "Return flags to Nexus"},
    {"ReturnFlagToZone", "Return flags to own zone"},
    {"LostFlag", "Lose captured flag to other team"},
    {"ReturnTeamFlag", "Return own flag to goal"},
    {"ScoreGoalEnemyTeam", "Score a goal against other team"},
    {"ScoreGoalHostileTeam", "Score a goal against Hostile team"},
    {"ScoreGoalOwnTeam", "Score a goal against own team"},
    {"EnemyCoreDestroyed", "Destroyed a Core on enemy team"},
    {"OwnCoreDestroyed", "Destroyed a Core on own team"},
};
// Catches a missing or surplus row, but not two rows in the wrong order, which would compile and
// swap their texts.
static_assert(std::size(Events) == static_cast<U32>(ScoringEvent::Count));

}  // namespace

const char* getScoringEventName(ScoringEvent event)
{
    // `Count` is not an event and has no row, so the index must stay below it.
    QOR_ASSERT(event < ScoringEvent::Count, "Unknown event!");
    return Events[static_cast<U32>(event)].name;
}

const char* getScoringEventDescription(ScoringEvent event)
{
    // Unlike the name lookup, this one answers a value from `Count` upwards with a fallback text,
    // without touching the table.
    return event < ScoringEvent::Count ? Events[static_cast<U32>(event)].description : "Unknown event!";
}

}  // namespace Vorn
