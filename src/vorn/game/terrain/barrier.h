#pragma once

#include "vorn/game/terrain/wall_rec.h"
#include "vorn/game/world/qb_object.h"

namespace Vorn {

/// A piece of wall in a running game: a solid polygon, or one straight stretch of a centre line. It never changes and
/// is never ghosted; each side builds its own from a `WallRec`.
class Barrier : public QbObject
{
public:
    /// Takes the corners of a solid wall, or else the two ends of a stretch. There must be at least two.
    Barrier(const Vector<Point>& points, F32 width, bool solid);

    bool isSolid() const { return mSolid; }
    F32 getWidth() const { return mWidth; }
    const Vector<Point>& getPoints() const { return mPoints; }

    const Vector<Point>* getCollisionPoly() const override { return mSolid ? &mPoints : &mFill; }
    bool collide(QbObject*) override { return true; }

    /// The outline that a robot's centre must stay out of, to keep `buffer` away from the wall.
    void getBufferForBotZone(F32 buffer, Vector<Point>& outline) const;

    S32 getRenderSortValue() const override { return 0; }
    /// Draws the fill. The edges of all barriers are drawn together, so that no seam shows where two overlap.
    void renderLayer(S32 layerIndex) override;

    /// Works out the joint outline of the game's barriers, which all client games of the process share.
    static void prepareRenderingGeometry(Game* game);
    static void clearRenderItems();
    static void renderEdges(S32 layerIndex, const Color& outlineColor);
    /// Two points for each edge of that outline.
    static const Vector<Point>& getRenderEdges() { return sRenderEdges; }

private:
    void buildSolid();
    void buildStretch();

    static inline Vector<Point> sRenderEdges;

    Vector<Point> mPoints;
    Vector<Point> mFill;  ///< The triangles of a solid wall, or the four corners of a stretch.
    F32 mWidth;
    bool mSolid;
};

}  // namespace Vorn
