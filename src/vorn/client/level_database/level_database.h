// What a player can ask of Starvault, the online level database, during a game. Both return at once, and tell the
// player of the outcome when it is known.
#pragma once

#include "vorn/core/base/types.h"

#include <string>

namespace Vorn {

class ClientGame;

/// Fetches a level and its generator into the levels folder, and adds it to a game that is being hosted.
void downloadLevel(ClientGame* game, const std::string& levelId);

/// Sends the player's vote on the current level: 1, 0 or -1. The game's ratings are confirmed or restored afterwards.
void submitLevelRating(ClientGame* game, S32 vote);

}  // namespace Vorn
