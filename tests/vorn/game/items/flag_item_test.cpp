/*
 * Puts flags on a hosted two-team level and checks where they come to rest, what stops them and
 * when a ship can take them. The tests append their own lines to a shared level header, then drive
 * a flag directly through calls such as mountToShip, setZone and collide. Results are read on the
 * server and, for the zone, also on a joined client, whose copy is compared after settle().
 */
#include "vorn/game/items/flag_item.h"

#include "support/game/game_fixture.h"
#include "vorn/game/terrain/goal_zone.h"

namespace Vorn::Test {
namespace {

// Ends with a line break, so a test can append its own level lines directly.
const std::string TwoTeams = "CTFGameType 10 8\nTeam Blue 0 0 1\nTeam Red 1 0 0\nSpawn 0 0 0\nSpawn 1 0 0\n";

class FlagTest : public GameTest
{};

TEST_F(FlagTest, GoesHomeToAFreeSpawnOfItsTeam)
{
    host(TwoTeams + "FlagItem 1 300 0\nFlagItem 1 300 200\nFlagItem 0 -300 0");
    HeadlessClient& ann = join("Ann", 0);
    FlagItem& flag = object<FlagItem>();

    // The other flag of team 1 keeps its place at (300, 200), which leaves (300, 0) as the free
    // spawn on each round.
    for (U32 drops = 1; drops <= 8; ++drops) {
        flag.mountToShip(&ship(ann));
        flag.dismount(DismountMode::Normal);
        EXPECT_FALSE(flag.isAtHome());
        EXPECT_EQ(info(ann).getStatistics()->mFlagDrop, drops);

        flag.sendHome();
        EXPECT_TRUE(flag.isAtHome());
        EXPECT_EQ(flag.getPos(), Point(300, 0));
    }
    EXPECT_FALSE(log().contains("LEVEL ERROR"));

    // At home it takes up the last free point itself.
    flag.sendHome();
    EXPECT_TRUE(log().contains("has no flag spawn points for team 1"));
    EXPECT_EQ(flag.getPos(), Point(300, 0));
}

TEST_F(FlagTest, BouncesOffWallsAndFieldsButPassesHostileFields)
{
    // Two walls form a lane at y 750. The flag starts at x 100, passes the field of team -2 at x
    // 200 and turns at the field of team 0 at x 400, hence near 370.
    host(TwoTeams + "BarrierMaker 20 -900 600 900 600\nBarrierMaker 20 -900 900 900 900\n"
                    "ForceFieldProjector -2 200 620\nForceFieldProjector 0 400 620\nFlagItem 0 100 750");
    join("Ann", 0);

    FlagItem& flag = object<FlagItem>();
    flag.setActualVel({500, 0});
    ASSERT_TRUE(stepUntil([&] { return flag.getVel().x < 0; }));
    EXPECT_NEAR(flag.getPos().x, 370, 10);
}

TEST_F(FlagTest, AThrownFlagCannotBeTakenAtOnce)
{
    host(TwoTeams);
    HeadlessClient& ann = join("Ann", 0);
    auto* flag = new FlagItem({300, 0}, {}, true);
    flag->addToGame(&server(), server().getGameObjDatabase());

    // The ship touches the flag at 400 ms and again at 600 ms, so the wait after a throw has to
    // end between the two.
    step(400);
    flag->collide(&ship(ann));
    EXPECT_FALSE(flag->isMounted());
    step(200);
    flag->collide(&ship(ann));
    EXPECT_TRUE(flag->isMounted());
}

TEST_F(FlagTest, ClientsLearnItsZone)
{
    host(TwoTeams + "FlagItem 1 300 0\nGoalZone 0 250 -50 350 -50 350 50");
    object<FlagItem>().setZone(&object<GoalZone>());
    HeadlessClient& ann = join("Ann", 0);
    settle();
    EXPECT_EQ(ann.objects<FlagItem>()[0]->getZone(), ann.objects<GoalZone>()[0]);
    EXPECT_TRUE(object<GoalZone>().hasFlag());

    object<FlagItem>().setZone(nullptr);
    settle();
    EXPECT_EQ(ann.objects<FlagItem>()[0]->getZone(), nullptr);
    EXPECT_FALSE(object<GoalZone>().hasFlag());
}

}  // namespace
}  // namespace Vorn::Test
