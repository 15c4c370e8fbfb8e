#include "vorn/game/terrain/wall_segment_manager.h"

#include "vorn/core/geometry/clipping.h"
#include "vorn/core/geometry/polygon.h"
#include "vorn/game/items/force_field.h"
#include "vorn/game/terrain/wall_item.h"

namespace Vorn {
namespace {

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
    rebuildEdges();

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
    rebuildEdges();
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
        new WallSegment(&mSegments, *wall->getOutline(), wall->getSerialNumber());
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
}

void WallSegmentManager::rebuildEdges()
{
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
    for (WallSegment* segment : getSegmentsOf(serial))
        segment->removeFromDatabase(true);
}

void WallSegmentManager::clear()
{
    mEdges.removeEverythingFromDatabase();
    mSegments.removeEverythingFromDatabase();
    mWallEdgePoints.clear();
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

    Vector<Vector<Point>> merged;
    unionPolygons(outlines, merged);
    polygonsToEdgeList(merged, edges);
}

}  // namespace Vorn
