#include "vorn/game/modes/mode_rules.h"

#include "vorn/game/rules/client_info.h"

namespace Vorn {
namespace {

constexpr S32 MinPlayersForBadge = 4;
constexpr S32 MinAuthenticatedPlayersForBadge = 2;
constexpr S32 MaxEditablePointRate = 1000;

}  // namespace

S32 getCombatScore(ScoringGroup group, ScoringEvent event)
{
    switch (event) {
    case ScoringEvent::KillEnemy:
    case ScoringEvent::KillEnemyTurret:
        return pointsFor(group, 1, 0);
    case ScoringEvent::KillTeammate:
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
    return getCombatScore(ScoringGroup::Individual, event) != NotScored;
}

void awardBadge(GameType& gameType, const ClientInfo& player, Badge badge)
{
    const Game& game = *gameType.getGame();
    if (player.isAuthenticated() && !player.hasBadge(badge) && game.getPlayerCount() >= MinPlayersForBadge &&
        game.getAuthenticatedPlayerCount() >= MinAuthenticatedPlayersForBadge)
        gameType.achievementAchieved(badge, player.getName());
}

void PointRate::setPerMinute(S32 rate)
{
    mIntervalMs = MinuteMs / std::clamp(rate, 1, MinuteMs);
}

GameParameter PointRate::toParameter(const char* help) const
{
    return {
        .key = ParameterKey,
        .prompt = "Point Earn Rate:",
        .value = getPerMinute(),
        .min = 1,
        .max = MaxEditablePointRate,
        .units = "points per minute",
        .help = help,
    };
}

}  // namespace Vorn
