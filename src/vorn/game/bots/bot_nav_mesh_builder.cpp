// Cuts the space between a level's obstacles into convex zones, and links those that a ship can pass between.

#include "vorn/game/bots/bot_nav_mesh_zone.h"

#include "qor/base/log.h"
#include "qor/base/platform.h"
#include "vorn/core/geometry/clipping.h"
#include "vorn/core/geometry/convex_mesh.h"
#include "vorn/core/geometry/triangulation.h"
#include "vorn/game/bots/obstacle_outlines.h"
#include "vorn/game/terrain/teleporter.h"

namespace Vorn {
namespace {

using Zones = Vector<BotNavMeshZone*>;

/// How far the mesh reaches beyond the outermost objects.
constexpr F32 LevelMargin = 50;
constexpr S32 MaxZoneCorners = 6;
/// The free space lies within the level's bounds, a rectangle.
constexpr S64 BoundsCorners = 4;
/// How far from a zone a teleporter's end may lie and still count as in it.
constexpr F32 TeleporterReach = 51;

bool mergeBotZoneBuffers(const GridDatabase& objects, const Rect& area, ObstacleOutlines* weighed, PolyTree& obstacles)
{
    if (weighed && weighed->areOf(objects, area))
        return weighed->uniteInto(obstacles);
    return ObstacleOutlines::of(objects, &area).uniteInto(obstacles);
}

/// The triangles into which the free space will be cut: the space inside a contour of n corners and outside holes of
/// m corners in all, h of them, falls into n + m + 2h - 2 triangles. The free space is the level's bounds, a rectangle,
/// less the obstacles, and every hole in an obstacle less what stands in it.
S64 countFreeSpaceTriangles(const PolyNode& node, S64 corners)
{
    S64 triangles = 0;
    for (const PolyNode& child : node.children) {
        corners += static_cast<S64>(child.contour.size()) + 2;
        for (const PolyNode& grandchild : child.children)
            triangles += countFreeSpaceTriangles(grandchild, static_cast<S64>(grandchild.contour.size()));
    }
    return triangles + corners - 2;
}

/// Returns the zone of each of the mesh's slots, which is null for an empty slot and for those beyond the limit.
Zones createZones(const ConvexMesh& mesh, bool triangulate, GridDatabase& zoneDatabase, Zones& zones)
{
    Zones zoneOfSlot;
    for (const ConvexMesh::Polygon& corners : mesh.polys) {
        if (corners.empty() || zones.size() == BotNavMeshZone::MaxZones) {
            zoneOfSlot.push_back(nullptr);
            continue;
        }

        Vector<Point> outline;
        outline.reserve(corners.size());
        for (const U16 corner : corners)
            outline.push_back(mesh.getPoint(corner));

        auto* zone = new BotNavMeshZone(static_cast<U16>(zones.size()), outline, triangulate);
        zone->addToDatabase(&zoneDatabase);
        zones.push_back(zone);
        zoneOfSlot.push_back(zone);
    }
    return zoneOfSlot;
}

void linkAcrossBorder(BotNavMeshZone& a, BotNavMeshZone& b, const Point& start, const Point& end)
{
    NeighboringZone link;
    link.borderStart = start;
    link.borderEnd = end;
    link.borderCenter = (start + end) * 0.5f;

    link.zoneId = b.getZoneId();
    a.addNeighbor(link);
    link.zoneId = a.getZoneId();
    b.addNeighbor(link);
}

/// A side of a polygon of the mesh, from its lower-numbered corner to the other, and the polygon on each side of it.
struct MeshEdge
{
    U16 from;
    U16 to;
    S32 firstSlot;
    S32 secondSlot;  ///< The first slot again while no neighbour has been found.
};

/// All polygons wind the same way, so two neighbours run along their shared edge in opposite directions: the one that
/// runs from the lower corner records the edge, and the other finds it. The links are made in the order of the
/// records, which decides which of two equal ways a robot takes.
void linkBotNavMeshZones(const ConvexMesh& mesh, const Zones& zoneOfSlot)
{
    constexpr S32 None = -1;
    S32 sides = 0;
    for (const ConvexMesh::Polygon& corners : mesh.polys)
        sides += corners.size();
    Vector<MeshEdge> edges;
    Vector<S32> nextFromSameCorner;
    edges.reserve(sides);
    nextFromSameCorner.reserve(sides);
    Vector<S32> newestFromCorner;
    newestFromCorner.resize(mesh.verts.size(), None);

    const auto forEachSide = [&](const auto& visit) {
        for (S32 slot = 0; slot < mesh.polys.size(); ++slot) {
            const ConvexMesh::Polygon& corners = mesh.polys[slot];
            for (S32 i = 0; i < corners.size(); ++i)
                visit(slot, corners[i], corners[i + 1 < corners.size() ? i + 1 : 0]);
        }
    };

    forEachSide([&](S32 slot, U16 from, U16 to) {
        if (from >= to)
            return;
        edges.push_back({from, to, slot, slot});
        nextFromSameCorner.push_back(newestFromCorner[from]);
        newestFromCorner[from] = edges.size() - 1;
    });

    forEachSide([&](S32 slot, U16 from, U16 to) {
        if (to >= from)
            return;
        for (S32 e = newestFromCorner[to]; e != None; e = nextFromSameCorner[e]) {
            if (edges[e].to == from && edges[e].firstSlot == edges[e].secondSlot) {
                edges[e].secondSlot = slot;
                return;
            }
        }
    });

    for (const MeshEdge& edge : edges) {
        BotNavMeshZone* first = zoneOfSlot[edge.firstSlot];
        BotNavMeshZone* second = zoneOfSlot[edge.secondSlot];
        if (edge.firstSlot != edge.secondSlot && first && second)
            linkAcrossBorder(*first, *second, mesh.getPoint(edge.from), mesh.getPoint(edge.to));
    }
}

void linkTeleporterBotNavMeshZones(const GridDatabase& zoneDatabase, const GridDatabase& objects)
{
    for (const Teleporter* teleporter : objects.query<Teleporter>(TeleporterTypeNumber)) {
        const Point entry = teleporter->getPos();
        BotNavMeshZone* origin = findZoneContaining(zoneDatabase, entry, TeleporterReach);
        if (!origin)
            continue;

        for (const Point& exit : teleporter->getDestList()) {
            const BotNavMeshZone* destination = findZoneContaining(zoneDatabase, exit, TeleporterReach);
            if (destination && destination != origin)
                origin->addNeighbor({.borderStart = entry,
                                     .borderEnd = exit,
                                     .zoneId = destination->getZoneId(),
                                     .borderCenter = entry,
                                     .center = entry});
        }
    }
}

}  // namespace

Rect BotNavMeshZone::boundsOf(const Rect& worldExtents)
{
    Rect bounds = worldExtents;
    bounds.expandToInt(Point(LevelMargin, LevelMargin));
    return bounds;
}

bool BotNavMeshZone::buildBotMeshZones(GridDatabase& zoneDatabase, Zones& zones, const GridDatabase& gameObjects,
                                       const Rect& worldExtents, bool triangulateZones, ObstacleOutlines* weighed)
{
    const U32 startTime = Qor::getRealMilliseconds();
    zones.clear();
    zoneDatabase.removeEverythingFromDatabase();

    const Rect bounds = boundsOf(worldExtents);
    ConvexMesh mesh;
    if (!bounds.min.isFinite() || !bounds.max.isFinite() || !mesh.setBounds(bounds)) {
        Qor::logMessage(Qor::LogLevelError, "Level too big for zone generation! (max allowed dimension is %d)",
                        ConvexMesh::MaxExtent);
        return false;
    }

    PolyTree obstacles;
    if (!mergeBotZoneBuffers(gameObjects, bounds, weighed, obstacles))
        return false;
    const U32 unitedTime = Qor::getRealMilliseconds();

    // Known before the triangulation, which would otherwise spend its time on a mesh that cannot be numbered.
    const S64 triangles = countFreeSpaceTriangles(obstacles, BoundsCorners);
    if (triangles > ConvexMesh::MaxCount) {
        Qor::logMessage(Qor::LogLevelError,
                        "Too many obstacles for zone generation! (the free space falls into %lld triangles, "
                        "max allowed is %d)",
                        static_cast<long long>(triangles), ConvexMesh::MaxCount);
        return false;
    }

    Vector<Point> freeSpace;
    if (!triangulatePolyTree(freeSpace, bounds, obstacles, true, false))
        return false;
    const U32 triangulatedTime = Qor::getRealMilliseconds();

    if (!mergeTriangles(freeSpace, mesh, MaxZoneCorners)) {
        Qor::logMessage(Qor::LogLevelError,
                        "There were problems with bot nav zone creation -- please report this level to the devs!");
        return false;
    }

    const Zones zoneOfSlot = createZones(mesh, triangulateZones, zoneDatabase, zones);
    Qor::logMessageAll("Built %d navigation zones!", zones.size());
    linkBotNavMeshZones(mesh, zoneOfSlot);
    linkTeleporterBotNavMeshZones(zoneDatabase, gameObjects);

    Qor::logMessageAll("Timings: %u %u %u", unitedTime - startTime, triangulatedTime - unitedTime,
                       Qor::getRealMilliseconds() - triangulatedTime);
    return true;
}

}  // namespace Vorn
