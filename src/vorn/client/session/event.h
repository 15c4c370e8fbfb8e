#pragma once

#include "vorn/core/base/setting_enums.h"
#include "vorn/core/base/types.h"
#include "vorn/core/config/input_code.h"

union SDL_Event;

namespace Vorn {

class ClientGame;
class UserInterface;

/// Turns the events of the window into input codes, characters and pointer positions for the current screen.
/// All joysticks feed the same state. Wherever a screen is asked for it may be null.
class Event
{
public:
    Event() = delete;

    /// For every event but the request to quit.
    static void onEvent(ClientGame* game, const SDL_Event* event);

    /// Returns whether the screen used the key.
    static bool inputCodeDown(UserInterface* ui, InputCode code);
    /// Also tells the screens below, which may have been left while the key was held.
    static void inputCodeUp(UserInterface* ui, InputCode code);

    /// Takes window pixels.
    static void setMousePos(UserInterface* ui, S32 x, S32 y, DisplayMode mode);
    /// The player has dragged the window's border; the window snaps to the shape of the canvas.
    static void onResize(ClientGame* game, S32 width, S32 height);
};

}  // namespace Vorn
