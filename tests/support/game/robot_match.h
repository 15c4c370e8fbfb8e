#pragma once

#include "support/game/game_fixture.h"

#include <map>

namespace Vorn {
class Robot;
}

namespace Vorn::Test {

/// The file names of the levels that come with the game.
Vector<std::string> getShippedLevelNames();

/// Hosts one of them, with its generator if it has one.
ServerGame& hostShippedLevel(GameFixture& fixture, const std::string& fileName);

/// A game of standard robots only, played as fast as it can be computed.
class RobotMatch
{
public:
    /// Fills the fixture's running level with robots: three for each team, or six without teams.
    explicit RobotMatch(GameFixture& fixture);
    ~RobotMatch();
    RobotMatch(const RobotMatch&) = delete;
    RobotMatch& operator=(const RobotMatch&) = delete;

    /// Plays until the game is over, or until the condition holds.
    void play(const std::function<bool()>& isDone = {});

    /// The best result of a team or a player at what the mode is about.
    S32 getObjectiveScore() const;
    U32 getElapsedMs() const { return mFixture.gameType().getElapsedGameTime(); }
    /// The longest time that a living robot has spent in one spot, and where that was.
    U32 getLongestStandstillMs() const { return mLongestStandstill.ms; }
    Point getStandstillPos() const { return mLongestStandstill.pos; }

private:
    struct Standstill
    {
        Point pos;
        U32 ms = 0;
    };

    void watchRobots();

    GameFixture& mFixture;
    S32 mCoresAtStart;
    std::map<const Robot*, Standstill> mStandstills;
    Standstill mLongestStandstill;
};

}  // namespace Vorn::Test
