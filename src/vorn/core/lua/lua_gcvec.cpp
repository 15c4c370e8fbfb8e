// The script library `gcvec`: vectors that are mutable and have an identity.

#include "vorn/core/lua/lua_host.h"
#include "vorn/core/lua/lua_name.h"
#include "vorn/core/lua/lua_point.h"
#include "vorn/core/lua/lua_vector_library.h"

#include <new>

namespace Vorn {
namespace {

// The metatable is stored in the registry under this name by `luaopen_gcvec` and looked up under
// it through `MetatableKey`, so the two must stay the same string.
constexpr const char* TypeName = "gcvec.vec";
/// Where the registry keeps the vectors' metatable, which every operation on a vector asks for.
const LuaName MetatableKey(TypeName);

// Goes by the identity of the metatable, and leaves the stack as it found it on every path.
bool isVector(lua_State* L, S32 index)
{
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index))
        return false;

    MetatableKey.getFrom(L, LUA_REGISTRYINDEX);
    const bool matches = lua_rawequal(L, -1, -2);
    lua_pop(L, 2);
    return matches;
}

// The reference points into the script's own userdata, so a write through it changes that vector,
// and it holds only while the value is reachable, as an argument on the stack is.
Point& checkVector(lua_State* L, S32 index)
{
    if (!isVector(L, index))
        LuaHost::raiseTypeError(L, index, TypeName);
    return *static_cast<Point*>(lua_touserdata(L, index));
}

Point readVector(lua_State* L, S32 index)
{
    return checkVector(L, index);
}

// A string that reads as a number passes as well, as `lua_isnumber` allows it.
F32 readNumber(lua_State* L, S32 index)
{
    if (!lua_isnumber(L, index))
        LuaHost::raiseTypeError(L, index, "number");
    return LuaBase::getFloat(L, index);
}

S32 returnVector(lua_State* L, const Point& vector)
{
    new (lua_newuserdata(L, sizeof(Point))) Point(vector);
    MetatableKey.getFrom(L, LUA_REGISTRYINDEX);
    lua_setmetatable(L, -2);
    return 1;
}

/// The component that the second argument picks from the first.
F32& checkComponent(lua_State* L)
{
    Point& vector = checkVector(L, 1);
    // Called for its type check alone: a key such as "x" is refused as no number before it is read
    // as a position.
    readNumber(L, 2);
    const S32 position = LuaBase::getInt(L, 2);
    luaL_argcheck(L, position == 1 || position == 2, 2, "index out of range");
    return position == 1 ? vector.x : vector.y;
}

S32 readComponent(lua_State* L)
{
    return LuaBase::returnFloat(L, checkComponent(L));
}

S32 writeComponent(lua_State* L)
{
    F32& component = checkComponent(L);
    // A value that is no number raises before the assignment, so the vector keeps its old
    // component.
    component = readNumber(L, 3);
    return 0;
}

S32 add(lua_State* L)
{
    const Point a = readVector(L, 1);
    return returnVector(L, a + readVector(L, 2));
}

S32 subtract(lua_State* L)
{
    const Point a = readVector(L, 1);
    return returnVector(L, a - readVector(L, 2));
}

S32 multiply(lua_State* L)
{
    const Point a = readVector(L, 1);
    // The vector must stand on the left: `v * 2` scales, while `2 * v` fails at the first
    // argument. Two vectors multiply by component, (2, 3) * (4, 5) giving (8, 15).
    if (lua_type(L, 2) != LUA_TUSERDATA)
        return returnVector(L, a * readNumber(L, 2));

    const Point b = readVector(L, 2);
    return returnVector(L, Point(a.x * b.x, a.y * b.y));
}

S32 divide(lua_State* L)
{
    const Point vector = readVector(L, 1);
    const F32 divisor = readNumber(L, 2);
    // The test sees the divisor as an `F32`, so a number too small for one, such as 1e-60, counts
    // as zero.
    luaL_argcheck(L, divisor != 0, 2, "division by zero");
    return returnVector(L, Point(vector.x / divisor, vector.y / divisor));
}

S32 negate(lua_State* L)
{
    return returnVector(L, -readVector(L, 1));
}

S32 toText(lua_State* L)
{
    const Point vector = readVector(L, 1);
    lua_pushfstring(L, "point(%f, %f)", F64(vector.x), F64(vector.y));
    return 1;
}

S32 cross(lua_State* L)
{
    const Point a = readVector(L, 1);
    const Point b = readVector(L, 2);
    // In `F64` each product of two `F32` values is exact. For (1, 2) and (3, 4) the result is 1 *
    // 4 - 2 * 3 = -2.
    lua_pushnumber(L, F64(a.x) * b.y - F64(a.y) * b.x);
    return 1;
}

// Without `__eq`, two vectors with equal components still compare as different.
constexpr luaL_Reg Metamethods[] = {
    {"__index", readComponent},
    {"__newindex", writeComponent},
    {"__add", add},
    {"__sub", subtract},
    {"__mul", multiply},
    {"__div", divide},
    {"__unm", negate},
    {"__tostring", toText},
    {nullptr, nullptr},
};

}  // namespace

bool pushVectorCopy(lua_State* L, S32 index)
{
    if (!isVector(L, index))
        return false;

    // The argument is read before the new userdata is pushed, so a negative index still means the
    // caller's value.
    returnVector(L, readVector(L, index));
    return true;
}

S32 luaopen_gcvec(lua_State* L)
{
    // Must run before a vector is made in this interpreter, since `returnVector` takes the
    // metatable from the registry.
    luaL_newmetatable(L, TypeName);
    fillHiddenMetatable(L, Metamethods);
    lua_pop(L, 1);

    LuaVectorLibrary<readVector, returnVector>::open(L, "gcvec", cross);
    return 1;
}

}  // namespace Vorn
