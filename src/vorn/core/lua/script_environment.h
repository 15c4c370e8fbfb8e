#pragma once

#include "vorn/core/base/types.h"

#include <string>

struct lua_State;

namespace Vorn {

/// The globals of one script: the values of the global table's names, and the script's own copies of the tables and
/// vectors that the global table reaches, made when the script first reaches each of them. What a script does to its
/// copies no other script and no later level sees, and no script can tell its copies from ones made at its start.
class ScriptEnvironment
{
public:
    /// Pushes a new environment, whose `require` answers with the script's own copies of the libraries and looks for
    /// modules in the folder.
    static void push(lua_State* L, const std::string& modulesFolder);

    /// Marks the name at `name`, a string, of the environment at `index` as set, so that it no longer stands for the
    /// global table's value.
    static void markSet(lua_State* L, S32 index, S32 name);

    /// For an environment that is being emptied: it copies nothing more from the global table, and so stops standing
    /// for the global table's values of the names that it does not hold.
    static void stopCopying(lua_State* L, S32 index);
};

}  // namespace Vorn
