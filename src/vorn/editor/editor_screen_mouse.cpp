// The mouse in the editor: hovering, selecting, drawing walls and dragging.

#include "vorn/editor/editor_screen.h"

#include "vorn/core/config/input_code_manager.h"
#include "vorn/game/terrain/line_item.h"
#include "vorn/game/terrain/wall_item.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/input/cursor.h"

namespace Vorn {
namespace {

// Turns mouse events into selections, new walls and lines, inserted vertices and drags. A press
// brings the hover up to date, changes the selection and picks an anchor vertex; later moves reach
// dragSelection, which begins the drag when it is first needed, and handleButtonUp closes
// everything through endGestures and endDrag. mDragAddition records what the gesture has already
// put into the level, which also means that its undo snapshot has been taken. From that, endDrag
// decides whether to commit, abandon or discard the change.
bool isDown(InputCode code)
{
    return InputCodeManager::getState(code);
}

bool isPoint(const QbObject& object)
{
    return object.getGeomType() == GeomPoint;
}

bool hasRoomForVertex(const QbObject& object)
{
    return object.getVertCount() < Geometry::MaxVerts;
}

// Tests the vertices, so an object that merely crosses the box is not within it. An object without
// vertices would count as within.
bool liesWithin(const QbObject& object, const Rect& box)
{
    for (S32 i = 0; i < object.getVertCount(); ++i)
        if (!box.contains(object.getVert(i)))
            return false;
    return true;
}

}  // namespace

bool EditorUserInterface::isGestureUnderWay() const
{
    // mDragAddition has to be asked as well: a vertex that was just inserted has changed the level
    // although no drag has begun.
    return mDrag || mItemInProgress || mDraggedDockItem || mDragAddition != DragAddition::Nothing;
}

Point EditorUserInterface::snapLevelPoint(const Point& p) const
{
    if (isMouseOverDock())
        return p;

    // Turrets and projectors find their own place on a wall.
    if (mDrag && mDragAnchor.object && isEngineeredType(mDragAnchor.object->getObjectTypeNumber()))
        return getSnapper().snapPointToGrid(p);
    return getSnapper().snapLevelPoint(mDocument.getLevel(), p, wallEdgeSnappingActive());
}

// Moving

void EditorUserInterface::readMousePos()
{
    mMousePos = DisplayManager::getScreenInfo()->getMousePos();
}

void EditorUserInterface::onMouseMoved()
{
    // Of three moves between two renders, the first is followed at once and the others just leave
    // this flag set. render() clears mMouseMoveHandled, and handleButtonUp catches up with a move
    // that is still pending.
    mMouseMovePending = true;
    if (!std::exchange(mMouseMoveHandled, true))
        catchUpWithMouse();
}

void EditorUserInterface::catchUpWithMouse()
{
    // The exchange comes first, so a move made while a test game is on is dropped and not kept for
    // later.
    if (std::exchange(mMouseMovePending, false) && !mReturningFromTest)
        followMouse();
}

void EditorUserInterface::followMouse()
{
    readMousePos();

    if (isDown(InputCode::MouseMiddle)) {
        panWithMouse();
    } else if (mPressWasOurs) {
        dragSelection();
    } else {
        updateHover();
        Cursor::enableCursor();
    }
}

void EditorUserInterface::panWithMouse()
{
    if (mMousePos == mPanAnchor)
        return;

    mView.pan(mMousePos - mPanAnchor);
    // Moving the anchor along makes each call pan by the latest step alone: from (100,100) to
    // (110,100) it pans by (10,0). A pan that really moved also disarms auto-panning.
    mPanAnchor = mMousePos;
    mAutoPanArmed = false;
}

void EditorUserInterface::updateHover()
{
    // The hover is frozen during a drag, because dragSelection keeps asking mHover.object how the
    // drag should follow the mouse.
    if (mDrag)
        return;

    // Must come before mHover is replaced, or the old object would stay highlighted with nothing
    // left pointing to it.
    if (mHover.object)
        mHover.object->setHighlighted(false);
    mHover = {};
    mDockHoverItem = mDock.findDockItemUnderMouse(mMousePos);

    // While an item is being drawn the hover stays blank, so a right click extends that item
    // instead of inserting a vertex into an edge beneath it.
    if (!mItemInProgress)
        mHover = findObjectUnderMouse(mDocument.getLevel(), mView, mMousePos);
    if (mHover.object) {
        if (mHover.vertex >= 0 && !isDown(InputCode::Space) && !mHover.object->vertSelected(mHover.vertex))
            mHover.object->setHighlightedVertex(mHover.vertex);
        mHover.object->setHighlighted(true);
    }
    updateDragAnchor();
}

void EditorUserInterface::updateDragAnchor()
{
    mDragAnchor = chooseDragVertex(mDocument.getLevel(), mHover, getMouseInLevel());
}

// The left button

void EditorUserInterface::handleLeftButtonDown()
{
    if (isDown(InputCode::MouseRight) || mDrag)
        return;

    readMousePos();
    updateHover();
    // The hover was looked up while the item was still in progress and is therefore blank: a press
    // in the level that ends a wall grabs no object and starts a selection box.
    if (mItemInProgress)
        finishNewItem();

    mPressWasOurs = true;
    mMouseDownPos = getMouseInLevel();
    if (isMouseOverDock()) {
        pressOnDock();
    } else {
        if (InputCodeManager::checkModifier(InputCode::Shift))
            toggleHit();
        else
            selectHit();
        mBoxSelecting = !mHover.object;
    }
    // Chosen again, since the press may have changed which objects and vertices are selected.
    updateDragAnchor();
}

void EditorUserInterface::pressOnDock()
{
    if (mDock.showsPlugins()) {
        // Gives up the press, so that later moves update the hover and do not reach dragSelection.
        mPressWasOurs = false;
        if (const PluginInfo* plugin = mDock.findPluginUnderMouse(mMousePos))
            runPlugin(plugin->fileName);
        return;
    }

    mDocument.unselectAll();
    // Nothing is added to the level yet. dropDockItem does that on the first move, so a mere click
    // on the dock leaves the level alone.
    mDraggedDockItem = mDockHoverItem;
    if (mDraggedDockItem)
        Cursor::select(Cursor::Shape::Scroll);
}

/// Space lets the mouse take a whole object by one of its vertices.
bool EditorUserInterface::isVertexHit() const
{
    return mHover.object && mHover.vertex >= 0 && !isPoint(*mHover.object) && !isDown(InputCode::Space);
}

void EditorUserInterface::selectHit()
{
    QbObject* hit = mHover.object;

    if (isVertexHit()) {
        // A vertex that is selected already may be one of several to be dragged.
        if (hit->isSelected() || !hit->vertSelected(mHover.vertex)) {
            mDocument.unselectAll();
            hit->selectOnlyVert(mHover.vertex);
        }
    } else if (!hit || !hit->isSelected()) {
        // Pressing on an object that is already selected keeps the whole selection, so that
        // several objects can be dragged together.
        mDocument.selectOnly(hit);
    }
}

void EditorUserInterface::toggleHit()
{
    QbObject* hit = mHover.object;

    if (isVertexHit() && hit->vertSelected(mHover.vertex)) {
        hit->unselectVert(mHover.vertex);
    } else if (isVertexHit()) {
        hit->selectVert(mHover.vertex);
    } else if (hit) {
        hit->setSelected(!hit->isSelected());
        mDocument.rebuildSelectionOutline();
    }
}

void EditorUserInterface::selectInBox()
{
    const Rect box(mMouseDownPos, getMouseInLevel());
    // Adds to the selection without clearing it. A Shift press on empty ground leaves the
    // selection as it was, so objects can be gathered with several boxes.
    for (QbObject* object : mDocument.getObjects())
        if (liesWithin(*object, box))
            object->setSelected(true);
    mDocument.rebuildSelectionOutline();
}

// The right button

void EditorUserInterface::handleRightButtonDown()
{
    if ((isDown(InputCode::MouseLeft) && !InputCodeManager::checkModifier(InputCode::Ctrl)) || mDrag)
        return;

    readMousePos();
    updateHover();
    mBoxSelecting = false;

    // The edge is tested first because mHover.object may be null when nothing is hit.
    const bool takesNewVertex = mHover.edge >= 0 && (mHover.object->getGeomType() == GeomPolyLine ||
                                                     mHover.object->getGeomType() == GeomPolygon);
    if (takesNewVertex) {
        insertVertex();
        return;
    }

    if (!mItemInProgress)
        startNewItem();
    // The press that starts an item also places its first vertex. Once the item is full, further
    // presses add nothing.
    if (hasRoomForVertex(*mItemInProgress))
        mItemInProgress->addVert(snapLevelPoint(getMouseInLevel()));
}

void EditorUserInterface::startNewItem()
{
    mDocument.unselectAll();
    mDragAnchor = {};

    if (isDown(InputCode::BackQuote) || isDown(InputCode::Tilde))
        mItemInProgress = std::make_unique<LineItem>();
    else
        mItemInProgress = std::make_unique<WallItem>();
}

/// Only now does the new wall or line enter the history, so one that is given up leaves no trace there.
void EditorUserInterface::finishNewItem()
{
    // Taking the item out of the member ends the drawing in any case; with fewer than two vertices
    // the item is destroyed on return.
    std::unique_ptr<QbObject> item = std::move(mItemInProgress);
    if (item->getVertCount() < 2)
        return;

    if (item->hasTeam())
        item->setTeam(mCurrentTeam);
    mDocument.pushUndoSnapshot();
    mDocument.addToEditor(item.release());
    mDocument.commitChange();
}

void EditorUserInterface::insertVertex()
{
    QbObject* object = mHover.object;
    if (!hasRoomForVertex(*object))
        return;

    mDocument.pushUndoSnapshot(object);
    mDocument.unselectAll();

    // The new vertex goes behind the start of the edge: a hit on edge 2 gives index 3, which is
    // then selected and made the anchor.
    const S32 index = mHover.edge + 1;
    mMouseDownPos = snapLevelPoint(getMouseInLevel());
    object->insertVert(mMouseDownPos, index);
    object->selectOnlyVert(index);
    object->onPointsChanged();

    mDragAnchor = {object, index};
    // Tells beginDrag that the snapshot exists already, and endDrag that there is something to
    // commit even if the mouse never moves.
    mDragAddition = DragAddition::Vertex;
    mPressWasOurs = true;
}

// Dragging

void EditorUserInterface::dragSelection()
{
    if (mItemInProgress || mBoxSelecting)
        return;

    // Comes before the anchor is tested, because dropping the item is what gives it an anchor.
    if (mDraggedDockItem)
        dropDockItem();
    if (!mDragAnchor.isValid())
        return;
    if (!mDrag)
        beginDrag();

    // A point or a vertex goes where the mouse is; anything larger keeps its distance from it.
    const bool followsMouse = isPoint(*mDragAnchor.object) || (mHover.object && mHover.object->anyVertsSelected());
    // With the drag's origin at (100,100) and the press at (103,102), the grip is (-3,-2). A mouse
    // at (153,102) then aims at (150,100), and unless snapping shifts that, the items are moved by
    // (50,0), counted from the origin and not from the last step.
    const Point grip = followsMouse ? Point() : mDrag->getOrigin() - mMouseDownPos;
    mDrag->moveDraggedItems(snapLevelPoint(getMouseInLevel() + grip) - mDrag->getOrigin(), getSnapper());
}

void EditorUserInterface::dropDockItem()
{
    mDocument.pushUndoSnapshot();

    mMouseDownPos = getMouseInLevel();
    QbObject* object = mOperations.addFromDock(*mDraggedDockItem, mMouseDownPos, true);
    mDocument.selectOnly(object);
    mDocument.checkLevel();

    // Cleared so that the next move does not drop a second object.
    mDraggedDockItem = mDockHoverItem = nullptr;
    mDragAddition = DragAddition::DockItem;
    mHover = {object};
    updateDragAnchor();
}

void EditorUserInterface::beginDrag()
{
    // The other additions took their snapshot before changing the level. Copying has to happen
    // before the drag is built, because it redirects the anchor that the drag is given.
    if (mDragAddition == DragAddition::Nothing) {
        mDocument.pushUndoSnapshot(mHover.object);
        if (isDown(InputCode::Ctrl))
            duplicateSelectionForDrag();
    }

    mDrag.emplace(mDocument, mDragAnchor);
    Cursor::select(Cursor::Shape::Scroll);
}

void EditorUserInterface::duplicateSelectionForDrag()
{
    Vector<QbObject*> copies;
    for (QbObject* source : mDocument.getSelectedObjects()) {
        QbObject* copy = source->newCopy();
        source->unselect();
        // The hover and the anchor pass from the original to its copy, so the drag takes hold of
        // the copy and the original stays where it is.
        if (source == mHover.object)
            mHover.object = copy;
        if (source == mDragAnchor.object)
            mDragAnchor.object = copy;

        copies.push_back(copy);
        mDragAddition = DragAddition::Copies;
    }
    mDocument.addToEditor(copies);
}

void EditorUserInterface::handleButtonUp()
{
    // Applies a pending move first, so that a drag ends where the button was released.
    catchUpWithMouse();
    readMousePos();
    if (mBoxSelecting)
        selectInBox();

    endGestures();
    // Works only after endGestures, since updateHover returns at once while a drag exists.
    updateHover();
}

void EditorUserInterface::endGestures()
{
    if (mDrag || mDragAddition != DragAddition::Nothing)
        endDrag();
    if (mPressWasOurs)
        Cursor::select(Cursor::Shape::Arrow);

    mPressWasOurs = false;
    mBoxSelecting = false;
    mDraggedDockItem = nullptr;
}

void EditorUserInterface::endDrag()
{
    const DragAddition addition = std::exchange(mDragAddition, DragAddition::Nothing);
    // Has to be worked out before the drag is reset, as it compares the anchor with the drag's
    // origin.
    const bool moved = mDrag && mDragAnchor.isValid() && mDragAnchor.getPos() != mDrag->getOrigin();
    const bool binned = isMouseOverDock() && !mDock.showsPlugins() && countSelectedObjects() > 0;

    if (mDrag)
        mDrag->finish();
    mDrag.reset();

    // An item dragged out of the dock and dropped back there cancels itself out, so the change is
    // abandoned and not recorded as an addition and a removal.
    if (binned && addition == DragAddition::DockItem) {
        mDocument.abandonChange();
        return;
    }

    if (binned)
        mDocument.removeObjects(mDocument.getSelectedObjects());
    // An addition counts as a change even without movement. Objects dragged away and back to their
    // origin do not, and their snapshot is dropped.
    if (binned || moved || addition != DragAddition::Nothing)
        mDocument.commitChange();
    else
        mDocument.discardUndoSnapshot();
}

}  // namespace Vorn
