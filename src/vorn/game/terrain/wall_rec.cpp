/*
 * Turns a wall into the barriers that stand for it in play. Constructors from wall objects flatten
 * the outline into x, y pairs; makeBarriers reads them back as points, checks them and builds one
 * solid barrier or one for each stretch. An unusable wall yields an empty list, and no game is
 * involved until addBarriers.
 */
#include "vorn/game/terrain/wall_rec.h"

#include "qor/base/log.h"
#include "vorn/core/geometry/polygon.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/terrain/barrier.h"
#include "vorn/game/terrain/poly_wall.h"
#include "vorn/game/terrain/wall_item.h"
#include "vorn/game/terrain/wall_limits.h"

namespace Vorn {
namespace {

Vector<F32> coordinatesOf(const GeomObject& wall)
{
    Vector<F32> coordinates;
    for (const Point& point : *wall.getOutline()) {
        coordinates.push_back(point.x);
        coordinates.push_back(point.y);
    }
    return coordinates;
}

constexpr S64 CornersOfStretch = 4;

void addSolidBarrier(WallRec::Barriers& barriers, Vector<Point> corners, F32 width)
{
    // A repeated first corner is dropped before the count, so 1001 points that end where they
    // began still pass the limit of 1000. The caller has made sure of two points, so front and
    // back exist.
    if (corners.front() == corners.back())
        corners.pop_back();

    if (corners.size() < 2)
        Qor::logMessage(Qor::LogWarning, "Invalid barrier detected (has only one point).  Disregarding...");
    else if (corners.size() > WallLimits::MaxSolidCorners)
        Qor::logMessage(Qor::LogWarning,
                        "Invalid barrier detected (polywall of %d corners, more than %d).  Disregarding...",
                        corners.size(), WallLimits::MaxSolidCorners);
    else
        barriers.push_back(std::make_unique<Barrier>(corners, width, true));
}

void addStretches(WallRec::Barriers& barriers, const Vector<Point>& centreLine, F32 width)
{
    Vector<Point> ends;
    computeWallSegmentEnds(centreLine, width, ends);
    // Each two entries are the ends of one stretch. Finite input can still overflow in the
    // computation, so a bad pair is skipped without losing the other stretches.
    for (S32 i = 0; i + 1 < ends.size(); i += 2)
        if (ends[i].isFinite() && ends[i + 1].isFinite())
            barriers.push_back(std::make_unique<Barrier>(Vector<Point>{ends[i], ends[i + 1]}, width, false));
}

}  // namespace

WallRec::WallRec(const WallItem& wall) : WallRec(static_cast<F32>(wall.getWidth()), false, coordinatesOf(wall)) {}

WallRec::WallRec(const PolyWall& wall) : WallRec(1, true, coordinatesOf(wall)) {}

WallRec::Barriers WallRec::makeBarriers() const
{
    Barriers barriers;
    const Vector<Point> points = pointsFromCoords(coordinates);
    if (points.size() < 2)
        return barriers;

    if (!std::isfinite(width) || !std::ranges::all_of(points, &Point::isFinite) || (!solid && width == 0))
        Qor::logMessage(Qor::LogWarning, "Invalid barrier detected (unusable width or coordinates).  Disregarding...");
    else if (solid)
        addSolidBarrier(barriers, points, width);
    else
        addStretches(barriers, points, width);
    return barriers;
}

void WallRec::constructBarriers(Game* game) const
{
    addBarriers(game, makeBarriers());
}

void WallRec::addBarriers(Game* game, Barriers barriers)
{
    // The list gives up ownership here, so its end does not delete barriers now in the game.
    for (std::unique_ptr<Barrier>& barrier : barriers)
        barrier.release()->addToGame(game, game->getGameObjDatabase());
}

S64 WallRec::countCorners() const
{
    const S64 points = coordinates.size() / 2;
    // A centre line of three points has two stretches, hence 8 corners; without the clamp an empty
    // record would count -4.
    return solid ? points : std::max<S64>(points - 1, 0) * CornersOfStretch;
}

}  // namespace Vorn
