/*
 * Checks flight and energy by giving a ship on the server single moves of a chosen length and
 * comparing the result with exact figures. A move takes effect within the call, so the tests read
 * the ship on the next line and need not step the game. State carries over from move to move,
 * which is why many tests first place the ship, fill its energy or send a move of 0 ms. Other
 * tests check walls, rewinding and the grid used for searches.
 */
#include "support/core/shapes.h"
#include "support/game/game_fixture.h"
#include "vorn/game/weapons/projectile.h"

namespace Vorn {
namespace {

using Test::HeadlessClient;

class ShipFlightTest : public Test::GameTest
{
protected:
    /// Gives the ship one move, as if it had come from its player.
    static void apply(Ship& ship, Move move, U32 ms)
    {
        // The move is a copy, so callers can use theirs again with another length.
        move.time = ms;
        ship.setCurrentMove(move);
        ship.idle(IdleCallPath::ServerClientMove);
    }
};

TEST_F(ShipFlightTest, ModulesChangeAccelerationAndTopSpeed)
{
    struct Case
    {
        const char* modules;
        F32 speedAfter100Ms;
        F32 topSpeed;
    };

    host();
    HeadlessClient& ann = join("Ann");
    Move forward(1, 0, 0);
    forward.modulePrimary[0] = true;

    // Speed grows by 2500 a second, which makes 250 in 100 ms; Turbo doubles that and Armor cuts
    // it to 875. Even with Armor, 600 ms would give 525, so each row reaches its top speed by the
    // second check.
    for (const Case& row : {Case{"Sensor,Shield", 250, 450}, {"Turbo,Shield", 500, 700}, {"Armor,Shield", 87.5, 450}}) {
        equip(ann, std::string(row.modules) + ",Phaser,Mine,Burst");
        place(ann, {});
        // Presses the module without flying, so that it is already on when the measured 100 ms
        // begin.
        apply(ship(ann), forward, 0);

        apply(ship(ann), forward, 100);
        EXPECT_FLOAT_EQ(ship(ann).getVel().x, row.speedAfter100Ms) << row.modules;
        apply(ship(ann), forward, 500);
        EXPECT_FLOAT_EQ(ship(ann).getVel().x, row.topSpeed) << row.modules;
    }
}

TEST_F(ShipFlightTest, BoostTurnsAllEnergyIntoSpeed)
{
    host();
    Ship& flier = ship(join("Ann"));
    flier.creditEnergy(ShipEnergyCapacity);
    Move boost(1, 0, 0);
    // 200 ms would give 500, so the ship is at its normal top speed of 450 before it boosts.
    apply(flier, boost, 200);

    boost.moduleSecondary[0] = true;
    // Even a move without length spends the energy. The gain in speed is read after the next move.
    apply(flier, boost, 0);
    EXPECT_EQ(flier.getEnergy(), 0);

    apply(flier, boost, 10);
    // Full energy adds 2500, and 10 ms of braking at 2500 a second take 25 away: 2925.
    EXPECT_FLOAT_EQ(flier.getVel().x, 450 + 2500 - 25) << "so fast that thrust only brakes";
}

TEST_F(ShipFlightTest, NeverLeavesAClosedRoomAtAnyTickLength)
{
    // Thin walls with right-angled, sharp and jutting corners.
    host(std::string(Vorn::Test::OpenArena) +
         "BarrierMaker 2 -300 -300 300 -300 900 -280 300 0 300 300 0 120 -300 300 -300 -300");
    Ship& flier = ship(join("Ann"));
    const GridDatabase& world = *server().getGameObjDatabase();

    for (const U32 tickMs : {1u, 10u, 33u, 127u, 512u, 5000u}) {
        // 48 headings, 7.5 degrees apart.
        for (F32 heading = 0; heading < Float2Pi; heading += Float2Pi / 48) {
            Move move(std::cos(heading), std::sin(heading), heading);
            move.modulePrimary[0] = true;
            flier.placeAt({}, true);
            // 3200 is the boost's 2500 on top of the turbo's 700.
            flier.setActualVel(Point(move.x, move.y) * 3200);  // a full boost on top of the turbo

            // At least 1500 ms and at least four moves: ticks of 127 ms make 12 moves, ticks of
            // 5000 ms make 4.
            for (U32 flown = 0; flown < std::max(1500u, 4 * tickMs); flown += tickMs) {
                // Filled up before each move, because Turbo would otherwise run out of energy and
                // slow the ship.
                flier.creditEnergy(ShipEnergyCapacity);
                apply(flier, move, tickMs);
            }

            const Point end = flier.getPos();
            // From inside, a wall blocks the view in all four directions, since the room is at
            // most 1200 across. From outside, at least one direction is open.
            for (const Point& outward : {Point(1, 0), Point(-1, 0), Point(0, 1), Point(0, -1)})
                ASSERT_FALSE(world.pointCanSeePoint(end, end + outward * 2000))
                    << "escaped to " << end.toString() << " with ticks of " << tickMs << " ms, heading " << heading;
        }
    }
}

TEST_F(ShipFlightTest, RewindingRepeatsTheSameFlight)
{
    host();
    Ship& flier = ship(join("Ann"));
    Move move(0.6f, -0.8f, 1);
    move.modulePrimary[0] = true;
    // Gets the ship moving first, so that the snapshot has a velocity to restore.
    apply(flier, move, 50);

    move.moduleSecondary[0] = true;
    const auto flyOn = [&] {
        for (S32 i = 0; i < 5; ++i)
            apply(flier, move, 17);
        return std::tuple(flier.getPos(), flier.getVel(), flier.getEnergy());
    };

    ControlObjectData snapshot;
    flier.snapshotPrediction(snapshot);
    const auto first = flyOn();
    // Brings back the energy as well. Without it the second flight could not boost like the first.
    flier.applyPredictionSnapshot(snapshot);

    // Compared without tolerance, since any small difference would grow with each repeated move.
    EXPECT_EQ(flyOn(), first);
}

TEST_F(ShipFlightTest, GridFindsTheShipWhereItsMovesEnded)
{
    host();
    Ship& flier = ship(join("Ann"));
    const GridDatabase& world = *server().getGameObjDatabase();
    const Move move(0.6f, -0.8f, 1);

    for (S32 tick = 0; tick < 40; ++tick) {  // across several cells of the grid
        apply(flier, move, 33);
        // The search covers only a small square at the ship's position, so an entry left behind in
        // an earlier cell would soon be missed.
        ASSERT_TRUE(world.query(isShipType, Rect(flier.getPos(), 1)).contains(&flier)) << "after tick " << tick;
    }
}

TEST_F(ShipFlightTest, ShipThatRoundingCarriesIntoAnotherCellComesLastInItsNewBuckets)
{
    host();
    Ship& first = ship(join("Ann"));
    Ship& second = ship(join("Bob"));
    const GridDatabase& world = *server().getGameObjDatabase();
    // The extent reaches 34 beyond the centre, so the rounding carries its edge from just short of 256 onto it.
    first.placeAt({222 - 0.003f, 100}, true);
    second.placeAt({240, 100}, true);
    // A move without thrust, so that rounding alone shifts the ship.
    apply(first, Move(0, 0, 0), 33);

    EXPECT_EQ(first.getPos().x, 222.0f);
    const auto found = world.query(isShipType, Rect(Point(250, 100), 20.0f));
    ASSERT_EQ(found.size(), 2u);
    // Bob's ship was placed later and would come first, had Ann's not been entered anew in the
    // cell beyond 256.
    EXPECT_EQ(found[0], &first) << "a search meets the newest entry first";
}

// Energy

TEST_F(ShipFlightTest, RechargesFasterWhenLeftAlone)
{
    host();
    Ship& flier = ship(join("Ann"));
    const auto gainOver = [&](const Move& move, U32 ms) {
        // The credit may be negative, so each measurement starts at exactly 20000.
        flier.creditEnergy(20000 - flier.getEnergy());
        apply(flier, move, ms);
        return flier.getEnergy() - 20000;
    };

    // 8 units a millisecond while thrusting. The idle ship gains no more for 1900 ms; after that,
    // 100 ms bring 4800, which is 48 a millisecond. Thrust ends the faster rate at once.
    EXPECT_EQ(gainOver(Move(1, 0, 0), 100), 800);
    EXPECT_EQ(gainOver(Move(), 1900), 1900 * 8);
    EXPECT_EQ(gainOver(Move(), 100), 4800);
    EXPECT_EQ(gainOver(Move(1, 0, 0), 100), 800);
}

TEST_F(ShipFlightTest, EmptyShipLosesItsModulesUntilItRecovers)
{
    host();
    Ship& flier = ship(join("Ann"));
    Move shield;
    shield.modulePrimary[1] = true;

    apply(flier, shield, 10);
    EXPECT_TRUE(flier.primaryActive(ModuleShield));
    apply(flier, shield, 5000);
    EXPECT_EQ(flier.getEnergy(), 0);

    // The control stays held throughout, but an emptied ship may not use its modules until it has
    // more than 15000.
    while (flier.getEnergy() <= 15000) {
        apply(flier, shield, 100);
        EXPECT_FALSE(flier.primaryActive(ModuleShield));
    }
    // The first move notices the recovery, the second switches the shield on.
    apply(flier, shield, 10);
    apply(flier, shield, 10);
    EXPECT_TRUE(flier.primaryActive(ModuleShield));
}

TEST_F(ShipFlightTest, SpawnShieldStopsRechargeButNotTheFloor)
{
    host();
    Ship& flier = ship(join("Ann"));
    flier.resetForSpawn({});
    Move move;

    apply(flier, move, 1000);
    EXPECT_EQ(flier.getEnergy(), 80000);

    // Modules still cost energy under the spawn shield, and using one does not take that shield
    // down. The thrust below does.
    move.modulePrimary[1] = true;
    apply(flier, move, 3000);
    EXPECT_EQ(flier.getEnergy(), 0);
    EXPECT_TRUE(flier.isSpawnShieldUp());

    apply(flier, Move(1, 0, 0), 1);
    EXPECT_FALSE(flier.isSpawnShieldUp());
}

TEST_F(ShipFlightTest, RateOfFireDoesNotDependOnTheTick)
{
    host();
    HeadlessClient& ann = join("Ann");
    const Statistics& statistics = *info(ann).getStatistics();
    Move fire;
    fire.fire = true;

    for (const U32 tickMs : {4u, 32u, 240u}) {
        apply(ship(ann), Move(), 5000);
        // Pulls the trigger before counting, so a shot fired at once is not among the nine.
        apply(ship(ann), fire, 0);
        const U32 before = statistics.getShots(WeaponPhaser);
        for (U32 held = 0; held < 960; held += tickMs)
            apply(ship(ann), fire, tickMs);

        // Each tick length divides 960 evenly. With 240 ms there are only four moves, so a single
        // move has to fire several shots.
        EXPECT_EQ(statistics.getShots(WeaponPhaser) - before, 9u) << tickMs;
    }
}

TEST_F(ShipFlightTest, ShipOfALevelLineWorksWithoutAPlayer)
{
    host(std::string(Vorn::Test::OpenArena) + "Ship 0 500 20\nShip 1 2");
    // The second Ship line lacks a coordinate and adds no ship.
    ASSERT_EQ(objects<Ship>().size(), 1);
    Ship& stray = object<Ship>();
    EXPECT_EQ(stray.toLevelCode(), "Ship -1 500 20");

    Move move(1, 0, 0);
    move.fire = move.modulePrimary[1] = true;
    apply(stray, move, 10);
    EXPECT_EQ(objects<Projectile>().size(), 1);

    EXPECT_TRUE(stray.applyLoadout(LoadoutTracker("Cloak,Armor,Triple,Mine,Burst")));
    // Here a ship dies with no player to whom the death could be counted.
    stray.setHealth(0);
    EXPECT_TRUE(stray.isDestroyed());
}

}  // namespace
}  // namespace Vorn
