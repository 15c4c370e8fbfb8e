/*
 * Installs wrappers over library functions and lets them run the originals.
 */
#include "vorn/core/script_limits/library_work.h"

namespace Vorn::LibraryWork {

S32 callWrapped(lua_State* L)
{
    return lua_tocfunction(L, lua_upvalueindex(1))(L);
}

void wrapFunction(lua_State* L, const char* library, const char* name, lua_CFunction wrapper)
{
    lua_getglobal(L, library);
    lua_getfield(L, -1, name);
    // The closure takes the function off the stack, leaving the library table below it.
    lua_pushcclosure(L, wrapper, 1);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

}  // namespace Vorn::LibraryWork
