#pragma once

#include "vorn/client/screens/menu_screen.h"

namespace Vorn {

/// A menu under the game's logo, with neither title nor key footer. The first of them that a client shows lets the
/// splash screen play, and then fades in.
class MenuUserInterfaceWithIntroductoryAnimation : public MenuUserInterface
{
public:
    explicit MenuUserInterfaceWithIntroductoryAnimation(ClientGame* game);

    void render() override;
    void idle(U32 timeDelta) override;
    /// Leaves the selection where it was.
    void onActivate() override;
    bool onKeyDown(InputCode code) override;

protected:
    /// There is nothing to go back to, so it ends the program.
    void onEscape() override;

private:
    Timer mIntroFadeTimer;
    bool mSwallowNextKey = false;  ///< The key that skips the splash screen must not also choose a row.
};

}  // namespace Vorn
