#include "vorn/game/terrain/wall_limits.h"

#include "vorn/core/base/string_utils.h"
#include "vorn/core/geometry/union_work.h"
#include "vorn/game/bots/bot_nav_mesh_zone.h"
#include "vorn/game/bots/obstacle_outlines.h"
#include "vorn/game/terrain/barrier.h"

#include <unordered_set>

namespace Vorn {
namespace {

S64 costOf(const UnionWork& work)
{
    return work.sweep + WallLimits::CostOfCrossing * work.crossings +
           WallLimits::CostOfSelfCrossing * work.selfCrossings +
           work.crossingsFound * work.widest / WallLimits::EdgesPassedPerCost;
}

/// Whether the crossings between walls are looked for edge by edge, the longest part of measuring them.
enum class Crossings
{
    Found,
    LeftOut
};

/// Looked for only when the rest is within the limit, since that takes longer than the rest. Where they are left out,
/// every two edges that may cross are taken to.
UnionWork measure(const Vector<Vector<Point>>& outlines, Crossings crossings,
                  const Vector<Vector<S32>>* groups = nullptr)
{
    UnionWork work = groups ? measureUnionWork(outlines, *groups) : measureUnionWork(outlines);
    if (crossings == Crossings::LeftOut)
        work.crossingsFound = work.crossings;
    else if (costOf(work) <= WallLimits::MaxCost)
        work.crossingsFound = countCrossingsBetween(outlines, work.comparisons);
    return work;
}

std::string describeCorners(S64 corners, const char* what)
{
    return formatString("%s have %lld corners, and a level may have %lld", what, static_cast<long long>(corners),
                        static_cast<long long>(WallLimits::MaxCorners));
}

std::string describeCost(S64 workCost, const char* what, S64& cost)
{
    cost = std::max(cost, workCost);
    if (workCost > WallLimits::MaxCost)
        return formatString("%s cross or stand beside one another too much to be joined in time (a cost of %lld, and "
                            "a level may have %lld)",
                            what, static_cast<long long>(workCost), static_cast<long long>(WallLimits::MaxCost));
    return {};
}

std::string describeExcess(const UnionWork& work, const char* what, S64& cost)
{
    if (work.corners > WallLimits::MaxCorners)
        return describeCorners(work.corners, what);
    return describeCost(costOf(work), what, cost);
}

/// Counts no further than the limit needs.
void addSelfCrossings(const Vector<Vector<Point>>& outlines, UnionWork& work)
{
    for (const Vector<Point>& outline : outlines) {
        const S64 room = (WallLimits::MaxCost - costOf(work)) / WallLimits::CostOfSelfCrossing;
        if (room < 0)
            return;
        work.selfCrossings += countSelfCrossings(outline, room);
    }
}

std::string findOutlinesExcess(const Vector<Vector<Point>>& outlines, Crossings crossings, S64& cost)
{
    // Counted first, since measuring the rest takes longer than that.
    S64 corners = 0;
    for (const Vector<Point>& outline : outlines)
        corners += outline.size();
    if (corners > WallLimits::MaxCorners)
        return describeCorners(corners, "The walls");

    UnionWork work = measure(outlines, crossings);
    addSelfCrossings(outlines, work);
    return describeExcess(work, "The walls", cost);
}

/// Where the robots' outlines are not united at once, they are first united in the groups of obstacles that meet, and
/// then all together. Their corners are bounded by those of the walls and the objects of a level, and need no limit of
/// their own.
std::string findRobotOutlinesExcess(const ObstacleOutlines& obstacles, bool items, Crossings crossings, S64& cost)
{
    const char* what =
        items ? "The robots' outlines of the walls and the items on them" : "The robots' outlines of the walls";
    if (obstacles.groups.empty())
        return describeCost(costOf(measure(obstacles.outlines, crossings)), what, cost);
    const S64 groupsCost = costOf(measure(obstacles.outlines, crossings, &obstacles.groups));
    if (std::string excess = describeCost(groupsCost, what, cost); !excess.empty())
        return excess;
    return describeCost(groupsCost + costOf(measure(obstacles.uniteGroups(), crossings)), what, cost);
}

std::string findBarriersExcess(const Vector<Barrier*>& barriers, bool robots, const Vector<EngineeredItem*>& items,
                               Crossings crossings, S64& cost)
{
    cost = 0;
    S64 corners = 0;
    for (const Barrier* barrier : barriers)
        corners += barrier->getCollisionPoly()->size();
    if (corners > WallLimits::MaxCorners)
        return describeCorners(corners, "The walls");

    Vector<Vector<Point>> outlines;
    for (const Barrier* barrier : barriers)
        outlines.push_back(*barrier->getCollisionPoly());
    if (std::string excess = findOutlinesExcess(outlines, crossings, cost); !excess.empty() || !robots)
        return excess;
    return findRobotOutlinesExcess(ObstacleOutlines::of(barriers, items), !items.empty(), crossings, cost);
}

}  // namespace

std::string WallLimits::findExcess(const Vector<Barrier*>& barriers, bool robots, const Vector<EngineeredItem*>& items)
{
    S64 cost = 0;
    return findBarriersExcess(barriers, robots, items, Crossings::Found, cost);
}

std::string WallLimits::findAddedExcess(const Vector<Barrier*>& barriers, S64& cost)
{
    return findBarriersExcess(barriers, true, {}, Crossings::LeftOut, cost);
}

std::string WallLimits::findExcess(const Vector<Vector<Point>>& outlines)
{
    S64 cost = 0;
    return findOutlinesExcess(outlines, Crossings::Found, cost);
}

// The walls are joined all at once or in groups, and so are the robots' outlines, first obstacle by obstacle and then
// the groups' outlines together.
const S64 WallLimits::AtOnceAllowance = 2 * QuickUnionSweep;

S64 WallLimits::boundAddedCost(const FindNearby& nearby, const Vector<Barrier*>& added)
{
    // Past this many, measuring them all again is quicker.
    constexpr S32 MostAdded = 64;
    // A robot's outline has at most twice the corners of its barrier, and its square corners reach at most this far.
    constexpr F32 OutlineReach = 2 * BotNavMeshZone::ObstacleBuffer + 1;
    // Each corner of the one set, at a height that the other's edges reach across, can add an edge to count at its
    // height, another where it turns back, and half of each again: three times the product of their corners. Where
    // their boxes overlap, each pair of their edges may also cross.
    constexpr S64 BesideWeight = 3;
    constexpr S64 OverlapWeight = BesideWeight + CostOfCrossing;

    if (added.empty())
        return 0;
    if (added.size() > MostAdded)
        return MaxCost + 1;

    const auto reach = [&](const Barrier* barrier) {
        Rect box = barrier->getExtent();
        box.expand(Point(OutlineReach, OutlineReach));
        return box;
    };
    const auto corners = [](const Barrier* barrier) {
        return 2 * static_cast<S64>(barrier->getCollisionPoly()->size());
    };

    // What the added barriers cost among themselves, measured as a level of their own.
    S64 bound = 0;
    if (!findAddedExcess(added, bound).empty())
        return MaxCost + 1;

    // The barriers that the added ones can meet, and those that these can meet in turn: the robots' outlines of two
    // barriers meet only where these boxes do. A frame around the level brings in all.
    Vector<const Barrier*> reached;
    std::unordered_set<const Barrier*> seen(added.begin(), added.end());
    Vector<Rect> toSearch;
    for (const Barrier* barrier : added)
        toSearch.push_back(reach(barrier));
    while (!toSearch.empty()) {
        const Rect area = toSearch.back();
        toSearch.pop_back();
        Rect wider = area;
        wider.expand(Point(OutlineReach, OutlineReach));
        for (const Barrier* other : nearby(wider))
            if (reach(other).intersectsOrBorders(area) && seen.insert(other).second) {
                reached.push_back(other);
                toSearch.push_back(reach(other));
            }
    }

    for (S32 i = 0; i < added.size() && bound <= MaxCost; i++) {
        // Growing a solid wall that crosses itself for the robots takes as long as joining it, and a measure of all
        // the walls counts its crossings before it grows any.
        if (added[i]->isSolid() && countSelfCrossings(*added[i]->getCollisionPoly(), 0) > 0)
            return MaxCost + 1;

        const Rect box = reach(added[i]);
        // A solid wall's outline may have more, where it crosses itself.
        Vector<Point> outline;
        added[i]->getBufferForBotZone(BotNavMeshZone::ObstacleBuffer, outline);
        const S64 own = std::max<S64>(corners(added[i]), outline.size());
        for (const Barrier* other : reached) {
            const Rect otherBox = reach(other);
            if (otherBox.min.y <= box.max.y && otherBox.max.y >= box.min.y)
                bound += (box.intersectsOrBorders(otherBox) ? OverlapWeight : BesideWeight) * own * corners(other);
        }
    }
    return bound;
}

}  // namespace Vorn
