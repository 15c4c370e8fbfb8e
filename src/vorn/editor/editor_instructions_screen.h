#pragma once

#include "vorn/client/screens/user_interface.h"

namespace Vorn {

/// The editor's help: its commands with their current keys, how walls are drawn, the console, and the plugins.
class EditorInstructionsUserInterface : public UserInterface
{
public:
    explicit EditorInstructionsUserInterface(ClientGame* game);
};

}  // namespace Vorn
