/*
 * Keeps whole-level snapshots for undo and redo. A push files the level as it was before a change
 * and moves the top on, while undo and redo step the top through the ring and return what lies
 * there.
 */
#include "vorn/editor/undo_history.h"

#include "vorn/game/world/grid_database.h"

namespace Vorn {

void UndoHistory::resetUndoRing()
{
    *this = UndoHistory();
}

void UndoHistory::push(const GridDatabase& level)
{
    // A saved state that only redo could reach is about to be replaced by another at the same position.
    if (mSavedUndoIndex > mUndoTop)
        forgetSavedState();

    auto snapshot = std::make_shared<GridDatabase>();
    snapshot->copyObjects(level);
    stateAt(mUndoTop) = std::move(snapshot);

    mRedoTop = ++mUndoTop;
    if (mUndoTop - mUndoBottom == RingSize)
        ++mUndoBottom;
    mRedoStateSaved = false;
}

UndoHistory::State UndoHistory::pop()
{
    QOR_ASSERT(undoAvailable(), "There is no snapshot to take back");
    mRedoTop = --mUndoTop;
    return stateAt(mUndoTop);
}

UndoHistory::State UndoHistory::undo(const GridDatabase& level)
{
    // The level as it stands is filed as well, or redo could not return to it. After a single push
    // the top goes from 2 to 3, back to 2, and then to 1.
    if (!redoAvailable() && !mRedoStateSaved) {
        push(level);
        pop();
        mRedoStateSaved = true;
    }
    return stateAt(--mUndoTop);
}

UndoHistory::State UndoHistory::redo()
{
    const State& state = stateAt(++mUndoTop);
    QOR_ASSERT(state, "null!");
    return state;
}

}  // namespace Vorn
