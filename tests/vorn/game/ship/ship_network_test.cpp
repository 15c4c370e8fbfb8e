/*
 * Checks what is sent about a ship and what the receiving client makes of it. Some tests pack or
 * unpack a single update by hand; the others change the server's ship, let the game run and look
 * at the copy another client holds. The server's ship and the client's copy are separate objects,
 * so changes reach the copy only through updates.
 */
#include "support/core/shapes.h"
#include "support/game/game_fixture.h"
#include "support/qor/hex.h"
#include "vorn/game/items/resource_item.h"

namespace Vorn {
namespace {

using Test::HeadlessClient;

class ShipNetworkTest : public Test::GameTest
{
protected:
    // The player is both the owner of the ship and the receiver, so fields that an owner does not
    // get are left out.
    std::string updateFor(const HeadlessClient& player, U32 mask)
    {
        BitStream stream;
        ship(player).packUpdate(&connection(player), mask, &stream);
        // Fills the last byte with zero bits, so that the text covers whole bytes.
        stream.zeroToByteBoundary();
        return Vorn::Test::hexOf(stream);
    }
};

TEST_F(ShipNetworkTest, UpdatesHaveTheirKnownForm)
{
    host();
    HeadlessClient& ann = join("Ann");

    // These texts pin the layout bit by bit. If one changes, both ends have to change together to
    // understand each other.
    EXPECT_EQ(updateFor(ann, Ship::HealthMask), "f00700");
    EXPECT_EQ(updateFor(ann, Ship::LoadoutMask), "06e80000");
    EXPECT_EQ(updateFor(ann, Ship::PositionMask | Ship::MoveMask | Ship::ModulePrimaryMask), "0000")
        << "a player predicts these himself";

    ship(ann).resetForSpawn({});
    EXPECT_EQ(updateFor(ann, Ship::RespawnMask), "f80300");
}

TEST_F(ShipNetworkTest, ModuleThatDoesNotExistSpoilsThePacket)
{
    host();
    HeadlessClient& ann = join("Ann");
    Ship& ghost = *ann.getLocalPlayerShip();

    U8 update[] = {0xe2, 0, 0, 0};  // a loadout of the modules 0 and 7
    BitStream stream(update, sizeof update);
    ghost.unpackUpdate(ann.getConnectionToServer(), &stream);

    // The bad number must spoil the stream before anything is stored, so the ship keeps its old
    // loadout.
    EXPECT_FALSE(stream.isValid());
    EXPECT_EQ(ghost.getLoadout().toString(true), "Turbo,Shield,Phaser,Mine,Burst");
}

TEST_F(ShipNetworkTest, LateJoinerSeesTheShipAsItIs)
{
    host(std::string(Vorn::Test::OpenArena) + "ResourceItem 0 300");
    HeadlessClient& ann = join("Ann");
    equip(ann, "Engineer,Armor,Seeker,Triple,Spy Bug");
    touch(ann, {300, -200});
    ship(ann).setHealth(0.5f);
    object<ResourceItem>().mountToShip(&ship(ann));

    // Bob joins after all the changes, so he can know of them only from the first full update.
    HeadlessClient& bob = join("Bob");
    const Ship* seen = bob.findShip("Ann");

    ASSERT_NE(seen, nullptr);
    EXPECT_NEAR(seen->getRenderPos().distanceTo({300, -200}), 0, 1.5);
    EXPECT_NEAR(seen->getHealth(), 0.5, 0.01);
    EXPECT_TRUE(seen->isLoadoutSameAs(ship(ann).getLoadout()));
    // Nobody pressed a control: Armor works as soon as it is carried, and the newcomer has to see
    // that too.
    EXPECT_TRUE(seen->primaryActive(ModuleArmor));
    EXPECT_TRUE(seen->isCarryingItem(ResourceItemTypeNumber));
    EXPECT_FALSE(seen->isSpawnShieldUp());
    EXPECT_EQ(bob.shipArrivalCount, 1);
    EXPECT_TRUE(ann.heard(SFXTeleportIn));
}

TEST_F(ShipNetworkTest, OthersFollowAFlightAndJumpWithATeleport)
{
    host();
    HeadlessClient& ann = join("Ann");
    HeadlessClient& bob = join("Bob");
    touch(ann, {-300, 100});
    const Ship& seen = *bob.findShip("Ann");

    fly(ann, {1, 0}, 800);
    EXPECT_LT(seen.getRenderPos().distanceTo(ship(ann).getPos()), 50);
    step(600);

    place(ann, {-400, -300});
    ASSERT_TRUE(stepUntil([&] { return seen.getActualPos().x < -300; }));
    // Both positions agree as soon as the new one arrives, so the picture jumps and does not glide
    // across the gap.
    EXPECT_EQ(seen.getRenderPos(), seen.getActualPos());
}

/// A robot's script may ask for any thrust.
TEST_F(ShipNetworkTest, ThrustBeyondFullCanBeSent)
{
    host(std::string(Vorn::Test::OpenArena) + "Ship 0 200 0");
    HeadlessClient& ann = join("Ann");

    Move wild;
    wild.x = 5;
    object<Ship>().setCurrentMove(wild);
    // The move was set directly, so the ship is marked by hand as having one to send.
    object<Ship>().setMaskBits(Ship::MoveMask);
    settle();

    // The thrust of 5 arrives as full thrust, 1. Ann's own ship is in the list too, so one match
    // is enough.
    EXPECT_TRUE(std::ranges::any_of(ann.objects<Ship>(), [](Ship* seen) { return seen->getCurrentMove().x == 1; }));
}

}  // namespace
}  // namespace Vorn
