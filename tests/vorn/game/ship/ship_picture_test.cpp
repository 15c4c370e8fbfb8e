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

constexpr Point ScreenCentre{400, 300};

class ShipPictureTest : public Test::GameFixture, public Test::CanvasTest
{
protected:
    ShipPictureTest()
    {
        host("GameType 10 8\nTeam Blue 0 0.5 1\nTeam Red 1 0 0\nSpawn 0 0 0\nSpawn 1 300 0\nResourceItem 0 900");
    }

    /// The world around the origin, as that player's client draws it.
    Picture viewOf(HeadlessClient& player)
    {
        return draw([&] {
            const MatrixScope scope;
            glTranslatef(ScreenCentre.x, ScreenCentre.y, 0);
            UI::FxTrail::renderTrails();
            for (const S32 layer : {-1, 0, 1}) {
                for (QbObject* object : player.objects<QbObject>())
                    object->renderLayer(layer);
                player.getFxManager().render(layer, 0);
            }
        });
    }

    static bool shows(const Picture& picture, const Point& pos)
    {
        return picture.countLit(Rect(ScreenCentre + pos, 30)) > 0;
    }
};

TEST_F(ShipPictureTest, ShipsAndEveryKindOfShotAreDrawn)
{
    HeadlessClient& ann = join("Ann", 0);
    HeadlessClient& bob = join("Bob", 1);
    HeadlessClient& cat = join("Cat", 0);
    equip(cat, "Repair,Engineer,Phaser,Mine,Burst");
    object<ResourceItem>().mountToShip(&ship(cat));
    place(ann, {-300, -200});
    place(cat, {-220, -140});
    place(bob, {0, -200});
    ship(ann).setHealth(0.4f);
    step(2000);

    cat.controls.modulePrimary[0] = true;
    bob.controls = Move(1, 0, 0);
    bob.controls.modulePrimary = {true, true};
    for (S32 weapon = 0; weapon < WeaponCount; ++weapon)
        createWeaponProjectiles(WeaponType(weapon), {0, 1}, {-315 + 90 * weapon, -70}, {}, 0, 22, &ship(ann));
    step(400);

    window.smoothLines();
    const Picture picture = viewOf(ann);
    picture.save("ships_and_shots");

    EXPECT_EQ(ann.objects<Ship>().size(), 3);
    EXPECT_GE(ann.objects<QbObject>().size(), 3 + 1 + WeaponCount + 2);
    for (const QbObject* object : ann.objects<QbObject>())
        EXPECT_TRUE(shows(picture, object->getRenderPos())) << object->getClassName();
}

TEST_F(ShipPictureTest, OnlyASensorShowsACloakedEnemy)
{
    HeadlessClient& ann = join("Ann", 0);
    HeadlessClient& bob = join("Bob", 1);
    equip(bob, "Cloak,Shield,Phaser,Mine,Burst");
    place(bob, {140, 0});
    step(2000);
    bob.controls.modulePrimary[0] = true;
    step(600);
    EXPECT_FALSE(shows(viewOf(ann), {140, 0}));

    equip(ann, "Sensor,Shield,Phaser,Mine,Burst");
    EXPECT_TRUE(shows(viewOf(ann), {140, 0}));
}

}  // namespace
}  // namespace Vorn
