// Turrets, force fields, and building them.

#include "support/game/game_fixture.h"
#include "support/qor/hex.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/core/lua/lua_script_runner.h"
#include "vorn/game/items/engineer_deployer.h"
#include "vorn/game/items/force_field.h"
#include "vorn/game/items/resource_item.h"
#include "vorn/game/items/turret.h"
#include "vorn/game/terrain/teleporter.h"
#include "vorn/game/terrain/wall_segment_manager.h"
#include "vorn/game/weapons/projectile.h"
#include "vorn/media/audio/sound_id.h"

namespace Vorn::Test {
namespace {

// Team numbers follow the order of the Team lines in Corridor, counted from 0. Scripts count from
// 1, so team 2 in Lua is Red here.
constexpr S32 Blue = 0;
constexpr S32 Red = 1;

/// A corridor along the x axis, with walls at y = -200 and y = 200. Ships start far down it.
const std::string Corridor = "GameType 10 8\nTeam Blue 0 0 1\nTeam Red 1 0 0\nSpecials Engineer\n"
                             "Spawn 0 -1500 -100\nSpawn 1 -1500 100\n"
                             "BarrierMaker 20 -2000 -210 2000 -210\nBarrierMaker 20 -2000 210 2000 210\n";

// Sends the amount through damageObject(), so a negative amount repairs. The cause is the object
// credited with the kill or the repair; without one, nobody is.
void hit(QbObject& victim, F32 amount, QbObject* cause = nullptr)
{
    DamageInfo info;
    info.damageAmount = amount;
    info.damagingObject = cause;
    victim.damageObject(&info);
}

class EngineeredItemTest : public GameTest
{};

// The wall centred on y = -210 is 20 thick, so its face is at -200 and a turret written at y =
// -150 snaps to -199, one unit clear of it. At y = 0 both faces are 200 away, too far to snap, and
// the position stays as written. The heal rate is held between 0 and 65535. A weapon may stand
// among the numbers; its name is matched without regard to case.
TEST_F(EngineeredItemTest, LevelLinesSnapToAWallAndAreClamped)
{
    host(Corridor);
    const std::pair<const char*, const char*> cases[] = {
        {"Turret 0 10 -150", "Turret 0 10 -199 0"},
        {"Turret 0 10 0 -3", "Turret 0 10 0 0"},
        {"Turret 0 10 0 70000", "Turret 0 10 0 65535"},
        {"Turret 1 10 20 W=phaser 5", "Turret 1 10 20 0 W=Phaser"},
        {"Turret 1 w=Phaser 10 20 W=Laser", "Turret 1 10 20 0"},
    };
    for (const auto& [line, written] : cases) {
        addLevelLine(line);
        EXPECT_EQ(objects<Turret>().back()->toLevelCode(), written);
    }

    // The number of turrets must stay that of the table, so this line adds none, although it also
    // holds a team and two coordinates.
    addLevelLine("Turret 0 10 W=Phaser 20");
    EXPECT_EQ(objects<Turret>().size(), std::ssize(cases));
}

// The bytes are compared as well as the value, because a changed layout would still survive a
// round trip if packing and unpacking changed together. The health comes back as 0.1996 instead of
// 0.2: the packed form is coarser than a float.
TEST_F(EngineeredItemTest, HealthTravelsRelativeToTheThreshold)
{
    constexpr U32 HealthOnly = 0x40;
    Turret sent;
    sent.setHealth(0.2f);
    Qor::PacketStream stream;
    sent.packUpdate(nullptr, HealthOnly, &stream);
    EXPECT_EQ(hexOf(stream), "9401");

    Turret received;
    // Writing left the position at the end of the stream, so it has to be rewound before the same
    // stream is read.
    stream.setBitPosition(0);
    received.unpackUpdate(nullptr, &stream);
    EXPECT_NEAR(received.getHealth(), 0.1996f, 0.0001f);
}

// The turret starts at health 0. The first repair brings it to 0.2, still disabled; the second to
// 0.4, which enables it and gives it to the repairer's team.
TEST_F(EngineeredItemTest, ANeutralItemBelongsToItsRepairerUntilItIsDisabled)
{
    host(Corridor + "Turret -1 0 -190 1");
    HeadlessClient& ann = join("Ann", Blue);
    HeadlessClient& bob = join("Bob", Red);
    Turret& turret = object<Turret>();

    hit(turret, -0.2f, &ship(ann));
    // The turret has a heal rate of 1, yet three seconds add nothing: it does not heal itself
    // while it is neutral.
    step(3000);
    EXPECT_EQ(turret.getTeam(), TeamNeutral);
    EXPECT_FLOAT_EQ(turret.getHealth(), 0.2f);

    hit(turret, -0.2f, &ship(ann));
    EXPECT_EQ(turret.getTeam(), Blue);
    hit(turret, 0.4f, &ship(bob));
    // Damage counts a quarter on a turret: 0.4 - 0.4 / 4 = 0.3. The repairs above counted in full.
    EXPECT_FLOAT_EQ(turret.getHealth(), 0.3f);

    hit(turret, 10, &ship(bob));
    step(1000);
    EXPECT_EQ(object<Turret>().getTeam(), TeamNeutral);
    EXPECT_EQ(info(bob).getStatistics()->mTurretsKilled, 1u);
}

// Ann first stands on the straight line between the turret and Bob, so any shot at him would have
// to pass through her. The turret must hold its fire for the whole second.
TEST_F(EngineeredItemTest, ATurretLeadsAnEnemyAndSparesItsTeam)
{
    host(Corridor + "Turret 0 0 -190");
    HeadlessClient& ann = join("Ann", Blue);
    HeadlessClient& bob = join("Bob", Red);
    Turret& turret = object<Turret>();

    place(ann, {0, -60});
    place(bob, {0, 120});
    step(1000);
    EXPECT_TRUE(objects<Projectile>().empty());
    EXPECT_EQ(ship(ann).getHealth(), 1);
    EXPECT_EQ(ship(bob).getHealth(), 1);

    // A shot at where the ship is would pass far behind it.
    place(ann, {0, -400});
    place(bob, {-900, 150});
    bob.controls.x = 1;
    ASSERT_TRUE(stepUntil([&] { return ship(bob).getHealth() < 1; }, 3000));
    EXPECT_GT(ship(bob).getVel().len(), 300);
    // Bob comes from the left, above the turret, so the angle to him lies between a quarter and a
    // half turn and shrinks as he flies right. Aiming ahead of him therefore means a smaller angle
    // than the one to his present position.
    EXPECT_LT(turret.getAimAngle(), turret.getScriptPos().angleTo(ship(bob).getPos()) - 0.2f);
}

TEST_F(EngineeredItemTest, ATurretTurnsTheShortWayFromAnyAngleAndClientsFollow)
{
    host(Corridor + "Turret 0 -1000 -190");
    HeadlessClient& ann = join("Ann", Blue);
    Turret& turret = object<Turret>();

    // Ten full turns and 0.3 radians away from straight up, where the target will appear.
    const F32 farAngle = FloatHalfPi + 0.3f + 10 * Float2Pi;
    // A disabled turret leaves its aim alone, so the angle is still exact when the second client
    // joins. Ann gets it as a change, Late with the turret's first state.
    turret.setHealth(0);
    turret.setAimAngle(farAngle);
    HeadlessClient& late = join("Late", Blue);
    EXPECT_EQ(ann.objects<Turret>()[0]->getAimAngle(), farAngle);
    EXPECT_EQ(late.objects<Turret>()[0]->getAimAngle(), farAngle);

    turret.setHealth(1);
    addLevelLine("TestItem -1000 100");
    // Within this time the turret can cover the 0.3 radians, but not the further 63 that unwinding
    // ten turns would take.
    step(100);
    EXPECT_FALSE(objects<Projectile>().empty());
}

// The projector's field spans the corridor at x = -1200. Bob, an enemy, has to stay left of it
// until the projector is disabled; Ann opens it by coming near.
TEST_F(EngineeredItemTest, AFieldStopsEnemiesOnlyAndFallsWithItsProjector)
{
    host(Corridor + "ForceFieldProjector 0 -1200 -190 1");
    HeadlessClient& ann = join("Ann", Blue);
    HeadlessClient& bob = join("Bob", Red);

    fly(bob, {1, 0}, 1500);
    EXPECT_LT(ship(bob).getPos().x, -1200);
    place(bob, {-1500, 100});

    ASSERT_TRUE(flyTo(ann, {-1200, -100}));
    // Ann is put back on the field's line and stays there, so the field must remain down for the
    // whole second. It may rise only after she has moved away.
    place(ann, {-1200, -100});
    step(1000);
    EXPECT_FALSE(bob.objects<ForceField>()[0]->isUp());
    EXPECT_TRUE(bob.heard(SFXForceFieldDown));
    touch(ann, {-1000, -100});
    EXPECT_TRUE(object<ForceField>().isUp());

    hit(object<ForceFieldProjector>(), 10, &ship(bob));
    EXPECT_TRUE(flyTo(bob, {-1050, 100}, 2500));
    EXPECT_TRUE(bob.objects<ForceField>().empty());
    EXPECT_EQ(info(bob).getStatistics()->mFFsKilled, 1u);

    // Three steps of healing bring it back.
    EXPECT_TRUE(stepUntil([&] { return !objects<ForceField>().empty(); }, 3000));
    EXPECT_NEAR(object<ForceFieldProjector>().getHealth(), 0.3f, 0.001f);
}

// The health is set before the projector joins the game, so a projector that starts out disabled
// must not raise a field on being added.
TEST_F(EngineeredItemTest, AProjectorHasAFieldExactlyWhileItIsEnabled)
{
    host(Corridor);
    auto* projector = new ForceFieldProjector(Blue, {0, -199}, {0, 1});
    projector->setHealth(0.1f);
    projector->addToGame(&server(), server().getGameObjDatabase());
    EXPECT_EQ(objects<ForceField>().size(), 0);

    // Enabling, disabling and enabling again must leave one field, neither none nor a second one
    // beside the first.
    for (const F32 health : {1.0f, 0.0f, 1.0f})
        projector->setHealth(health);
    EXPECT_EQ(objects<ForceField>().size(), 1);

    // The clone never joins the game. Disabling and destroying it must not take down the field of
    // the projector it was copied from.
    std::unique_ptr<ForceFieldProjector>(projector->clone())->setHealth(0);
    EXPECT_EQ(objects<ForceField>().size(), 1);
}

// The script sees the turret's centre, 15 units (its radius) out from the mount point: -199 + 15 =
// -184. The level line gives the mount point itself. A health equal to the threshold still counts
// as active.
TEST_F(EngineeredItemTest, Scripts)
{
    folder().write("levels/works.levelgen", R"(
        function main()
           local turret = Turret.new(point.new(0, -150), 2)
           qb:addItem(turret)
           assert(point.distanceTo(turret:getPos(), point.new(0, -184)) < 0.01 and turret:getRad() == 15)
           assert(turret:setHealRate(4) == 4)
           turret:setHealth(turret:getDisabledThreshold())
           assert(turret:isActive())
           turret:setWeapon(Weapon.Burst)

           local kept = ForceFieldProjector.new(point.new(300, -150), 1)
           local removed = ForceFieldProjector.new(point.new(600, -150), 1)
           qb:addItem(kept)
           qb:addItem(removed)
           kept:setTeam(2)
           removed:removeFromGame()
        end)");
    host(Corridor + "Script works");

    ASSERT_FALSE(log().contains("ERROR")) << log().text();
    EXPECT_EQ(object<Turret>().toLevelCode(), "Turret 1 0 -199 4 W=Burst");
    // Of two projectors, one was removed and took its field with it. The other changed team after
    // it was added, and its field has to follow.
    ASSERT_EQ(objects<ForceField>().size(), 1);
    EXPECT_EQ(object<ForceField>().getTeam(), Red);
}

TEST_F(EngineeredItemTest, ScriptsAreRefusedNonsense)
{
    const std::pair<std::string, const char*> cases[] = {
        {"EngineeredItem.new()", "non-instantiable class"},
        {"Turret.new():setHealRate(-1)", "Specified healRate is negative"},
    };
    for (const auto& [statement, error] : cases) {
        folder().write("levels/wrong.levelgen", "function main() " + statement + " end");
        // Both cases use the same file name, so a cached script would run the first statement
        // again.
        LuaScriptRunner::clearScriptCache();
        host(Corridor + "Script wrong");
        EXPECT_TRUE(log().contains(error)) << log().text();
    }
}

// From (5, 0) the face of the first wall is 20 units away and that of the second 60. The nearer
// one wins unless its id, the last constructor argument, is among the excluded ones. The aim then
// points straight away from the wall.
TEST_F(EngineeredItemTest, TheEditorMountsItemsOnItsOwnWalls)
{
    WallSegmentManager walls;
    GridDatabase* segments = walls.getWallSegmentDatabase();
    const auto* near = new WallSegment(segments, {-100, -30}, {100, -30}, 20, 1);
    const auto* far = new WallSegment(segments, {-100, 70}, {100, 70}, 20, 2);
    Turret turret;

    EXPECT_LT(turret.mountToWall({5, 0}, &walls, nullptr).distanceTo({5, -20}), 0.01f);
    EXPECT_EQ(turret.getMountSegment(), near);
    EXPECT_NEAR(turret.getAimAngle(), FloatHalfPi, 0.001f);

    const EngineeredItem::ExcludedWalls excluded{1};
    turret.mountToWall({5, 0}, &walls, &excluded);
    EXPECT_EQ(turret.getMountSegment(), far);

    // This point is 400 units past the ends of both walls, so it comes back unchanged and the
    // turret ends up unsnapped, losing its earlier mount.
    EXPECT_EQ(turret.mountToWall({500, 0}, &walls, nullptr), Point(500, 0));
    EXPECT_FALSE(turret.isSnapped());
}

// A test calls start() for a player in position, then giveResource() to meet the cost. It either
// deploys through the client info or asks objection() for the verdict alone.
class EngineerTest : public GameTest
{
protected:
    /// Ann, with the module, faces the lower wall from 90 units away.
    HeadlessClient& start(const std::string& lines = "")
    {
        host(Corridor + lines);
        HeadlessClient& ann = join("Ann", Blue);
        equip(ann, "Engineer,Shield,Phaser,Mine,Burst");
        ann.controls.angle = FloatHalfPi;
        touch(ann, {0, 110});
        return ann;
    }

    // The result turns null when the resource is deleted, so a test can watch its lifetime while a
    // built item holds it. The energy is filled up too, so that a deployment does not fail for
    // lack of it.
    SafePtr<ResourceItem> giveResource(const HeadlessClient& player)
    {
        addLevelLine("ResourceItem 1500 0");
        ResourceItem* resource = objects<ResourceItem>().back();
        resource->mountToShip(&ship(player));
        ship(player).setEnergy(ShipEnergyCapacity);
        return resource;
    }

    // Only checks the place and builds nothing, so the resource and the energy remain for the next
    // call. An empty text means the item would be accepted.
    std::string objection(const HeadlessClient& player, U32 objectType)
    {
        EngineerDeployer deployer;
        deployer.checkDeployLocation(server().getGameObjDatabase(), &ship(player), objectType);
        return deployer.getErrorMessage();
    }
};

TEST_F(EngineerTest, ABuiltItemCostsAResourceAndGivesItBackOnce)
{
    for (const U32 objectType : {EngineeredTurret, EngineeredForceField}) {
        HeadlessClient& ann = start();
        giveResource(ann);
        ASSERT_TRUE(info(ann).deployEngineeredObject(objectType)) << objection(ann, objectType);
        EXPECT_EQ(ship(ann).getMountedItemCount(), 0);
        EXPECT_TRUE(objects<ResourceItem>().empty());
        EXPECT_EQ(objects<ForceField>().size(), objectType == EngineeredForceField ? 1 : 0);
        touch(ann, {-200, 0});
        EXPECT_TRUE(ann.objects<EngineeredItem>()[0]->isEngineered());

        EngineeredItem& item = object<EngineeredItem>();
        hit(item, 10);
        EXPECT_LT(object<ResourceItem>().getPos().distanceTo({0, 192}), 0.5f);
        // Moved away from where it dropped, the resource shows whether the second hit gives it
        // back again: it would then no longer be the one at (100, 0).
        object<ResourceItem>().setPos({100, 0});
        hit(item, 10);
        EXPECT_EQ(object<ResourceItem>().getPos(), Point(100, 0));

        // Unlike a turret or projector from the level, which heals back, a built one explodes and
        // is gone for good once disabled.
        step(1000);
        EXPECT_TRUE(ann.heard(SFXShipExplode));
        EXPECT_TRUE(ann.objects<EngineeredItem>().empty());
        EXPECT_TRUE(objects<ForceField>().empty());
        leave(ann);
    }
}

// While held, the resource is out of the game's object list but alive. Destroying a clone of the
// turret must not delete it; deleting the turret itself must.
TEST_F(EngineerTest, AHeldResourceGoesWithItsHolder)
{
    HeadlessClient& ann = start();
    const SafePtr<ResourceItem> resource = giveResource(ann);
    ASSERT_TRUE(info(ann).deployEngineeredObject(EngineeredTurret));

    delete object<Turret>().clone();
    EXPECT_TRUE(resource.isValid());
    object<Turret>().deleteObject();
    settle();
    EXPECT_TRUE(resource.isNull());
}

// The exit is refused as long as there is no entrance. One resource pays for both steps, and the
// player's systems stay suspended between them. The exit lands 99 units ahead of the ship: from y
// = -100 to y = -1.
TEST_F(EngineerTest, BuildsATeleporterInTwoSteps)
{
    HeadlessClient& ann = start();
    touch(ann, {0, -100});
    EXPECT_FALSE(info(ann).deployEngineeredObject(EngineeredTeleporterExit));

    giveResource(ann);
    ASSERT_TRUE(info(ann).deployEngineeredObject(EngineeredTeleporterEntrance));
    EXPECT_TRUE(info(ann).areSystemsSuspended());

    touch(ann, {600, -100});
    ASSERT_TRUE(info(ann).deployEngineeredObject(EngineeredTeleporterExit));
    EXPECT_FALSE(info(ann).areSystemsSuspended());
    EXPECT_LT(object<Teleporter>().getDest(0).distanceTo({600, -1}), 1);
}

TEST_F(EngineerTest, IsRefusedWhatDoesNotFit)
{
    HeadlessClient& ann = start("Turret 0 330 190\nTurret 0 640 -190\nForceFieldProjector 0 900 -190\n"
                                "PolyWall 1230 -20 1260 -20 1260 20 1230 20\nForceFieldProjector 0 1270 0");
    EXPECT_EQ(objection(ann, EngineeredTurret), "!!! Need resource item to use Engineer module");
    giveResource(ann);
    // The limit is inclusive: one unit below 75000 is refused, and 75000 itself is enough for the
    // first case of the table.
    ship(ann).setEnergy(74999);
    EXPECT_EQ(objection(ann, EngineeredTurret), "!!! Not enough energy to engineer an object");
    ship(ann).setEnergy(75000);

    const std::string noRoom = "!!! Cannot deploy item at this location";
    const std::string crossing = "!!! Cannot deploy forcefield where it could cross another.";
    // Ann faces the wall at y = 200, so a field runs down the corridor at her x. At 600 it passes
    // 40 units from the turret at 640, at 1200 it passes 30 from the block's edge at 1230, and at
    // 1600 it crosses the field that the last projector sends along y = 0. From y = 90 the wall is
    // 110 away, out of reach, while 90 is near enough.
    const struct
    {
        Point from;
        U32 objectType;
        std::string error;
        // False marks a rule that the unrestricted mode lifts, so that the same attempt then meets
        // no objection.
        bool evenUnrestricted = true;
    } cases[] = {
        {{0, 110}, EngineeredForceField, ""},
        {{0, 110}, EngineeredItemCount, noRoom},
        {{0, 110}, EngineeredTeleporterEntrance, noRoom},
        {{0, 90}, EngineeredTurret, "!!! Could not find a suitable wall for mounting the item"},
        {{300, 110}, EngineeredTurret, noRoom},
        {{600, 110}, EngineeredForceField, "!!! Cannot deploy forcefield over a non-destructible turret", false},
        {{908, 110}, EngineeredForceField, crossing},
        {{1200, 110},
         EngineeredForceField,
         "!!! Cannot deploy forcefield where it will pass too close to a wall",
         false},
        {{1600, 110}, EngineeredForceField, crossing},
    };

    for (const bool unrestricted : {false, true}) {
        gameType().setEngineerUnrestrictedEnabled(unrestricted);
        for (const auto& attempt : cases) {
            place(ann, attempt.from);
            EXPECT_EQ(objection(ann, attempt.objectType),
                      unrestricted && !attempt.evenUnrestricted ? "" : attempt.error)
                << attempt.from.toString();
        }
    }
}

}  // namespace
}  // namespace Vorn::Test
