/*
 * Plays out damage, repair, cloaking, death and scripting on a hosted server. Players act through
 * the controls of their clients, which reach the server as the game is stepped, while setters
 * called on a ship change the server's copy at once. What a player should notice is then checked
 * on the client's own copy, its sounds or its messages. A second fixture runs Lua code against one
 * ship with a player and one without.
 */
#include "support/core/script_test.h"
#include "support/game/game_fixture.h"
#include "vorn/game/items/resource_item.h"
#include "vorn/game/terrain/teleporter.h"

namespace Vorn {
namespace {

using Test::HeadlessClient;

// The Specials line is what allows the Engineer module in a loadout; a level without it refuses
// the module. The two spawns put the teams 200 apart on one line.
constexpr const char* TwoTeams = "GameType 10 8\nSpecials Engineer\nTeam Blue 0 0 1\nTeam Red 1 0 0\n"
                                 "Spawn 0 0 0\nSpawn 1 200 0\n";

class ShipCombatTest : public Test::GameTest
{
protected:
    F32 opacityOfTo(const HeadlessClient& player, const HeadlessClient& viewer)
    {
        // The order matters: the first ship is the one looked at, the second the one looking, and
        // both are the server's copies.
        return ship(player).cloakOpacityFor(&ship(viewer));
    }
};

TEST_F(ShipCombatTest, ArmorAndShieldsLessenAHit)
{
    host(TwoTeams);
    HeadlessClient& ann = join("Ann", 0);
    HeadlessClient& bob = join("Bob", 1);
    // Health is filled up first, so that each result is the loss from this shot alone. The 500 ms
    // give the shot time to arrive.
    const auto damageOfAShot = [&] {
        ship(bob).setHealth(1);
        fireAt(ann, ship(bob).getPos());
        step(500);
        return 1 - ship(bob).getHealth();
    };

    EXPECT_NEAR(damageOfAShot(), 0.19, 1e-5);
    EXPECT_EQ(info(ann).getStatistics()->getHits(WeaponPhaser), 1u);
    EXPECT_EQ(info(bob).getStatistics()->getHitBy(WeaponPhaser), 1u);
    EXPECT_NEAR(bob.getLocalPlayerShip()->getHealth(), 0.81, 0.01);

    equip(bob, "Armor,Shield,Phaser,Mine,Burst");
    EXPECT_TRUE(bob.wasTold("Ship loadout configuration updated."));
    // Armor lets through two fifths of a hit: 0.19 * 0.4 = 0.076.
    EXPECT_NEAR(damageOfAShot(), 0.076, 1e-5);

    // Index 1 is the second module of the loadout, here the Shield. A control does nothing by
    // itself; the slot decides what it switches on.
    bob.controls.modulePrimary[1] = true;
    EXPECT_EQ(damageOfAShot(), 0) << "the shield";

    // The Shield is released first, so that only the spawn shield can stop the next shot.
    bob.controls = {};
    ship(bob).resetForSpawn({200, 0});
    EXPECT_EQ(damageOfAShot(), 0) << "the spawn shield";
}

TEST_F(ShipCombatTest, BlastPushesAShieldedShip)
{
    host();
    HeadlessClient& ann = join("Ann");
    ann.controls.modulePrimary[1] = true;
    // The shield has to be up on the server before the blast, which is applied there directly.
    step(200);

    DamageInfo blast{.collisionPoint = {}, .impulseVector = {800, 0}, .damageAmount = 0.5f};
    blast.damageType = DamageType::Area;
    ship(ann).damageObject(&blast);
    step(1000);

    // The blast would have taken half of the health. The shield stops the damage but not the
    // impulse.
    EXPECT_EQ(ship(ann).getHealth(), 1);
    EXPECT_GT(ship(ann).getPos().x, 100);
    // The client's controls had no part in the push, yet its ship has to end at exactly the
    // server's position.
    EXPECT_EQ(ann.getLocalPlayerShip()->getPos(), ship(ann).getPos());
}

TEST_F(ShipCombatTest, RepairHealsFriendsOnly)
{
    host(TwoTeams);
    HeadlessClient& ann = join("Ann", 0);
    HeadlessClient& bob = join("Bob", 1);
    HeadlessClient& cat = join("Cat", 0);
    equip(ann, "Repair,Shield,Phaser,Mine,Burst");
    place(ann, {0, 0});
    // Bob and Cat are equally far from Ann and equally hurt, so only their teams can explain the
    // difference in healing.
    place(bob, {0, 100});
    place(cat, {100, 0});
    ship(bob).setHealth(0.5f);
    ship(cat).setHealth(0.5f);

    ann.controls.modulePrimary[0] = true;
    step(1000);
    // About 0.16 of health a second. The missing 0.34 then takes a little over 2 seconds, which
    // the next 2500 ms cover.
    EXPECT_NEAR(ship(cat).getHealth(), 0.66, 0.02);
    EXPECT_TRUE(bob.heard(SFXRepairActive));

    step(2500);
    EXPECT_EQ(ship(cat).getHealth(), 1);
    EXPECT_EQ(ship(bob).getHealth(), 0.5f);
    // The control is still held, so the module has stopped on its own.
    EXPECT_FALSE(ship(ann).primaryActive(ModuleRepair)) << "nothing is left to repair";
}

TEST_F(ShipCombatTest, CloakHidesFromEnemiesWithoutASensor)
{
    host(TwoTeams);
    HeadlessClient& ann = join("Ann", 0);
    HeadlessClient& bob = join("Bob", 1);
    equip(ann, "Cloak,Shield,Phaser,Mine,Burst");
    ann.controls.modulePrimary[0] = true;
    step(500);

    EXPECT_FALSE(ship(ann).isVisible(false));
    EXPECT_EQ(opacityOfTo(ann, bob), 0);
    // A player still sees his own cloaked ship, at a quarter of its opacity.
    EXPECT_EQ(opacityOfTo(ann, ann), 0.25f);

    equip(bob, "Sensor,Shield,Phaser,Mine,Burst");
    // Ann stands at the origin, so Bob's x is the distance. The opacity falls as he moves away,
    // and beyond 500 his sensor finds nothing.
    for (const auto& [distance, opacity] : {std::pair(100, 0.4), {400, 0.0626}, {600, 0}}) {
        place(bob, {distance, 0});
        EXPECT_NEAR(opacityOfTo(ann, bob), opacity, 1e-4) << distance;
        EXPECT_EQ(ship(bob).detectsCloakedViewer(&ship(ann)), distance < 500);
    }

    fireAt(ann, {0, 100});
    step(100);
    EXPECT_TRUE(ship(ann).isVisible(false)) << "a shot drops the cloak";
}

TEST_F(ShipCombatTest, DeathCountsOnceAndDropsTheCargo)
{
    host(std::string(TwoTeams) + "ResourceItem 0 300");
    HeadlessClient& ann = join("Ann", 0);
    HeadlessClient& bob = join("Bob", 1);
    equip(ann, "Engineer,Shield,Phaser,Mine,Burst");
    Ship& victim = ship(ann);
    object<ResourceItem>().mountToShip(&victim);

    // Only the first zero may kill. The health of 1 must not revive a dead ship, and neither the
    // second zero nor kill() may count another death.
    victim.setHealth(0);
    victim.setHealth(1);
    victim.setHealth(0);
    victim.kill();
    settle();

    EXPECT_EQ(victim.getHealth(), 0);
    EXPECT_EQ(info(ann).getStatistics()->getDeaths(), 1u);
    EXPECT_FALSE(object<ResourceItem>().isMounted());
    EXPECT_TRUE(bob.heard(SFXShipExplode));

    stir(ann);
    ASSERT_TRUE(waitForShip(ann));
    // The ship is looked up again, because the reference above belongs to the one that died.
    EXPECT_FALSE(ship(ann).isDestroyed());
}

TEST_F(ShipCombatTest, ForgetsAnUnfinishedTeleporterThatWasRemoved)
{
    host(std::string(Vorn::Test::OpenArena) + "Teleporter 500 0 900 0");
    Ship& builder = ship(join("Ann"));
    builder.setPendingTeleporter(&object<Teleporter>());

    object<Teleporter>().removeForScript();
    settle();

    EXPECT_EQ(builder.getEngineeredTeleporter(), nullptr);
    // Dying must also work once the teleporter that the ship was building is gone.
    builder.kill();
}

class ShipScriptTest : public Test::GameTest
{
protected:
    void SetUp() override
    {
        host(std::string(Vorn::Test::OpenArena) + "ResourceItem 0 300\nShip 0 900 0");
        script.emplace();
        ASSERT_TRUE(script->prepareEnvironment());
        // Taken before Ann joins, while the level's ship is the only one. It has no player, which
        // the scripts have to cope with.
        script->setGlobal<QbObject>("stray", &object<Ship>());

        ann = &join("Ann");
        script->setGlobal<QbObject>("ship", &ship(*ann));
    }

    // Gives the returned values as text with spaces between them, or the text of the error if the
    // code failed.
    std::string run(const std::string& code) { return script->run(code); }

    HeadlessClient* ann = nullptr;
    // As the last member it is destroyed first, so the script goes before the game whose ships it
    // refers to.
    std::optional<Vorn::Test::PlainScript> script;
};

TEST_F(ShipScriptTest, ReadsAndChangesTheShip)
{
    object<ResourceItem>().mountToShip(&ship(*ann));
    EXPECT_EQ(run("return #ship:getMountedItems(), #ship:getMountedItems(7), #ship:getMountedItems(7, 3)"), "1 0 1");
    EXPECT_EQ(run("return ship:isAlive(), ship:hasFlag(), ship:getPlayerInfo():getName()"), "true false Ann");

    EXPECT_EQ(run("ship:setEnergy(0.25) return ship:getEnergy()"), "0.25");
    settle();
    // Scripts see energy as a fraction, the ship counts it in units; the 3000 are such units.
    EXPECT_NEAR(ann->getLocalPlayerShip()->getEnergy(), ship(*ann).getEnergy(), 3000);

    for (const std::string name : {"ship", "stray"}) {
        run(name + ":setLoadoutNow{9, 5, 8, 6, 11}");
        // Modules are moved to the front, with weapons after them in the order given: of 9, 5, 8,
        // 6, 11 the modules are 5 and 6. The first weapon, 9, becomes the active one.
        EXPECT_EQ(run("return unpack(" + name + ":getLoadout())"), "5 6 9 8 11") << name;
        EXPECT_EQ(run("return " + name + ":getActiveWeapon()"), "9") << name;
    }
    // A plain setLoadout does not replace the current loadout at once, so its first entry is still
    // the 5 from the loop.
    EXPECT_EQ(run("stray:setLoadout(0, 1, 7, 8, 9) return stray:getLoadout()[1], stray:getPlayerInfo()"), "5 nil");
    EXPECT_EQ(run("ship:setHealth(-3) return ship:isAlive()"), "false");
}

TEST_F(ShipScriptTest, ALoadoutChangedOverAndOverKeepsWhatWaitsForItsPlayerBounded)
{
    // Each change told the player of it, however many a script made in a tick.
    setLink(*ann, 0.3f, 40);
    const GameConnection& link = connection(*ann);
    S64 mostWaiting = 0;
    for (S32 round = 0; round < 50; ++round) {
        // The last weapon alternates, so each call is a real change: 15000 over all rounds. As 300
        // is even, each round ends with the 11.
        run("for i = 1, 300 do ship:setLoadoutNow(i % 2 == 0 and {9, 5, 8, 6, 11} or {9, 5, 8, 6, 10}) end");
        tick();
        mostWaiting = std::max(mostWaiting, link.getOrderedEventsPosted() - link.getOrderedEventsDelivered());
    }
    EXPECT_LE(mostWaiting, 8) << "ordered events waiting for the player";

    // Telling the player nothing would also keep the count low, so the notice and the final
    // loadout must still arrive.
    EXPECT_TRUE(stepUntil([&] { return ann->wasTold("Ship loadout configuration updated."); }));
    EXPECT_TRUE(stepUntil([&] {
        return ann->getLocalPlayerShip()->getLoadout().toString(true) == ship(*ann).getLoadout().toString(true);
    }));
}

TEST_F(ShipScriptTest, AnEnergySetOverAndOverLeavesNothingToSendItsPlayerOnceItStops)
{
    // Each change was a call to the player, however many a script made in a tick, and they went on arriving long after.
    setLink(*ann, 0.3f, 40);
    const GameConnection& link = connection(*ann);
    const auto bytesSentIn = [&](U32 ms) {
        const U32 before = link.getTotalSendBytes();
        step(ms);
        return link.getTotalSendBytes() - before;
    };
    // Measured before the script starts, as the yardstick for the traffic after it has stopped.
    const U32 quiet = bytesSentIn(1000);

    for (S32 round = 0; round < 50; ++round) {
        run("for i = 1, 300 do ship:setEnergy(i % 2) end ship:setEnergy(0.75)");
        tick();
    }
    // Leaves time for the last change to go out, so that the measured second holds only what
    // lingers.
    step(500);
    EXPECT_LE(bytesSentIn(1000), 2 * quiet + 1000) << "sent in a quiet second, " << quiet << " before";
    EXPECT_NEAR(ann->getLocalPlayerShip()->getEnergy(), ship(*ann).getEnergy(), 3000);
}

TEST_F(ShipScriptTest, RefusesBadLoadouts)
{
    // A loadout needs five entries, exactly two of them modules and three weapons. The numbers 0
    // to 2 count as modules here, 7 to 10 as weapons.
    const std::pair<const char*, const char*> cases[] = {
        {"ship:setLoadout{0, 1, 7, 8}", "The loadout given must contain 5 elements"},
        {"ship:setLoadout{0, 1, 2, 7, 8}", "Too many modules!  You must provide exactly 2 modules."},
        {"ship:setLoadout{0, 7, 8, 9, 10}", "Too many weapons!  You must provide exactly 3 weapons."},
        {"ship:setLoadout(-1, 1, 7, 8, 9)", "The loadout given is invalid"},
        {"ship:setLoadoutNow(0, 1, 7, 8, 15)", "The loadout given is invalid"},
        {"ship:setLoadoutNow(0, 1, 7, 8, 13)", "The loadout given is invalid"},  // the turret's weapon
        {"ship:setLoadoutNow(4, 1, 7, 8, 9)", "The loadout given is invalid"},   // no engineers in this level
        {"Ship.new()", "Currently cannot instantiate a Ship object from Lua."},
    };
    for (const auto& [code, error] : cases)
        EXPECT_NE(run(code).find(error), std::string::npos) << code << " gave " << run(code);

    // A refused loadout must leave the old one whole, not partly replaced.
    EXPECT_EQ(ship(*ann).getLoadout().toString(true), "Turbo,Shield,Phaser,Mine,Burst");
}

TEST_F(ShipCombatTest, ScriptsHearOfZonesAndCannotKillTwice)
{
    // Written before hosting, because the level names the script. Its handlers set health again
    // from inside the events, which would report the death repeatedly if a dead ship could be
    // killed.
    folder().write("levels/watch.levelgen", R"(
        function main()
            qb:subscribe(Event.ShipEnteredZone) qb:subscribe(Event.ShipLeftZone) qb:subscribe(Event.ShipKilled)
        end
        function onShipEnteredZone(ship) levelgen:globalMsg("in") end
        function onShipLeftZone(ship) levelgen:globalMsg("out") ship:setHealth(0) end
        function onShipKilled(ship) levelgen:globalMsg("dead") ship:setHealth(1) ship:setHealth(0) end
    )");
    host(std::string(Vorn::Test::OpenArena) + "Script watch.levelgen\nZone 200 -50 300 -50 300 50 200 50");
    HeadlessClient& ann = join("Ann");

    touch(ann, {250, 0});
    ship(ann).setHealth(0);
    settle();

    std::string heard;
    for (const HeadlessClient::ChatLine& line : ann.chat)
        heard += line.text + " ";
    // Death is reported before the ship leaves the zone. The zero health set on leaving adds no
    // second "dead".
    EXPECT_EQ(heard, "in dead out ") << log().text();
    EXPECT_EQ(info(ann).getStatistics()->getDeaths(), 1u);
}

}  // namespace
}  // namespace Vorn
