#pragma once

// What the script bindings of game objects share.

#include "vorn/core/lua/lua_binding.h"
#include "vorn/game/world/qb_object.h"

namespace Vorn {

inline constexpr const char* NotInstantiableError = "Illegal attempt to instantiate a non-instantiable class!";

/// The most vertices that a script gives one shape. Filling a polygon takes time that grows with the square of its
/// vertices or faster, and every look at the shape in every tick (a ship in a zone, a shot against a wall) grows with
/// them; players see the first 64 only.
inline constexpr S32 MaxScriptVertices = 1000;

/// A script's position or velocity. Throws a `LuaException` for one that is not finite.
Point getFinitePoint(lua_State* L, S32 index);
/// The same for a run or a table of points.
Vector<Point> getFinitePoints(lua_State* L, S32 index);

/// The `new` of a class whose arguments, if there are any, begin with a position.
template <typename T>
std::unique_ptr<T> createAtPoint(lua_State* L)
{
    auto object = std::make_unique<T>();
    if (lua_gettop(L) > 0)
        object->setPosFromLua(L, 1);
    return object;
}

/// The same where a team may follow the position.
template <typename T>
std::unique_ptr<T> createForTeam(lua_State* L)
{
    auto object = createAtPoint<T>(L);
    if (lua_gettop(L) > 1)
        object->setTeam(LuaBase::getTeamIndex(L, 2));
    return object;
}

/// The `new` of a class whose arguments, if there are any, begin with its vertices.
template <typename T>
std::unique_ptr<T> createWithShape(lua_State* L)
{
    auto object = std::make_unique<T>();
    if (lua_gettop(L) > 0)
        object->setGeomFromLua(L, 1);
    return object;
}

}  // namespace Vorn
