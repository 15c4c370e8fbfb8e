/*
 * Draws the world as one player's client sees it and looks for lit pixels where things should or
 * should not appear. The server is set up and stepped first, so that the client has received the
 * ships before it draws them. A picture contains just the layers asked for, which lets a test look
 * at one pass alone. Some pictures are also saved.
 */
#include "support/game/game_fixture.h"
#include "support/media/canvas_test.h"
#include "vorn/game/items/resource_item.h"
#include "vorn/game/weapons/weapon_fire.h"
#include "vorn/media/gfx/gl_utils.h"
#include "vorn/media/gfx/opengl.h"

namespace Vorn {
namespace {

using Test::HeadlessClient;
using Test::Picture;

// The world's origin is drawn here, so adding a world position gives its place in the picture.
constexpr Point ScreenCentre{400, 300};

class ShipPictureTest : public Test::GameFixture, public Test::CanvasTest
{
protected:
    // The level is hosted in the constructor, when both base classes are already complete.
    ShipPictureTest()
    {
        host("GameType 10 8\nTeam Blue 0 0.5 1\nTeam Red 1 0 0\nSpawn 0 0 0\nSpawn 1 300 0\nResourceItem 0 900");
    }

    /// The world around the origin, as that player's client draws it.
    Picture viewOf(HeadlessClient& player, std::initializer_list<S32> layers = {-1, 0, 1})
    {
        return draw([&] {
            // Undoes the shift below when the drawing ends, so the next picture starts from the
            // same place.
            const MatrixScope scope;
            glTranslatef(ScreenCentre.x, ScreenCentre.y, 0);
            UI::FxTrail::renderTrails();
            // A layer is finished for all objects and effects before the next one begins, so
            // higher layers lie on top.
            for (const S32 layer : layers) {
                for (QbObject* object : player.objects<QbObject>())
                    object->renderLayer(layer);
                player.getFxManager().render(layer, 0);
            }
        });
    }

    struct Crew
    {
        HeadlessClient& ann;
        HeadlessClient& bob;
        HeadlessClient& cat;
    };

    /// Ann is hurt, and her team-mate Cat carries a resource item and has a repair module. Bob is of the other team.
    Crew joinCrew(const Point& annPos, const Point& catPos)
    {
        // Entries in braces are evaluated from left to right, so the three join in this order.
        const Crew crew{join("Ann", 0), join("Bob", 1), join("Cat", 0)};
        equip(crew.cat, "Repair,Engineer,Phaser,Mine,Burst");
        object<ResourceItem>().mountToShip(&ship(crew.cat));
        place(crew.ann, annPos);
        place(crew.cat, catPos);
        // Gives Cat's repair module something to do.
        ship(crew.ann).setHealth(0.4f);
        return crew;
    }

    static bool shows(const Picture& picture, const Point& pos)
    {
        // Any lit pixel in the square will do; what is drawn there is not checked.
        return picture.countLit(Rect(ScreenCentre + pos, 30)) > 0;
    }
};

TEST_F(ShipPictureTest, ShipsAndEveryKindOfShotAreDrawn)
{
    auto [ann, bob, cat] = joinCrew({-300, -200}, {-220, -140});
    place(bob, {0, -200});
    step(2000);

    cat.controls.modulePrimary[0] = true;
    bob.controls = Move(1, 0, 0);
    bob.controls.modulePrimary = {true, true};
    // The shots start 90 apart, beginning at -315, so that one shot's pixels are not taken for its
    // neighbour's.
    for (S32 weapon = 0; weapon < WeaponCount; ++weapon)
        createWeaponProjectiles(WeaponType(weapon), {0, 1}, {-315 + 90 * weapon, -70}, {}, 0, 22, &ship(ann));
    step(400);

    window.smoothLines();
    const Picture picture = viewOf(ann);
    picture.save("ships_and_shots");

    EXPECT_EQ(ann.objects<Ship>().size(), 3);
    EXPECT_GE(ann.objects<QbObject>().size(), 3 + 1 + WeaponCount + 2);
    // Starts from what the client holds, so an object that is never drawn is found by its empty
    // place.
    for (const QbObject* object : ann.objects<QbObject>())
        EXPECT_TRUE(shows(picture, object->getRenderPos())) << object->getClassName();
}

TEST_F(ShipPictureTest, WhatSurroundsAShipIsDrawnInItsShadowsPassToo)
{
    auto [ann, bob, cat] = joinCrew({-200, -100}, {-100, -100});
    cat.controls.modulePrimary[0] = true;
    // Bob has to die and come back to have a fresh spawn shield. The short step below ends while
    // it is still up.
    kill(bob, ann);
    ASSERT_TRUE(waitForShip(bob));
    place(bob, {150, 100});
    step(300);
    ASSERT_TRUE(std::ranges::any_of(ann.objects<Ship>(), &Ship::isSpawnShieldUp));

    viewOf(ann).save("ship_spawning");
    const Picture shadows = viewOf(ann, {-1});
    shadows.save("ship_shadow_pass");
    // Bob stands at 150, so this is a point 31 to the right of his centre, on the ring.
    EXPECT_TRUE(shadows.isLitNear(ScreenCentre + Point(150 + 31, 100), 3)) << "the spawn shield's ring";
    // Halfway between Ann at -200 and Cat at -100, away from both ships.
    EXPECT_TRUE(shadows.isLitNear(ScreenCentre + Point(-150, -100), 2)) << "the repair beam";
    EXPECT_GT(shadows.countLit(Rect(ScreenCentre + Point(-100, -100), 20)), 0) << "the carried item";
}

TEST_F(ShipPictureTest, OnlyASensorShowsACloakedEnemy)
{
    HeadlessClient& ann = join("Ann", 0);
    HeadlessClient& bob = join("Bob", 1);
    equip(bob, "Cloak,Shield,Phaser,Mine,Burst");
    place(bob, {140, 0});
    step(2000);
    bob.controls.modulePrimary[0] = true;
    // Gives the cloak time to hide the ship completely.
    step(600);
    EXPECT_FALSE(shows(viewOf(ann), {140, 0}));

    equip(ann, "Sensor,Shield,Phaser,Mine,Burst");
    EXPECT_TRUE(shows(viewOf(ann), {140, 0}));
}

TEST_F(ShipPictureTest, WithoutAConnectionNoShipIsNamedAsAnotherPlayers)
{
    HeadlessClient& ann = join("Ann", 0);
    HeadlessClient& bob = join("Bob", 1);
    const Point bobsPlace(200, -100);
    place(bob, bobsPlace);
    // Waits until the spawn shield is gone, whose ring would otherwise reach the place of the
    // name.
    step(Ship::SpawnShieldMs + 500);
    // The name stands under the ship, where nothing else of it is drawn.
    const Rect bobsName(ScreenCentre + bobsPlace + Point(-60, 28), ScreenCentre + bobsPlace + Point(60, 50));

    const Picture connected = viewOf(ann);
    connected.save("ships_named_while_connected");
    // Without a name in this picture, its absence in the second would prove nothing.
    ASSERT_GT(connected.countLit(bobsName), 0);

    // The world as a client that has no connection to a server draws it.
    GameConnection* connection = ann.getConnectionToServer();
    ann.forgetConnectionToServer();
    const Picture unconnected = viewOf(ann);
    unconnected.save("ships_unnamed_without_a_connection");
    // Put back before the checks, so the client has its connection again whatever they find.
    ann.setConnectionToServer(connection);

    // The ship itself must still be drawn, or the missing name would mean only that nothing was.
    EXPECT_TRUE(shows(unconnected, bobsPlace));
    EXPECT_EQ(unconnected.countLit(bobsName), 0);
}

}  // namespace
}  // namespace Vorn
