// The steps that bring up a player's window and game, and take the window down again.
#pragma once

#include "qor/net/address.h"
#include "vorn/core/config/game_settings.h"

namespace Vorn {

class ClientGame;

/// Starts the joystick, the window, the fonts, the pointers and the console. False, and logged, when there is no
/// window.
bool openClientWindow(GameSettings* settings);
/// After the games have been deleted. Stores the window's position in the settings. Also follows a failed opening.
void closeClientWindow(GameSettings* settings);

/// Creates the client, which the GameManager owns, on its first screen: the name entry, or else the main menu. Any
/// configuration errors are shown over it.
ClientGame& startClientGame(const GameSettingsPtr& settings, const Qor::Address& bindAddress);

/// Makes the main loop end the program, in good order, at the end of its pass.
void requestShutdown();

}  // namespace Vorn
