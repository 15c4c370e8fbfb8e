#pragma once

#include "vorn/media/text/symbol_string.h"

namespace Vorn::UI {

/// The symbols of all the buttons that the selected joystick preset defines, side by side.
SymbolString makeControllerButtonRow();

}  // namespace Vorn::UI
