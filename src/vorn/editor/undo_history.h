#pragma once

#include "vorn/core/base/types.h"

#include <array>
#include <memory>
#include <optional>

namespace Vorn {

class GridDatabase;

/// Whole copies of a level, in a ring that forgets the oldest. It also knows which state is the one on disk.
///
/// Positions count changes, and index the ring modulo its size. `mUndoBottom < mUndoTop <= mRedoTop` always holds,
/// and `mUndoTop` is the position of the level as it is now.
class UndoHistory
{
public:
    using State = std::shared_ptr<GridDatabase>;

    /// Forgets all states. The current one counts as saved.
    void resetUndoRing();

    /// Stores a copy of the level as it is before a change, and forgets what could be redone.
    void push(const GridDatabase& level);
    /// Takes back the last `push`, and returns what it stored.
    State pop();

    bool undoAvailable() const { return mUndoTop != mUndoBottom + 1; }
    bool redoAvailable() const { return mUndoTop != mRedoTop; }
    /// Each returns the state to go on with, which stays shared with the ring until the next `push` replaces it there.
    State undo(const GridDatabase& level);
    State redo();

    bool isAtSavedState() const { return mSavedUndoIndex == mUndoTop; }
    void markSaved() { mSavedUndoIndex = mUndoTop; }
    void forgetSavedState() { mSavedUndoIndex.reset(); }

private:
    static constexpr U32 RingSize = 128;

    State& stateAt(U32 position) { return mUndoStates[position % RingSize]; }

    std::array<State, RingSize> mUndoStates;
    U32 mUndoBottom = 0;
    U32 mUndoTop = 1;
    U32 mRedoTop = 1;
    std::optional<U32> mSavedUndoIndex = mUndoTop;
    bool mRedoStateSaved = false;  ///< The newest state is in the ring, at `mRedoTop`.
};

}  // namespace Vorn
