/// The table of all players that the game screen shows on request and at the end of a game: one section for each
/// team, two to a row, or without teams a single one.
#pragma once

#include "vorn/client/hud/hud_plan.h"
#include "vorn/core/base/point.h"

namespace Vorn {

class Game;

/// The game must have a level. The table is centred, but moves up and shrinks to stay above `lowestY`.
void renderScoreboard(const Game& game, S32 lowestY);
/// The rows that its frame takes; none when it would draw nothing.
CanvasBand getScoreboardFrame(const Game& game, S32 lowestY);

/// Where the pieces of one player's line go, left of the name and after it.
struct PlayerLinePlaces
{
    S32 symbolSize;
    Point symbol;  ///< The top left of the role symbol.
    Point level;   ///< The top left of the experience level.
    Point firstBadge;
    F32 badgeRadius;
};

/// `name` is the top left of the name, and `symbolWidth` the width of the widest role symbol, which stand before it.
PlayerLinePlaces placePlayerLine(const Point& name, S32 lineHeight, S32 nameWidth, S32 symbolWidth);

/// The bits of the badges that the scoreboard shows of those in the set: those with a picture, and of an award's ranks
/// only the best.
U32 getShownBadges(U32 badges);

}  // namespace Vorn
