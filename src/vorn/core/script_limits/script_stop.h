#pragma once

// How a limit stops the running script: with an error that no `pcall` of the script can catch. Its text waits here
// while the interpreter's error unwinds the script, and the host throws it again as the game's call into the scripts
// returns. One script runs at a time, so one stop at most is pending.

#include "vorn/core/base/types.h"

#include <optional>
#include <string>

struct lua_State;

namespace Vorn::ScriptStop {

/// What a call that the interpreter refused memory ends with, unless the script caught the refusal.
inline constexpr const char* MemoryErrorText = "Script used too much memory and was stopped";

namespace Detail {

/// The text of the exception that is on its way out of the running script.
inline std::optional<std::string> gPendingException;

}  // namespace Detail

/// Whether the running call is being stopped, by an error that no script can catch on its way out.
inline bool isStopping()
{
    return Detail::gPendingException.has_value();
}

/// Raises the pending stop as the interpreter's error.
S32 raisePendingException(lua_State* L);

/// Ends the running call with an error that no `pcall` of the script can catch; the host throws it once the call is
/// out of the interpreter. A stop already pending keeps its own reason.
S32 stopScript(lua_State* L, const std::string& reason);

}  // namespace Vorn::ScriptStop
