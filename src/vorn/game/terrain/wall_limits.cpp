#include "vorn/game/terrain/wall_limits.h"

#include "vorn/core/base/string_utils.h"
#include "vorn/core/geometry/union_work.h"
#include "vorn/game/bots/bot_nav_mesh_zone.h"
#include "vorn/game/bots/obstacle_outlines.h"
#include "vorn/game/terrain/barrier.h"

#include <optional>
#include <unordered_set>

namespace Vorn {
namespace {

/// All but the part that multiplies the crossings by the widest row of edges.
S64 restOf(const UnionWork& work)
{
    return work.sweep + WallLimits::CostOfCrossing * work.crossings +
           WallLimits::CostOfSelfCrossing * work.selfCrossings;
}

S64 costOf(const UnionWork& work)
{
    return restOf(work) + WallLimits::costOfHoles(work.crossingsFound, work.widest);
}

/// What the measures of a level found: the most that any of them costs, and what a wall added in play is weighed
/// against.
struct Tally
{
    S64 cost = 0;
    WallLimits::PlayCost play;

    /// Of one join, in one step or two, the second of which joins what the first made.
    void note(const UnionWork& work, const UnionWork* then = nullptr)
    {
        play.rest = std::max(play.rest, restOf(work) + (then ? restOf(*then) : 0));
        play.crossings = std::max(play.crossings, work.crossingsFound + (then ? then->crossingsFound : 0));
        if (work.widest < work.widestAtOnce)
            play.widestInGroups = std::max(play.widestInGroups, work.widest);
        else
            play.widestAtOnce = std::max(play.widestAtOnce, work.widest);
        play.widestOfAll = std::max(play.widestOfAll, work.widestAtOnce);
        if (then) {
            play.widestAtOnce = std::max(play.widestAtOnce, then->widestAtOnce);
            play.widestOfAll = std::max(play.widestOfAll, then->widestAtOnce);
        }
    }
};

/// Whether the crossings between walls are looked for edge by edge, the longest part of measuring them.
enum class Crossings
{
    Found,
    LeftOut
};

/// Whether a rough bound of the work, found in a few passes over the corners, shows the outlines far within the limit,
/// crossings of each with itself and all: most levels are, and then need nothing paired or sorted.
template <typename Outlines>
bool isFarWithin(const Outlines& outlines, Crossings crossings)
{
    if (crossings == Crossings::LeftOut)
        return false;
    const std::optional<UnionWork> work = roughlyBoundUnionWork(outlines);
    return work && costOf(*work) <= WallLimits::MaxCost;
}

/// Whether a bound on the work, found without sorting the edges, shows the outlines within the limit however they are
/// united: most levels are far within it, and then need no measure.
bool isPlainlyWithin(const Vector<Vector<Point>>& outlines, Crossings crossings)
{
    return isFarWithin(outlines, crossings) ||
           (crossings == Crossings::Found && costOf(boundUnionWork(outlines)) <= WallLimits::MaxCost);
}

/// Looked for only when the rest is within the limit, since that takes longer than the rest. Where they are left out,
/// every two edges that may cross are taken to.
UnionWork measure(const Vector<Vector<Point>>& outlines, Crossings crossings,
                  const Vector<Vector<S32>>* groups = nullptr)
{
    WallLimits::measured++;
    UnionWork work = groups ? measureUnionWork(outlines, *groups) : measureUnionWork(outlines);
    if (crossings == Crossings::LeftOut)
        work.crossingsFound = work.crossings;
    else if (costOf(work) <= WallLimits::MaxCost)
        work.crossingsFound = countCrossingsBetween(outlines, work.crossings);
    return work;
}

std::string describeCorners(S64 corners, const char* what)
{
    return formatString("%s have %lld corners, and a level may have %lld", what, static_cast<long long>(corners),
                        static_cast<long long>(WallLimits::MaxCorners));
}

std::string describeCost(S64 workCost, const char* what, Tally& tally)
{
    tally.cost = std::max(tally.cost, workCost);
    if (workCost > WallLimits::MaxCost)
        return formatString("%s cross or stand beside one another too much to be joined in time (a cost of %lld, and "
                            "a level may have %lld)",
                            what, static_cast<long long>(workCost), static_cast<long long>(WallLimits::MaxCost));
    return {};
}

std::string describeExcess(const UnionWork& work, const char* what, Tally& tally)
{
    if (work.corners > WallLimits::MaxCorners)
        return describeCorners(work.corners, what);
    tally.note(work);
    return describeCost(costOf(work), what, tally);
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

std::string findOutlinesExcess(const Vector<Vector<Point>>& outlines, Crossings crossings, Tally& tally)
{
    // Counted first, since measuring the rest takes longer than that.
    S64 corners = 0;
    for (const Vector<Point>& outline : outlines)
        corners += outline.size();
    if (corners > WallLimits::MaxCorners)
        return describeCorners(corners, "The walls");
    if (isFarWithin(outlines, crossings))
        return {};
    if (crossings == Crossings::Found) {
        UnionWork bound = boundUnionWork(outlines);
        addSelfCrossings(outlines, bound);
        if (costOf(bound) <= WallLimits::MaxCost)
            return {};
    }

    UnionWork work = measure(outlines, crossings);
    addSelfCrossings(outlines, work);
    return describeExcess(work, "The walls", tally);
}

/// Where the robots' outlines are not united at once, they are first united in the groups of obstacles that meet, and
/// then all together. Their corners are bounded by those of the walls and the objects of a level, and need no limit of
/// their own.
std::string findRobotOutlinesExcess(ObstacleOutlines& obstacles, bool items, Crossings crossings, Tally& tally)
{
    const char* what =
        items ? "The robots' outlines of the walls and the items on them" : "The robots' outlines of the walls";
    if (obstacles.groups.empty()) {
        if (isPlainlyWithin(obstacles.outlines, crossings))
            return {};
        const UnionWork work = measure(obstacles.outlines, crossings);
        tally.note(work);
        return describeCost(costOf(work), what, tally);
    }
    // Each step is measured only where its bound is past the limit, or where the bounds of both together are; the
    // groups are united once the work of their own is known to be within it.
    const auto bound = [&](const Vector<Vector<Point>>& outlines, const Vector<Vector<S32>>* groups) {
        if (crossings == Crossings::LeftOut)
            return std::optional<UnionWork>();
        std::optional<UnionWork> work = groups ? std::nullopt : roughlyBoundUnionWork(outlines);
        if (!work || costOf(*work) > WallLimits::MaxCost)
            work = groups ? boundUnionWork(outlines, *groups) : boundUnionWork(outlines);
        return work && costOf(*work) <= WallLimits::MaxCost ? work : std::nullopt;
    };
    const std::optional<UnionWork> inGroupsBound = bound(obstacles.outlines, &obstacles.groups);
    UnionWork inGroups = inGroupsBound ? *inGroupsBound : measure(obstacles.outlines, crossings, &obstacles.groups);
    if (std::string excess = describeCost(costOf(inGroups), what, tally); !excess.empty())
        return excess;
    const Vector<Vector<Point>>& unitedGroups = obstacles.uniteGroups();
    const std::optional<UnionWork> unitedBound = bound(unitedGroups, nullptr);
    UnionWork united = unitedBound ? *unitedBound : measure(unitedGroups, crossings);
    if (costOf(inGroups) + costOf(united) > WallLimits::MaxCost) {
        if (inGroupsBound)
            inGroups = measure(obstacles.outlines, crossings, &obstacles.groups);
        if (unitedBound)
            united = measure(unitedGroups, crossings);
    }
    tally.note(inGroups, &united);
    return describeCost(costOf(inGroups) + costOf(united), what, tally);
}

std::string findWallsExcess(const Vector<Barrier*>& barriers, Crossings crossings, Tally& tally)
{
    S64 corners = 0;
    for (const Barrier* barrier : barriers)
        corners += barrier->getCollisionPoly()->size();
    if (corners > WallLimits::MaxCorners)
        return describeCorners(corners, "The walls");
    // Weighed where they are first, and copied only where that shows no plain answer.
    Vector<const Vector<Point>*> kept;
    for (const Barrier* barrier : barriers)
        kept.push_back(barrier->getCollisionPoly());
    if (isFarWithin(std::span<const Vector<Point>* const>(kept.begin(), kept.end()), crossings))
        return {};

    Vector<Vector<Point>> outlines;
    for (const Barrier* barrier : barriers)
        outlines.push_back(*barrier->getCollisionPoly());
    return findOutlinesExcess(outlines, crossings, tally);
}

std::string findBarriersExcess(const Vector<Barrier*>& barriers, bool robots, const Vector<EngineeredItem*>& items,
                               Crossings crossings, Tally& tally)
{
    if (std::string excess = findWallsExcess(barriers, crossings, tally); !excess.empty() || !robots)
        return excess;
    ObstacleOutlines obstacles = ObstacleOutlines::of(barriers, items);
    return findRobotOutlinesExcess(obstacles, !items.empty(), crossings, tally);
}

}  // namespace

std::string WallLimits::findExcess(const Vector<Barrier*>& barriers, bool robots, const Vector<EngineeredItem*>& items)
{
    Tally tally;
    return findBarriersExcess(barriers, robots, items, Crossings::Found, tally);
}

std::string WallLimits::findExcess(const Vector<Barrier*>& barriers, bool items,
                                   const std::function<ObstacleOutlines&()>& robots)
{
    Tally tally;
    if (std::string excess = findWallsExcess(barriers, Crossings::Found, tally); !excess.empty())
        return excess;
    return findRobotOutlinesExcess(robots(), items, Crossings::Found, tally);
}

std::string WallLimits::findAddedExcess(const Vector<Barrier*>& barriers, PlayCost& cost, S64* measured)
{
    Tally tally;
    std::string excess = findBarriersExcess(barriers, true, {}, Crossings::LeftOut, tally);
    cost = tally.play;
    if (measured)
        *measured = tally.cost;
    return excess;
}

std::string WallLimits::findExcess(const Vector<Vector<Point>>& outlines)
{
    Tally tally;
    return findOutlinesExcess(outlines, Crossings::Found, tally);
}

std::atomic<S64> WallLimits::measured = 0;

// The walls are joined all at once or in groups, and so are the robots' outlines, first obstacle by obstacle and then
// the groups' outlines together.
const S64 WallLimits::AtOnceAllowance = 2 * QuickUnionSweep;

WallLimits::PlayCost WallLimits::boundAddedCost(const FindNearby& nearby, const Vector<Barrier*>& added,
                                                const PlayCost& before)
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
    constexpr S64 RobotSteps = 2;
    const PlayCost beyond{.rest = MaxCost + 1};

    if (added.empty())
        return before;
    if (added.size() > MostAdded)
        return beyond;

    const auto reach = [&](const Barrier* barrier) {
        Rect box = barrier->getExtent();
        box.expand(Point(OutlineReach, OutlineReach));
        return box;
    };
    const auto corners = [](const Barrier* barrier) {
        return 2 * static_cast<S64>(barrier->getCollisionPoly()->size());
    };
    // The edges of the barrier's outline, or of the robots' outline around it, that may cross an edge in the box.
    const auto edgesNear = [&](const Barrier* barrier, const Rect& box) {
        const Vector<Point>& polygon = *barrier->getCollisionPoly();
        S64 near = 0;
        for (S32 i = 0; i < polygon.size(); i++) {
            Rect edge(polygon[i], polygon[(i + 1) % polygon.size()]);
            edge.expand(Point(OutlineReach, OutlineReach));
            near += edge.intersectsOrBorders(box);
        }
        return 2 * near;
    };

    // What the added barriers cost among themselves, measured as a level of their own.
    PlayCost alone;
    if (!findAddedExcess(added, alone).empty())
        return beyond;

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

    // Their widest row stands at most beside that of all the others, and in groups, beside the rows of those that
    // they join. Each pair of edges that may cross another's adds a crossing to each step in which the robots'
    // outlines are joined.
    const S64 addedRow = alone.widestOfAll;
    S64 reachedCorners = 0;
    for (const Barrier* other : reached)
        reachedCorners += corners(other);
    PlayCost bound;
    bound.rest = before.rest + alone.rest;
    bound.crossings = before.crossings + alone.crossings;
    bound.widestAtOnce = before.widestAtOnce + addedRow;
    bound.widestInGroups = std::max(before.widestInGroups, addedRow + std::min(before.widestOfAll, reachedCorners));
    bound.widestOfAll = before.widestOfAll + addedRow;

    for (S32 i = 0; i < added.size() && bound.total() <= MaxCost; i++) {
        // Growing a solid wall that crosses itself for the robots takes as long as joining it, and a measure of all
        // the walls counts its crossings before it grows any.
        if (added[i]->isSolid() && countSelfCrossings(*added[i]->getCollisionPoly(), 0) > 0)
            return beyond;

        const Rect box = reach(added[i]);
        // A solid wall's outline may have more, where it crosses itself.
        Vector<Point> outline;
        added[i]->getBufferForBotZone(BotNavMeshZone::ObstacleBuffer, outline);
        const S64 own = std::max<S64>(corners(added[i]), outline.size());
        for (const Barrier* other : reached) {
            const Rect otherBox = reach(other);
            if (otherBox.min.y > box.max.y || otherBox.max.y < box.min.y)
                continue;
            const bool overlap = box.intersectsOrBorders(otherBox);
            bound.rest += (overlap ? OverlapWeight : BesideWeight) * own * corners(other);
            if (overlap)
                bound.crossings += RobotSteps * own * edgesNear(other, box);
        }
    }
    return bound;
}

}  // namespace Vorn
