#include "vorn/game/terrain/wall_rec.h"

#include "qor/base/log.h"
#include "vorn/core/geometry/polygon.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/terrain/barrier.h"
#include "vorn/game/terrain/poly_wall.h"
#include "vorn/game/terrain/wall_item.h"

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

void addBarrier(Game* game, const Vector<Point>& points, F32 width, bool solid)
{
    (new Barrier(points, width, solid))->addToGame(game, game->getGameObjDatabase());
}

void addSolidBarrier(Game* game, Vector<Point> corners, F32 width)
{
    if (corners.front() == corners.back())
        corners.pop_back();

    if (corners.size() < 2)
        Qor::logMessage(Qor::LogWarning, "Invalid barrier detected (has only one point).  Disregarding...");
    else
        addBarrier(game, corners, width, true);
}

void addStretches(Game* game, const Vector<Point>& centreLine, F32 width)
{
    Vector<Point> ends;
    computeWallSegmentEnds(centreLine, width, ends);
    for (S32 i = 0; i + 1 < ends.size(); i += 2)
        if (ends[i].isFinite() && ends[i + 1].isFinite())
            addBarrier(game, {ends[i], ends[i + 1]}, width, false);
}

}  // namespace

WallRec::WallRec(const WallItem& wall) : WallRec(static_cast<F32>(wall.getWidth()), false, coordinatesOf(wall)) {}

WallRec::WallRec(const PolyWall& wall) : WallRec(1, true, coordinatesOf(wall)) {}

void WallRec::constructBarriers(Game* game) const
{
    const Vector<Point> points = pointsFromCoords(coordinates);
    if (points.size() < 2)
        return;

    if (!std::isfinite(width) || !std::ranges::all_of(points, &Point::isFinite) || (!solid && width == 0))
        Qor::logMessage(Qor::LogWarning, "Invalid barrier detected (unusable width or coordinates).  Disregarding...");
    else if (solid)
        addSolidBarrier(game, points, width);
    else
        addStretches(game, points, width);
}

}  // namespace Vorn
