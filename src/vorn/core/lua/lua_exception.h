#pragma once

#include <stdexcept>

namespace Vorn {

/// What the game refuses a script, with the reason. Thrown by a function that a script called, before it has changed
/// anything, it becomes an ordinary error of the script at the line of the call, which `pcall` catches. Thrown outside
/// a script's call, it ends the operation that started the call, which reports it.
class LuaException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// A stop of the running script by its limits (`ScriptStop`), on its way out once the interpreter has let go of the
/// call. No script catches it: a function that a script called and that lets it through stops that script as well.
class LuaStop : public LuaException
{
public:
    using LuaException::LuaException;
};

}  // namespace Vorn
