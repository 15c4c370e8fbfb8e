#pragma once

namespace Vorn {

/// The kind of a script runner, which decides the share that its script may take.
enum class ScriptType
{
    Levelgen = 0,
    Robot = 1,
    EditorPlugin = 2,
    Console = 3,
    NotSet = 5
};

}  // namespace Vorn
