#pragma once

#include "support/game/game_fixture.h"

namespace Vorn::Test {

inline constexpr S32 BlueTeam = 0;
inline constexpr S32 RedTeam = 1;

/// A match in open space between Ann, of Blue, and Bob, of Red or in a game without teams also of Blue. The spawn
/// points are far from the origin, around which the level's own objects belong.
class ModeTest : public GameTest
{
protected:
    /// The first line of `level` is its game type.
    void playInTeams(const std::string& level);
    void playAlone(const std::string& level);

    /// Flies the last stretch to the point, from the west, so that the ship touches what is there.
    void visit(HeadlessClient& player, const Point& point);
    /// Waits for the player's next ship.
    void respawn(HeadlessClient& player);
    /// As the player's key would.
    void dropItems(HeadlessClient& player);
    bool carriesFlag(const HeadlessClient& player) const;

    /// The teams' scores, such as "2:0". The test fails unless Ann sees the same.
    std::string score() const;
    /// Whether Ann has been shown exactly this line.
    ::testing::AssertionResult announced(const std::string& line) const;

    /// The level line of a square zone, 100 units wide: `zoneAt("GoalZone 0", {500, 0})`.
    static std::string zoneAt(const std::string& start, const Point& centre);

    HeadlessClient* ann = nullptr;
    HeadlessClient* bob = nullptr;

private:
    void play(std::string level, const std::string& teams, S32 bobsTeam);
};

}  // namespace Vorn::Test
