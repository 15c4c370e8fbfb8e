/// Where a point that is placed with the mouse comes to rest.
#pragma once

#include "vorn/editor/editor_view.h"

namespace Vorn {

class GridDatabase;

enum class SnapMode
{
    Full,
    NoGrid,
    None,
};

struct Snapper
{
    const EditorView& view;
    U32 gridSize;
    SnapMode mode;

    Point snapPointToGrid(const Point& p) const;
    /// To the grid, to a vertex of an object that is not selected, or to a corner of the walls' outline.
    Point snapLevelPoint(const GridDatabase& level, const Point& p, bool toWallCorners) const;
};

}  // namespace Vorn
