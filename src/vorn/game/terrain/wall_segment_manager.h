#pragma once

#include "vorn/game/terrain/wall_segment.h"
#include "vorn/game/world/grid_database.h"

#include <optional>

namespace Vorn {

class EngineeredItem;

/// What the editor derives from the walls of a database: their segments, the outline of all of them together, and
/// the outline of the selected ones. It keeps turrets and projectors on their walls as those change.
///
/// A `database` argument is the one that holds the walls and the engineered items.
class WallSegmentManager
{
public:
    GridDatabase* getWallSegmentDatabase() { return &mSegments; }
    GridDatabase* getWallEdgeDatabase() { return &mEdges; }
    /// Two points for each edge.
    const Vector<Point>* getWallEdgePoints() const { return &mWallEdgePoints; }
    const Vector<Point>* getSelectedWallEdgePoints() const { return &mSelectedWallEdgePoints; }

    /// Between these two, a changed wall only renews its own segments. Batches don't nest.
    static void beginBatchGeomUpdate();
    static void endBatchGeomUpdate(GridDatabase* database, bool wallsModified);

    void onWallGeomChanged(GridDatabase* database, QbObject* wall, bool selected, S32 serial);
    /// Renews the outlines, and mounts the items that are loose or on that wall.
    void updateMountedItems(GridDatabase* database, S32 serial);
    /// Renews the outlines, and mounts every item.
    void finishedChangingWalls(GridDatabase* database);
    /// Renews every segment and the outlines.
    void recomputeAllWallGeometry(GridDatabase* database);

    void buildAllWallSegmentEdgesAndPoints(GridDatabase* database);
    void rebuildWallSegments(GridDatabase* database, QbObject* wall);
    void rebuildEdges();
    void snapAllEngineeredItems(GridDatabase* database);
    void deleteSegments(S32 serial);
    /// The selected outline stays until it is next rebuilt.
    void clear();

    void setSelected(S32 serial, bool selected);
    void clearSelected();
    void rebuildSelectedOutline();

    /// Replaces `edges` by the outline of the union of these `WallSegment`s.
    static void clipAllWallEdges(const GridDatabase::ObjectList& segments, Vector<Point>& edges);

private:
    Vector<WallSegment*> getSegmentsOf(S32 serial) const;
    void createSegments(QbObject* wall);
    void noteChange(const Rect& area);
    void rebuildChangedEdges();
    void remount(EngineeredItem* item);

    static inline bool sBatchUpdating = false;

    GridDatabase mSegments{false};
    GridDatabase mEdges{false};
    Vector<Point> mWallEdgePoints;
    Vector<Point> mSelectedWallEdgePoints;
    /// Around all segments that came or went since the edges were last built.
    std::optional<Rect> mChangedArea;
};

}  // namespace Vorn
