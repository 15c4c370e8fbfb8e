#pragma once

// What the script libraries `point` and `gcvec` have in common.

#include "vorn/core/lua/lua_base.h"

#include <cmath>

namespace Vorn {

/// Puts the metamethods into the table on top of the stack, and keeps `getmetatable` from revealing it.
inline void fillHiddenMetatable(lua_State* L, const luaL_Reg* metamethods)
{
    luaL_register(L, nullptr, metamethods);
    lua_pushboolean(L, false);
    lua_setfield(L, -2, "__metatable");
}

/// The vector functions, for a kind of value that `Read` takes from the stack and `Return` puts there.
template <Point (*Read)(lua_State*, S32), S32 (*Return)(lua_State*, const Point&)>
class LuaVectorLibrary
{
public:
    /// Defines the library as a global and leaves it on the stack. The two libraries differ in `cross`.
    static void open(lua_State* L, const char* name, lua_CFunction cross)
    {
        const luaL_Reg functions[] = {
            {"new", create},
            {"dot", dot},
            {"cross", cross},
            {"length", length},
            {"lengthSquared", lengthSquared},
            {"normalize", normalize},
            {"angleTo", angleTo},
            {"distanceTo", distanceTo},
            {"distSquared", distSquared},
            {nullptr, nullptr},
        };
        luaL_register(L, name, functions);

        Return(L, Point(0, 0));
        lua_setfield(L, -2, "zero");
        Return(L, Point(1, 1));
        lua_setfield(L, -2, "one");
    }

private:
    /// A vector in the precision of the scripts' numbers.
    struct Wide
    {
        F64 x;
        F64 y;

        F64 lengthSquared() const { return x * x + y * y; }
        F32 length() const { return static_cast<F32>(std::sqrt(lengthSquared())); }
    };

    static Wide readWide(lua_State* L, S32 index)
    {
        const Point point = Read(L, index);
        return {point.x, point.y};
    }

    /// The way from the first argument to the second.
    static Wide readOffset(lua_State* L)
    {
        const Wide from = readWide(L, 1);
        const Wide to = readWide(L, 2);
        return {to.x - from.x, to.y - from.y};
    }

    static S32 returnNumber(lua_State* L, F64 number)
    {
        lua_pushnumber(L, number);
        return 1;
    }

    static S32 create(lua_State* L) { return Return(L, Point(lua_tonumber(L, 1), lua_tonumber(L, 2))); }
    static S32 length(lua_State* L) { return returnNumber(L, readWide(L, 1).length()); }
    static S32 lengthSquared(lua_State* L) { return returnNumber(L, readWide(L, 1).lengthSquared()); }
    static S32 distanceTo(lua_State* L) { return returnNumber(L, std::sqrt(readOffset(L).lengthSquared())); }
    static S32 distSquared(lua_State* L) { return returnNumber(L, readOffset(L).lengthSquared()); }

    static S32 dot(lua_State* L)
    {
        const Wide a = readWide(L, 1);
        const Wide b = readWide(L, 2);
        return returnNumber(L, a.x * b.x + a.y * b.y);
    }

    static S32 normalize(lua_State* L) { return Return(L, Read(L, 1) * (1 / readWide(L, 1).length())); }

    static S32 angleTo(lua_State* L)
    {
        const Wide offset = readOffset(L);
        return returnNumber(L, std::atan2(offset.y, offset.x));
    }
};

}  // namespace Vorn
