/*
 * Sets up a match between Ann and Bob for game mode tests, and supplies the moves and checks they
 * share. Actions go through the fixture and step the game, so the results have reached both sides
 * on return.
 */
#include "support/game/mode_test.h"

#include "vorn/core/base/string_utils.h"

namespace Vorn::Test {
namespace {

constexpr Point RunUp(-120, 0);

std::string describeScores(const Game& game)
{
    // Teams in index order, such as "3:1", or "3" for a single team.
    std::string text;
    for (S32 team = 0; team < game.getTeamCount(); ++team)
        text += (team > 0 ? ":" : "") + intToString(game.getPlayingTeam(team)->getScore());
    return text;
}

}  // namespace

void ModeTest::playInTeams(const std::string& level)
{
    play(level, "\nTeam Blue 0 0 1\nTeam Red 1 0 0\nSpawn 0 -3000 3000\nSpawn 1 3000 3000", RedTeam);
}

void ModeTest::playAlone(const std::string& level)
{
    play(level, "\nTeam Blue 0 0 1\nSpawn 0 -3000 3000", BlueTeam);
}

void ModeTest::play(std::string level, const std::string& teams, S32 bobsTeam)
{
    // The teams go in right after the first line, hence their leading newline. A text without a
    // newline gets them at its end.
    host(level.insert(std::min(level.find('\n'), level.size()), teams));
    ann = &join("Ann", BlueTeam);
    bob = &join("Bob", bobsTeam);
}

void ModeTest::visit(HeadlessClient& player, const Point& point)
{
    touch(player, point + RunUp);
    ASSERT_TRUE(flyTo(player, point));
    // Flying may end just near the point; this puts the ship exactly there, at rest.
    touch(player, point);
}

void ModeTest::respawn(HeadlessClient& player)
{
    // Must come first, as a player idle for too long does not respawn.
    stir(player);
    ASSERT_TRUE(waitForShip(player));
    ship(player).endSpawnShield();
    settle();
}

void ModeTest::dropItems(HeadlessClient& player)
{
    player.getGameType()->c2sDropItem();
    settle();
}

bool ModeTest::carriesFlag(const HeadlessClient& player) const
{
    return ship(player).isCarryingItem(FlagTypeNumber);
}

std::string ModeTest::score() const
{
    // Needs a settled game, or Ann's copy may lag behind.
    EXPECT_EQ(describeScores(*ann), describeScores(server()));
    return describeScores(server());
}

::testing::AssertionResult ModeTest::announced(const std::string& line) const
{
    return ::testing::AssertionResult(ann->messages.contains(line)) << ann->transcript();
}

std::string ModeTest::zoneAt(const std::string& start, const Point& centre)
{
    std::string line = start;
    // For centre (300, 0) the corners run 250 -50, 350 -50, 350 50, 250 50.
    for (const Point& corner : {Point(-50, -50), Point(50, -50), Point(50, 50), Point(-50, 50)})
        line += formatString(" %g %g", centre.x + corner.x, centre.y + corner.y);
    return line + "\n";
}

}  // namespace Vorn::Test
