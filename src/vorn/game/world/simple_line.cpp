#include "vorn/game/world/simple_line.h"

#include "vorn/media/art/editor_art.h"
#include "vorn/media/gfx/shapes.h"

namespace Vorn {
namespace {

constexpr S32 DockRadius = 8;
constexpr F32 DockIconHalfSize = 5;

}  // namespace

SimpleLine::SimpleLine()
{
    setNewGeometry(GeomSimpleLine);
}

void SimpleLine::renderEditor(F32, bool)
{
    renderArrowLine(getVert(0), getVert(1), getEditorRenderColor(), isSelected(), isHighlighted());
}

void SimpleLine::renderDock()
{
    const Color color = getEditorRenderColor();
    drawFilledSquare(getVert(0), DockIconHalfSize, &color);
}

S32 SimpleLine::getDockRadius() const
{
    return DockRadius;
}

void SimpleLine::prepareForDock(Game* game, const Point& pos, S32 team)
{
    setVert(pos, 0);
    QbObject::prepareForDock(game, pos, team);
}

QbObject* SimpleLine::newObjectFromDock(F32 gridSize)
{
    setVert({}, 0);
    setVert({gridSize, 0}, 1);
    return QbObject::newObjectFromDock(gridSize);
}

Point SimpleLine::getInitialPlacementOffset(U32 gridSize) const
{
    return {static_cast<F32>(gridSize) / 2, 0};
}

}  // namespace Vorn
