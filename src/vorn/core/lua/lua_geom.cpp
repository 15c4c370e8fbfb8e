// The script library `Geom`: clipping, offsetting and triangulating lists of polygons. An operation that fails or
// leaves nothing returns nil.

#include "vorn/core/geometry/clipping.h"
#include "vorn/core/geometry/convex_mesh.h"
#include "vorn/core/geometry/intersections.h"
#include "vorn/core/geometry/triangulation.h"
#include "vorn/core/lua/lua_base.h"

namespace Vorn {
namespace {

using namespace LuaBase;
using enum LuaArgType;
using Polygons = Vector<Vector<Point>>;

S32 returnTreeNode(lua_State* L, const PolyNode& node)
{
    constexpr S32 FieldCount = 3;
    luaL_checkstack(L, LUA_MINSTACK, "polygons are nested too deeply");
    lua_createtable(L, 0, FieldCount);

    returnBool(L, node.isHole);
    lua_setfield(L, -2, "hole");
    returnPoints(L, fromClipperPath(node.contour));
    lua_setfield(L, -2, "points");

    lua_createtable(L, node.children.size(), 0);
    for (S32 i = 0; i < node.children.size(); ++i) {
        returnTreeNode(L, node.children[i]);
        lua_rawseti(L, -2, i + 1);
    }
    lua_setfield(L, -2, "children");
    return 1;
}

S32 offset(lua_State* L)
{
    Polygons result;
    offsetPolygonsMiter(getPolygons(L, 2), result, getFloat(L, 1));
    return result.empty() ? returnNil(L) : returnPolygons(L, result);
}

template <bool (*Operation)(const Polygons&, Polygons&)>
S32 transform(lua_State* L)
{
    Polygons result;
    return Operation(getPolygons(L, 1), result) ? returnPolygons(L, result) : returnNil(L);
}

S32 clip(lua_State* L)
{
    Polygons result;
    const bool clipped = clipPolygons(getInt(L, 1), getPolygons(L, 2), getPolygons(L, 3), result, getBool(L, 4, true));
    return clipped ? returnPolygons(L, result) : returnNil(L);
}

S32 clipAsTree(lua_State* L)
{
    PolyTree tree;
    if (!clipPolygonsAsTree(getInt(L, 1), getPolygons(L, 2), getPolygons(L, 3), tree) || tree.children.empty())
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
        {"polyganize", transform<polyganize>, {{TABLE}}},
        {"triangulate", transform<triangulate>, {{TABLE}}},
        {"clipPolygons", clip, {{INT, TABLE, TABLE}, {INT, TABLE, TABLE, BOOL}}},
        {"clipPolygonsAsTree", clipAsTree, {{INT, TABLE, TABLE}}},
        {"segmentsIntersect", intersectSegments, {{PT, PT, PT, PT}}},
    },
};

}  // namespace
}  // namespace Vorn
