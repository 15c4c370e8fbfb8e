#include "vorn/game/terrain/wall_limits.h"

#include "vorn/core/base/string_utils.h"
#include "vorn/core/geometry/union_work.h"
#include "vorn/game/bots/bot_nav_mesh_zone.h"
#include "vorn/game/terrain/barrier.h"

namespace Vorn {
namespace {

std::string describeExcess(const UnionWork& work, const char* what)
{
    if (work.corners > WallLimits::MaxCorners)
        return formatString("%s have %lld corners, and a level may have %lld", what,
                            static_cast<long long>(work.corners), static_cast<long long>(WallLimits::MaxCorners));

    const S64 cost = work.sweep + WallLimits::CostOfCrossing * work.crossings;
    if (cost > WallLimits::MaxCost)
        return formatString("%s cross or stand beside one another too much to be joined in time (a cost of %lld, and "
                            "a level may have %lld)",
                            what, static_cast<long long>(cost), static_cast<long long>(WallLimits::MaxCost));
    return {};
}

}  // namespace

std::string WallLimits::findExcess(const Vector<Barrier*>& barriers, bool robots)
{
    // Counted first, since measuring the rest takes longer than that.
    S64 corners = 0;
    for (const Barrier* barrier : barriers)
        corners += barrier->getCollisionPoly()->size();
    if (corners > MaxCorners)
        return describeExcess({.corners = corners}, "The walls");

    Vector<Vector<Point>> outlines;
    for (const Barrier* barrier : barriers)
        outlines.push_back(*barrier->getCollisionPoly());
    if (std::string excess = describeExcess(measureUnionWork(outlines), "The walls"); !excess.empty() || !robots)
        return excess;

    for (S32 i = 0; i < barriers.size(); i++) {
        outlines[i].clear();
        barriers[i]->getBufferForBotZone(BotNavMeshZone::ObstacleBuffer, outlines[i]);
    }
    return describeExcess(measureUnionWork(outlines), "The robots' outlines of the walls");
}

}  // namespace Vorn
