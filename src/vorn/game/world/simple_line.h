#pragma once

#include "vorn/game/world/qb_object.h"

namespace Vorn {

/// An object whose shape is two points, which the editor shows as an arrow.
class SimpleLine : public QbObject
{
public:
    SimpleLine();

    virtual Color getEditorRenderColor() const = 0;

    void renderEditor(F32 currentScale, bool snappingToWallCorners) override;
    void renderDock() override;
    S32 getDockRadius() const override;
    void prepareForDock(Game* game, const Point& pos, S32 team) override;
    QbObject* newObjectFromDock(F32 gridSize) override;
    Point getInitialPlacementOffset(U32 gridSize) const override;
};

}  // namespace Vorn
