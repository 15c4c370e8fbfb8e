#pragma once

#include "vorn/client/helpers/helper_menu.h"

namespace Vorn {

class Ship;

/// Works the Engineer module. The player first chooses what to build from a menu, and then flies about, with a marker
/// showing where it would go, until the module's key asks the server to build it. The server's answer closes it.
class EngineerHelper : public HelperMenu
{
public:
    EngineerHelper(ClientGame* game, HelperManager* manager);

    bool isChoosing() const { return !mSelectedItem; }
    /// Goes straight to placing an `EngineerBuildObject`; the only way to a teleporter's exit.
    void setSelectedEngineeredObject(U32 objectType);
    /// In world coordinates.
    void renderEngineeredItemDeploymentMarker(const Ship& ship) const;

    HelperType getType() const override { return EngineerHelperType; }
    bool isModal() const override { return isChoosing(); }
    /// The lines that are shown while placing do not slide.
    U32 getAnimationTime() const override { return isChoosing() ? HelperMenu::getAnimationTime() : 0; }
    void onActivated() override;
    void render() override;
    bool processInputCode(InputCode code) override;
    void exitHelper() override;

protected:
    const char* getCancelMessage() const override { return "Engineered item not deployed"; }

private:
    bool isEngineerKey(InputCode code) const;
    bool processChoosingKey(InputCode code);
    void requestDeployment() const;

    OverlayMenuItems mMenuItems;  ///< By `EngineerBuildObject`.
    std::optional<U32> mSelectedItem;
};

}  // namespace Vorn
