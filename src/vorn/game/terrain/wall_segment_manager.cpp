#include "vorn/game/terrain/wall_segment_manager.h"

#include "vorn/core/geometry/clipping.h"
#include "vorn/core/geometry/polygon.h"
#include "vorn/game/items/force_field.h"
#include "vorn/game/terrain/wall_item.h"
#include "vorn/game/terrain/wall_limits.h"

namespace Vorn {
namespace {

/// Takes in all that touches an area. It is no round number, so that corners on the grid don't fall on the border.
constexpr Point AreaMargin(1.37f, 1.71f);

/// Where edges cross the border of an area, and where each ends beyond it.
class BorderCrossings
{
public:
    explicit BorderCrossings(const Rect& area) : mArea(area) {}

    /// Notes the end `end` of an edge that reaches into the area.
    void add(const Point& end, const Point& otherEnd)
    {
        if (!mArea.contains(end)) {
            mCrossings.push_back(findCrossing(end, otherEnd));
            mOuterEnds.push_back(end);
        }
    }

    /// Continues an edge that leaves the area at `end` as far as the noted edge that leaves it there, and uses
    /// that one up.
    Point follow(const Point& end, const Point& otherEnd)
    {
        constexpr F32 Tolerance = 0.25f;
        if (mArea.contains(end))
            return end;

        const Point crossing = findCrossing(end, otherEnd);
        const S32 nearest = findClosestPoint(crossing, mCrossings);
        if (nearest < 0 || mCrossings[nearest].distanceTo(crossing) > Tolerance)
            return crossing;

        const Point outerEnd = mOuterEnds[nearest];
        mCrossings.eraseFast(nearest);
        mOuterEnds.eraseFast(nearest);
        return outerEnd;
    }

    /// Adds the outer parts of the edges that nothing continued. Clipping leaves such edges between walls that abut,
    /// and further on they may be part of the true outline.
    void addRemainders(GridDatabase& edges) const
    {
        for (S32 i = 0; i < mCrossings.size(); ++i)
            edges.addToDatabase(new WallEdge(mOuterEnds[i], mCrossings[i]));
    }

private:
    Point findCrossing(const Point& outside, const Point& towards) const
    {
        const auto shareOutside = [](F32 from, F32 to, F32 min, F32 max) {
            return from == to ? 0 : (std::clamp(from, min, max) - from) / (to - from);
        };
        return outside + (towards - outside) * std::max(shareOutside(outside.x, towards.x, mArea.min.x, mArea.max.x),
                                                        shareOutside(outside.y, towards.y, mArea.min.y, mArea.max.y));
    }

    Rect mArea;
    Vector<Point> mCrossings;
    Vector<Point> mOuterEnds;
};

WallSegment* asSegment(DatabaseObject* object)
{
    return static_cast<WallSegment*>(object);
}

bool belongsTo(const WallSegment* segment, S32 serial)
{
    return segment && segment->getOwner() == serial;
}

}  // namespace

void WallSegmentManager::beginBatchGeomUpdate()
{
    sBatchUpdating = true;
}

void WallSegmentManager::endBatchGeomUpdate(GridDatabase* database, bool wallsModified)
{
    if (wallsModified)
        database->getWallSegmentManager()->finishedChangingWalls(database);
    sBatchUpdating = false;
}

void WallSegmentManager::onWallGeomChanged(GridDatabase* database, QbObject* wall, bool selected, S32 serial)
{
    rebuildWallSegments(database, wall);
    setSelected(serial, selected);
    if (!sBatchUpdating)
        updateMountedItems(database, serial);
}

void WallSegmentManager::updateMountedItems(GridDatabase* database, S32 serial)
{
    rebuildChangedEdges();

    for (EngineeredItem* item : database->query<EngineeredItem>(isEngineeredType)) {
        if (!item->getMountSegment() || belongsTo(item->getMountSegment(), serial))
            remount(item);
        if (item->getObjectTypeNumber() == ForceFieldProjectorTypeNumber)
            static_cast<ForceFieldProjector*>(item)->recomputeFieldEnd();
    }

    rebuildSelectedOutline();
}

void WallSegmentManager::finishedChangingWalls(GridDatabase* database)
{
    rebuildChangedEdges();
    snapAllEngineeredItems(database);
    rebuildSelectedOutline();
}

void WallSegmentManager::recomputeAllWallGeometry(GridDatabase* database)
{
    buildAllWallSegmentEdgesAndPoints(database);
    rebuildEdges();
    rebuildSelectedOutline();
}

void WallSegmentManager::buildAllWallSegmentEdgesAndPoints(GridDatabase* database)
{
    noteChange(mSegments.getExtents());
    mSegments.removeEverythingFromDatabase();
    for (QbObject* wall : database->query(isWallType))
        createSegments(wall);
}

void WallSegmentManager::rebuildWallSegments(GridDatabase* database, QbObject* wall)
{
    const S32 serial = wall->getSerialNumber();

    Vector<EngineeredItem*> touching = database->query<EngineeredItem>(isEngineeredType);
    touching.eraseIf([serial](EngineeredItem* item) {
        return !belongsTo(item->getMountSegment(), serial) && !belongsTo(item->getEndSegment(), serial);
    });

    deleteSegments(serial);
    createSegments(wall);

    for (EngineeredItem* item : touching)
        remount(item);
}

void WallSegmentManager::createSegments(QbObject* wall)
{
    if (wall->getObjectTypeNumber() == PolyWallTypeNumber) {
        const auto* segment = new WallSegment(&mSegments, *wall->getOutline(), wall->getSerialNumber());
        noteChange(segment->getExtent());
        return;
    }

    const auto* wallItem = dynamic_cast<const WallItem*>(wall);
    QOR_ASSERT(wallItem, "Expected an WallItem!");

    const Vector<Point>& ends = wallItem->getExtendedEndPoints();
    const F32 width = static_cast<F32>(wallItem->getWidth());
    Rect extent;
    for (S32 i = 0; i + 1 < ends.size(); i += 2) {
        const auto* segment = new WallSegment(&mSegments, ends[i], ends[i + 1], width, wall->getSerialNumber());
        if (i == 0)
            extent = segment->getExtent();
        else
            extent.unionRect(segment->getExtent());
    }
    wall->setExtent(extent);
    noteChange(extent);
}

void WallSegmentManager::noteChange(const Rect& area)
{
    if (mChangedArea)
        mChangedArea->unionRect(area);
    else
        mChangedArea = area;
}

/// Gives the outline that `rebuildEdges` would, but fast enough for every frame of a drag in a large level: only the
/// segments in the changed area are united, and their edges are spliced to the old outline at its border.
void WallSegmentManager::rebuildChangedEdges()
{
    if (!mChangedArea)
        return;
    Rect area = *std::exchange(mChangedArea, std::nullopt);
    area.expand(AreaMargin);

    BorderCrossings oldOutline(area);
    for (WallEdge* edge : mEdges.query<WallEdge>(WallEdgeTypeNumber, area)) {
        if (area.intersects(edge->getStart(), edge->getEnd())) {
            oldOutline.add(edge->getStart(), edge->getEnd());
            oldOutline.add(edge->getEnd(), edge->getStart());
            edge->removeFromDatabase(true);
        }
    }

    Vector<Point> local;
    clipAllWallEdges(mSegments.query<DatabaseObject>(WallSegmentTypeNumber, area), local);
    for (S32 i = 0; i + 1 < local.size(); i += 2) {
        const Point& start = local[i];
        const Point& end = local[i + 1];
        if (area.intersects(start, end))
            mEdges.addToDatabase(new WallEdge(oldOutline.follow(start, end), oldOutline.follow(end, start)));
    }
    oldOutline.addRemainders(mEdges);

    mWallEdgePoints.clear();
    for (const DatabaseObject* edge : *mEdges.findObjects_fast())
        mWallEdgePoints.append(*edge->getCollisionPoly());
}

void WallSegmentManager::rebuildEdges()
{
    mChangedArea.reset();
    clipAllWallEdges(*mSegments.findObjects_fast(), mWallEdgePoints);

    mEdges.removeEverythingFromDatabase();
    for (S32 i = 0; i + 1 < mWallEdgePoints.size(); i += 2)
        mEdges.addToDatabase(new WallEdge(mWallEdgePoints[i], mWallEdgePoints[i + 1]));
}

void WallSegmentManager::snapAllEngineeredItems(GridDatabase* database)
{
    for (EngineeredItem* item : database->query<EngineeredItem>(isEngineeredType))
        remount(item);
}

void WallSegmentManager::remount(EngineeredItem* item)
{
    item->mountToWall(item->getVert(0), this, nullptr);
}

Vector<WallSegment*> WallSegmentManager::getSegmentsOf(S32 serial) const
{
    Vector<WallSegment*> segments;
    for (DatabaseObject* object : *mSegments.findObjects_fast())
        if (belongsTo(asSegment(object), serial))
            segments.push_back(asSegment(object));
    return segments;
}

void WallSegmentManager::deleteSegments(S32 serial)
{
    for (WallSegment* segment : getSegmentsOf(serial)) {
        noteChange(segment->getExtent());
        segment->removeFromDatabase(true);
    }
}

void WallSegmentManager::clear()
{
    mEdges.removeEverythingFromDatabase();
    mSegments.removeEverythingFromDatabase();
    mWallEdgePoints.clear();
    mChangedArea.reset();
}

void WallSegmentManager::setSelected(S32 serial, bool selected)
{
    for (WallSegment* segment : getSegmentsOf(serial))
        segment->setSelected(selected);
}

void WallSegmentManager::clearSelected()
{
    for (DatabaseObject* object : *mSegments.findObjects_fast())
        asSegment(object)->setSelected(false);
}

void WallSegmentManager::rebuildSelectedOutline()
{
    GridDatabase::ObjectList selected = *mSegments.findObjects_fast();
    selected.eraseIf([](DatabaseObject* object) { return !asSegment(object)->isSelected(); });
    clipAllWallEdges(selected, mSelectedWallEdgePoints);
}

void WallSegmentManager::clipAllWallEdges(const GridDatabase::ObjectList& segments, Vector<Point>& edges)
{
    Vector<Vector<Point>> outlines;
    outlines.reserve(segments.size());
    for (DatabaseObject* object : segments)
        outlines.push_back(*asSegment(object)->getCorners());

    // As a client does, the editor draws walls that would take too long to join with the edges of each, and does
    // so again for every frame of a drag among them.
    if (!WallLimits::findExcess(outlines).empty()) {
        polygonsToEdgeList(outlines, edges);
        return;
    }

    Vector<Vector<Point>> merged;
    unionPolygons(outlines, merged);
    polygonsToEdgeList(merged, edges);
}

}  // namespace Vorn
