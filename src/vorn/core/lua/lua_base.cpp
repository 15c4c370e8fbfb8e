/*
 * Moves values between a script's Lua stack and C++. The readers turn a stack slot into a number,
 * string, point or list, some falling back on a default and others ending in `throwLoggedError`,
 * which logs and then throws. The result functions push a single value and return 1, so a bound
 * function can return their result directly; nested lists are built by handing one such function
 * to another. The kind of script that is running is kept in the Lua registry, not in C++ state.
 */
#include "vorn/core/lua/lua_base.h"

#include "qor/base/log.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/lua/lua_host.h"
#include "vorn/core/lua/lua_name.h"

#include <cmath>
#include <cstdarg>

namespace Vorn::LuaBase {
namespace {

/// The registry's key of the kind of script entered last. It is set for every handler that an event calls, so the
/// interpreter keeps the string rather than hashing it each time; the registry has no metatable, so raw access is the
/// same as plain.
const LuaName ScriptContextKey("running_script_context");

/// Calls `visit` with each value of the table on top of the stack.
template <typename Visitor>
void forEachValue(lua_State* L, S32 index, const char* expected, Visitor visit)
{
    if (!lua_istable(L, index))
        throwLoggedError("Expected a table of %s, got %s", expected, LuaHost::typeName(L, index));

    // The index is made absolute first, because the key pushed next would shift a relative one. In
    // `visit` the value is at -1 and the key at -2, and it must leave both in place, as `lua_next`
    // goes on from that key.
    const S32 table = absoluteIndex(L, index);
    for (lua_pushnil(L); lua_next(L, table); lua_pop(L, 1))
        visit();
}

// `push` must leave exactly one value on the stack, which `lua_rawseti` then takes off. That is
// why `returnPoints`, itself made with this function, can serve as the pusher for a list of
// polygons.
template <typename Item, typename Pusher>
S32 returnList(lua_State* L, const Vector<Item>& items, Pusher push)
{
    lua_createtable(L, items.size(), 0);
    for (S32 i = 0; i < items.size(); ++i) {
        push(L, items[i]);
        lua_rawseti(L, -2, i + 1);
    }
    return 1;
}

std::string bracketed(const char* caption)
{
    return *caption ? formatString("[%s]", caption) : "";
}

}  // namespace

S32 getInt(lua_State* L, S32 index)
{
    // Rounding comes before the cast: 2.5 gives 2, 3.5 gives 4.
    return saturatingCast<S32>(std::nearbyint(lua_tonumber(L, index)));
}

S32 getInt(lua_State* L, S32 index, S32 fallback)
{
    // A numeric string such as "12" counts as a number here; nil or a missing argument gives the
    // fallback.
    return lua_isnumber(L, index) ? getInt(L, index) : fallback;
}

S32 getCheckedInt(lua_State* L, S32 index, const char* methodName)
{
    checkNumber(L, index, methodName);
    return getInt(L, index);
}

S32 getIntInRange(lua_State* L, S32 index, const char* methodName, S32 min, S32 max)
{
    // Both ends are allowed. The type is not tested, so a value that is no number counts as 0 and
    // is judged as such.
    const S32 value = getInt(L, index);
    if (value < min || value > max)
        throwLoggedError("%s called with out-of-bounds arg: %d (val=%d)", methodName, index, value);
    return value;
}

void checkNumber(lua_State* L, S32 index, const char* methodName)
{
    if (!lua_isnumber(L, index))
        throwLoggedError("%s expected numeric arg at position %d", methodName, index);
}

F32 getFloat(lua_State* L, S32 index)
{
    return static_cast<F32>(lua_tonumber(L, index));
}

F32 getCheckedFloat(lua_State* L, S32 index, const char* methodName)
{
    checkNumber(L, index, methodName);
    return getFloat(L, index);
}

bool getBool(lua_State* L, S32 index)
{
    return lua_toboolean(L, index);
}

bool getBool(lua_State* L, S32 index, bool fallback)
{
    // Only a real boolean is read. A number or string, which Lua would count as true, gives the
    // fallback.
    return lua_isboolean(L, index) ? getBool(L, index) : fallback;
}

std::string getString(lua_State* L, S32 index, std::string_view fallback)
{
    // `lua_tostring` changes a number in its stack slot into a string, so this must not be used on
    // a key during `lua_next`. The text ends at its first zero byte.
    return std::string(lua_isstring(L, index) ? lua_tostring(L, index) : fallback);
}

std::string getCheckedString(lua_State* L, S32 index, const char* methodName)
{
    if (!lua_isstring(L, index))
        throwLoggedError("%s expected string arg at position %d", methodName, index);
    return getString(L, index);
}

Point getVec(lua_State* L, S32 index, const char* methodName)
{
    const std::optional<Point> point = lua_tovec(L, index);
    if (!point)
        throwLoggedError("%s expected vector arg at position %d", methodName, index);
    return *point;
}

Point getPointOrXY(lua_State* L, S32 index)
{
    if (const std::optional<Point> point = lua_tovec(L, index))
        return *point;
    // Without a point, x is read at `index` and y in the slot above it. The index is made absolute
    // because -1 + 1 would be 0, which is no slot.
    return Point(getFloat(L, index), getFloat(L, absoluteIndex(L, index) + 1));
}

Vector<Point> getPointsOrXYs(lua_State* L, S32 index)
{
    Vector<Point> points;
    // A table supplies all its values and throws on one that is no point, while a run simply stops
    // at the first such argument and may be empty.
    if (lua_istable(L, index))
        getPointVectorFromTable(L, index, points);
    else
        for (S32 i = absoluteIndex(L, index); i <= lua_gettop(L) && lua_isvec(L, i); ++i)
            points.push_back(*lua_tovec(L, i));
    return points;
}

void getPointVectorFromTable(lua_State* L, S32 index, Vector<Point>& points)
{
    // When a later value throws, the points before it have already been appended.
    forEachValue(L, index, "points", [&] {
        const std::optional<Point> point = lua_tovec(L, -1);
        if (!point)
            throwLoggedError("Expected a table of points, but it holds a %s", LuaHost::typeName(L, -1));
        points.push_back(*point);
    });
}

Vector<Vector<Point>> getPolygons(lua_State* L, S32 index)
{
    Vector<Vector<Point>> polygons;
    forEachValue(L, index, "polygons", [&] { getPointVectorFromTable(L, -1, polygons.emplace_back()); });
    return polygons;
}

S32 getTeamIndex(lua_State* L, S32 index)
{
    // Team 1 becomes 0 and team 2 becomes 1, while -1 and -2 pass unchanged. 0 also yields -1.
    const S32 team = getInt(L, index);
    return team >= 0 ? team - 1 : team;
}

WeaponType getWeaponType(lua_State* L, S32 index)
{
    // Number 7 becomes weapon 0 and 9 becomes 2. Subtracting as F64 keeps values near the lower
    // end of S32 from overflowing before the cast limits them.
    return static_cast<WeaponType>(saturatingCast<S32>(F64(getInt(L, index)) - FirstWeaponNumber));
}

ShipModule getModuleType(lua_State* L, S32 index)
{
    return static_cast<ShipModule>(getInt(L, index));
}

S32 returnNil(lua_State* L)
{
    lua_pushnil(L);
    return 1;
}

S32 returnInt(lua_State* L, S32 value)
{
    lua_pushinteger(L, value);
    return 1;
}

S32 returnFloat(lua_State* L, F32 value)
{
    lua_pushnumber(L, value);
    return 1;
}

S32 returnBool(lua_State* L, bool value)
{
    lua_pushboolean(L, value);
    return 1;
}

S32 returnString(lua_State* L, std::string_view text)
{
    // The length is passed along, so zero bytes inside the text survive. An empty view may hold a
    // null pointer, hence the literal.
    lua_pushlstring(L, text.empty() ? "" : text.data(), text.size());
    return 1;
}

S32 returnPoint(lua_State* L, const Point& point)
{
    lua_pushvec(L, point.x, point.y);
    return 1;
}

S32 returnPoints(lua_State* L, const Vector<Point>& points)
{
    return returnList(L, points, returnPoint);
}

S32 returnPolygons(lua_State* L, const Vector<Vector<Point>>& polygons)
{
    return returnList(L, polygons, returnPoints);
}

S32 returnTeamIndex(lua_State* L, S32 teamIndex)
{
    // Adding 1.0 rather than 1 makes the sum a double, so the largest S32 cannot overflow.
    lua_pushnumber(L, teamIndex >= 0 ? teamIndex + 1.0 : teamIndex);
    return 1;
}

S32 returnWeaponType(lua_State* L, WeaponType weapon)
{
    return returnInt(L, weapon + FirstWeaponNumber);
}

void setFloatField(lua_State* L, const char* key, F32 value)
{
    lua_pushnumber(L, value);
    lua_setfield(L, -2, key);
}

void clearStack(lua_State* L)
{
    lua_settop(L, 0);
}

S32 absoluteIndex(lua_State* L, S32 index)
{
    // The registry and the pseudo-indices below it are not positions on the stack and stay as they
    // are. With five values on the stack, -1 becomes 5 + (-1) + 1 = 5.
    return index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(L) + index + 1 : index;
}

void throwLoggedError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list logged;
    // Formatting uses up a `va_list`, and the arguments are needed twice, so the log gets a copy.
    va_copy(logged, args);
    // Logged with its own format, which is the kind that the log bounds.
    Qor::logMessageV(Qor::LogError, format, logged);
    va_end(logged);
    const std::string message = formatStringV(format, args);
    va_end(args);

    throw LuaException(message);
}

ScriptContext getScriptContext(lua_State* L)
{
    // Nothing sets the value 4, but it reads as it is; any other number outside the kinds reads as unknown.
    constexpr S32 HighestKnownContext = 4;

    // `lua_rawget` replaces the key with its value, which the pop removes. An entry that was never
    // set is nil and reads as 0.
    ScriptContextKey.push(L);
    lua_rawget(L, LUA_REGISTRYINDEX);
    const S32 context = getInt(L, -1);
    lua_pop(L, 1);
    return context >= 0 && context <= HighestKnownContext ? static_cast<ScriptContext>(context)
                                                          : ScriptContext::Unknown;
}

void setScriptContext(lua_State* L, ScriptContext context)
{
    ScriptContextKey.push(L);
    lua_pushinteger(L, static_cast<S32>(context));
    lua_rawset(L, LUA_REGISTRYINDEX);
}

bool dumpStack(lua_State* L, const char* caption)
{
    const S32 count = lua_gettop(L);
    Qor::logMessage(Qor::LogError, "\nTotal in stack: %d %s", count, bracketed(caption).c_str());
    for (S32 i = 1; i <= count; ++i)
        Qor::logMessage(Qor::LogError, "%d : %s", i, stringifyValue(L, i).c_str());
    return false;
}

bool dumpTable(lua_State* L, S32 index, const char* caption)
{
    Qor::logMessageAll("Dumping table at index %d %s", index, bracketed(caption).c_str());
    // The stack is dumped only if the value is no table.
    QOR_ASSERT(lua_istable(L, index) || dumpStack(L), "No table at specified index!");
    forEachValue(L, index, "values",
                 [L] { Qor::logMessageAll("%s - %s", stringifyValue(L, -2).c_str(), stringifyValue(L, -1).c_str()); });
    return false;
}

std::string stringifyValue(lua_State* L, S32 index)
{
    // Choosing by the actual type keeps a number away from `getString`, which would change it in
    // place; `dumpTable` relies on this when it prints keys. Numbers are shown as whole numbers.
    switch (lua_type(L, index)) {
    case LUA_TBOOLEAN:
        return std::string("boolean: ") + (getBool(L, index) ? "true" : "false");
    case LUA_TNUMBER:
        return "number: " + intToString(saturatingCast<S32>(lua_tonumber(L, index)));
    case LUA_TSTRING:
        return "string: " + getString(L, index);
    default:
        return formatString("%s: %p", LuaHost::typeName(L, index), lua_topointer(L, index));
    }
}

}  // namespace Vorn::LuaBase
