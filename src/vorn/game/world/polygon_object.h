#pragma once

#include "vorn/game/world/qb_object.h"

namespace Vorn {

/// An object whose shape is a polygon: a zone or a solid wall.
class PolygonObject : public CentroidObject
{
public:
    PolygonObject();

    void onPointsChanged() override;

    /// Draws the highlight and the vertices. Subclasses draw the polygon itself first.
    void renderEditor(F32 currentScale, bool snappingToWallCorners) override;
    void renderDock() override;
    void highlightDockItem() override;
    Point getDockLabelPos() const override;
    void prepareForDock(Game* game, const Point& pos, S32 team) override;
    QbObject* newObjectFromDock(F32 gridSize) override;
    Point getInitialPlacementOffset(U32 gridSize) const override;

private:
    void renderHighlight() const;
};

}  // namespace Vorn
