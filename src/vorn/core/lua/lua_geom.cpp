// The script library `Geom`: clipping, offsetting and triangulating lists of polygons. An operation that fails or
// leaves nothing returns nil.
//
// The work keeps to the script's time limit: our own steps give up at the call's deadline, and the clipping library,
// which cannot be stopped on the way, is given no more points than it handles well within the limit.

#include "vorn/core/geometry/clipping.h"
#include "vorn/core/geometry/convex_mesh.h"
#include "vorn/core/geometry/intersections.h"
#include "vorn/core/geometry/triangulation.h"
#include "vorn/core/lua/lua_base.h"
#include "vorn/core/lua/lua_host.h"
#include "vorn/core/lua/lua_name.h"
#include "vorn/core/script_limits/lua_limits.h"

namespace Vorn {
namespace {

using namespace LuaBase;
using enum LuaArgType;
using Polygons = Vector<Vector<Point>>;

/// The most points that one call takes, in all its polygons together. Polygons that cross themselves at every edge
/// take the clipping library about a tenth of a second at this size, and eight times as long at twice the size.
constexpr S32 MaxPointsPerCall = 1000;

/// The number of values in the table at the index, counted no further than the limit.
S32 countValues(lua_State* L, S32 index, S32 limit)
{
    const LuaHost::StackGuard guard(L);
    S32 count = 0;
    for (lua_pushnil(L); count < limit && lua_next(L, index); lua_pop(L, 1))
        ++count;
    return count;
}

/// Refuses a call whose polygon lists, at the indices, hold too many points. It counts no further than the limit, since
/// a script can make the lists as long as its memory allows. A call past the deadline starts nothing, so that a loop of
/// calls ends at the first.
void checkPointCount(lua_State* L, std::initializer_list<S32> indices)
{
    LuaLimits::deadlineOf(L).check();

    S32 count = 0;
    for (const S32 index : indices) {
        const LuaHost::StackGuard guard(L);
        for (lua_pushnil(L); count <= MaxPointsPerCall && lua_next(L, index); lua_pop(L, 1))
            if (lua_istable(L, -1))
                count += countValues(L, lua_gettop(L), MaxPointsPerCall + 1 - count);
    }
    if (count > MaxPointsPerCall)
        throwLoggedError("Geom takes at most %d points in one call", MaxPointsPerCall);
}

const LuaName HoleName("hole");
const LuaName PointsName("points");
const LuaName ChildrenName("children");

S32 returnTreeNode(lua_State* L, const PolyNode& node)
{
    constexpr S32 FieldCount = 3;
    luaL_checkstack(L, LUA_MINSTACK, "polygons are nested too deeply");
    lua_createtable(L, 0, FieldCount);

    returnBool(L, node.isHole);
    HoleName.setIn(L, -2);
    returnPoints(L, fromClipperPath(node.contour));
    PointsName.setIn(L, -2);

    lua_createtable(L, node.children.size(), 0);
    for (S32 i = 0; i < node.children.size(); ++i) {
        returnTreeNode(L, node.children[i]);
        lua_rawseti(L, -2, i + 1);
    }
    ChildrenName.setIn(L, -2);
    return 1;
}

S32 offset(lua_State* L)
{
    checkPointCount(L, {2});
    Polygons result;
    offsetPolygonsMiter(getPolygons(L, 2), result, getFloat(L, 1));
    return result.empty() ? returnNil(L) : returnPolygons(L, result);
}

S32 merge(lua_State* L)
{
    checkPointCount(L, {1});
    Polygons result;
    return polyganize(getPolygons(L, 1), result) ? returnPolygons(L, result) : returnNil(L);
}

S32 cutIntoTriangles(lua_State* L)
{
    checkPointCount(L, {1});
    Polygons result;
    return triangulate(getPolygons(L, 1), result, LuaLimits::deadlineOf(L)) ? returnPolygons(L, result) : returnNil(L);
}

S32 clip(lua_State* L)
{
    checkPointCount(L, {2, 3});
    Polygons result;
    const bool clipped = clipPolygons(getInt(L, 1), getPolygons(L, 2), getPolygons(L, 3), result, getBool(L, 4, true),
                                      LuaLimits::deadlineOf(L));
    return clipped ? returnPolygons(L, result) : returnNil(L);
}

S32 clipAsTree(lua_State* L)
{
    checkPointCount(L, {2, 3});
    PolyTree tree;
    if (!clipPolygonsAsTree(getInt(L, 1), getPolygons(L, 2), getPolygons(L, 3), tree, LuaLimits::deadlineOf(L)) ||
        tree.children.empty())
        return returnNil(L);
    return returnTreeNode(L, tree.children.front());
}

S32 intersectSegments(lua_State* L)
{
    F32 fraction = 0;
    if (!segmentsIntersect(getPointOrXY(L, 1), getPointOrXY(L, 2), getPointOrXY(L, 3), getPointOrXY(L, 4), fraction))
        return returnNil(L);

    returnBool(L, true);
    returnFloat(L, fraction);
    return 2;
}

const LuaStaticLibrary geomFunctions{
    "Geom",
    {
        {"offsetPolygons", offset, {{NUM, TABLE}}},
        {"polyganize", merge, {{TABLE}}},
        {"triangulate", cutIntoTriangles, {{TABLE}}},
        {"clipPolygons", clip, {{INT, TABLE, TABLE}, {INT, TABLE, TABLE, BOOL}}},
        {"clipPolygonsAsTree", clipAsTree, {{INT, TABLE, TABLE}}},
        {"segmentsIntersect", intersectSegments, {{PT, PT, PT, PT}}},
    },
};

}  // namespace
}  // namespace Vorn
