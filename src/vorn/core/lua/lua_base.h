#pragma once

// What a function that scripts can call uses to read its arguments and return its results.

#include "vorn/core/base/point.h"
#include "vorn/core/base/types.h"
#include "vorn/core/catalog/module_info.h"
#include "vorn/core/catalog/weapon_info.h"
#include "vorn/core/lua/lua_args.h"
#include "vorn/core/lua/lua_exception.h"
#include "vorn/core/lua/lua_point.h"
#include "vorn/core/lua/script_context.h"

#include <lua.hpp>

#include <string>
#include <string_view>

namespace Vorn::LuaBase {

/// Scripts number the weapons after the modules, so that one list can name a whole loadout.
constexpr S32 FirstWeaponNumber = 7;

// Readers. Those that take a method name log and throw a `LuaException` when the value is unfit.

/// Rounds halves to even and stops at the ends of S32; anything but a number reads as 0.
S32 getInt(lua_State* L, S32 index);
S32 getInt(lua_State* L, S32 index, S32 fallback);
S32 getCheckedInt(lua_State* L, S32 index, const char* methodName);
S32 getIntInRange(lua_State* L, S32 index, const char* methodName, S32 min, S32 max);
void checkNumber(lua_State* L, S32 index, const char* methodName);
F32 getFloat(lua_State* L, S32 index);
F32 getCheckedFloat(lua_State* L, S32 index, const char* methodName);
bool getBool(lua_State* L, S32 index);
bool getBool(lua_State* L, S32 index, bool fallback);
std::string getString(lua_State* L, S32 index, std::string_view fallback = {});
std::string getCheckedString(lua_State* L, S32 index, const char* methodName);

Point getVec(lua_State* L, S32 index, const char* methodName);
Point getPointOrXY(lua_State* L, S32 index);

/// The run of points that starts at `index`, or the points of the table there.
Vector<Point> getPointsOrXYs(lua_State* L, S32 index);

/// Appends the values of a table; throws a `LuaException` if one is not a point.
void getPointVectorFromTable(lua_State* L, S32 index, Vector<Point>& points);
Vector<Vector<Point>> getPolygons(lua_State* L, S32 index);

/// Scripts count teams from 1, the game from 0; neutral (-1) and hostile (-2) are the same on both sides.
S32 getTeamIndex(lua_State* L, S32 index);
WeaponType getWeaponType(lua_State* L, S32 index);
ShipModule getModuleType(lua_State* L, S32 index);

// Results. Each pushes one value and returns 1. For objects see `returnObject` in lua_binding.h.

S32 returnNil(lua_State* L);
S32 returnInt(lua_State* L, S32 value);
S32 returnFloat(lua_State* L, F32 value);
S32 returnBool(lua_State* L, bool value);
S32 returnString(lua_State* L, std::string_view text);
S32 returnPoint(lua_State* L, const Point& point);
S32 returnPoints(lua_State* L, const Vector<Point>& points);
S32 returnPolygons(lua_State* L, const Vector<Vector<Point>>& polygons);
S32 returnTeamIndex(lua_State* L, S32 teamIndex);
S32 returnWeaponType(lua_State* L, WeaponType weapon);

/// Sets a field of the table on top of the stack.
void setFloatField(lua_State* L, const char* key, F32 value);
void clearStack(lua_State* L);

/// An index that keeps its meaning while values are pushed.
S32 absoluteIndex(lua_State* L, S32 index);

/// Logs the text as an error and throws it as a `LuaException`.
[[noreturn]] [[gnu::format(printf, 1, 2)]] void throwLoggedError(const char* format, ...);

ScriptContext getScriptContext(lua_State* L);
void setScriptContext(lua_State* L, ScriptContext context);

// Diagnostics. The dumps return false, so that a check can dump and still fail.

bool dumpStack(lua_State* L, const char* caption = "");
bool dumpTable(lua_State* L, S32 index, const char* caption = "");
std::string stringifyValue(lua_State* L, S32 index);

}  // namespace Vorn::LuaBase
