/*
 * Carries out the editor's changes to the selected objects of a document, and keeps the clipboard.
 * Deleting, pasting, transforming and setting a team follow one order: return early if there is
 * nothing to do, push an undo snapshot, change the objects, then commit. The early return keeps
 * empty steps out of the undo history, and the snapshot has to come first to hold the state before
 * the change. Rotating, scaling and flipping share transformSelection and only differ in the
 * function they give it.
 */
#include "vorn/editor/edit_operations.h"

#include "vorn/core/geometry/polygon.h"
#include "vorn/editor/editor_document.h"
#include "vorn/game/terrain/wall_item.h"

namespace Vorn {
namespace {

// Smaller factors are ignored, which also rules out zero and negative ones.
constexpr F32 MinScaleFactor = 0.01f;
/// How far across a selection may be blown up, in grid cells.
constexpr F32 MaxScaledCells = 50;

Rect getSelectionBounds(const GridDatabase& level)
{
    Point min;
    Point max;
    level.computeSelectionMinMax(min, max);
    return {min, max};
}

// Needs at least one object, since it reads the first and last centroid.
Point findSpinCenter(const Vector<QbObject*>& selection, const Rect& bounds)
{
    Vector<Point> centroids;
    for (const QbObject* object : selection)
        centroids.push_back(object->getCentroid());
    // Sorted because unique only compares neighbours. It returns the leftover tail, which the
    // resize cuts off.
    std::ranges::stable_sort(centroids, {}, &Point::lenSquared);
    const auto repeats = std::ranges::unique(centroids, {}, &Point::lenSquared);
    centroids.resize(centroids.size() - static_cast<S32>(repeats.size()));

    // A single point is both front and back, so the average is the point itself. Two give their
    // midpoint: (0, 0) and (4, 2) lead to (2, 1).
    if (centroids.size() <= 2)
        return (centroids.front() + centroids.back()) / 2;

    // Points in a row have no centroid, and an outline that crosses itself can have one anywhere.
    const Point center = findPolygonCentroid(centroids);
    return polygonArea(centroids) != 0 && bounds.contains(center) ? center : bounds.getCenter();
}

/// Returns whether enough vertices are left.
bool deleteSelectedVertices(QbObject& object)
{
    S32 remaining = object.getVertCount();
    // Runs backwards, so that deleting a vertex does not shift the indices still to be visited.
    for (S32 i = remaining - 1; i >= 0; --i) {
        if (object.vertSelected(i)) {
            // Some vertices may be gone already when this fails: with 4 vertices, 2 selected and a
            // minimum of 3, the first is deleted and the second ends the loop. The caller must
            // then remove the whole object.
            if (--remaining < object.getMinVertCount())
                return false;
            object.deleteVert(i);
        }
    }
    object.unselectAllVerts();
    return true;
}

}  // namespace

bool VertexRef::isValid() const
{
    // The order matters, as the vertex count can only be asked of an existing object.
    return object && index >= 0 && index < object->getVertCount();
}

Point VertexRef::getPos() const
{
    // Only for a valid reference; nothing is checked here.
    return object->getVert(index);
}

bool acceptsTeam(const QbObject& object, S32 team)
{
    // Having a team is not enough for the neutral and hostile ones, each of which the object must
    // allow separately.
    return object.hasTeam() && (team != TeamNeutral || object.canBeNeutral()) &&
           (team != TeamHostile || object.canBeHostile());
}

EditOperations::EditOperations(EditorDocument& document, U32 gridSize) : mDocument(document), mGridSize(gridSize) {}

EditOperations::~EditOperations() = default;

void EditOperations::deleteSelection(bool objectsOnly)
{
    // Selected vertices count as something to delete only when objectsOnly is false.
    if (objectsOnly ? mDocument.countSelectedObjects() == 0 : !mDocument.anythingSelected())
        return;

    mDocument.pushUndoSnapshot();

    Vector<QbObject*> removed;
    Vector<QbObject*> reshaped;
    // The loop only sorts objects into lists, so nothing is removed from the document while its
    // objects are being visited.
    for (QbObject* object : mDocument.getObjects()) {
        // A selected object goes as a whole, whatever its vertices. One that loses too many
        // vertices joins it in the removed list.
        if (object->isSelected())
            removed.push_back(object);
        else if (!objectsOnly && object->anyVertsSelected())
            (deleteSelectedVertices(*object) ? reshaped : removed).push_back(object);
    }

    mDocument.onShapesChanged(reshaped);
    mDocument.removeObjects(removed);
    mDocument.commitChange();
}

void EditOperations::copySelection()
{
    // With nothing selected, the earlier clipboard is kept.
    const Vector<QbObject*> selection = mDocument.getSelectedObjects();
    if (selection.empty())
        return;

    mClipboard.clear();
    for (const QbObject* object : selection)
        mClipboard.emplace_back(object->copy());
}

void EditOperations::cutSelection()
{
    // Copying must come first, as the deletion takes the originals away. Passing true spares
    // objects that only have vertices selected.
    copySelection();
    deleteSelection(true);
}

void EditOperations::pasteSelection(const Point& target)
{
    if (mClipboard.empty())
        return;

    mDocument.pushUndoSnapshot();
    mDocument.unselectAll();

    Vector<QbObject*> copies;
    for (const auto& original : mClipboard) {
        // A fresh copy each time leaves the clipboard intact for the next paste.
        QbObject* copy = original->newCopy();
        copy->setSelected(true);
        // The first vertex of the first object lands on the target and the rest keep their
        // distance to it. If that vertex was at (10, 10), an object at (13, 14) pasted to (100,
        // 50) goes to (103, 54).
        copy->moveTo(target + (original->getVert(0) - mClipboard[0]->getVert(0)));
        copies.push_back(copy);
    }

    // The clipboard outlasts the level, whose successor may have fewer teams.
    mDocument.fixObjectTeams(copies);
    mDocument.addToEditor(copies);
    mDocument.commitChange();
}

// Takes no snapshot and commits nothing. The caller does both, as insertNewItem shows.
QbObject* EditOperations::addFromDock(const QbObject& prototype, const Point& pos, bool posIsGrip)
{
    QbObject* object = prototype.newCopy()->newObjectFromDock(static_cast<F32>(mGridSize));
    // If pos is the point where the object is held, the placement offset is subtracted to get the
    // position for moveTo.
    object->moveTo(posIsGrip ? pos - object->getInitialPlacementOffset(mGridSize) : pos);
    mDocument.addToEditor(object);
    return object;
}

void EditOperations::insertNewItem(const QbObject& prototype, const Point& pos)
{
    mDocument.unselectAll();
    mDocument.pushUndoSnapshot();
    addFromDock(prototype, pos, false);
    mDocument.commitChange();
}

void EditOperations::copyLevelGenItemsToLevel()
{
    const Vector<QbObject*> generated = getAllObjects(mDocument.getGeneratedItems());
    if (generated.empty())
        return;

    mDocument.pushUndoSnapshot();
    // The same objects move into the level, not copies, so they must leave the generated items
    // before those are cleared.
    for (QbObject* object : generated)
        object->removeFromGame(false);
    mDocument.clearGeneratedItems();
    mDocument.fixObjectTeams(generated);
    mDocument.addToEditor(generated);
    mDocument.commitChange();
}

void EditOperations::changeWallWidth(S32 step)
{
    Vector<WallItem*> walls = mDocument.getLevel().query<WallItem>(WallItemTypeNumber);
    // The query returns all walls of the level, so the unselected ones are dropped.
    walls.eraseIf([](const WallItem* wall) { return !wall->isSelected(); });
    if (walls.empty())
        return;

    mDocument.pushWidthChangeSnapshot();
    for (WallItem* wall : walls)
        wall->changeWidth(step);
}

template <typename Transform>
void EditOperations::transformSelection(Transform transform)
{
    const Vector<QbObject*> selection = mDocument.getSelectedObjects();
    if (selection.empty())
        return;

    mDocument.pushUndoSnapshot();
    for (QbObject* object : selection)
        transform(*object);
    mDocument.onShapesChanged(selection);
    mDocument.commitChange();
}

void EditOperations::rotateSelection(F32 degrees, bool aboutOrigin)
{
    const Vector<QbObject*> selection = mDocument.getSelectedObjects();
    if (selection.empty() || !std::isfinite(degrees))
        return;

    // Worked out once, before any object turns, so that all of them share one centre.
    const Point center = aboutOrigin ? Point() : findSpinCenter(selection, getSelectionBounds(mDocument.getLevel()));
    transformSelection([&](QbObject& object) { object.rotateAboutPoint(center, degrees); });
}

void EditOperations::scaleSelection(F32 factor)
{
    // NaN would pass both comparisons that follow, so it is caught first. A factor of 1 would
    // change nothing.
    if (!std::isfinite(factor) || factor < MinScaleFactor || factor == 1)
        return;

    const Rect bounds = getSelectionBounds(mDocument.getLevel());
    // The diagonal of the bounds is what is limited, and only when growing. With a grid size of
    // 100 the limit is 5000, so a diagonal of 3000 cannot be doubled. A selection already beyond
    // the limit can still shrink.
    if (factor > 1 && factor * bounds.getExtents().len() > MaxScaledCells * static_cast<F32>(mGridSize))
        return;

    transformSelection([&](QbObject& object) { object.scale(bounds.getCenter(), factor); });
}

void EditOperations::flipSelection(bool horizontal)
{
    // An empty selection needs no test here, because transformSelection returns before the centre
    // is used.
    const Point center = getSelectionBounds(mDocument.getLevel()).getCenter();
    transformSelection([&](QbObject& object) { object.flip(horizontal ? center.x : center.y, horizontal); });
}

bool EditOperations::setSelectionTeam(S32 team)
{
    Vector<QbObject*> takers = mDocument.getSelectedObjects();
    // Objects that cannot take the team are left as they are. The result is false only if no
    // object accepts it.
    takers.eraseIf([team](const QbObject* object) { return !acceptsTeam(*object, team); });
    if (takers.empty())
        return false;

    mDocument.pushUndoSnapshot();
    for (QbObject* object : takers)
        object->setTeam(team);
    mDocument.commitChange();
    return true;
}

void EditOperations::setSelectedItemId(S32 id)
{
    const Vector<QbObject*> selection = mDocument.getSelectedObjects();
    // Ids below 1 are all alike: none of them is written to the file.
    if (selection.empty() || std::max(selection[0]->getId(), 0) == id)
        return;

    selection[0]->setUserAssignedId(id, true);
    mDocument.markLevelChanged();
}

bool EditOperations::isIdOfUnselectedObject(S32 id) const
{
    // An id of 0 never counts as taken, so any number of objects can have it. Selected objects are
    // skipped, so the one being edited does not clash with itself.
    return id != 0 && std::ranges::any_of(mDocument.getObjects(), [id](const QbObject* object) {
               return !object->isSelected() && object->getId() == id;
           });
}

}  // namespace Vorn
