/*
 * Holds the scoring of kills and deaths and the conditions for badges, for modes to call from
 * their own rules.
 */
#include "vorn/game/modes/mode_rules.h"

#include "vorn/game/rules/client_info.h"

namespace Vorn {
namespace {

constexpr S32 MinPlayersForBadge = 4;
constexpr S32 MinAuthenticatedPlayersForBadge = 2;

}  // namespace

S32 getCombatScore(ScoringGroup group, ScoringEvent event)
{
    switch (event) {
    case ScoringEvent::KillEnemy:
    case ScoringEvent::KillEnemyTurret:
        return pointsFor(group, 1, 0);
    case ScoringEvent::KillTeammate:
        // Zero is not `NotScored`: killing a teammate brings no points but still is a combat
        // event.
        return 0;
    case ScoringEvent::KillSelf:
    case ScoringEvent::KillOwnTurret:
    case ScoringEvent::KilledByAsteroid:
    case ScoringEvent::KilledByTurret:
        return pointsFor(group, -1, 0);
    default:
        return NotScored;
    }
}

bool isCombatEvent(ScoringEvent event)
{
    // One column is enough, since an event is listed for both groups or for neither.
    return getCombatScore(ScoringGroup::Individual, event) != NotScored;
}

void awardBadge(GameType& gameType, const ClientInfo& player, Badge badge)
{
    const Game& game = *gameType.getGame();
    // Four players of whom one is authenticated are not enough, but four with two are.
    if (player.isAuthenticated() && !player.hasBadge(badge) && game.getPlayerCount() >= MinPlayersForBadge &&
        game.getAuthenticatedPlayerCount() >= MinAuthenticatedPlayersForBadge)
        gameType.achievementAchieved(badge, player.getName());
}

}  // namespace Vorn
