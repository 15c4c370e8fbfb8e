/*
 * Turns the points of a wall into its fill, its collision shape and the edges that are drawn. A
 * barrier is either a solid polygon or a stretch with a width between two points, and its
 * constructor builds the fill before it sets the collision geometry. Each barrier draws its own
 * fill, but the edges of all of them lie in one shared list, sRenderEdges.
 * prepareRenderingGeometry fills that list from the barriers in the game's database, so it has to
 * run again after they change.
 */
#include "vorn/game/terrain/barrier.h"

#include "qor/base/log.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/core/geometry/clipping.h"
#include "vorn/core/geometry/polygon.h"
#include "vorn/core/geometry/triangulation.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/terrain/wall_limits.h"
#include "vorn/media/art/zone_art.h"

namespace Vorn {
namespace {

constexpr S32 FillLayer = 0;
constexpr S32 EdgeLayer = 1;

/// Gives a stretch whose ends coincide a direction.
constexpr Point ShortestStretch(0, 0.5f);

/// A robot's buffer has its corners cut off: each is pulled in by 1 - (sin 45 degrees - slack) of the buffer.
constexpr F32 SineOf45Degrees = 0.70710677f;
constexpr F32 CornerSlack = 0.3f;

Point withLength(Point direction, F32 length)
{
    direction.normalize(length);
    return direction;
}

}  // namespace

Barrier::Barrier(const Vector<Point>& points, F32 width, bool solid)
    : mPoints(points), mWidth(std::abs(width)), mSolid(solid)
{
    QOR_ASSERT(points.size() >= 2, "A barrier needs two points");
    setObjectTypeNumber(BarrierTypeNumber);

    Rect extent(points);
    // The two points of a stretch lie on its centre line, so the extent has to grow by half the
    // width, with one unit to spare.
    if (points.size() == 2)
        extent.expand(Point(1, 1) * (mWidth / 2 + 1));
    setExtent(extent);

    if (solid)
        buildSolid();
    else
        buildStretch();

    // Comes after the build step, which may reverse the points or move the second one.
    setNewGeometry(solid ? GeomPolygon : GeomPolyLine);
    setGeom(*getCollisionPoly());
}

void Barrier::buildSolid()
{
    // Leaves every solid barrier wound counter-clockwise, whichever way its points came in.
    if (isWoundClockwise(mPoints))
        mPoints.reverse();

    triangulatePolygon(mPoints, mFill);
    // The barrier still exists after this, but with an empty fill.
    if (mFill.empty())
        Qor::logMessage(Qor::LogWarning, "Invalid barrier detected (polywall with invalid geometry).  Disregarding...");
}

void Barrier::buildStretch()
{
    if (mPoints[0] == mPoints[1])
        mPoints[1] += ShortestStretch;
    segmentToRectangle(mPoints[0], mPoints[1], mWidth, mFill);
}

void Barrier::getBufferForBotZone(F32 buffer, Vector<Point>& outline) const
{
    if (mSolid) {
        offsetPolygon(mPoints, outline, buffer);
        return;
    }

    const Point& start = mPoints[0];
    const Point& end = mPoints[1];
    const Point direction = end - start;

    // With a buffer of 10 and a width of 4, side is 12 and ahead is 10. The cut versions are 7.07
    // + 2 - 3 = 6.07 and 7.07 - 3 = 4.07, and pairing a full length with a cut one gives the eight
    // corners.
    const Point side = withLength({direction.y, -direction.x}, buffer + mWidth / 2);
    const Point ahead = withLength(direction, buffer);
    const Point cutSide = withLength(side, SineOf45Degrees * buffer + mWidth / 2 - CornerSlack * buffer);
    const Point cutAhead = withLength(ahead, SineOf45Degrees * buffer - CornerSlack * buffer);

    outline.append({start - ahead + cutSide, start - cutAhead + side, end + cutAhead + side, end + ahead + cutSide,
                    end + ahead - cutSide, end + cutAhead - side, start - cutAhead - side, start - ahead - cutSide});
}

void Barrier::renderLayer(S32 layerIndex)
{
    if (layerIndex == FillLayer)
        renderWallFill(mFill, getGame()->getSettings()->getWallFillColor(), mSolid);
}

/// Walls that a server should not have sent are drawn with the edges of each barrier, seams and all.
void Barrier::prepareRenderingGeometry(Game* game)
{
    const Vector<Barrier*> barriers = game->getGameObjDatabase()->query<Barrier>(BarrierTypeNumber);
    Vector<Vector<Point>> outlines;
    for (const Barrier* barrier : barriers)
        outlines.push_back(*barrier->getCollisionPoly());

    if (const std::string excess = WallLimits::findExcess(barriers, false); !excess.empty()) {
        Qor::logMessage(Qor::LogWarning, "Drawing the walls without joining them: %s", excess.c_str());
        polygonsToEdgeList(outlines, sRenderEdges);
        return;
    }

    Vector<Vector<Point>> merged;
    // The union removes the edges between walls that touch or overlap, so only the outer outline
    // is drawn.
    unionPolygons(outlines, merged);
    polygonsToEdgeList(merged, sRenderEdges);
}

void Barrier::clearRenderItems()
{
    sRenderEdges.clear();
}

void Barrier::renderEdges(S32 layerIndex, const Color& outlineColor)
{
    if (layerIndex == EdgeLayer)
        renderWallEdges(sRenderEdges, outlineColor);
}

}  // namespace Vorn
