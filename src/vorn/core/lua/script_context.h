#pragma once

#include "vorn/core/script_limits/script_type.h"

namespace Vorn {

/// The kind of script that was entered last. Only an editor plugin may change walls that are already in a game.
enum class ScriptContext
{
    Robot = 0,
    Levelgen = 1,
    Plugin = 2,
    Console = 3,
    Unknown = 5
};

}  // namespace Vorn
