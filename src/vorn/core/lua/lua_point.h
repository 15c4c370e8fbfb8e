#pragma once

// The scripts' `point`: an immutable pair of F32 that is a plain value, equal by content and never allocated.
// It is a light userdata whose bits are the two components, so the host never hands scripts any other light userdata.

#include "vorn/core/base/point.h"

#include <lua.hpp>

#include <bit>
#include <optional>

namespace Vorn {

// Points cross between scripts and the game in almost every call, so these are inline.

namespace PointBits {

static_assert(sizeof(void*) == sizeof(U64), "A point must fit in a light userdata");

/// Tables hash only the low word of a light userdata, so the low word (x) is mixed with this of the high word (y).
inline U32 scramble(U32 yBits)
{
    constexpr U32 GoldenRatio = 0x9E3779B1;
    return (yBits ^ (yBits >> 16)) * GoldenRatio;
}

/// Light userdata compare by their bits, so -0 must be stored as +0.
inline U32 componentBits(F32 component)
{
    return component == 0 ? 0 : std::bit_cast<U32>(component);
}

/// The point that a light userdata at `index` holds.
inline Point readPoint(lua_State* L, S32 index)
{
    const U64 bits = std::bit_cast<U64>(lua_touserdata(L, index));
    const U32 high = static_cast<U32>(bits >> 32);
    const U32 low = static_cast<U32>(bits);
    return Point(std::bit_cast<F32>(low ^ scramble(high)), std::bit_cast<F32>(high));
}

[[noreturn]] void refusePoint(lua_State* L, S32 index);

}  // namespace PointBits

inline void lua_pushvec(lua_State* L, F32 x, F32 y)
{
    const U32 high = PointBits::componentBits(y);
    const U32 low = PointBits::componentBits(x) ^ PointBits::scramble(high);
    lua_pushlightuserdata(L, std::bit_cast<void*>(U64(high) << 32 | low));
}

inline bool lua_isvec(lua_State* L, S32 index)
{
    return lua_islightuserdata(L, index);
}

inline std::optional<Point> lua_tovec(lua_State* L, S32 index)
{
    if (!lua_isvec(L, index))
        return std::nullopt;
    return PointBits::readPoint(L, index);
}

/// The point at `index`; anything else raises an argument error.
inline Point luaL_checkvec(lua_State* L, S32 index)
{
    if (!lua_isvec(L, index))
        PointBits::refusePoint(L, index);
    return PointBits::readPoint(L, index);
}
Point luaL_optvec(lua_State* L, S32 index, const Point& fallback);

/// Gives points their operators, makes `type` know them, and defines the library `point`.
S32 luaopen_point(lua_State* L);

/// Defines `gcvec`, the same library for mutable, collected vectors.
S32 luaopen_gcvec(lua_State* L);

/// Pushes a new `gcvec` vector equal to the one at `index`. False, with nothing pushed, for any other value.
bool pushVectorCopy(lua_State* L, S32 index);

}  // namespace Vorn
