#include "vorn/game/bots/obstacle_outlines.h"

#include "vorn/core/geometry/clipping.h"
#include "vorn/core/geometry/union_work.h"
#include "vorn/game/bots/bot_nav_mesh_zone.h"
#include "vorn/game/items/engineered_item.h"
#include "vorn/game/terrain/barrier.h"

namespace Vorn {
namespace {

template <typename Obstacle>
void addObstacles(const Vector<Obstacle*>& obstacles, Vector<Vector<Point>>& shapes, ObstacleOutlines& result)
{
    for (const Obstacle* obstacle : obstacles) {
        shapes.push_back(*obstacle->getCollisionPoly());
        Vector<Point>& outline = result.outlines.emplace_back();
        obstacle->getBufferForBotZone(BotNavMeshZone::ObstacleBuffer, outline);
        for (Point& corner : outline)
            corner.set(std::floor(corner.x), std::floor(corner.y));
    }
}

template <typename T>
Vector<T*> find(const GridDatabase& objects, U8 type, const Rect* area)
{
    return area ? objects.query<T>(type, *area) : objects.query<T>(type);
}

}  // namespace

ObstacleOutlines ObstacleOutlines::of(const Vector<Barrier*>& barriers, const Vector<EngineeredItem*>& items)
{
    ObstacleOutlines result;
    Vector<Vector<Point>> shapes;
    addObstacles(barriers, shapes, result);
    addObstacles(items, shapes, result);
    if (!unitesQuicklyAtOnce(result.outlines))
        result.groups = findGroupsThatMeet(shapes);
    return result;
}

ObstacleOutlines ObstacleOutlines::of(const GridDatabase& objects, const Rect* area)
{
    Vector<EngineeredItem*> items = find<EngineeredItem>(objects, TurretTypeNumber, area);
    items.append(find<EngineeredItem>(objects, ForceFieldProjectorTypeNumber, area));
    return of(find<Barrier>(objects, BarrierTypeNumber, area), items);
}

Vector<Vector<Point>> ObstacleOutlines::uniteGroups() const
{
    if (groups.empty())
        return outlines;
    Vector<Vector<Point>> united;
    for (const Vector<S32>& group : groups) {
        Vector<Vector<Point>> members;
        for (const S32 member : group)
            members.push_back(outlines[member]);
        Vector<Vector<Point>> result;
        unionPolygons(members, result);
        united.append(result);
    }
    return united;
}

}  // namespace Vorn
