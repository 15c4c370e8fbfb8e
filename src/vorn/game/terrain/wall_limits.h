#pragma once

#include "vorn/core/base/point.h"
#include "vorn/core/base/rect.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>

namespace Vorn {

class Barrier;
class EngineeredItem;
struct ObstacleOutlines;

/// How much wall a level may have, whoever made it: its file, its scripts or the server that a client plays on.
///
/// Server and clients unite the outlines of all barriers, the server to map the space for robots and the clients to
/// draw the walls' edges, and the clipping library that does it cannot be stopped once it starts. Walls that cross one
/// another everywhere, or many that stand side by side over the same heights, took it minutes. The cost of a union is
/// its `UnionWork`: the sweep, and 16 for each pair of edges that may cross, since crossings make holes, each of which
/// must be placed in the outline around it. Within these limits the union and what the robots' map makes of it take
/// about half a second at most; the largest shipped level costs 34,000 (its robots' outlines; the walls themselves
/// 17,000), sixty arcs of the editor's plugin, of 63 stretches each, within a frame, at most 1.6 million, and a maze of
/// 2,000 small walls with 600 turrets and projectors on them 2.6 million (its robots' outlines less than 20 million).
struct WallLimits
{
    /// The corners of all barriers: four for each stretch of a centre line, and those of each solid wall.
    static constexpr S64 MaxCorners = 100'000;
    /// For each pair of edges whose boxes overlap, which may cross: a thin wall across another has four such pairs.
    static constexpr S64 CostOfCrossing = 16;
    /// A solid wall that crosses itself is joined on its own, and again when it is grown for the robots' outlines, and
    /// each of its crossings is sorted among all the edges at its height.
    static constexpr S64 CostOfSelfCrossing = 40;
    /// Where the edges of two walls cross, the join may start the outline of a hole, and looks through the edges to
    /// its left for the outline around it: two solid walls of 1000 corners laid across each other, each edge crossing
    /// every edge of the other, held each client 1.7 s, and a grid of 500 thin walls across 500 others a second, at
    /// costs of 5 and 18 million counted without this.
    static constexpr S64 EdgesPassedPerCost = 60;
    static constexpr S64 MaxCost = 20'000'000;
    /// What looking for the outlines around holes costs: each crossing looks through at most the widest row of edges.
    static constexpr S64 costOfHoles(S64 crossings, S64 widest) { return crossings * widest / EdgesPassedPerCost; }
    /// Filling a solid wall takes a time that grows faster than its corners.
    static constexpr S32 MaxSolidCorners = 1000;

    /// Empty when the barriers may be united; else what is too much, to be told to whoever made the level. With
    /// `robots`, the robots' outlines are measured as well, which are grown around every barrier and every item.
    static std::string findExcess(const Vector<Barrier*>& barriers, bool robots,
                                  const Vector<EngineeredItem*>& items = {});
    /// The same with the robots' outlines, made by `robots` once the walls are found within the limits, which the
    /// caller keeps, with what the weighing united of them, to cut the robots' zones from.
    static std::string findExcess(const Vector<Barrier*>& barriers, bool items,
                                  const std::function<ObstacleOutlines&()>& robots);
    /// At most what the walls of a level in play cost, kept from one wall added to the next. Where the edges of walls
    /// cross, the cost counts each crossing at the most edges that reach across one height, so a wall that crosses
    /// others adds to both, and one that crosses nothing but brings a wide row of edges multiplies all the crossings
    /// already there: that part is kept as its two factors, each of which an added wall raises by no more than it
    /// brings, and the rest apart.
    struct PlayCost
    {
        /// All but that part, of the walls or of the robots' outlines, whichever is more.
        S64 rest = 0;
        /// The most pairs of edges that may cross in one join: of the walls, or of the robots' outlines, which may be
        /// joined in two steps, each with its crossings.
        S64 crossings = 0;
        /// The most edges that reach across one height in one group, of the joins that go group by group. A wall
        /// added beside them leaves those of the other groups as they are.
        S64 widestInGroups = 0;
        /// The same of the joins that go all at once, the last step of the robots' outlines among them, since what
        /// it joins is made anew: a wall added anywhere may add its own to them.
        S64 widestAtOnce = 0;
        /// The most edges of all the walls, or of all the robots' outlines, that reach across one height, which no
        /// group or join of them has more of.
        S64 widestOfAll = 0;

        S64 widest() const { return std::max(widestInGroups, widestAtOnce); }
        S64 total() const { return rest + costOfHoles(crossings, widest()); }
    };

    /// The same, with the robots' outlines, for walls added in play, and where there is no excess, at most what they
    /// cost, and with `measured`, what they cost: of the walls or of the robots' outlines, whichever is more. It takes
    /// every two edges that may cross for a crossing rather than find the crossings between walls, which takes
    /// longest: a script adding hundreds of walls beyond the limits had each measured, while each client measures what
    /// it is sent for itself.
    static std::string findAddedExcess(const Vector<Barrier*>& barriers, PlayCost& cost, S64* measured = nullptr);

    /// The same for the outlines of walls alone, as the editor draws them.
    static std::string findExcess(const Vector<Vector<Point>>& outlines);

    /// The barriers whose extents meet the area.
    using FindNearby = std::function<Vector<Barrier*>(const Rect&)>;

    /// At most what the walls cost with the added barriers beside those that cost `before`, found without measuring
    /// them all again: a wall added in play checked that way in a time that grew with the level, so that a script
    /// adding walls one by one took the server seconds. Only the barriers that the added ones can meet, directly or
    /// through others, are weighed against them: those are the groups that are joined with them, and a barrier of
    /// another group adds nothing to their cost but the edges of its widest row. Where all are joined at once, which is
    /// quick, the level costs at most `AtOnceAllowance` more than in groups, which the caller leaves room for.
    static PlayCost boundAddedCost(const FindNearby& nearby, const Vector<Barrier*>& added, const PlayCost& before);
    /// The most that joining all at once may cost beyond joining in groups, for the walls and the robots' outlines.
    static const S64 AtOnceAllowance;

    /// How often the work of a join has been measured in this process, where its bound did not show it within the
    /// limits or the crossings were left out: a fair level needs its bounds alone.
    static std::atomic<S64> measured;
};

}  // namespace Vorn
