/*
 * Checks how moving objects collide, take blasts, split and get carried, and how a velocity is
 * packed for the wire. Most tests host an open arena with a few added objects, set a position or
 * speed directly and then either advance one object by hand or step the whole game. Where a client
 * has joined, some checks also read its own copies of the objects, what it heard or what it was
 * told.
 */
#include "support/game/game_fixture.h"
#include "support/qor/hex.h"
#include "vorn/game/items/asteroid.h"
#include "vorn/game/items/resource_item.h"
#include "vorn/game/items/test_item.h"

namespace Vorn {
namespace {

using Test::HeadlessClient;

class MoveObjectTest : public Test::GameTest
{
protected:
    void hostWith(const std::string& objects) { host(Vorn::Test::OpenArena + objects); }
};

TEST_F(MoveObjectTest, WallReturnsSevenTenthsOfTheSpeedIntoIt)
{
    hostWith("PolyWall 600 -500 700 -500 700 500 600 500\nTestItem 500 0");
    TestItem& ball = object<TestItem>();
    ball.setActualVel({100, 30});

    // One second in a single move. The ball covers the 40 units to x 540, where it touches the
    // wall, in 0.4 s, then goes back for 0.6 s at 70, ending at 498. The speed along the wall
    // stays 30.
    ball.advance(1, ActualState);

    EXPECT_NEAR(ball.getVel().x, -70, 0.01);
    EXPECT_NEAR(ball.getVel().y, 30, 0.01);
    EXPECT_NEAR(ball.getPos().x, 540 - 0.6 * 70, 0.01);
}

TEST_F(MoveObjectTest, MoverHandsItsSpeedToAnEqualMass)
{
    hostWith("TestItem 500 0\nTestItem 650 0");
    object<TestItem>(0).setActualVel({100, 0});

    object<TestItem>(0).advance(1, ActualState);

    // The two speeds still add up to 100, so momentum is kept, and they part at 90, nine tenths of
    // the speed at which they met.
    EXPECT_NEAR(object<TestItem>(0).getVel().x, 5, 0.01);
    EXPECT_NEAR(object<TestItem>(1).getVel().x, 95, 0.01);
}

TEST_F(MoveObjectTest, DrawnPositionChasesACorrectionWithoutJumping)
{
    hostWith("TestItem 300 0");
    HeadlessClient& ann = join("Ann");
    const TestItem& ghost = *ann.objects<TestItem>().front();

    object<TestItem>().setPos({300, 400});
    F32 longestJump = 0;
    for (S32 i = 0; i < 200; ++i) {
        const Point before = ghost.getRenderPos();
        // Every seventh tick passes no time, so the drawn position is tested against uneven frames
        // too.
        tick(i % 7 == 0 ? 0 : TickMs);
        longestJump = std::max(longestJump, ghost.getRenderPos().distanceTo(before));
    }

    // The bound is 9.9 units a tick, so a correction of 400 needs at least 41 ticks, well within
    // the 200 given.
    EXPECT_LE(longestJump, 900 * 0.011f);
    EXPECT_NEAR(ghost.getRenderPos().y, 400, 1);
}

TEST_F(MoveObjectTest, BlastFadesWithDistanceAndStopsAtWalls)
{
    hostWith("ResourceItem 1000 0\nResourceItem 1000 50\nResourceItem 1000 -150\nResourceItem 1100 0\n"
             "PolyWall 1040 -20 1050 -20 1050 20 1040 20");
    QbObject& source = object<ResourceItem>(0);
    DamageInfo blast;
    blast.collisionPoint = {1000, 0};
    blast.damagingObject = &source;

    for (QbObject* target : source.findBlastTargets({1000, 0}, 200, isRadiusDamageAffectableType).targets)
        source.damageInBlast(*target, {1000, 0}, 100, 200, blast, 1000);

    // The results fit a full push of 300 out to distance 100, fading evenly to nothing at 200: the
    // item at 50 gets all of it, the one at 150 half, away from the centre. The item at 100 gets
    // none, as the wall stands between.
    EXPECT_NEAR(object<ResourceItem>(1).getVel().y, 300, 0.1);
    EXPECT_NEAR(object<ResourceItem>(2).getVel().y, -150, 0.1);
    EXPECT_EQ(object<ResourceItem>(3).getVel(), Point());
}

TEST_F(MoveObjectTest, AsteroidSplitsTwiceAndThenBreaks)
{
    hostWith("Asteroid 300 300");
    HeadlessClient& ann = join("Ann");
    DamageInfo hit;

    for (const S32 expectedCount : {2, 4, 0}) {
        // Each round hits every asteroid there is, so one becomes two, two become four, and the
        // four smallest leave nothing.
        for (Asteroid* asteroid : objects<Asteroid>()) {
            asteroid->setPos({300, 300});
            asteroid->damageObject(&hit);
        }
        step(150);
        EXPECT_EQ(objects<Asteroid>().size(), expectedCount);
    }
    EXPECT_TRUE(ann.heard(SFXAsteroidSmallExplode));
}

TEST_F(MoveObjectTest, AsteroidKillsAnUnshieldedShip)
{
    hostWith("Asteroid 3000 0 Size=99");
    HeadlessClient& ann = join("Ann");
    Asteroid& asteroid = object<Asteroid>();
    // The size asked for, 99, is held to 7, the largest index.
    EXPECT_EQ(asteroid.getInternalSizeIndex(), 7);

    asteroid.resize(2);
    asteroid.setPosAng({100, 0}, FloatPi);
    step(600);

    EXPECT_TRUE(ann.wasTold("Ann crashed into an asteroid")) << ann.transcript();
    // The crash breaks the asteroid as well, into two.
    EXPECT_EQ(objects<Asteroid>().size(), 2);
}

TEST_F(MoveObjectTest, OnlyAnEngineerPicksUpAResourceItem)
{
    hostWith("Specials Engineer\nResourceItem 200 0");
    HeadlessClient& ann = join("Ann");
    ResourceItem& item = object<ResourceItem>();

    fly(ann, {1, 0}, 700);
    EXPECT_FALSE(item.isMounted());
    // The ship pushed the item along, which shows that they met and that it was not simply missed.
    EXPECT_GT(item.getPos().x, 200);

    equip(ann, "Engineer,Shield,Phaser,Mine,Burst");
    item.setPosVelAng({200, 0}, {}, 0);
    place(ann, {0, 0});
    fly(ann, {1, 0}, 700);
    // Lets the mount reach the client, whose own copy is checked below.
    settle();

    EXPECT_EQ(item.getMount(), &ship(ann));
    EXPECT_EQ(ann.objects<ResourceItem>().front()->getMount(), ann.getLocalPlayerShip());
}

TEST_F(MoveObjectTest, AShipThatDiesLeavesItsItemBarredForAMomentButOneWhosePlayerSitsOutDoesNot)
{
    hostWith("Specials Engineer\nResourceItem 0 300");
    HeadlessClient& ann = join("Ann");
    HeadlessClient& bob = join("Bob");
    equip(bob, "Engineer,Shield,Phaser,Mine,Burst");
    ResourceItem& item = object<ResourceItem>();

    const auto reachItem = [&] {
        place(bob, item.getPos() - Point(50, 0));
        fly(bob, {1, 0}, 100);
        return item.getMount() == &ship(bob);
    };
    const auto leaveAnn = [&](const std::function<void()>& leave) {
        // Keeps Bob well away from the item until Ann has let go of it.
        place(bob, {0, -600});
        item.mountToShip(&ship(ann));
        step(500);  // past the pause of any earlier drop
        leave();
        EXPECT_TRUE(stepUntil([&] { return !item.isMounted(); }));
    };

    leaveAnn([&] { kill(ann, bob); });
    EXPECT_FALSE(reachItem());
    step(500);
    EXPECT_TRUE(reachItem());

    // Ann was killed above and needs a ship again before the item can be mounted on it.
    ASSERT_TRUE(waitForShip(ann));
    leaveAnn([&] { ann.requestSpawnDelayed(false); });
    EXPECT_TRUE(reachItem());
}

TEST(VelocityWireTest, ThreeFormsByMagnitude)
{
    // The form grows with the speed: 0.5 takes one byte, 50 takes three, and 128, above the 100
    // passed in, takes nine.
    const auto bitsOf = [](const Point& vel) {
        BitStream stream;
        QbObject::writeCompressedVelocity(vel, 100, &stream);
        return Vorn::Test::hexOf(stream);
    };

    EXPECT_EQ(bitsOf({0.5, 0}), "01");
    EXPECT_EQ(bitsOf({30, 40}), "2c2103");  // two clear flags, the angle 75, the speed 50
    EXPECT_EQ(bitsOf({128, 0}), "0200000c0100000000");
}

}  // namespace
}  // namespace Vorn
