#pragma once

// The scripts' `point`: an immutable pair of F32 that is a plain value, equal by content and never allocated.
// It is a light userdata whose bits are the two components, so the host never hands scripts any other light userdata.

#include "vorn/core/base/point.h"

#include <optional>

struct lua_State;

namespace Vorn {

void lua_pushvec(lua_State* L, F32 x, F32 y);
bool lua_isvec(lua_State* L, S32 index);
std::optional<Point> lua_tovec(lua_State* L, S32 index);

/// The point at `index`; anything else raises an argument error.
Point luaL_checkvec(lua_State* L, S32 index);
Point luaL_optvec(lua_State* L, S32 index, const Point& fallback);

/// Gives points their operators, makes `type` know them, and defines the library `point`.
S32 luaopen_point(lua_State* L);

/// Defines `gcvec`, the same library for mutable, collected vectors.
S32 luaopen_gcvec(lua_State* L);

}  // namespace Vorn
