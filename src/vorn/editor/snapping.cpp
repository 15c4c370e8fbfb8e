/*
 * Pulls a point to the nearest candidate within reach. The grid point sets the distance to beat,
 * then vertices and wall corners compete against it.
 */
#include "vorn/editor/snapping.h"

#include "vorn/editor/editor_document.h"
#include "vorn/game/terrain/wall_segment_manager.h"
#include "vorn/game/world/qb_object.h"

#include <cmath>

namespace Vorn {
namespace {

constexpr F32 SnapDistSquared = 255;  ///< At a zoom of 1
constexpr F32 FineGridStep = 0.1f;
constexpr F32 CoarseGridStep = 0.5f;

}  // namespace

Point Snapper::snapPointToGrid(const Point& p) const
{
    if (mode != SnapMode::Full)
        return p;

    // A grid size of 255 gives steps of 25.5 with the minor grid shown and 127.5 without; with the
    // latter, x = 130 becomes 127.5. The size must not be zero, as the step is a divisor.
    const F32 step = static_cast<F32>(gridSize) * (view.showMinorGrid() ? FineGridStep : CoarseGridStep);
    return {std::floor(p.x / step + 0.5f) * step, std::floor(p.y / step + 0.5f) * step};
}

Point Snapper::snapLevelPoint(const GridDatabase& level, const Point& p, bool toWallCorners) const
{
    if (mode == SnapMode::None)
        return p;

    Point best = snapPointToGrid(p);
    // With the grid on, a vertex must be nearer than the grid point. Without it, `best` is the
    // point itself, and the limit at a scale of 1 is about 16 units, the root of 255.
    F32 bestDistSquared = mode == SnapMode::Full ? best.distSquared(p) : SnapDistSquared / view.getScale();

    for (const QbObject* object : getAllObjects(level)) {
        // What is selected moves with the mouse, so it is no place to come to rest.
        if (object->isSelected() || object->anyVertsSelected())
            continue;
        for (S32 i = 0; i < object->getVertCount(); ++i) {
            if (const F32 distSquared = object->getVert(i).distSquared(p); distSquared < bestDistSquared) {
                best = object->getVert(i);
                bestDistSquared = distSquared;
            }
        }
    }

    // `bestDistSquared` carries over, so a corner must also beat the vertex or grid point found so
    // far.
    if (toWallCorners)
        for (const DatabaseObject* edge : *level.getWallSegmentManager()->getWallEdgeDatabase()->findObjects_fast())
            if (const Point& corner = static_cast<const WallEdge*>(edge)->getStart();
                corner.distSquared(p) < bestDistSquared)
                return corner;
    return best;
}

}  // namespace Vorn
