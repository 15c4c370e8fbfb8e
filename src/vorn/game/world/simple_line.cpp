/*
 * Implements level objects made of two vertices: reading their ends from level lines, sending them
 * to clients, and showing them in the editor. In the dock only the first vertex counts, and the
 * line gets its real length when it is dragged out.
 */
#include "vorn/game/world/simple_line.h"

#include "vorn/game/rules/game.h"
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

bool SimpleLine::readEnds(const char** coordinates, const Game* game)
{
    // With a grid size of 100, the words 1 2 3 4 give the ends (100, 200) and (300, 400). They are
    // stored even when the result is false.
    for (const S32 index : {0, 1}) {
        Point end;
        end.setFromArgs(coordinates + 2 * index);
        setVert(end * game->getLegacyGridSize(), index);
    }
    return getVert(0).isFinite() && getVert(1).isFinite();
}

void SimpleLine::packEnds(BitStream* stream) const
{
    getVert(0).write(stream);
    getVert(1).write(stream);
}

void SimpleLine::unpackEnds(BitStream* stream)
{
    setVert(readExactPoint(stream), 0);
    setVert(readExactPoint(stream), 1);
}

Point SimpleLine::readExactPoint(BitStream* stream)
{
    Point point;
    point.read(stream);
    return point.isFinite() ? point : Point();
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
    // Both ends must be set before the base call, which recomputes the extent from them.
    setVert({}, 0);
    setVert({gridSize, 0}, 1);
    return QbObject::newObjectFromDock(gridSize);
}

Point SimpleLine::getInitialPlacementOffset(U32 gridSize) const
{
    // The midpoint of the line that `newObjectFromDock` lays: (25, 0) for a grid size of 50.
    return {static_cast<F32>(gridSize) / 2, 0};
}

}  // namespace Vorn
