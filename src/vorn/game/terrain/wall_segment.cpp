/*
 * Derives a wall piece's corners, fill and extent once, at construction, and draws the fill from
 * them. A segment enters its database by itself, while an edge is left for its creator to add.
 */
#include "vorn/game/terrain/wall_segment.h"

#include "vorn/core/geometry/polygon.h"
#include "vorn/core/geometry/triangulation.h"
#include "vorn/media/art/zone_art.h"

namespace Vorn {

WallSegment::WallSegment(GridDatabase* database, const Point& start, const Point& end, F32 width, S32 owner)
    : mOwner(owner)
{
    segmentToRectangle(start, end, width, mCorners);
    init(database);
}

WallSegment::WallSegment(GridDatabase* database, const Vector<Point>& outline, S32 owner)
    : mCorners(outline), mOwner(owner)
{
    if (isWoundClockwise(mCorners))
        mCorners.reverse();
    init(database);
}

WallSegment::~WallSegment()
{
    // The object is already being destroyed, so it is only taken out of the database, not deleted
    // through it.
    removeFromDatabase(false);
}

void WallSegment::init(GridDatabase* database)
{
    setObjectTypeNumber(WallSegmentTypeNumber);
    triangulatePolygon(mCorners, mFill);
    // The extent must be set before joining the database, which finds objects by area.
    setExtent(Rect(mCorners));
    addToDatabase(database);
}

void WallSegment::renderFill(const Point& dragOffset, const Color& color) const
{
    if (mSelected)
        renderWallFillAt(mFill, dragOffset, color, true);
    else
        renderWallFill(mFill, color, true);
}

WallEdge::WallEdge(const Point& start, const Point& end) : mEnds{start, end}
{
    setObjectTypeNumber(WallEdgeTypeNumber);
    setExtent(Rect(start, end));
}

WallEdge::~WallEdge()
{
    removeFromDatabase(false);
}

}  // namespace Vorn
