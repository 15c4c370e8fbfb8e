/*
 * Picks ship designs through the loadout menu and follows them to the indicator that shows the
 * current equipment. A design takes two modules and then three weapons, and the last pick closes
 * the menu and sends the request. The request waits on deck until the ship enters a loadout zone,
 * where the level has one. The indicator is tested both inside a game and by itself, advanced by
 * hand.
 */
#include "support/client/helper_test.h"
#include "vorn/client/helpers/loadout_indicator.h"
#include "vorn/core/config/input_code_manager.h"

namespace Vorn::Test {
namespace {

const std::string LoadoutZone = "LoadoutZone 0 100 100 250 100 250 250 100 250\n";

class LoadoutHelperTest : public HelperTest
{
protected:
    std::string requestedLoadout()
    {
        // Gives the request time to arrive before the waiting design is read.
        settle();
        return info(client()).getOnDeckLoadout().toString(true);
    }

    UI::LoadoutIndicator& indicator() const { return gameScreen().getLoadoutIndicator(); }
};

TEST_F(LoadoutHelperTest, FivePicksMakeADesignThatTheZoneApplies)
{
    hostAndPlay(OpenArena + LoadoutZone);
    waitForClearView();

    // Opens the menu and picks Armor; the second 6 is ignored, as a module can be taken just once.
    // The 7 below does nothing either, and 2 adds Shield. The weapons go the same way: 5 is Mine,
    // its repeat is ignored, 6 is Seeker and 2 is Bouncer.
    type("z66");
    settle();
    screenshot("loadout_modules");
    type("72");  // this level has no Engineer
    type("556");
    settle();
    screenshot("loadout_weapons");
    type("2");

    EXPECT_FALSE(helpers().isHelperActive());
    EXPECT_EQ(requestedLoadout(), "Armor,Shield,Mine,Seeker,Bouncer");
    EXPECT_TRUE(help().getShownItems().contains(HelpItem::LoadoutChangedFindZone));
    screenshot("help_find_loadout_zone");

    // Left of the zone's edge at x = 100 and halfway up its side from 100 to 250, so flying right
    // leads into it.
    place(client(), Point(50, 175));
    keyDown(keyFor(BindingName::ShipRight));
    ASSERT_TRUE(stepUntil([this] { return indicator().getLoadout().hasModule(ModuleArmor); }));
    step(100);
    screenshot("loadout_indicator_scrolling");
}

TEST_F(LoadoutHelperTest, AnUnchangedDesignStillReplacesTheOneThatIsWaiting)
{
    hostAndPlay(OpenArena + LoadoutZone);
    ini().settings.setValue("VerboseHelpMessages", YesNo::Yes);
    // Puts another design on deck first, which the picks below have to push out.
    info(client()).requestLoadout(LoadoutTracker("Cloak,Repair,Phaser,Bouncer,Triple"));

    // Spells out the equipment the ship already has: Turbo, Shield, Phaser, Mine, Burst. There is
    // nothing to fetch from a zone, so the hint to look for one must stay away.
    type("z12154");

    EXPECT_EQ(requestedLoadout(), "Turbo,Shield,Phaser,Mine,Burst");
    EXPECT_TRUE(wasTold("same as the current"));
    EXPECT_FALSE(help().hasBeenSeen(HelpItem::LoadoutChangedFindZone));
}

TEST_F(LoadoutHelperTest, TheEngineerIsOfferedWhereTheLevelAllowsIt)
{
    hostAndPlay(OpenArena + std::string("Specials Engineer\n"));

    // Here 7 does pick the Engineer, and the level has no zone, which calls for the other help
    // item.
    type("z71123");

    EXPECT_EQ(requestedLoadout(), "Engineer,Turbo,Phaser,Bouncer,Triple");
    EXPECT_TRUE(help().getShownItems().contains(HelpItem::LoadoutChangedNoZone));
}

TEST_F(LoadoutHelperTest, TheLoadoutKeyLeadsToThePresetsAndThenOut)
{
    hostAndPlay(OpenArena + LoadoutZone);
    // Presets count from 0 but their keys from 1: key 1 stands for this empty preset and key 2 for
    // the next.
    settings().setLoadoutPreset(LoadoutTracker(), 0);
    settings().setLoadoutPreset(LoadoutTracker("Cloak,Repair,Phaser,Bouncer,Triple"), 1);
    waitForClearView();

    type("z");
    settle();
    render();
    type("z");
    // Stops partway through the change from the design menu to the presets.
    step(60);
    screenshot("loadout_presets_scrolling");
    settle();
    screenshot("loadout_presets");
    type("1");
    EXPECT_TRUE(helpers().isHelperActive()) << "an undefined preset cannot be picked";
    type("2");
    EXPECT_FALSE(helpers().isHelperActive());
    EXPECT_EQ(requestedLoadout(), "Cloak,Repair,Phaser,Bouncer,Triple");

    // Open the menu, go on to the presets, close: the third press leaves nothing open.
    type("zzz");
    EXPECT_FALSE(helpers().isHelperActive());

    settings().getInputCodeManager()->setInputMode(InputMode::Joystick);
    settings().getInputCodeManager()->setBinding(BindingName::ShowLoadoutMenu, InputCode::Button8);
    helpers().openHelper(LoadoutHelperType);
    settle();
    screenshot("loadout_joystick");
    // The menu is already open, so the first press leads to the presets and the second one out, as
    // with the key.
    helpers().processInputCode(InputCode::Button8);
    EXPECT_TRUE(helpers().isHelperActive());
    helpers().processInputCode(InputCode::Button8);
    EXPECT_FALSE(helpers().isHelperActive());
}

TEST_F(LoadoutHelperTest, TheIndicatorScrollsOnlyForNewEquipment)
{
    UI::LoadoutIndicator strip;
    LoadoutTracker loadout("Turbo,Shield,Phaser,Mine,Burst");
    EXPECT_TRUE(strip.newLoadoutHasArrived(loadout));
    // The scroll takes 200 ms: it is still running at 199 and over one millisecond later.
    strip.idle(199);
    EXPECT_TRUE(strip.isActive());
    strip.idle(1);

    // Switching a module on changes its state but not the equipment. The strip takes over the new
    // state and reports that nothing has arrived.
    loadout.setModulePrimary(ModuleShield, true);
    EXPECT_FALSE(strip.newLoadoutHasArrived(loadout));
    EXPECT_FALSE(strip.isActive());
    EXPECT_TRUE(strip.getLoadout().isModulePrimaryActive(ModuleShield));
}

TEST_F(LoadoutHelperTest, TheIndicatorLeavesOutSlotsWithNumbersBeyondTheirTables)
{
    hostAndPlay();
    waitForClearView();
    const S32 fullWidth = indicator().getWidth();

    LoadoutTracker loadout = indicator().getLoadout();
    loadout.setModule(1, static_cast<ShipModule>(7));
    loadout.setWeapon(2, static_cast<WeaponType>(15));
    indicator().newLoadoutHasArrived(loadout);
    // Lets the scroll finish, so that the width and the picture belong to the new loadout.
    indicator().idle(200);

    const S32 width = indicator().getWidth();
    EXPECT_LT(width, fullWidth - 80);
    // The strip starts at x = 10, so its right edge lies at 10 plus its width.
    EXPECT_GT(render().brightestNear(Point(10 + width, 25)).g, 0.4f) << "the last box ends where the width says";
}

}  // namespace
}  // namespace Vorn::Test
