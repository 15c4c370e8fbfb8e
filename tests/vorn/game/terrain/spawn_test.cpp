/*
 * Runs the countdowns of asteroid and flag spawns on a hosted game, stepping the clock to the tick
 * where something should appear. A client that joins midway must show the time that is left and
 * not a full period.
 */
#include "vorn/game/terrain/spawn.h"

#include "support/game/game_fixture.h"
#include "vorn/game/items/asteroid.h"

namespace Vorn::Test {
namespace {

using SpawnTest = GameTest;

TEST_F(SpawnTest, AsteroidsComeOncePerPeriodAndALateClientSeesWhatIsLeft)
{
    host(std::string(OpenArena) + "AsteroidSpawn 300 200 20\n");
    join("Ann");
    step(5000);
    HeadlessClient& late = join("Bob");
    settle();

    const U32 left = object<AsteroidSpawn>().getTimeUntilSpawn();
    ASSERT_EQ(late.objects<AsteroidSpawn>().size(), 1);
    const AsteroidSpawn& ghost = *late.objects<AsteroidSpawn>()[0];
    EXPECT_LT(left, 15000);
    EXPECT_NEAR(ghost.getTimeUntilSpawn(), left, 200);

    // Stops one tick short, so that the asteroid has to come in exactly the next one.
    step(left - TickMs);
    EXPECT_TRUE(objects<Asteroid>().empty());
    tick();
    EXPECT_LT(object<Asteroid>().getPos().distanceTo({300, 200}), 5);
    EXPECT_NEAR(object<Asteroid>().getVel().len(), 250, 0.1f);

    settle();
    // The countdown has started again from 20000, and settling has used up about 300 of it.
    EXPECT_NEAR(ghost.getTimeUntilSpawn(), 19700, 200);
}

TEST_F(SpawnTest, TimesOutOfRangeStopOrCapTheCountdown)
{
    EXPECT_EQ(AsteroidSpawn({}, 0).getTimeUntilSpawn(), 0);
    EXPECT_EQ(AsteroidSpawn({}, -5).getTimeUntilSpawn(), 0);
    // In milliseconds this is 4294968000, which would wrap to 704 in 32 bits.
    EXPECT_EQ(AsteroidSpawn({}, 4294968).getTimeUntilSpawn(), S32Max);
}

TEST_F(SpawnTest, FlagSpawnReleasesFlagsInNexusGamesOnly)
{
    const auto countFlagsReleased = [this](const std::string& gameTypeLine) {
        host(gameTypeLine + "\nTeam Blue 0 0 1\nSpawn 0 0 0\nFlagSpawn -1 900 900 10\n");
        join("Ann");
        const GridDatabase& database = *server().getGameObjDatabase();
        // Counted after the join, so that only flags released during the ten seconds make a
        // difference.
        const S32 before = database.getObjectCount(FlagTypeNumber);
        step(10000);
        return database.getObjectCount(FlagTypeNumber) - before;
    };

    EXPECT_EQ(countFlagsReleased("GameType 10 8"), 0);
    EXPECT_EQ(countFlagsReleased("NexusGameType 10 1 15 5000"), 1);
}

}  // namespace
}  // namespace Vorn::Test
