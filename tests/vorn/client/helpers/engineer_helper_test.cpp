/*
 * Plays through building with the Engineer module: its key opens a menu, a digit picks the object,
 * and the same key then places it. A refused placement leaves the helper open for another try, and
 * a teleporter needs a second placement for its exit. The objects are created and removed by the
 * game rather than the menu, so the tests let time pass before they look for them.
 */
#include "vorn/client/helpers/engineer_helper.h"

#include "support/client/helper_test.h"
#include "vorn/game/items/resource_item.h"
#include "vorn/game/items/turret.h"
#include "vorn/game/terrain/teleporter.h"

namespace Vorn::Test {
namespace {

// Left of the barrier at x = 400, so that a ship facing right has a wall ahead of it.
const Point BeforeTheWall(330, 0);

class EngineerHelperTest : public HelperTest
{
protected:
    /// The ship faces right, and carries a resource item.
    void SetUp() override
    {
        hostAndPlay(OpenArena +
                    std::string("Specials Engineer\nResourceItem -200 0\nBarrierMaker 40 400 -200 400 200"));
        equip(client(), "Engineer,Shield,Phaser,Mine,Burst");
        moveMouse(Point(700, 300));
        // The item lies at x = -200 in the level; mounting it directly spares the ship the flight
        // there.
        object<ResourceItem>().mountToShip(&ship(client()));
        waitForClearView();
    }

    // Works because equip() lists Engineer first, which makes it module 1.
    void pressEngineerKey() { press(keyFor(BindingName::ActivateModule1)); }
};

TEST_F(EngineerHelperTest, BuildsATurretOnlyWhereItFits)
{
    pressEngineerKey();
    settle();
    screenshot("engineer_choosing");
    EXPECT_FALSE(helpers().processInputCode(InputCode::Digit4)) << "a teleporter's exit is not on offer";
    // Shield is module 2, and the menu reports its key as not handled.
    EXPECT_FALSE(helpers().processInputCode(keyFor(BindingName::ActivateModule2)));

    type("1");
    // The ship is still away from the wall, so this try is refused, and the same helper is used
    // again after the move.
    pressEngineerKey();
    settle();
    EXPECT_TRUE(wasTold("suitable wall"));
    ASSERT_TRUE(helpers().isHelperActive());

    touch(client(), BeforeTheWall);
    EXPECT_GT(screenshot("engineer_placing_turret").brightestNear(Point(430, 297)).g, 0.5f) << "the marker";
    pressEngineerKey();
    settle();
    EXPECT_EQ(objects<Turret>().size(), 1);
    EXPECT_FALSE(helpers().isHelperActive());
}

TEST_F(EngineerHelperTest, GivingUpOnATeleportersExitTakesItsEntranceDown)
{
    pressEngineerKey();
    type("3");
    pressEngineerKey();
    settle();
    ASSERT_EQ(objects<Teleporter>().size(), 1);
    // The entrance stands, and the helper has left its menu to wait for the place of the exit.
    ASSERT_FALSE(topHelper<EngineerHelper>().isChoosing());
    screenshot("engineer_placing_exit");

    press(InputCode::Escape);
    EXPECT_TRUE(stepUntil([this] { return objects<Teleporter>().empty(); }));
}

TEST_F(EngineerHelperTest, TheChatLineOpensAbovePlacingAndOutlastsIt)
{
    touch(client(), BeforeTheWall);
    pressEngineerKey();
    type("1");

    press(keyFor(BindingName::GlobalChat));
    ASSERT_TRUE(helpers().isHelperActive(ChatHelperType));
    // Escape closes just the chat line; the helper below is still placing, not back at its menu.
    press(InputCode::Escape);
    ASSERT_FALSE(topHelper<EngineerHelper>().isChoosing());

    // No time passes between the two keys, so the chat line opens before the turret is finished.
    // The engineer helper then has to vanish from below it, and a single Escape must leave nothing
    // open.
    pressEngineerKey();
    press(keyFor(BindingName::GlobalChat));
    settle();
    EXPECT_TRUE(helpers().isHelperActive(ChatHelperType));
    press(InputCode::Escape);
    EXPECT_FALSE(helpers().isHelperActive());
}

}  // namespace
}  // namespace Vorn::Test
