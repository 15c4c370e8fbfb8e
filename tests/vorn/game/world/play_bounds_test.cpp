// What the game holds in play of each costly kind is bounded whoever makes it: a spawn past the bound waits for room,
// a gun holds its fire, and an asteroid that is shot shrinks without breaking in two. The scripts' side is with the
// other objects that scripts put into play.

#include "support/game/game_fixture.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/items/asteroid.h"
#include "vorn/game/items/turret.h"
#include "vorn/game/world/damage_info.h"
#include "vorn/game/world/grid_database.h"

#include <algorithm>

namespace Vorn::Test {
namespace {

constexpr U32 Limit = 12;
constexpr const char* Nexus = "NexusGameType 10 8\nLevelName Nexus\nTeam Blue 0 0 1\nSpawn 0 0 0\n";

/// `count` lines of `line`, each at its own x far out of the way, as a level of spawns would have them.
std::string linesAlong(const char* line, S32 count)
{
    std::string lines;
    for (S32 i = 0; i < count; i++)
        lines += formatString(line, 3000 + i * 60) + "\n";
    return lines;
}

void hit(QbObject& victim)
{
    DamageInfo shot;
    shot.damageAmount = 1;
    victim.damageObject(&shot);
}

class PlayBoundsTest : public GameTest
{
protected:
    S32 count(U8 type) const { return server().getGameObjDatabase()->countOfType(type); }

    void deleteSome(U8 type, S32 howMany)
    {
        for (QbObject* object : objects<QbObject>())
            if (howMany > 0 && object->getObjectTypeNumber() == type) {
                object->deleteObject();
                --howMany;
            }
    }
};

TEST_F(PlayBoundsTest, SpawnsPastTheBoundWaitForRoomAndALevelWithinItLosesNothing)
{
    const struct
    {
        const char* name;
        const char* level;
        const char* spawn;
        PlayBounds::Kind kind;
        U8 made;
    } rows[] = {
        {"asteroids", OpenArena, "AsteroidSpawn %d 3000 1", PlayBounds::Kind::Asteroids, AsteroidTypeNumber},
        {"flags of a Nexus game", Nexus, "FlagSpawn -1 %d 3000 1", PlayBounds::Kind::Flags, FlagTypeNumber},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);

        // Thirty spawns of a second would make 150 in five seconds.
        host(row.level + linesAlong(row.spawn, 30));
        server().getPlayBounds().setLimit(row.kind, Limit);
        join("Ann");
        step(5000);
        EXPECT_EQ(count(row.made), Limit);

        // Those that waited come as soon as room is made, and no more.
        deleteSome(row.made, 5);
        EXPECT_EQ(count(row.made), Limit - 5);
        step(3 * TickMs);
        EXPECT_EQ(count(row.made), Limit);

        // Four spawns that stay within the bound make what they would without it.
        host(row.level + linesAlong(row.spawn, 4));
        server().getPlayBounds().setLimit(row.kind, Limit);
        join("Ann");
        const S32 before = count(row.made);  // a Nexus ship carries one for its flags
        step(2500);
        EXPECT_EQ(count(row.made), before + 8);
    }
}

TEST_F(PlayBoundsTest, ALevelsOwnObjectsAllComeIntoPlayAndItsSpawnsThenWait)
{
    host(std::string(OpenArena) + linesAlong("Asteroid %d -3000", 15) + "AsteroidSpawn 0 3000 1\n");
    server().getPlayBounds().setLimit(PlayBounds::Kind::Asteroids, Limit);
    join("Ann");
    step(3000);
    EXPECT_EQ(count(AsteroidTypeNumber), 15);
}

TEST_F(PlayBoundsTest, AnAsteroidShotInAFullGameShrinksAlone)
{
    host(std::string(OpenArena) + "Asteroid 500 500\nAsteroid -500 500\n");
    server().getPlayBounds().setLimit(PlayBounds::Kind::Asteroids, 2);
    Asteroid& first = object<Asteroid>(0);

    hit(first);
    EXPECT_EQ(count(AsteroidTypeNumber), 2);
    EXPECT_EQ(first.getInternalSizeIndex(), Asteroid::DefaultSizeIndex - 1);

    server().getPlayBounds().setLimit(PlayBounds::Kind::Asteroids, 3);
    hit(first);
    EXPECT_EQ(count(AsteroidTypeNumber), 3);
}

TEST_F(PlayBoundsTest, GunsHoldTheirFireWhileTheGameHoldsAsManyShotsAsItMay)
{
    // A turret fires every 150 ms at a ship in its sight, and a ship's phaser every 100 ms; each shot lives a second.
    const std::string corridor = "GameType 10 8\nTeam Blue 0 0 1\nTeam Red 1 0 0\nSpawn 0 -300 -100\nSpawn 1 300 100\n"
                                 "BarrierMaker 20 -2000 -210 2000 -210\nBarrierMaker 20 -2000 210 2000 210\n";
    const struct
    {
        const char* name;
        const char* turret;
        bool shipFires;
    } rows[] = {
        {"a turret", "Turret 0 0 -190\n", false},
        {"a ship", "", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        host(corridor + row.turret);
        server().getPlayBounds().setLimit(PlayBounds::Kind::Shots, 3);
        HeadlessClient& bob = join("Bob", 1);
        place(bob, {450, 100});  // far enough that some five shots are in flight at once
        bob.controls.angle = FloatPi;
        bob.controls.fire = row.shipFires;
        const auto mostShotsIn = [&](U32 ms) {
            S32 most = 0;
            for (U32 played = 0; played < ms; played += TickMs) {
                ship(bob).setHealth(1);  // the turret's target lives on
                tick();
                most = std::max(most, count(BulletTypeNumber));
            }
            return most;
        };

        EXPECT_EQ(mostShotsIn(3000), 3);
        // Room comes as the shots end, and the gun fires again.
        server().getPlayBounds().setLimit(PlayBounds::Kind::Shots, 100);
        const S32 most = mostShotsIn(1000);
        EXPECT_GT(most, 3);
    }
}

}  // namespace
}  // namespace Vorn::Test
