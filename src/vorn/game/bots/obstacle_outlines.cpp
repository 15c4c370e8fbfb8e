/*
 * Gathers the buffered outlines of barriers, turrets and force field projectors, and unites them
 * into one polygon tree for cutting navigation zones. The of functions record each obstacle with
 * its shape and its outline, and form groups where uniting all outlines at once would not be
 * quick. Before a record is used again, areOf checks it against the level and area at hand. With
 * groups, uniteInto first unites each group by itself, and that intermediate result is kept for
 * later calls.
 */
#include "vorn/game/bots/obstacle_outlines.h"

#include "vorn/core/geometry/clipping.h"
#include "vorn/core/geometry/union_work.h"
#include "vorn/game/bots/bot_nav_mesh_zone.h"
#include "vorn/game/items/engineered_item.h"
#include "vorn/game/terrain/barrier.h"

#include <algorithm>

namespace Vorn {
namespace {

template <typename T>
Vector<T*> find(const GridDatabase& objects, U8 type, const Rect* area)
{
    // A null area means the whole database.
    return area ? objects.query<T>(type, *area) : objects.query<T>(type);
}

/// The obstacles in the order in which the robots' outlines are made of them.
struct Found
{
    Vector<Barrier*> barriers;
    Vector<EngineeredItem*> items;

    // Barriers come first, then turrets, then projectors. areOf compares by position, so a change
    // of this order must reach every record it is compared with.
    Found(const GridDatabase& objects, const Rect* area)
        : barriers(find<Barrier>(objects, BarrierTypeNumber, area)),
          items(find<EngineeredItem>(objects, TurretTypeNumber, area))
    {
        items.append(find<EngineeredItem>(objects, ForceFieldProjectorTypeNumber, area));
    }
};

}  // namespace

ObstacleOutlines::Work ObstacleOutlines::work;

template <typename Obstacle>
void ObstacleOutlines::add(const Vector<Obstacle*>& obstacles)
{
    for (const Obstacle* obstacle : obstacles) {
        mObstacles.push_back(obstacle);
        // A copy of the shape, so that areOf notices an obstacle that has changed although its
        // pointer is the same.
        mShapes.push_back(*obstacle->getCollisionPoly());
        Vector<Point>& outline = outlines.emplace_back();
        obstacle->getBufferForBotZone(BotNavMeshZone::ObstacleBuffer, outline);
        // Rounds down, also below zero: (10.7, -3.2) becomes (10, -4).
        for (Point& corner : outline)
            corner.set(std::floor(corner.x), std::floor(corner.y));
    }
}

ObstacleOutlines ObstacleOutlines::of(const Vector<Barrier*>& barriers, const Vector<EngineeredItem*>& items)
{
    ObstacleOutlines result;
    result.add(barriers);
    result.add(items);
    work.grown++;
    // Groups left empty are the sign for uniteInto to unite all outlines in one go.
    if (!unitesQuicklyAtOnce(result.outlines))
        result.groups = findGroupsThatMeet(result.mShapes);
    return result;
}

ObstacleOutlines ObstacleOutlines::of(const GridDatabase& objects, const Rect* area)
{
    const Found found(objects, area);
    ObstacleOutlines result = of(found.barriers, found.items);
    if (area)
        result.mArea = *area;
    return result;
}

bool ObstacleOutlines::areOf(const GridDatabase& objects, const Rect& area) const
{
    if (mArea != area)
        return false;
    const Found found(objects, &area);
    // Equal counts also keep the index below within the recorded obstacles.
    if (found.barriers.size() + found.items.size() != mObstacles.size())
        return false;
    // Runs on through both comparisons: after 3 barriers, the first item is compared with record
    // 3. The barriers must therefore be checked first.
    S32 i = 0;
    const auto same = [&](const auto* obstacle) {
        const bool kept = mObstacles[i] == obstacle && mShapes[i] == *obstacle->getCollisionPoly();
        i++;
        return kept;
    };
    return std::all_of(found.barriers.begin(), found.barriers.end(), same) &&
           std::all_of(found.items.begin(), found.items.end(), same);
}

const Vector<Vector<Point>>& ObstacleOutlines::uniteGroups()
{
    if (groups.empty())
        return outlines;
    // United once and then kept, so outlines and groups must not change after the first call.
    if (mUnited)
        return *mUnited;
    work.unitedInGroups++;
    Vector<Vector<Point>>& united = mUnited.emplace();
    Vector<Vector<Point>> members;
    Vector<Vector<Point>> result;
    for (const Vector<S32>& group : groups) {
        members.clear();
        for (const S32 member : group)
            members.push_back(outlines[member]);
        // A union that fails leaves its result alone, and this group then adds nothing.
        result.clear();
        unionPolygons(members, result);
        for (Vector<Point>& outline : result)
            united.push_back(std::move(outline));
    }
    return united;
}

bool ObstacleOutlines::uniteInto(PolyTree& map)
{
    if (groups.empty())
        return unionPolygonsAtOnceToTree(outlines, map);
    return unionPolygonsToTree(uniteGroups(), map);
}

}  // namespace Vorn
