/*
 * Makes a convex outline into a navigation zone that can be found by position, drawn for debugging
 * and examined from Lua. The constructor sets the geometry and the extent, from which getCenter is
 * taken; links are added afterwards, once the zones on both sides exist.
 */
#include "vorn/game/bots/bot_nav_mesh_zone.h"

#include "vorn/core/geometry/intersections.h"
#include "vorn/core/lua/lua_binding.h"
#include "vorn/game/world/grid_database.h"
#include "vorn/media/art/zone_art.h"

namespace Vorn {

BotNavMeshZone::BotNavMeshZone(U16 zoneId, const Vector<Point>& outline, bool triangulate) : mZoneId(zoneId)
{
    setObjectTypeNumber(BotNavMeshZoneTypeNumber);
    setNewGeometry(GeomPolygon);
    if (!triangulate)
        disableTriangulation();

    setGeom(outline);
    onGeomChanged();
    setExtent(Rect(outline));
    // A zone borders at most one other across each of its sides.
    mNeighbors.reserve(outline.size());
}

BotNavMeshZone::~BotNavMeshZone()
{
    // Leaves the database before the object is gone, so that no later query can return a dangling
    // pointer.
    removeFromDatabase(false);
}

S32 BotNavMeshZone::getNeighborIndex(S32 zoneId) const
{
    // Links stand in the order they were added. The mesh builder adds shared edges before
    // teleporters, so the edge is found when both lead to the same zone.
    for (S32 i = 0; i < mNeighbors.size(); ++i) {
        if (mNeighbors[i].zoneId == zoneId)
            return i;
    }
    return -1;
}

void BotNavMeshZone::render(S32 layerIndex) const
{
    if (layerIndex == 0) {
        renderNavMeshZone(*getOutline(), *getFill(), getCentroid(), mZoneId);
    } else if (layerIndex == 1) {
        Vector<Point> borders;
        for (const NeighboringZone& link : mNeighbors)
            borders.append({link.borderStart, link.borderEnd});
        renderNavMeshZoneBorders(borders);
    }
}

BotNavMeshZone* findZoneContaining(const GridDatabase& zoneDatabase, const Point& point, F32 radius)
{
    // The square around the point only narrows the choice, so the outline is tested as well. If
    // the circle touches several zones, the order of the query decides.
    for (BotNavMeshZone* zone : zoneDatabase.query<BotNavMeshZone>(BotNavMeshZoneTypeNumber, Rect(point, radius))) {
        const Vector<Point>& outline = *zone->getOutline();
        Point contact;
        // The test takes the squared radius: a reach of 51 is passed as 2601.
        if (polygonCircleIntersect(outline.data(), outline.size(), point, radius * radius, contact))
            return zone;
    }
    return nullptr;
}

namespace {

using namespace LuaBase;

// Scripts can search for zones as they do for objects, and may ask them what they would ask any object.
const BoundClass<BotNavMeshZone> zoneClass{
    "BotNavMeshZone",
    {
        {"getObjType", [](BotNavMeshZone& zone, lua_State* L) { return returnInt(L, zone.getObjectTypeNumber()); }},
        {"getId", [](BotNavMeshZone& zone, lua_State* L) { return returnInt(L, zone.getZoneId()); }},
        {"getPos", [](BotNavMeshZone& zone, lua_State* L) { return returnPoint(L, zone.getCenter()); }},
        {"getGeom", [](BotNavMeshZone& zone, lua_State* L) { return returnPoints(L, *zone.getOutline()); }},
    },
};

}  // namespace
}  // namespace Vorn
