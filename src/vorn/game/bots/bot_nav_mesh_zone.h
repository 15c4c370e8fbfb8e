#pragma once

#include "vorn/core/lua/lua_object.h"
#include "vorn/game/world/database_object.h"

namespace Vorn {

struct ObstacleOutlines;

/// A one-way link from a navigation zone to another: across a shared edge, or through a teleporter.
struct NeighboringZone
{
    Point borderStart;  ///< For a teleporter, its position.
    Point borderEnd;    ///< For a teleporter, its destination.
    U16 zoneId = 0;
    Point borderCenter;  ///< The point to fly through.
    Point center;        ///< Set for a teleporter only, to its position.
    F32 travelCost = 0;
};

/// One convex piece of the space that a ship can fly in. The server cuts each level into these, and robots plan
/// their way from one to the next. Zones belong to the server's zone database, and never reach a client.
class BotNavMeshZone : public DatabaseObject, public LuaBound<BotNavMeshZone>
{
public:
    static constexpr S32 MaxZones = 10000;
    /// Zones keep a ship's radius away from obstacles.
    static constexpr F32 ObstacleBuffer = 24;
    /// The id of no zone.
    static constexpr U16 NoZone = U16Max;

    /// Replaces the zones of `zoneDatabase` by those of the level in `gameObjects`, and lists them by id in `zones`.
    /// Only zones that may be drawn need to be triangulated. False, with no zones, when the level defeats it. The
    /// robots' outlines that the walls were weighed with serve where they are those of the obstacles in the area.
    static bool buildBotMeshZones(GridDatabase& zoneDatabase, Vector<BotNavMeshZone*>& zones,
                                  const GridDatabase& gameObjects, const Rect& worldExtents, bool triangulateZones,
                                  ObstacleOutlines* weighed = nullptr);
    /// The area whose free space is cut into zones: the world's extents and a margin.
    static Rect boundsOf(const Rect& worldExtents);

    BotNavMeshZone(U16 zoneId, const Vector<Point>& outline, bool triangulate);
    ~BotNavMeshZone() override;

    U16 getZoneId() const { return mZoneId; }
    /// The centre of the bounding rectangle.
    Point getCenter() const { return getExtent().getCenter(); }
    const Vector<Point>* getCollisionPoly() const override { return getOutline(); }

    const Vector<NeighboringZone>& getNeighbors() const { return mNeighbors; }
    void addNeighbor(const NeighboringZone& link) { mNeighbors.push_back(link); }
    /// The index of the first link to that zone, or -1.
    S32 getNeighborIndex(S32 zoneId) const;

    /// Draws the zone in layer 0 and its links in layer 1, for those who debug a robot.
    void render(S32 layerIndex) const;

private:
    U16 mZoneId;
    Vector<NeighboringZone> mNeighbors;
};

/// The first zone that the circle touches, or null.
BotNavMeshZone* findZoneContaining(const GridDatabase& zoneDatabase, const Point& point, F32 radius);

}  // namespace Vorn
