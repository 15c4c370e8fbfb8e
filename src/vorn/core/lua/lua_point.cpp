/*
 * Gives light userdata the behaviour of point values. luaopen_point installs one metatable for
 * them all, so a script's operators on points arrive at the handlers here. The arithmetic handlers
 * read their operands from the stack and push a new point, leaving the operands unchanged, while
 * operations that points lack raise errors. The same function replaces the global `type` and opens
 * the `point` library.
 */
#include "vorn/core/lua/lua_point.h"

#include "vorn/core/lua/lua_base.h"
#include "vorn/core/lua/lua_host.h"
#include "vorn/core/lua/lua_name.h"
#include "vorn/core/lua/lua_vector_library.h"

#include <cstdlib>
#include <functional>
#include <iterator>

namespace Vorn {
namespace {

using LuaBase::getFloat;
using LuaBase::returnPoint;

constexpr S32 ComponentCount = 2;

S32 raiseOperationError(lua_State* L, const char* operation)
{
    return luaL_error(L, "attempt to %s a point value", operation);
}

// Serves `__newindex` as well, so `p.x = 1` raises an error and points stay immutable.
S32 refuseIndexing(lua_State* L)
{
    return raiseOperationError(L, "index");
}

S32 refuseArithmetic(lua_State* L)
{
    return raiseOperationError(L, "perform arithmetic on");
}

S32 refuseConcatenation(lua_State* L)
{
    return raiseOperationError(L, "concatenate");
}

S32 refuseOrdering(lua_State* L)
{
    return luaL_error(L, "attempt to compare two point values");
}

bool isNumber(lua_State* L, S32 index)
{
    return lua_type(L, index) == LUA_TNUMBER;
}

/// Reads "x" or "y", or builds a point from two of those letters.
S32 indexByName(lua_State* L, const Point& point)
{
    std::size_t length = 0;
    const char* text = lua_tolstring(L, 2, &length);
    const std::string_view name(text, length);
    if (name.empty() || name.size() > ComponentCount || name.find_first_not_of("xy") != std::string_view::npos)
        return refuseIndexing(L);

    // Only x and y pass the check above, so a letter other than x is y. For the point (3, 5), "yx"
    // gives (5, 3) and "xx" gives (3, 3).
    const auto component = [&](char letter) { return letter == 'x' ? point.x : point.y; };
    if (name.size() == 1)
        return LuaBase::returnFloat(L, component(name[0]));
    return returnPoint(L, Point(component(name[0]), component(name[1])));
}

S32 readComponents(lua_State* L)
{
    const Point point = luaL_checkvec(L, 1);
    // Asks for the exact type because lua_isstring also accepts numbers, which would send `p[1]`
    // to the lookup by name.
    if (lua_type(L, 2) == LUA_TSTRING)
        return indexByName(L, point);

    // The component's number is truncated, as a cast to an integer would: 2.5 stands for 2.
    const F64 position = lua_tonumber(L, 2);
    // 1.9 reads x, 2.9 reads y, and 0.5 or 3 is refused. A key that is no number converts to 0 and
    // is refused too.
    if (position >= 1 && position < ComponentCount + 1)
        return LuaBase::returnFloat(L, position < ComponentCount ? point.x : point.y);
    return refuseIndexing(L);
}

// Lua calls a metamethod when just one operand is a point, so both are tested: `p + 1` ends in the
// arithmetic error.
template <typename Operation>
S32 combinePoints(lua_State* L)
{
    const std::optional<Point> a = lua_tovec(L, 1);
    const std::optional<Point> b = lua_tovec(L, 2);
    if (!a || !b)
        return refuseArithmetic(L);
    return returnPoint(L, Point(Operation()(a->x, b->x), Operation()(a->y, b->y)));
}

template <typename Operation>
S32 combineWithNumber(lua_State* L, S32 pointIndex, S32 numberIndex)
{
    const Point point = luaL_checkvec(L, pointIndex);
    const F32 number = getFloat(L, numberIndex);
    return returnPoint(L, Point(Operation()(point.x, number), Operation()(point.y, number)));
}

// A number may stand on either side and scales both components. Two points multiply by component:
// (2, 3) * (4, 5) is (8, 15).
S32 multiply(lua_State* L)
{
    if (isNumber(L, 1))
        return combineWithNumber<std::multiplies<F32>>(L, 2, 1);
    if (isNumber(L, 2))
        return combineWithNumber<std::multiplies<F32>>(L, 1, 2);
    return combinePoints<std::multiplies<F32>>(L);
}

// Only a number can divide a point: (6, 4) / 2 is (3, 2), while `6 / p` and `p / q` are refused.
S32 divide(lua_State* L)
{
    return isNumber(L, 2) ? combineWithNumber<std::divides<F32>>(L, 1, 2) : refuseArithmetic(L);
}

S32 negate(lua_State* L)
{
    return returnPoint(L, -luaL_checkvec(L, 1));
}

S32 countComponents(lua_State* L)
{
    return LuaBase::returnInt(L, ComponentCount);
}

S32 toText(lua_State* L)
{
    const Point point = luaL_checkvec(L, 1);
    lua_pushfstring(L, "(%f, %f)", F64(point.x), F64(point.y));
    return 1;
}

// The cross product is a single number, returned as the x of a point whose y is 0: (2, 3) and (4,
// 5) give 2 * 5 - 3 * 4, hence (-2, 0).
S32 cross(lua_State* L)
{
    const Point a = luaL_checkvec(L, 1);
    const Point b = luaL_checkvec(L, 2);
    return returnPoint(L, Point(a.x * b.y - a.y * b.x, 0));
}

/// The names that `type` gives, by the interpreter's number of each type. Robots ask for them in every thought.
const LuaName TypeNames[] = {LuaName("nil"),      LuaName("boolean"),  LuaName("point"),
                             LuaName("number"),   LuaName("string"),   LuaName("table"),
                             LuaName("function"), LuaName("userdata"), LuaName("thread")};
// The names are indexed by lua_type, so a Lua with other type numbers must fail to compile here
// rather than report wrong names.
static_assert(std::size(TypeNames) == LUA_TTHREAD + 1 && LUA_TLIGHTUSERDATA == 2 && LUA_TUSERDATA == 7);

S32 typeOfValue(lua_State* L)
{
    // Without an argument lua_type returns -1, which would index before the array.
    luaL_checkany(L, 1);
    TypeNames[lua_type(L, 1)].push(L);
    return 1;
}

// There is no `__eq`, since Lua compares light userdata by their bits without asking a metamethod.
constexpr luaL_Reg Metamethods[] = {
    {"__index", readComponents},
    {"__newindex", refuseIndexing},
    {"__add", combinePoints<std::plus<F32>>},
    {"__sub", combinePoints<std::minus<F32>>},
    {"__mul", multiply},
    {"__div", divide},
    {"__unm", negate},
    {"__mod", refuseArithmetic},
    {"__pow", refuseArithmetic},
    {"__concat", refuseConcatenation},
    {"__lt", refuseOrdering},
    {"__le", refuseOrdering},
    {"__len", countComponents},
    {"__tostring", toText},
    {nullptr, nullptr},
};

}  // namespace

void PointBits::refusePoint(lua_State* L, S32 index)
{
    LuaHost::raiseTypeError(L, index, "point");
    std::abort();  // the interpreter's error does not return
}

// Only a missing argument or nil yields the fallback; any other value that is not a point still
// raises.
Point luaL_optvec(lua_State* L, S32 index, const Point& fallback)
{
    return lua_isnoneornil(L, index) ? fallback : luaL_checkvec(L, index);
}

S32 luaopen_point(lua_State* L)
{
    // All light userdata share one metatable, so any point will do to set it.
    lua_pushvec(L, 0, 0);
    lua_newtable(L);
    fillHiddenMetatable(L, Metamethods);
    lua_setmetatable(L, -2);
    lua_pop(L, 1);

    lua_register(L, "type", typeOfValue);
    LuaVectorLibrary<luaL_checkvec, returnPoint>::open(L, "point", cross);
    return 1;
}

}  // namespace Vorn
