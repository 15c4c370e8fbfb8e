/*
 * Plays the mode in which one carrot, a flag, makes its holder the rabbit. The tests follow the
 * points for holding the carrot and for kills, the way of a dropped carrot back home, and who can
 * hurt whom. For the last, `canHurt` stages a shot and compares the target's health, while colours
 * are read from each player's own client, since the same ship may look different to another.
 */
#include "vorn/game/modes/rabbit_game_type.h"

#include "support/game/mode_test.h"
#include "vorn/game/items/flag_item.h"

namespace Vorn {
namespace {

using Test::HeadlessClient;

class RabbitTest : public Test::ModeTest
{
protected:
    // The numbers after the 10 are the winning score of 20, the 3 seconds before a dropped carrot
    // goes home, and the 6 points for a minute of holding it.
    void SetUp() override { playAlone("RabbitGameType 10 20 3 6\nFlagItem -1 0 0"); }

    /// Whether a shot of the one hurts the other.
    bool canHurt(HeadlessClient& shooter, HeadlessClient& target)
    {
        touch(shooter, {0, 500});
        touch(target, {200, 500});
        const F32 health = ship(target).getHealth();
        fireAt(shooter, {200, 500});
        // Gives the shot time to cross the 200 between the ships before health is read again.
        step(600);
        return ship(target).getHealth() < health;
    }
};

TEST_F(RabbitTest, HoldingAndKillingWinTheMatch)
{
    visit(*ann, {0, 0});
    EXPECT_TRUE(announced("Ann GRABBED the Carrot!"));
    EXPECT_TRUE(ann->helpItems.contains(HelpItem::LocalPlayerGrabbedCarrot));
    EXPECT_TRUE(bob->helpItems.contains(HelpItem::OtherPlayerGrabbedCarrot));
    step(10000);
    // Ten seconds at 6 points a minute make 1 point.
    EXPECT_EQ(info(*ann).getScore(), 1);

    touch(*ann, {0, 500});
    kill(*ann, *bob);
    settle();
    EXPECT_TRUE(announced("Bob killed the rabbit!"));
    EXPECT_TRUE(announced("Ann DROPPED the Carrot!"));
    EXPECT_FALSE(bob->helpItems.contains(HelpItem::OtherPlayerGrabbedCarrot));
    EXPECT_EQ(info(*bob).getScore(), 5);

    visit(*bob, {0, 500});
    // Bob has 5 points for the rabbit he killed; three kills as the rabbit himself take him to the
    // winning 20. Ann must be alive again before each.
    for (S32 i = 0; i < 3; ++i) {
        respawn(*ann);
        kill(*ann, *bob);
    }
    settle();
    EXPECT_TRUE(announced("Bob is a rabid rabbit!"));
    EXPECT_TRUE(announced("Bob wins the game!"));
}

TEST_F(RabbitTest, DroppedCarrotFliesOnAndThenGoesHome)
{
    visit(*ann, {0, 0});
    ship(*ann).setActualVel({0, 100});
    kill(*ann, *ann);
    // Killing oneself costs 5 points, even for the rabbit.
    EXPECT_EQ(info(*ann).getScore(), -5);

    step(2900);
    // The carrot keeps the ship's speed: 100 a second for 2.9 seconds is 290.
    EXPECT_NEAR(object<FlagItem>().getPos().y, 290, 5);
    step(400);
    // After 3.3 seconds the 3 seconds are over, and the carrot lies exactly at its start.
    EXPECT_EQ(object<FlagItem>().getPos(), Point());
    EXPECT_TRUE(announced("The carrot has been returned!"));
}

TEST_F(RabbitTest, OnlyTheRabbitHasEnemies)
{
    // With the carrot at home nobody is the rabbit, so the shot does no harm.
    EXPECT_FALSE(canHurt(*ann, *bob));
    EXPECT_EQ(ann->findShip("Bob")->getColor(), Colors::Green);
    EXPECT_EQ(ann->objects<FlagItem>()[0]->getColor(), Colors::Orange50);

    visit(*ann, {0, 0});
    EXPECT_TRUE(canHurt(*ann, *bob));
    EXPECT_EQ(ann->findShip("Bob")->getColor(), Colors::Red);
    EXPECT_EQ(bob->findShip("Ann")->getColor(), Colors::Red);
    EXPECT_EQ(bob->findShip("Bob")->getColor(), Colors::Green);

    touch(*bob, {0, 800});
    touch(*ann, {200, 800});
    EXPECT_TRUE(canHurt(*bob, *ann));
}

}  // namespace
}  // namespace Vorn
