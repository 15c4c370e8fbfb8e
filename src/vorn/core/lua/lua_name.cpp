/*
 * Keeps each name's string in the Lua registry: the first push in an interpreter stores it, and
 * later ones fetch it by reference.
 */
#include "vorn/core/lua/lua_name.h"

#include "vorn/core/lua/lua_base.h"
#include "vorn/core/lua/lua_script_runner.h"

namespace Vorn {

const LuaName IndexName("__index");
const LuaName RequireName("require");

void LuaName::push(lua_State* L) const
{
    const U32 interpreter = LuaScriptRunner::getInterpreterNumber();
    if (mInterpreter == interpreter) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, mReference);
        return;
    }

    lua_pushstring(L, mText);
    lua_pushvalue(L, -1);
    mReference = luaL_ref(L, LUA_REGISTRYINDEX);
    mInterpreter = interpreter;
}

void LuaName::getFrom(lua_State* L, S32 table) const
{
    // Made absolute before the push, which would shift a relative index.
    table = LuaBase::absoluteIndex(L, table);
    push(L);
    lua_gettable(L, table);
}

void LuaName::setIn(lua_State* L, S32 table) const
{
    table = LuaBase::absoluteIndex(L, table);
    push(L);
    // lua_settable wants the name below the value.
    lua_insert(L, -2);
    lua_settable(L, table);
}

}  // namespace Vorn
