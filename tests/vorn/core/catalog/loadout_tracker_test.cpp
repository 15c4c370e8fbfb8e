/*
 * Checks the three forms of a loadout against one another: preset text, the bytes sent over the
 * wire, and the live object with its active modules and selected weapon. Bad input is told apart
 * by what it leaves behind, either the old loadout or an invalid one. The update test covers how a
 * received loadout is merged into a live one.
 */
#include "vorn/core/catalog/loadout_tracker.h"

#include "support/qor/log_capture.h"

#include <gtest/gtest.h>

namespace Vorn::Test {

TEST(LoadoutTrackerTest, PresetTextAndWireFormAgree)
{
    const LoadoutTracker loadout("turbo , SHIELD,phaser,Mine,\tspy bug");

    // Two modules come first, then three weapons, and the two kinds are numbered separately: 0 is
    // Shield among the modules and Phaser among the weapons.
    EXPECT_EQ(loadout.toU8Vector(), (Vector<U8>{1, 0, 0, 5, 7}));
    EXPECT_EQ(loadout.toString(true), "Turbo,Shield,Phaser,Mine,Spy Bug");
    EXPECT_EQ(LoadoutTracker(Vector<U8>{6, 5, 4, 3, 2}).toString(false), "Armor, Cloak, Seeker, Burst, Triple");
}

TEST(LoadoutTrackerTest, BadBytesLeaveItInvalid)
{
    // In order: too few bytes, too many, a module out of range and a weapon out of range. A valid
    // loadout is set first, to show that nothing of it remains.
    for (const Vector<U8>& bytes : {Vector<U8>{0, 1, 0, 1}, {0, 1, 0, 1, 2, 3}, {0, 7, 0, 1, 2}, {0, 1, 0, 1, 8}}) {
        LoadoutTracker loadout("Turbo, Shield, Phaser, Mine, Burst");
        loadout.setLoadout(bytes);
        EXPECT_EQ(loadout.toString(false), "<< Undefined >>");
        EXPECT_EQ(loadout.toU8Vector(), (Vector<U8>{8, 8, 9, 9, 9}));
    }
}

TEST(LoadoutTrackerTest, BadPresetTextIsReported)
{
    struct Case
    {
        const char* text;
        const char* message;
        bool staysValid;
    };
    // A wrong count leaves the old loadout alone, while an unknown name makes it invalid. Phaser
    // is a weapon, so it is unknown in a module's place. The %s must reach the log as it stands
    // and not be taken for a format.
    const Case cases[] = {
        {"Turbo,Shield,Phaser,Mine", "Misconfigured loadout preset found in INI", true},
        {"Turbo,Phaser,Phaser,Mine,Burst", "Unknown module found in loadout preset in INI file: Phaser", false},
        {"Turbo,Shield,Phaser,Mine,%s", "Unknown weapon found in loadout preset in INI file: %s", false},
    };
    for (const Case& bad : cases) {
        LogCapture log;
        LoadoutTracker loadout("Cloak, Armor, Triple, Mine, Burst");
        loadout.setLoadoutFromPresetText(bad.text);
        EXPECT_TRUE(log.contains(bad.message)) << bad.text;
        EXPECT_EQ(loadout.isValid(), bad.staysValid) << bad.text;
    }
}

TEST(LoadoutTrackerTest, UpdateReportsSlotsOnlyAndKeepsTheSelectedWeapon)
{
    LoadoutTracker live("Turbo, Shield, Phaser, Mine, Burst");
    LoadoutTracker received = live;
    // Slot numbers wrap round the three weapons, so 4 selects slot 1, which holds Mine.
    live.setActiveWeapon(4);
    received.setModuleIndxPrimary(1, true);

    // The active state of a module is taken over, but only a changed slot makes update return
    // true.
    EXPECT_FALSE(live.update(received));
    EXPECT_TRUE(live.isModulePrimaryActive(ModuleShield));
    EXPECT_EQ(live.getActiveWeapon(), WeaponMine);

    received.setWeapon(1, WeaponSeeker);
    EXPECT_TRUE(live.update(received));
    // The selection belongs to the slot, so it follows the new weapon in slot 1.
    EXPECT_EQ(live.getActiveWeapon(), WeaponSeeker);
}

TEST(LoadoutTrackerTest, AnEmptySlotCannotBeSwitchedOn)
{
    LoadoutTracker loadout;
    loadout.setModuleIndxPrimary(0, true);
    loadout.setModuleIndxSecondary(1, true);

    // ModuleNone is included because the empty slots hold it: switching one on must not make
    // "none" count as active.
    for (S32 module = 0; module <= ModuleNone; ++module) {
        EXPECT_FALSE(loadout.isModulePrimaryActive(ShipModule{module}));
        EXPECT_FALSE(loadout.isModuleSecondaryActive(ShipModule{module}));
    }
}

}  // namespace Vorn::Test
