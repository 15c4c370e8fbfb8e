/*
 * Gives level objects their shared editor behaviour, with defaults that subclasses override.
 * `prepareForDock` ties a dock object to a game and a team, and `newObjectFromDock` later turns a
 * copy of it into a level object with no game. `copy` and `newCopy` both build on `clone`, and
 * differ in whether the duplicate counts as another object.
 */
#include "vorn/game/world/qb_object.h"

#include "vorn/media/gfx/shapes.h"

namespace Vorn {
namespace {

constexpr Point DockLabelOffset(0, 11);

}  // namespace

Point QbObject::getEditorSelectionOffset(F32) const
{
    return {};
}

Point QbObject::getInitialPlacementOffset(U32) const
{
    return {};
}

void QbObject::setSnapped(bool) {}

void QbObject::renderEditor(F32, bool)
{
    QOR_FAIL("renderEditor not implemented!");
}

void QbObject::renderEditorVertices(F32 currentScale) const
{
    // An object with a single vertex has it marked whenever the object itself is selected or
    // highlighted, even if the vertex is not.
    const bool markOnlyVertex = (isSelected() || isHighlighted()) && getVertCount() == 1;
    const bool isSelectedPoint = isSelected() && getGeomType() == GeomPoint;

    for (S32 i = 0; i < getVertCount(); ++i) {
        if (!vertSelected(i) && !isVertexHighlighted(i) && !markOnlyVertex)
            continue;
        drawHollowSquare(getVert(i) + getEditorSelectionOffset(currentScale),
                         getEditorRadius(currentScale) / currentScale,
                         vertSelected(i) || isSelectedPoint ? &Colors::Yellow : &Colors::White);
    }
}

void QbObject::prepareForDock(Game* game, const Point&, S32 team)
{
    // Sets the pointer only: nothing here puts the object into a database.
    mGame = game;
    unselectAllVerts();
    setTeam(team);
}

QbObject* QbObject::newObjectFromDock(F32)
{
    // Converts the object in place, so the caller gets back the same pointer.
    assignNewSerialNumber();
    updateExtentInDatabase();
    mGame = nullptr;
    return this;
}

void QbObject::renderDock()
{
    QOR_FAIL("renderDock not implemented!");
}

Point QbObject::getDockLabelPos() const
{
    return getPos() + DockLabelOffset;
}

void QbObject::highlightDockItem()
{
    drawHollowSquare(getPos(), static_cast<F32>(getDockRadius()), &Colors::White);
}

void QbObject::unselect()
{
    setSelected(false);
    setHighlighted(false);
    unselectAllVerts();
}

QbObject* QbObject::copy() const
{
    QbObject* duplicate = clone();
    duplicate->unselectVerts();
    return duplicate;
}

QbObject* QbObject::newCopy() const
{
    QbObject* duplicate = copy();
    duplicate->mGame = nullptr;
    duplicate->assignNewSerialNumber();
    return duplicate;
}

}  // namespace Vorn
