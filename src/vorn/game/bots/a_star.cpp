#include "vorn/game/bots/a_star.h"

#include "vorn/game/bots/bot_nav_mesh_zone.h"

namespace Vorn::AStar {
namespace {

using Zones = Vector<BotNavMeshZone*>;

F32 heuristic(const Zones& zones, S32 from, S32 to)
{
    return zones[from]->getCenter().distanceTo(zones[to]->getCenter());
}

/// The working state of a search. It is kept for the next one, which then has nothing to allocate or clear.
class Search
{
public:
    bool run(const Zones& zones, S32 start, S32 target);
    S32 getParent(S32 zone) const { return mVisits[zone].parent; }

private:
    struct Visit
    {
        U64 searchNumber = 0;  ///< The rest is valid only in that search.
        F32 cost = 0;
        S32 parent = 0;
        bool isClosed = false;
    };

    struct Candidate
    {
        F32 estimate;
        S32 zone;
    };

    static bool isWorse(const Candidate& a, const Candidate& b) { return a.estimate > b.estimate; }

    bool isReached(S32 zone) const { return mVisits[zone].searchNumber == mSearchNumber; }
    void open(S32 zone, S32 parent, F32 cost, F32 remaining);
    S32 takeBestZone();

    Vector<Visit> mVisits;
    Vector<Candidate> mOpenHeap;
    U64 mSearchNumber = 0;
};

bool Search::run(const Zones& zones, S32 start, S32 target)
{
    ++mSearchNumber;
    mVisits.resize(zones.size());
    mOpenHeap.clear();
    open(start, start, 0, heuristic(zones, start, target));

    while (!isReached(target) && !mOpenHeap.empty()) {
        const S32 current = takeBestZone();
        if (std::exchange(mVisits[current].isClosed, true))
            continue;

        for (const NeighboringZone& link : zones[current]->getNeighbors()) {
            const Visit& known = mVisits[link.zoneId];
            const F32 cost = mVisits[current].cost + link.travelCost;
            if (!isReached(link.zoneId) || (!known.isClosed && cost < known.cost))
                open(link.zoneId, current, cost, heuristic(zones, link.zoneId, target));
        }
    }
    return isReached(target);
}

void Search::open(S32 zone, S32 parent, F32 cost, F32 remaining)
{
    mVisits[zone] = {mSearchNumber, cost, parent, false};
    mOpenHeap.push_back({cost + remaining, zone});
    std::ranges::push_heap(mOpenHeap, isWorse);
}

S32 Search::takeBestZone()
{
    std::ranges::pop_heap(mOpenHeap, isWorse);
    const S32 zone = mOpenHeap.back().zone;
    mOpenHeap.pop_back();
    return zone;
}

}  // namespace

Vector<Point> findPath(const Zones& zones, S32 startZone, S32 targetZone, const Point& target)
{
    static Search search;
    if (!search.run(zones, startZone, targetZone))
        return {};

    Vector<Point> path{target, zones[targetZone]->getCenter()};
    for (S32 zone = targetZone; zone != startZone; zone = search.getParent(zone)) {
        const BotNavMeshZone& parent = *zones[search.getParent(zone)];
        path.push_back(parent.getNeighbors()[parent.getNeighborIndex(zone)].borderCenter);
        path.push_back(parent.getCenter());
    }
    path.push_back(zones[startZone]->getCenter());
    return path;
}

}  // namespace Vorn::AStar
