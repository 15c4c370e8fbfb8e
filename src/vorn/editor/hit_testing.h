/// What lies under the mouse in the level.
#pragma once

#include "vorn/editor/edit_operations.h"
#include "vorn/editor/editor_view.h"

namespace Vorn {

class GridDatabase;

struct EditorHit
{
    SafePtr<QbObject> object;
    S32 vertex = -1;
    /// Edge i runs from vertex i to the next one.
    S32 edge = -1;
};

/// Vertices and edges come first, those of selected objects before the others; then the bodies of walls; then the
/// insides of polygons.
EditorHit findObjectUnderMouse(const GridDatabase& level, const EditorView& view, const Point& canvasPos);

/// The vertex by which a drag holds the selection: the one nearest the mouse when that is over a selected object,
/// and otherwise the first selected vertex.
VertexRef chooseDragVertex(const GridDatabase& level, const EditorHit& hit, const Point& mouseInLevel);

}  // namespace Vorn
