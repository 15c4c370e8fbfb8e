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

protected:
    /// Takes both vertices from four words of a level line. False when they are not finite.
    bool readEnds(const char** coordinates, const Game* game);

    /// Both vertices, at full precision.
    void packEnds(BitStream* stream) const;
    void unpackEnds(BitStream* stream);
    /// A point that was written at full precision. One that is not finite reads as the origin.
    static Point readExactPoint(BitStream* stream);
};

}  // namespace Vorn
