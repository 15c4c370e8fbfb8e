#pragma once

#include "vorn/core/base/point.h"

#include <string>

namespace Vorn {

class GameClient;
class GameType;

/// The block in the lower right corner of the game screen. From the bottom up: the clock with the mode's initials
/// and the winning score, whatever the mode adds, and the scores of the teams or of the best players.
class TimeLeftRenderer
{
public:
    struct Standing
    {
        std::string name;
        S32 score;
    };

    /// The game must have a level.
    explicit TimeLeftRenderer(const GameClient& game);

    /// Returns the size of the block; without `draw` it only measures. The scoreboard makes the scores needless.
    Point render(bool scoreboardVisible, bool draw) const;

    /// For a game without teams: the leader, and below him the local player or, if he leads, the runner-up.
    Vector<Standing> getStandings() const;

private:
    /// Returns the top left corner.
    Point renderClock(bool draw) const;
    S32 getClockWidth() const;
    // These two return their height.
    S32 renderTeamScores(S32 bottom, bool draw) const;
    S32 renderIndividualScores(S32 bottom, bool draw) const;

    const GameClient& mGame;
    const GameType& mGameType;
    S32 mRight;
    S32 mBottom;
};

}  // namespace Vorn
