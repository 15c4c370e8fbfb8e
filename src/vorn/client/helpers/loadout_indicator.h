#pragma once

#include "vorn/client/hud/hud_plan.h"
#include "vorn/client/widgets/a_to_b_scroller.h"
#include "vorn/core/catalog/loadout_tracker.h"

namespace Vorn {
class ClientGame;
}

namespace Vorn::UI {

/// The strip in the upper left corner of the game screen that names the ship's weapons and modules, and lights up
/// those in use. A new loadout scrolls in over the old one.
class LoadoutIndicator : public AToBScroller
{
public:
    LoadoutIndicator();

    void reset();
    /// Returns whether a weapon or a module has changed. The selected weapon slot stays as it is.
    bool newLoadoutHasArrived(const LoadoutTracker& loadout);
    const LoadoutTracker& getLoadout() const { return mCurrLoadout; }

    void setActiveWeapon(U32 index) { mCurrLoadout.setActiveWeapon(index); }
    void setModulePrimary(ShipModule module, bool active) { mCurrLoadout.setModulePrimary(module, active); }
    void setModuleSecondary(ShipModule module, bool active) { mCurrLoadout.setModuleSecondary(module, active); }

    /// 0 without a loadout.
    S32 getWidth() const;
    /// Lowered by `drop` while something else hangs from the top of the canvas; left out when it would stand in the
    /// covered band.
    void render(const ClientGame* game, S32 drop = 0, const CanvasBand& covered = {});

private:
    LoadoutTracker mCurrLoadout;
    LoadoutTracker mPrevLoadout;
};

}  // namespace Vorn::UI
