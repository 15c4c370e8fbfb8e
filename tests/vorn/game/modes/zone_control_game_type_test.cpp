/*
 * Flies the one flag through zones in a game of two teams and follows the score as zones change
 * hands. A zone is taken by visiting it with the flag, and the announcements, score and zones are
 * checked after the visits that matter, up to the touchdown and the win.
 */
#include "vorn/game/modes/zone_control_game_type.h"

#include "support/game/mode_test.h"
#include "vorn/game/items/flag_item.h"
#include "vorn/game/terrain/goal_zone.h"

namespace Vorn {
namespace {

constexpr Point West(-1000, 0);
constexpr Point East(1000, 0);

class ZoneControlTest : public Test::ModeTest
{};

TEST_F(ZoneControlTest, ZonesChangeHandsUntilOneTeamHasThemAll)
{
    playInTeams("ZoneControlGameType 10 4\nFlagItem -1 0 0\n" + zoneAt("GoalZone -1", West) +
                zoneAt("GoalZone -1", East));

    visit(*bob, East);
    // Without the flag a visit takes nothing.
    EXPECT_EQ(score(), "0:0");
    visit(*bob, {0, 0});
    visit(*bob, East);
    EXPECT_TRUE(announced("Bob of team Red has the flag!"));
    EXPECT_TRUE(announced("Bob captured an unclaimed zone!"));
    EXPECT_EQ(score(), "0:1");

    kill(*bob, *ann);
    visit(*ann, East);
    EXPECT_TRUE(announced("Ann captured a zone from team Red!"));
    // A zone that changes hands moves its point along, from Red to Blue.
    EXPECT_EQ(score(), "1:0");

    visit(*ann, West);
    EXPECT_TRUE(announced("Team Blue scored a touchdown!"));
    // The touchdown brings no points of its own: the 2 are for the two zones. The flag and zones
    // are reset, the score stays.
    EXPECT_EQ(score(), "2:0");
    EXPECT_TRUE(object<FlagItem>().isAtHome());
    for (const GoalZone* zone : ann->objects<GoalZone>())
        EXPECT_EQ(zone->getTeam(), TeamNeutral);

    // Drops the messages heard so far, or the first touchdown would spoil the last check.
    ann->forget();
    // The flag first, then two zones: 2 + 2 reaches the winning score of 4.
    for (const Point& stop : {Point(), West, East})
        visit(*ann, stop);
    EXPECT_TRUE(announced("Team Blue wins the game!"));
    EXPECT_FALSE(ann->wasTold("touchdown"));
}

TEST_F(ZoneControlTest, HostileZoneMustBeTakenToo)
{
    playInTeams("ZoneControlGameType 10 8\nFlagItem -1 0 0\n" + zoneAt("GoalZone -2", West) +
                zoneAt("GoalZone 1", East));

    visit(*ann, {0, 0});
    visit(*ann, East);
    EXPECT_FALSE(ann->wasTold("touchdown"));

    visit(*ann, West);
    EXPECT_TRUE(ann->wasTold("touchdown"));
    // Red loses a point for the zone taken from it though it had none, so its score goes below
    // zero.
    EXPECT_EQ(score(), "2:-1");
}

}  // namespace
}  // namespace Vorn
