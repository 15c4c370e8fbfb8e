/*
 * Checks when energy and repair items are taken, when they come back, and what clients see and
 * hear of it. The tests host an open level with a few item lines or a script, then fly a ship
 * through the item or call collide() directly. A pickup changes the ship and hides the item; the
 * regeneration time decides whether and when it shows again. Most checks compare the server's
 * state with the copy held by a client.
 */
#include "vorn/game/items/pickup_item.h"

#include "support/game/game_fixture.h"
#include "vorn/media/audio/sound_id.h"

namespace Vorn::Test {
namespace {

class PickupTest : public GameTest
{
protected:
    HeadlessClient& start(const std::string& lines)
    {
        host(OpenArena + lines);
        return join("Ann");
    }

    void hurt(const HeadlessClient& player, F32 amount)
    {
        DamageInfo hit;
        hit.damageAmount = amount;
        ship(player).damageObject(&hit);
    }
};

TEST_F(PickupTest, RepairGoesToWhoNeedsItAndComesBack)
{
    HeadlessClient& ann = start("RepairItem 200 0 2");
    ASSERT_TRUE(flyTo(ann, {400, 0}));
    EXPECT_TRUE(object<RepairItem>().isVisible());

    // The earlier pass at full health left the item lying. Now 0.8 of damage leaves 0.2, and the
    // item gives back 0.5, which makes 0.7.
    hurt(ann, 0.8f);
    ASSERT_TRUE(flyTo(ann, {0, 0}));
    EXPECT_NEAR(ship(ann).getHealth(), 0.7f, 0.001f);
    EXPECT_FALSE(ann.objects<RepairItem>()[0]->isVisible());
    EXPECT_TRUE(ann.heard(SFXShipHeal));

    // A ship that waits on the spot gets it as it comes back.
    place(ann, {200, 0});
    // The item comes back after its 2 s and is taken at once: 0.7 + 0.5 is capped at 1. That
    // pickup starts a new wait, which the next step has to outlast.
    step(2000);
    EXPECT_EQ(ship(ann).getHealth(), 1);
    step(2100);
    EXPECT_TRUE(ann.objects<RepairItem>()[0]->isVisible());
}

TEST_F(PickupTest, EnergyWithoutRegenerationIsTakenOnceAndUnheardByLateJoiners)
{
    HeadlessClient& ann = start("EnergyItem 200 0 0");
    EnergyItem& item = object<EnergyItem>();
    // A ship with full energy leaves the item lying, as one with full health does with a repair
    // item.
    ship(ann).setEnergy(ShipEnergyCapacity);
    item.collide(&ship(ann));
    EXPECT_TRUE(item.isVisible());

    ship(ann).setEnergy(1000);
    item.collide(&ship(ann));
    EXPECT_EQ(ship(ann).getEnergy(), 51000);

    HeadlessClient& bob = join("Bob");
    // Longer than the default regeneration time of 20 s, so an item that took the default in place
    // of its 0 would be visible again by now.
    step(25000);
    EXPECT_FALSE(bob.objects<EnergyItem>()[0]->isVisible());
    EXPECT_FALSE(bob.heard(SFXShipHeal));
}

TEST_F(PickupTest, ReadsTheRegenerationOnlyAsThirdOfThreeArguments)
{
    // In order: no third argument gives the default of 20, a negative one becomes 0, a fourth
    // argument brings back the default, and a line without a full position makes no item.
    host(OpenArena + std::string("RepairItem 0 0\nRepairItem 0 0 -5\nRepairItem 0 0 5 5\nRepairItem 0"));

    ASSERT_EQ(objects<RepairItem>().size(), 3);
    EXPECT_EQ(object<RepairItem>(0).getRegenTime(), 20);
    EXPECT_EQ(object<RepairItem>(1).getRegenTime(), 0);
    EXPECT_EQ(object<RepairItem>(2).getRegenTime(), 20);
}

TEST_F(PickupTest, AScriptsBarePickupDoesNotBreakGhostingNorTheWorldsExtents)
{
    folder().write("levels/gifts.levelgen", R"(
        function main()
           qb:addItem(PickupItem.new())
           local item = RepairItem.new(point.new(100, 0), 3)
           qb:addItem(item)
           item:setVis(false)
           assert(item:getRegenTime() == 3 and not item:isVis())
        end)");
    // The bare pickup has no type number, and comes first in the world.
    host("GameType 10 8\nScript gifts\n");
    HeadlessClient& ann = join("Ann");
    ASSERT_EQ(server().getGameObjDatabase()->getObjectByIndex(0)->getObjectTypeNumber(), UnknownTypeNumber);
    EXPECT_TRUE(server().getWorldExtents().contains({100, 0}));

    // The server holds both items, the client one. The script hid the repair item, which has a
    // regeneration time of 3 s, so the client's item has to be visible after the step.
    EXPECT_EQ(objects<PickupItem>().size(), 2) << log().text();
    step(3000);
    ASSERT_EQ(ann.objects<PickupItem>().size(), 1);
    EXPECT_TRUE(ann.objects<PickupItem>()[0]->isVisible());
    EXPECT_FALSE(log().contains("ERROR")) << log().text();
}

}  // namespace
}  // namespace Vorn::Test
