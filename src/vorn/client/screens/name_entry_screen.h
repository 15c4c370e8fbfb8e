#pragma once

#include "vorn/client/screens/intro_menu_screen.h"

namespace Vorn {

/// Asks for the player's nickname and its password, at the first start or after a server has refused them. The master
/// server needs the name, so the client does not look for it meanwhile.
class NameEntryUserInterface : public MenuUserInterfaceWithIntroductoryAnimation
{
public:
    using MenuUserInterfaceWithIntroductoryAnimation::MenuUserInterfaceWithIntroductoryAnimation;

    void onActivate() override;
    /// The hints fill the bottom of the canvas.
    void renderMasterStatus() override { renderMasterStatusAt(MasterStatusTopEdge); }

protected:
    void renderExtras() override;

private:
    void setupMenus();
    void playSelectedCallback();
};

}  // namespace Vorn
