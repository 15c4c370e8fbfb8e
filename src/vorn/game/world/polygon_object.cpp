/*
 * Gives polygon-shaped objects their editor behaviour: outline, vertices, dock icon and the shape
 * they start with. Whatever replaces the vertices calls onGeomChanged after setGeom, so that the
 * extent and the update mask follow the new shape. The dock's drawing goes through the virtual
 * renderEditor, so a subclass's own drawing appears there too.
 */
#include "vorn/game/world/polygon_object.h"

#include "vorn/media/art/editor_art.h"
#include "vorn/media/gfx/shapes.h"

namespace Vorn {
namespace {

constexpr F32 DockHalfWidth = 20;
constexpr F32 DockHeight = 16;
constexpr Point DockLabelOffset(0, -2);

/// Half the size of a polygon that is new from the dock.
Point newHalfSize(F32 gridSize)
{
    // A grid size of 100 gives half sizes of 45 and 15, a polygon of 90 by 30.
    return {gridSize * 0.9f / 2, gridSize * 0.3f / 2};
}

}  // namespace

PolygonObject::PolygonObject()
{
    setNewGeometry(GeomPolygon);
}

void PolygonObject::onPointsChanged()
{
    // Marks the geometry as changed even when only points moved; QbObject's handler sets no mask
    // itself.
    onGeomChanged();
    QbObject::onPointsChanged();
}

void PolygonObject::renderHighlight() const
{
    renderPolygonOutline(*getOutline(), isSelected() ? Colors::Yellow : Colors::White);
}

void PolygonObject::renderEditor(F32 currentScale, bool snappingToWallCorners)
{
    if (isSelected() || isHighlighted())
        renderHighlight();
    renderObjectVertices(*this, getEditorHighlight(), snappingToWallCorners, currentScale);
}

void PolygonObject::renderDock()
{
    renderEditor(1, false);
}

void PolygonObject::highlightDockItem()
{
    renderHighlight();
}

Point PolygonObject::getDockLabelPos() const
{
    return getCentroid() + DockLabelOffset;
}

void PolygonObject::prepareForDock(Game* game, const Point& pos, S32 team)
{
    // The position is the middle of the edge with the smaller y: (100, 50) gives corners from (80,
    // 50) to (120, 66).
    setGeom({pos + Point(-DockHalfWidth, 0), pos + Point(DockHalfWidth, 0), pos + Point(DockHalfWidth, DockHeight),
             pos + Point(-DockHalfWidth, DockHeight)});
    onGeomChanged();
    QbObject::prepareForDock(game, pos, team);
}

QbObject* PolygonObject::newObjectFromDock(F32 gridSize)
{
    const Point half = newHalfSize(gridSize);
    setGeom({{-half.x, -half.y}, {-half.x, half.y}, {half.x, half.y}, {half.x, -half.y}});
    onGeomChanged();
    return QbObject::newObjectFromDock(gridSize);
}

Point PolygonObject::getInitialPlacementOffset(U32 gridSize) const
{
    return newHalfSize(static_cast<F32>(gridSize));
}

}  // namespace Vorn
