#pragma once

#include "vorn/core/base/types.h"

#include <string>

namespace Vorn {

class Game;
class GridDatabase;

/// What would make a level play badly. None of it stops the level from being saved or tested.
struct LevelProblems
{
    Vector<std::string> errors;
    Vector<std::string> warnings;

    bool empty() const { return errors.empty() && warnings.empty(); }
};

/// Checks the objects against the game's teams and rules.
LevelProblems findLevelProblems(const Game& game, const GridDatabase& level);

}  // namespace Vorn
