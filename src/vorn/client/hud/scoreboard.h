/// The table of all players that the game screen shows on request and at the end of a game: one section for each
/// team, two to a row, or without teams a single one.
#pragma once

#include "vorn/client/hud/hud_plan.h"

namespace Vorn {

class Game;

/// The game must have a level. The table is centred, but moves up and shrinks to stay above `lowestY`.
void renderScoreboard(const Game& game, S32 lowestY);
/// The rows that its frame takes; none when it would draw nothing.
CanvasBand getScoreboardFrame(const Game& game, S32 lowestY);

/// The bits of the badges that the scoreboard shows of those in the set.
U32 getShownBadges(U32 badges);

}  // namespace Vorn
