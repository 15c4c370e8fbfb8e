#pragma once

#include "vorn/client/helpers/helper_menu.h"

namespace Vorn {

class LoadoutTracker;

/// Lets the player design a loadout, the modules first and then the weapons, and asks the server for it. Pressing the
/// loadout key again lists the stored presets instead.
class LoadoutHelper : public HelperMenu
{
public:
    using HelperMenu::HelperMenu;

    /// Whether the level allows the Engineer module.
    void setEngineerEnabled(bool enabled) { mEngineerEnabled = enabled; }

    HelperType getType() const override { return LoadoutHelperType; }
    void onActivated() override;
    void onWidgetClosed() override;
    void render() override;
    bool processInputCode(InputCode code) override;

protected:
    const char* getCancelMessage() const override { return "Modifications canceled -- ship design unchanged."; }
    InputCode getActivationKey() const override;
    bool activationKeyClosesHelper() const override { return mShowingPresets; }
    S32 getHelpPage() const override;

private:
    bool isPickingModules() const;
    /// The modules or the weapons.
    OverlayMenuItems& getStageItems() { return isPickingModules() ? mModuleMenuItems : mWeaponMenuItems; }

    void pick(OverlayMenuItem& option);
    LoadoutTracker getDesign() const;
    void requestDesign();

    void rebuildPresetItems();
    void showPresets();
    void pickPreset(S32 index);

    OverlayMenuItems mModuleMenuItems;
    OverlayMenuItems mWeaponMenuItems;
    OverlayMenuItems mPresetItems;
    Vector<S32> mPickedModules;
    Vector<S32> mPickedWeapons;

    bool mEngineerEnabled = false;
    bool mLoadoutChanged = false;  ///< The finished design is not what the ship carries.
    bool mShowingPresets = false;
};

}  // namespace Vorn
