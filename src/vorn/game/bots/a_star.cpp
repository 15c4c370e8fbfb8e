#include "vorn/game/bots/a_star.h"

#include "vorn/game/bots/bot_nav_mesh_zone.h"

#include <cmath>

namespace Vorn::AStar {
namespace {

using Zones = Vector<BotNavMeshZone*>;

F32 heuristic(const Zones& zones, S32 from, S32 to)
{
    return zones[from]->getCenter().distanceTo(zones[to]->getCenter());
}

/// The working state of a search. It is kept for the next one, which then has nothing to allocate or clear.
///
/// The open list is a binary heap of the zones reached, ordered by estimate. Its order among equal estimates decides
/// the way on a symmetric level, so it is part of how robots fly: a zone rises above a parent of an equal estimate,
/// and a zone moving down takes the place of a child that is no better.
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
        F32 remaining;
        S32 zone;
    };

    bool isReached(S32 zone) const { return mVisits[zone].searchNumber == mSearchNumber; }
    void open(S32 zone, S32 parent, F32 cost, F32 remaining);
    void lowerCost(S32 zone, S32 parent, F32 cost);
    S32 takeBestZone();
    void siftUp(S32 index, bool risesPastEqual);
    void siftDown(S32 index);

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

    while (!mOpenHeap.empty()) {
        const S32 current = mOpenHeap.front().zone;
        if (current == target)
            return true;
        mVisits[current].isClosed = true;
        takeBestZone();

        for (const NeighboringZone& link : zones[current]->getNeighbors()) {
            const S32 next = link.zoneId;
            if (isReached(next) && mVisits[next].isClosed)
                continue;
            if (isReached(next)) {
                const F32 cost = std::trunc(mVisits[current].cost + link.travelCost);
                if (cost < mVisits[next].cost)
                    lowerCost(next, current, cost);
            } else {
                open(next, current, mVisits[current].cost + link.travelCost, heuristic(zones, next, target));
            }
        }
        if (isReached(target))
            return true;
    }
    return false;
}

void Search::open(S32 zone, S32 parent, F32 cost, F32 remaining)
{
    mVisits[zone] = {mSearchNumber, cost, parent, false};
    mOpenHeap.push_back({cost + remaining, remaining, zone});
    siftUp(mOpenHeap.size() - 1, true);
}

void Search::lowerCost(S32 zone, S32 parent, F32 cost)
{
    mVisits[zone].parent = parent;
    mVisits[zone].cost = cost;
    for (S32 i = 0; i < mOpenHeap.size(); ++i) {
        if (mOpenHeap[i].zone == zone) {
            mOpenHeap[i].estimate = cost + mOpenHeap[i].remaining;
            siftUp(i, false);
            return;
        }
    }
}

S32 Search::takeBestZone()
{
    const S32 zone = mOpenHeap.front().zone;
    mOpenHeap.front() = mOpenHeap.back();
    mOpenHeap.pop_back();
    siftDown(0);
    return zone;
}

void Search::siftUp(S32 index, bool risesPastEqual)
{
    while (index > 0) {
        const S32 parent = (index - 1) / 2;
        const F32 mine = mOpenHeap[index].estimate;
        const F32 parents = mOpenHeap[parent].estimate;
        if (risesPastEqual ? mine > parents : mine >= parents)
            return;
        std::swap(mOpenHeap[index], mOpenHeap[parent]);
        index = parent;
    }
}

void Search::siftDown(S32 index)
{
    const S32 count = mOpenHeap.size();
    for (;;) {
        const S32 left = 2 * index + 1;
        const S32 right = left + 1;
        S32 chosen = index;
        if (left < count && mOpenHeap[chosen].estimate >= mOpenHeap[left].estimate)
            chosen = left;
        if (right < count && mOpenHeap[chosen].estimate >= mOpenHeap[right].estimate)
            chosen = right;
        if (chosen == index)
            return;
        std::swap(mOpenHeap[index], mOpenHeap[chosen]);
        index = chosen;
    }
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
