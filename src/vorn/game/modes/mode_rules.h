// Rules that several game modes have in common.
#pragma once

#include "vorn/game/rules/game.h"
#include "vorn/game/rules/game_type.h"

namespace Vorn {

/// One row of a scoring table.
constexpr S32 pointsFor(ScoringGroup group, S32 individualPoints, S32 teamPoints)
{
    return group == ScoringGroup::Individual ? individualPoints : teamPoints;
}

/// Kills and deaths in a mode that is about something else: they count for the player, but not for his team.
/// Any other event is `NotScored`.
S32 getCombatScore(ScoringGroup group, ScoringEvent event);
bool isCombatEvent(ScoringEvent event);

/// Gives the player the badge for a feat, provided that he is authenticated, does not have it yet, and did it in front
/// of enough real opponents.
void awardBadge(GameType& gameType, const ClientInfo& player, Badge badge);

/// Null without a game, and for a game of another mode.
template <typename Mode>
Mode* findMode(const Game* game)
{
    return game ? dynamic_cast<Mode*>(game->getGameType()) : nullptr;
}

}  // namespace Vorn
