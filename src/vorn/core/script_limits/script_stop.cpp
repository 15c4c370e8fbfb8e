/*
 * Stores the reason for a stop and raises it as a Lua error, so neither function returns to its
 * caller.
 */
#include "vorn/core/script_limits/script_stop.h"

#include <lua.hpp>

namespace Vorn::ScriptStop {

S32 raisePendingException(lua_State* L)
{
    // A reason must be pending here. Passing it through "%s" keeps percent signs in it from being
    // read as a format.
    return luaL_error(L, "%s", Detail::gPendingException->c_str());
}

S32 stopScript(lua_State* L, const std::string& reason)
{
    if (!Detail::gPendingException)
        Detail::gPendingException = reason;
    return raisePendingException(L);
}

}  // namespace Vorn::ScriptStop
