#pragma once

#include "vorn/editor/hit_testing.h"
#include "vorn/editor/snapping.h"

namespace Vorn {

class EngineeredItem;

/// One drag of the selected objects and vertices, from where they are when it is made.
///
/// The segments of a wall that is dragged whole stay behind until `finish`; the screen draws them at the offset.
class SelectionDrag
{
public:
    SelectionDrag(EditorDocument& document, const VertexRef& anchor);

    /// Where the anchoring vertex was at the start.
    const Point& getOrigin() const { return mDragOrigin; }
    const Point& getDelta() const { return mDragDelta; }

    void moveDraggedItems(const Point& delta, const Snapper& snapper);
    void finish();

private:
    struct Dragged
    {
        SafePtr<QbObject> object;
        Vector<Point> startVertices;
        bool seeksWall = false;  ///< A turret or projector that does not ride along on a dragged wall.
    };

    bool ridesOnDraggedWall(const EngineeredItem& item) const;
    void move(const Dragged& dragged) const;

    EditorDocument& mDocument;
    Vector<Dragged> mDragged;
    Vector<S32> mDraggedWalls;  ///< Serial numbers
    Point mDragOrigin;
    Point mDragDelta;
};

}  // namespace Vorn
