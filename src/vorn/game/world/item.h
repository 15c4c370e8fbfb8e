#pragma once

#include "vorn/game/world/qb_object.h"

namespace Vorn {

/// An object whose shape is a single point.
class PointObject : public QbObject
{
public:
    explicit PointObject(F32 radius);

    void prepareForDock(Game* game, const Point& pos, S32 team) override;

protected:
    /// Takes the position from the first two words of a level line. False when there are fewer, or it is not finite.
    bool readPos(S32 argc, const char** argv, const Game* game);
};

/// A round thing in the world, fixed or moving, with an id that the server shares with its clients.
class Item : public PointObject
{
public:
    /// Set only in a ghost's first update, which carries every bit.
    static constexpr U32 InitialMask = 0x4;

    explicit Item(F32 radius);

    U16 getItemId() const { return mItemId; }
    void setItemId(U16 id) { mItemId = id; }

    F32 getRadius() const { return mRadius; }
    virtual void setRadius(F32 radius) { mRadius = radius; }

    void setPos(const Point& pos) override;
    const Vector<Point>* getOutline() const override { return &mOutline; }
    Rect calcExtents() const override { return {getPos(), mRadius}; }
    bool getCollisionCircle(U32 stateIndex, Point& centre, F32& radius) const override;

    bool processArguments(S32 argc, const char** argv, Game* game) override;
    std::string toLevelCode() const override;

    U32 packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream) override;
    void unpackUpdate(GhostConnection* connection, BitStream* stream) override;

    void render() override;
    virtual void renderItem(const Point& pos);
    void renderEditor(F32 currentScale, bool snappingToWallCorners) override;
    F32 getEditorRadius(F32 currentScale) const override;

protected:
    /// Rebuilds `mOutline` around the current position; the base makes a square.
    virtual void updateOutline();

    /// The first section of an update. Reading it sets `mInitial`.
    void packItemId(U32 updateMask, BitStream* stream) const;
    void unpackItemId(BitStream* stream);

    Vector<Point> mOutline;
    F32 mRadius;
    bool mInitial = false;  ///< The update being read began with the initial section.

private:
    U16 mItemId;
};

}  // namespace Vorn
