#pragma once

#include "qor/base/vector.h"
#include "vorn/core/base/point.h"

#include <map>
#include <utility>

namespace Vorn {

/// The robots' routes of a level by the ids of the navigation zones at their start and their goal, shared by all
/// robots so that each route is searched once.
///
/// A route through a large level has thousands of points, and a robot that asks for a way to every zone from every
/// zone that it passes would fill the server's memory with routes that no script's limit counts. So the routes kept
/// hold at most `MaxPoints` points together, each counted one more for its entry: one that would pass the bound
/// empties the cache first, and routes asked for again are searched again, with the same result.
class FlightPlanCache
{
public:
    static constexpr S64 MaxPoints = 1'000'000;

    /// The route between the two zones, searched by `search` when it is not kept.
    template <typename Search>
    const Vector<Point>& find(U16 startZone, U16 targetZone, Search&& search)
    {
        const std::pair key{startZone, targetZone};
        if (const auto kept = mPlans.find(key); kept != mPlans.end())
            return kept->second;

        Vector<Point> plan = search();
        const S64 cost = S64(plan.size()) + 1;
        if (mPoints + cost > MaxPoints)
            clear();
        mPoints += cost;
        return mPlans.emplace(key, std::move(plan)).first->second;
    }

    void clear()
    {
        mPlans.clear();
        mPoints = 0;
    }

    /// The points of the routes kept, each counted one more.
    S64 getPointCount() const { return mPoints; }

private:
    std::map<std::pair<U16, U16>, Vector<Point>> mPlans;
    S64 mPoints = 0;
};

}  // namespace Vorn
