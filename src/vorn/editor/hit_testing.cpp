/*
 * Finds what the mouse points at by trying small targets before large ones, so that a vertex can
 * be grabbed although it lies on a wall or inside a polygon. Vertices are compared in canvas
 * units, the other targets in level units. A hit carries a vertex, an edge or just the object, and
 * chooseDragVertex turns it into the vertex that leads a drag.
 */
#include "vorn/editor/hit_testing.h"

#include "vorn/core/geometry/intersections.h"
#include "vorn/editor/editor_document.h"
#include "vorn/game/terrain/wall_segment_manager.h"
#include "vorn/game/world/qb_object.h"

#include <ranges>

namespace Vorn {
namespace {

constexpr F32 SearchRadius = 50;  ///< Level units
constexpr F32 EdgeTolerance = 6;  ///< Canvas units

S32 testVertexHit(const QbObject& object, const EditorView& view, const Point& canvasPos)
{
    const F32 radius = object.getEditorRadius(view.getScale());
    const Point markerOffset = object.getEditorSelectionOffset(view.getScale());

    // Runs backwards, so of several vertices under the mouse the one with the highest index wins.
    for (S32 i = object.getVertCount() - 1; i >= 0; --i) {
        const Point distance = canvasPos - view.levelToCanvasCoord(object.getVert(i) + markerOffset);
        // The target is a square with the radius as half its side. The comparison is strict, so a
        // radius of 0 is never hit.
        if (std::abs(distance.x) < radius && std::abs(distance.y) < radius)
            return i;
    }
    return -1;
}

S32 testEdgeHit(const QbObject& object, const Point& p, F32 tolerance)
{
    if (object.getGeomType() == GeomPoint)
        return -1;

    const Vector<Point>& outline = *object.getEditorHitPoly();
    // A polygon also has the closing edge: with 4 points, end 0 pairs with start 3. An open line
    // begins at end 1. The first edge within the tolerance is returned, not the nearest.
    for (S32 end = object.getGeomType() == GeomPolygon ? 0 : 1; end < outline.size(); ++end) {
        const S32 start = (end == 0 ? outline.size() : end) - 1;
        Point foot;
        if (projectPointOnSegment(p, outline[start], outline[end], foot) && foot.distanceTo(p) < tolerance)
            return start;
    }
    return -1;
}

QbObject* testWallHit(const GridDatabase& level, const Point& p)
{
    const GridDatabase* segments = level.getWallSegmentManager()->getWallSegmentDatabase();
    // Wall bodies are held as segments in a database of their own. A segment knows its wall only
    // by serial number, so the wall is looked up in the level.
    for (const WallSegment* segment : segments->query<WallSegment>(isAnyObjectType, Rect(p, SearchRadius))) {
        if (!triangleListContainsPoint(*segment->getTriangulatedFillPoints(), p))
            continue;
        for (QbObject* wall : level.query(isWallType))
            if (wall->getSerialNumber() == segment->getOwner())
                return wall;
    }
    return nullptr;
}

bool testPolygonHit(const QbObject& object, const Point& p)
{
    return object.getGeomType() == GeomPolygon && triangleListContainsPoint(*object.getFill(), p);
}

bool isBeingEdited(const QbObject& object)
{
    return object.isSelected() || object.anyVertsSelected();
}

VertexRef findFirstSelectedVertex(const GridDatabase& level)
{
    for (QbObject* object : getAllObjects(level))
        for (S32 i = 0; i < object->getVertCount(); ++i)
            if (object->vertSelected(i))
                return {object, i};
    return {};
}

}  // namespace

EditorHit findObjectUnderMouse(const GridDatabase& level, const EditorView& view, const Point& canvasPos)
{
    const Point p = view.canvasToLevelCoord(canvasPos);
    const Vector<QbObject*> candidates = level.query(isAnyObjectType, Rect(p, SearchRadius));

    // The whole first pass is for objects being edited, so even an edge of a selected object beats
    // a vertex of an unselected one.
    for (const bool edited : {true, false}) {
        for (QbObject* object : std::views::reverse(candidates)) {
            if (isBeingEdited(*object) != edited)
                continue;
            if (const S32 vertex = testVertexHit(*object, view, canvasPos); vertex >= 0)
                return {.object = object, .vertex = vertex};
            // Dividing by the scale keeps the grip equally wide on the screen: at scale 2, 6
            // canvas units are 3 level units.
            if (const S32 edge = testEdgeHit(*object, p, EdgeTolerance / view.getScale()); edge >= 0)
                return {.object = object, .edge = edge};
        }
    }

    if (QbObject* wall = testWallHit(level, p))
        return {wall};
    for (QbObject* object : candidates)
        if (testPolygonHit(*object, p))
            return {object};
    return {};
}

VertexRef chooseDragVertex(const GridDatabase& level, const EditorHit& hit, const Point& mouseInLevel)
{
    if (!hit.object || !hit.object->isSelected())
        return findFirstSelectedVertex(level);

    // Squared distances are enough, since they are only compared with each other.
    const auto distanceTo = [&](S32 index) { return hit.object->getVert(index).distSquared(mouseInLevel); };
    const S32 count = hit.object->getVertCount();

    // The outline that was hit need not be made of the vertices, as with a speed zone's arrow.
    if (hit.edge >= 0 && hit.edge < count) {
        // The last edge leads back to the start: with 4 vertices, edge 3 joins vertices 3 and 0.
        const S32 next = (hit.edge + 1) % count;
        return {hit.object, distanceTo(hit.edge) < distanceTo(next) ? hit.edge : next};
    }
    return {hit.object, std::ranges::min(std::views::iota(0, count), {}, distanceTo)};
}

}  // namespace Vorn
