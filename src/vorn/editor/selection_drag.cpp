/*
 * Moves the selection by working from a snapshot of its vertices. The constructor records the
 * starting points, and every move adds the whole delta to them rather than a step to the current
 * points, so rounding does not build up. `finish` then reports the moved objects to the document.
 */
#include "vorn/editor/selection_drag.h"

#include "vorn/editor/editor_document.h"
#include "vorn/game/items/engineered_item.h"

namespace Vorn {

SelectionDrag::SelectionDrag(EditorDocument& document, const VertexRef& anchor)
    : mDocument(document), mDragOrigin(anchor.getPos())
{
    // These serial numbers must be complete before the second loop, where `ridesOnDraggedWall`
    // looks them up.
    for (const QbObject* object : document.getSelectedObjects())
        if (isWall(object))
            mDraggedWalls.push_back(object->getSerialNumber());

    for (QbObject* object : document.getObjects()) {
        if (!object->isSelected() && !object->anyVertsSelected())
            continue;

        const auto* item = dynamic_cast<const EngineeredItem*>(object);
        Dragged dragged{object, {}, item && !ridesOnDraggedWall(*item)};
        for (S32 i = 0; i < object->getVertCount(); ++i)
            dragged.startVertices.push_back(object->getVert(i));
        mDragged.push_back(std::move(dragged));
    }
}

bool SelectionDrag::ridesOnDraggedWall(const EngineeredItem& item) const
{
    // The segment is tested for null before its owner is read.
    return item.isSnapped() && item.getMountSegment() && mDraggedWalls.contains(item.getMountSegment()->getOwner());
}

void SelectionDrag::moveDraggedItems(const Point& delta, const Snapper& snapper)
{
    mDragDelta = delta;

    for (const Dragged& dragged : mDragged) {
        // An object can be deleted during the drag; its `SafePtr` is then null and it is skipped.
        if (!dragged.object)
            continue;

        // `seeksWall` is set only where the `dynamic_cast` in the constructor succeeded, which
        // makes the `static_cast` valid. The search starts from the first vertex at its dragged
        // position, not from where the item was last mounted.
        if (dragged.seeksWall)
            static_cast<EngineeredItem*>(dragged.object.get())
                ->mountToWall(snapper.snapPointToGrid(dragged.startVertices[0] + delta),
                              mDocument.getLevel().getWallSegmentManager(), &mDraggedWalls);
        else
            move(dragged);
    }
}

void SelectionDrag::move(const Dragged& dragged) const
{
    QbObject& object = *dragged.object;
    // A selected object moves whole; otherwise just its selected vertices move and the rest stay
    // put.
    for (S32 i = 0; i < dragged.startVertices.size(); ++i)
        if (object.isSelected() || object.vertSelected(i))
            object.setVert(dragged.startVertices[i] + mDragDelta, i);

    if (isWall(&object) && object.isSelected())
        object.onGeomChanged();
    else
        object.onPointsChanged();
}

void SelectionDrag::finish()
{
    Vector<QbObject*> objects;
    for (const Dragged& dragged : mDragged)
        if (dragged.object)
            objects.push_back(dragged.object);
    mDocument.onShapesChanged(objects);
}

}  // namespace Vorn
