#pragma once

namespace Vorn {

/// The kind of a script runner.
enum class ScriptType
{
    Levelgen = 0,
    Robot = 1,
    EditorPlugin = 2,
    Console = 3,
    NotSet = 5
};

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
