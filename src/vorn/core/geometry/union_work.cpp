#include "vorn/core/geometry/union_work.h"

#include "vorn/core/base/rect.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <span>

namespace Vorn {
namespace {

/// Sums of corners over the polygons whose boxes begin or end at each place of a sorted list of coordinates.
class CornerSums
{
public:
    explicit CornerSums(size_t places) : mSums(places) {}

    void add(size_t place, S64 corners)
    {
        for (size_t i = place + 1; i <= mSums.size(); i += i & -i)
            mSums[i - 1] += corners;
    }

    /// Of the places before the given one.
    S64 sumBelow(size_t place) const
    {
        S64 sum = 0;
        for (size_t i = place; i > 0; i -= i & -i)
            sum += mSums[i - 1];
        return sum;
    }

private:
    std::vector<S64> mSums;  ///< A Fenwick tree.
};

/// Whether the outline turns back up or down at the corner, where the library starts or ends a pair of edges. Of a
/// level stretch where it turns, only the last corner counts.
bool turnsAt(const Vector<Point>& polygon, S32 corner)
{
    const S32 count = polygon.size();
    const F32 y = polygon[corner].y;
    const F32 after = polygon[(corner + 1) % count].y;
    if (after == y)
        return false;
    F32 before = y;
    for (S32 i = 1; i < count && before == y; i++)
        before = polygon[(corner - i + count) % count].y;
    return before == y || (before < y) == (after < y);
}

/// Of one group. Also finds the most edges that reach across any one height.
S64 measureSweep(const Vector<Vector<Point>>& polygons, const Vector<S32>& group, S64& widest)
{
    std::vector<F32> tops;
    std::vector<F32> bottoms;
    std::vector<F32> heights;
    std::vector<F32> turns;
    for (const S32 member : group) {
        const Vector<Point>& polygon = polygons[member];
        for (S32 i = 0; i < polygon.size(); i++) {
            const auto [top, bottom] = std::minmax(polygon[i].y, polygon[(i + 1) % polygon.size()].y);
            tops.push_back(top);
            bottoms.push_back(bottom);
            heights.push_back(polygon[i].y);
            if (turnsAt(polygon, i))
                turns.push_back(polygon[i].y);
        }
    }
    std::ranges::sort(tops);
    std::ranges::sort(bottoms);
    std::ranges::sort(heights);
    std::ranges::sort(turns);
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());

    // The edges that reach across a height are those that begin at or above it less those that end above it. The
    // library stops once at each height where corners lie, however many lie there, and puts each pair of edges that
    // starts at a turn in its place among them, walking on average half of them to find it. The heights come in
    // order, so the edges begun and ended are counted on from the last height.
    class Across
    {
    public:
        Across(const std::vector<F32>& tops, const std::vector<F32>& bottoms) : mTops(tops), mBottoms(bottoms) {}

        S64 at(F32 y)
        {
            for (; mBegun < mTops.size() && mTops[mBegun] <= y; ++mBegun) {
            }
            for (; mEnded < mBottoms.size() && mBottoms[mEnded] < y; ++mEnded) {
            }
            return static_cast<S64>(mBegun) - static_cast<S64>(mEnded);
        }

    private:
        const std::vector<F32>& mTops;
        const std::vector<F32>& mBottoms;
        size_t mBegun = 0;
        size_t mEnded = 0;
    };

    S64 sweep = 0;
    Across atHeights(tops, bottoms);
    for (const F32 y : heights) {
        const S64 across = atHeights.at(y);
        sweep += across;
        widest = std::max(widest, across);
    }
    Across atTurns(tops, bottoms);
    for (const F32 y : turns)
        sweep += atTurns.at(y) / 2;
    return sweep;
}

/// At least the sweep of a group united at once, found without sorting anything: the edges that reach into each of a
/// number of bands of heights are counted, and every corner is taken for a height and a turn with all the edges of
/// its band. Where that is within the quick sweep, so is the sweep, and it need not be measured. Also gives the most
/// edges in a band, which no height has more of.
S64 boundSweep(const Vector<Vector<Point>>& polygons, const Vector<S32>& group, S64& widest)
{
    // As many as the corners, up to this: a small group needs few, and each takes its time.
    constexpr size_t MostBands = 4096;
    F64 top = std::numeric_limits<F64>::infinity();
    F64 bottom = -top;
    size_t corners = 0;
    for (const S32 member : group) {
        corners += static_cast<size_t>(polygons[member].size());
        for (const Point& corner : polygons[member]) {
            top = std::min<F64>(top, corner.y);
            bottom = std::max<F64>(bottom, corner.y);
        }
    }
    const size_t bands = std::clamp<size_t>(corners, 1, MostBands);
    if (group.empty())
        return 0;
    if (!std::isfinite(bottom - top)) {
        widest = std::numeric_limits<S64>::max();
        return std::numeric_limits<S64>::max();
    }

    // A band of no height holds every corner.
    const F64 scale = top < bottom ? static_cast<F64>(bands - 1) / (bottom - top) : 0;
    const auto bandOf = [&](F32 y) { return static_cast<size_t>((y - top) * scale); };
    std::vector<S64> edges(bands + 1);
    for (const S32 member : group) {
        const Vector<Point>& polygon = polygons[member];
        for (S32 i = 0; i < polygon.size(); i++) {
            const auto [from, to] = std::minmax(polygon[i].y, polygon[(i + 1) % polygon.size()].y);
            edges[bandOf(from)]++;
            edges[bandOf(to) + 1]--;
        }
    }
    std::partial_sum(edges.begin(), edges.end(), edges.begin());

    S64 bound = 0;
    for (const S32 member : group)
        for (const Point& corner : polygons[member])
            bound += edges[bandOf(corner.y)] + edges[bandOf(corner.y)] / 2;
    widest = std::max(widest, *std::ranges::max_element(edges));
    return bound;
}

struct Box
{
    Rect extent;
    S64 corners;
};

/// For every two boxes that overlap, the product of their corners. Goes down through the boxes, and counts each one
/// against those above it that it overlaps: all that are still open at its top, less those that end to its left or
/// begin to its right.
S64 measureOverlaps(const std::vector<Box>& boxes)
{
    std::vector<F32> lefts;
    std::vector<F32> rights;
    for (const Box& box : boxes) {
        lefts.push_back(box.extent.min.x);
        rights.push_back(box.extent.max.x);
    }
    std::ranges::sort(lefts);
    std::ranges::sort(rights);

    // Each box's places among the sides are found once, for it to be opened and closed there.
    struct Placed
    {
        const Box* box;
        size_t left;
        size_t right;
    };
    std::vector<Placed> byTop;
    byTop.reserve(boxes.size());
    for (const Box& box : boxes)
        byTop.push_back({&box, size_t(std::ranges::lower_bound(lefts, box.extent.min.x) - lefts.begin()),
                         size_t(std::ranges::lower_bound(rights, box.extent.max.x) - rights.begin())});
    std::vector<Placed> byBottom = byTop;
    std::ranges::sort(byTop, {}, [](const Placed& placed) { return placed.box->extent.min.y; });
    std::ranges::sort(byBottom, {}, [](const Placed& placed) { return placed.box->extent.max.y; });

    CornerSums openByLeft(lefts.size());
    CornerSums openByRight(rights.size());
    S64 openCorners = 0;
    S64 crossings = 0;
    auto closing = byBottom.begin();
    for (const Placed& placed : byTop) {
        const Box& box = *placed.box;
        for (; closing != byBottom.end() && closing->box->extent.max.y < box.extent.min.y; ++closing) {
            openByLeft.add(closing->left, -closing->box->corners);
            openByRight.add(closing->right, -closing->box->corners);
            openCorners -= closing->box->corners;
        }

        const S64 endingLeft =
            openByRight.sumBelow(size_t(std::ranges::lower_bound(rights, box.extent.min.x) - rights.begin()));
        const S64 beginningRight =
            openCorners -
            openByLeft.sumBelow(size_t(std::ranges::upper_bound(lefts, box.extent.max.x) - lefts.begin()));
        crossings += box.corners * (openCorners - endingLeft - beginningRight);

        openByLeft.add(placed.left, box.corners);
        openByRight.add(placed.right, box.corners);
        openCorners += box.corners;
    }
    return crossings;
}

/// The pairs of edges whose boxes overlap, of one polygon or two, less each edge with itself and its neighbours.
S64 measureCrossings(const Vector<Vector<Point>>& polygons)
{
    std::vector<Box> edges;
    S64 neighbours = 0;
    for (const Vector<Point>& polygon : polygons) {
        for (S32 i = 0; i < polygon.size(); i++)
            edges.push_back({Rect(polygon[i], polygon[(i + 1) % polygon.size()]), 1});
        neighbours += polygon.size() > 2 ? polygon.size() : 0;
    }
    return std::max<S64>(0, measureOverlaps(edges) - neighbours);
}

/// Which side of the line through a and b the point lies on: positive to the left.
F64 sideOf(const Point& a, const Point& b, const Point& point)
{
    return (F64(b.x) - a.x) * (F64(point.y) - a.y) - (F64(b.y) - a.y) * (F64(point.x) - a.x);
}

/// Crossing where neither touches the other's line: edges that meet at a corner or run along one another do not
/// make the library sort a crossing.
bool crossProperly(const Point& a, const Point& b, const Point& c, const Point& d)
{
    const F64 c1 = sideOf(a, b, c);
    const F64 d1 = sideOf(a, b, d);
    const F64 a1 = sideOf(c, d, a);
    const F64 b1 = sideOf(c, d, b);
    return ((c1 > 0 && d1 < 0) || (c1 < 0 && d1 > 0)) && ((a1 > 0 && b1 < 0) || (a1 < 0 && b1 > 0));
}

/// Visits each two boxes that overlap, going down through them by their tops. Those still open at a box's top are
/// kept by their left sides, in classes of widths that each double the last, so that it looks only at those that may
/// reach it: thousands of thin walls side by side are each compared with their neighbours alone.
/// Stops when `visit` returns false, and returns whether it visited them all.
bool forEachOverlap(const std::vector<Rect>& boxes, const std::function<bool(S32, S32)>& visit)
{
    using ByLeft = std::multimap<F32, S32>;
    constexpr S32 WidestClass = 256;
    const auto classOf = [](const Rect& box) {
        const F32 width = box.max.x - box.min.x;
        if (!(width <= F32Max))
            return WidestClass;
        return width <= 1 ? 0 : std::ilogb(width) + 1;
    };

    std::vector<S32> byTop(boxes.size());
    std::iota(byTop.begin(), byTop.end(), 0);
    std::vector<S32> byBottom = byTop;
    std::ranges::sort(byTop, {}, [&](S32 i) { return boxes[size_t(i)].min.y; });
    std::ranges::sort(byBottom, {}, [&](S32 i) { return boxes[size_t(i)].max.y; });

    std::map<S32, ByLeft> open;
    std::vector<ByLeft::iterator> openAt(boxes.size());
    auto closing = byBottom.begin();
    for (const S32 i : byTop) {
        const Rect& box = boxes[size_t(i)];
        for (; closing != byBottom.end() && boxes[size_t(*closing)].max.y < box.min.y; ++closing)
            open[classOf(boxes[size_t(*closing)])].erase(openAt[size_t(*closing)]);

        for (const auto& [widthClass, byLeft] : open) {
            const F32 widest =
                widthClass == WidestClass ? std::numeric_limits<F32>::infinity() : std::ldexp(1.0f, widthClass);
            for (auto it = byLeft.lower_bound(box.min.x - widest); it != byLeft.end() && it->first <= box.max.x; ++it)
                if (boxes[size_t(it->second)].max.x >= box.min.x && !visit(it->second, i))
                    return false;
        }
        openAt[size_t(i)] = open[classOf(box)].emplace(box.min.x, i);
    }
    return true;
}

Vector<S32> allOf(const Vector<Vector<Point>>& polygons)
{
    Vector<S32> all;
    for (S32 i = 0; i < polygons.size(); i++)
        all.push_back(i);
    return all;
}

}  // namespace

S64 countSelfCrossings(const Vector<Point>& polygon, S64 limit)
{
    const S32 count = polygon.size();
    if (count < 4)
        return 0;

    // Down through the edges by their tops, each compared with those above that still reach its height.
    std::vector<S32> byTop(static_cast<size_t>(count));
    for (S32 i = 0; i < count; i++)
        byTop[static_cast<size_t>(i)] = i;
    const auto top = [&](S32 edge) { return std::min(polygon[edge].y, polygon[(edge + 1) % count].y); };
    const auto bottom = [&](S32 edge) { return std::max(polygon[edge].y, polygon[(edge + 1) % count].y); };
    std::ranges::sort(byTop, {}, top);

    std::vector<S32> open;
    S64 crossings = 0;
    for (const S32 edge : byTop) {
        const F32 edgeTop = top(edge);
        std::erase_if(open, [&](S32 other) { return bottom(other) < edgeTop; });
        const Point& a = polygon[edge];
        const Point& b = polygon[(edge + 1) % count];
        for (const S32 other : open) {
            const bool areNeighbours = (other + 1) % count == edge || (edge + 1) % count == other;
            if (!areNeighbours && crossProperly(a, b, polygon[other], polygon[(other + 1) % count]) &&
                ++crossings > limit)
                return crossings;
        }
        open.push_back(edge);
    }
    return crossings;
}

namespace {

/// Edge by edge: edges that cross have boxes that overlap, and the pairs of those are `bound`, or as many again where
/// every edge is counted with its neighbours.
S64 countCrossingsOfEdges(const Vector<Vector<Point>>& polygons, S64 bound)
{
    std::vector<Rect> edges;
    std::vector<S32> ownerOf;
    std::vector<S32> placeOf;
    for (S32 owner = 0; owner < polygons.size(); owner++) {
        const Vector<Point>& polygon = polygons[owner];
        for (S32 i = 0; i < polygon.size(); i++) {
            edges.push_back(Rect(polygon[i], polygon[(i + 1) % polygon.size()]));
            ownerOf.push_back(owner);
            placeOf.push_back(i);
        }
    }
    const auto endsOf = [&](S32 edge) {
        const Vector<Point>& polygon = polygons[ownerOf[size_t(edge)]];
        const S32 i = placeOf[size_t(edge)];
        return std::pair<const Point&, const Point&>(polygon[i], polygon[(i + 1) % polygon.size()]);
    };

    const S64 mostVisited = 2 * std::max<S64>(bound, 0) + static_cast<S64>(edges.size());
    S64 visited = 0;
    S64 crossings = 0;
    const bool complete = forEachOverlap(edges, [&](S32 i, S32 j) {
        if (ownerOf[size_t(i)] != ownerOf[size_t(j)]) {
            const auto [a, b] = endsOf(i);
            const auto [c, d] = endsOf(j);
            crossings += crossProperly(a, b, c, d);
        }
        return ++visited <= mostVisited;
    });
    return complete ? crossings : bound;
}

}  // namespace

S64 countCrossingsBetween(const Vector<Vector<Point>>& polygons, S64 bound)
{
    // Most polygons are small, and far fewer than their edges: they are paired first, and of two whose boxes overlap,
    // only the edges that reach into both boxes are compared, where any crossing lies. Where that would compare many
    // more pairs than may cross, the edges are paired.
    constexpr S64 MostBeyondBound = 1'000'000;
    const S64 mostCompared = 4 * std::max<S64>(bound, 0) + MostBeyondBound;

    std::vector<S32> kept;
    std::vector<Rect> boxes;
    for (S32 i = 0; i < polygons.size(); i++)
        if (!polygons[i].empty()) {
            kept.push_back(i);
            boxes.push_back(Rect(polygons[i]));
        }

    S64 compared = 0;
    S64 crossings = 0;
    std::vector<S32> nearA;
    std::vector<S32> nearB;
    const auto edgesInto = [](const Vector<Point>& polygon, const Rect& area, std::vector<S32>& near) {
        near.clear();
        for (S32 i = 0; i < polygon.size(); i++)
            if (Rect(polygon[i], polygon[(i + 1) % polygon.size()]).intersectsOrBorders(area))
                near.push_back(i);
    };
    const bool complete = forEachOverlap(boxes, [&](S32 i, S32 j) {
        const Vector<Point>& a = polygons[kept[size_t(i)]];
        const Vector<Point>& b = polygons[kept[size_t(j)]];
        const Rect both(std::max(boxes[size_t(i)].min.x, boxes[size_t(j)].min.x),
                        std::max(boxes[size_t(i)].min.y, boxes[size_t(j)].min.y),
                        std::min(boxes[size_t(i)].max.x, boxes[size_t(j)].max.x),
                        std::min(boxes[size_t(i)].max.y, boxes[size_t(j)].max.y));
        edgesInto(a, both, nearA);
        edgesInto(b, both, nearB);
        compared += a.size() + b.size() + static_cast<S64>(nearA.size() * nearB.size());
        if (compared > mostCompared)
            return false;
        for (const S32 m : nearA)
            for (const S32 n : nearB)
                crossings += crossProperly(a[m], a[(m + 1) % a.size()], b[n], b[(n + 1) % b.size()]);
        return true;
    });
    return complete ? crossings : countCrossingsOfEdges(polygons, bound);
}

bool unitesQuicklyAtOnce(const Vector<Vector<Point>>& polygons)
{
    S64 widest = 0;
    if (boundSweep(polygons, allOf(polygons), widest) <= QuickUnionSweep)
        return true;
    return measureSweep(polygons, allOf(polygons), widest) <= QuickUnionSweep;
}

Vector<Vector<S32>> findGroupsToUnite(const Vector<Vector<Point>>& polygons)
{
    if (polygons.empty() || !unitesQuicklyAtOnce(polygons))
        return findGroupsThatMeet(polygons);
    return {allOf(polygons)};
}

Vector<Vector<S32>> findGroupsThatMeet(const Vector<Vector<Point>>& polygons)
{
    // The clipping library keeps coordinates in thousandths, so boxes a little apart may touch there.
    constexpr F32 Margin = 0.01f;
    // Beyond this many pairs of overlapping boxes, uniting them all at once is no slower.
    constexpr S64 MostPairsVisited = 4'000'000;

    std::vector<Rect> boxes;
    for (const Vector<Point>& polygon : polygons) {
        Rect box(polygon);
        box.expand(Point(Margin, Margin));
        boxes.push_back(box);
    }

    std::vector<S32> leader(boxes.size());
    std::iota(leader.begin(), leader.end(), 0);
    const auto leaderOf = [&](S32 i) {
        while (leader[size_t(i)] != i)
            i = leader[size_t(i)] = leader[size_t(leader[size_t(i)])];
        return i;
    };
    S64 visited = 0;
    const bool complete = forEachOverlap(boxes, [&](S32 i, S32 j) {
        const S32 a = leaderOf(i);
        const S32 b = leaderOf(j);
        leader[size_t(std::max(a, b))] = std::min(a, b);
        return ++visited <= MostPairsVisited;
    });

    Vector<Vector<S32>> groups;
    std::vector<S32> groupOfLeader(boxes.size(), -1);
    for (S32 i = 0; i < polygons.size(); i++) {
        const S32 at = complete ? leaderOf(i) : 0;
        if (groupOfLeader[size_t(at)] < 0) {
            groupOfLeader[size_t(at)] = groups.size();
            groups.emplace_back();
        }
        groups[groupOfLeader[size_t(at)]].push_back(i);
    }
    return groups;
}

namespace {

/// The sweep of all the polygons united at once and its widest row, where it is known.
struct SweepAtOnce
{
    S64 sweep;
    S64 widest;
};

/// The sweeps of the groups, added by `add`, and the widest rows in a group and at once, by `sweepOf` (a measure or a
/// bound); what is known of the sweep of all at once is not worked out again.
template <typename SweepOf, typename Add>
void sweepInGroups(const Vector<Vector<Point>>& polygons, const Vector<Vector<S32>>& groups,
                   const std::optional<SweepAtOnce>& atOnce, SweepOf sweepOf, Add add, UnionWork& work)
{
    const bool allInOne = groups.size() == 1 && groups[0].size() == polygons.size();
    if (allInOne && atOnce) {
        work.sweep = add(0, atOnce->sweep);
        work.widest = atOnce->widest;
    } else
        for (const Vector<S32>& group : groups) {
            S64 widest = 0;
            work.sweep = add(work.sweep, sweepOf(polygons, group, widest));
            work.widest = std::max(work.widest, widest);
        }
    if (allInOne)
        work.widestAtOnce = work.widest;
    else if (atOnce)
        work.widestAtOnce = atOnce->widest;
    else
        sweepOf(polygons, allOf(polygons), work.widestAtOnce);
}

UnionWork measureInGroups(const Vector<Vector<Point>>& polygons, const Vector<Vector<S32>>& groups,
                          const std::optional<SweepAtOnce>& atOnce)
{
    UnionWork work;
    for (const Vector<Point>& polygon : polygons)
        work.corners += polygon.size();
    sweepInGroups(polygons, groups, atOnce, measureSweep, std::plus<S64>(), work);
    work.crossings = measureCrossings(polygons);
    return work;
}

}  // namespace

UnionWork measureUnionWork(const Vector<Vector<Point>>& polygons)
{
    // The sweep of all at once decides whether they are united so, and is then the sweep of the union.
    SweepAtOnce atOnce{};
    atOnce.sweep = measureSweep(polygons, allOf(polygons), atOnce.widest);
    const bool quick = !polygons.empty() && atOnce.sweep <= QuickUnionSweep;
    return measureInGroups(polygons, quick ? Vector<Vector<S32>>{allOf(polygons)} : findGroupsThatMeet(polygons),
                           atOnce);
}

namespace {

/// The bound in the groups given, with the bound of the sweep of all at once where it is known.
UnionWork boundInGroups(const Vector<Vector<Point>>& polygons, const Vector<Vector<S32>>& groups,
                        const std::optional<SweepAtOnce>& atOnce)
{
    constexpr S32 MostCountedOneByOne = 16;
    constexpr S64 MostPairsVisited = 1'000'000;
    // Far past any limit, and small enough that the cost of it cannot overflow: the widest row is of fewer edges
    // than a level's walls and outlines may have.
    constexpr S64 Unbounded = S64(1) << 40;
    // As the measure counts them: boxes that touch overlap.
    const auto meet = [](const Rect& a, const Rect& b) {
        return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
    };

    UnionWork work;
    sweepInGroups(
        polygons, groups, atOnce, boundSweep,
        [&](S64 sum, S64 sweep) { return std::min(Unbounded, sum + std::min(Unbounded, sweep)); }, work);

    // Each edge's box, made once: the first of polygon i's is at firstEdge[i].
    std::vector<Rect> edgeBoxes;
    std::vector<size_t> firstEdge;
    firstEdge.reserve(size_t(polygons.size()) + 1);
    for (const Vector<Point>& polygon : polygons) {
        firstEdge.push_back(edgeBoxes.size());
        for (S32 m = 0; m < polygon.size(); m++)
            edgeBoxes.push_back(Rect(polygon[m], polygon[(m + 1) % polygon.size()]));
    }
    firstEdge.push_back(edgeBoxes.size());
    const auto edgesOf = [&](S32 i) {
        return std::span<const Rect>(edgeBoxes.data() + firstEdge[size_t(i)],
                                     firstEdge[size_t(i) + 1] - firstEdge[size_t(i)]);
    };

    // The pairs of each outline's own edges whose boxes overlap, counted one by one where it is small.
    std::vector<Rect> boxes;
    std::vector<S32> kept;
    for (S32 i = 0; i < polygons.size(); i++) {
        const Vector<Point>& polygon = polygons[i];
        const S64 corners = polygon.size();
        work.corners += corners;
        if (corners == 0)
            continue;
        const S64 neighbours = corners > 2 ? corners : 0;
        if (corners <= MostCountedOneByOne) {
            const std::span<const Rect> edges = edgesOf(i);
            S64 overlapping = 0;
            for (size_t m = 0; m < edges.size(); m++)
                for (size_t n = m + 1; n < edges.size(); n++)
                    overlapping += meet(edges[m], edges[n]);
            work.crossings += std::max<S64>(0, overlapping - neighbours);
        } else
            work.crossings += corners * (corners - 1) / 2 - neighbours;
        boxes.push_back(Rect(polygon));
        kept.push_back(i);
    }

    // Of two outlines whose boxes overlap, only the edges that reach into both boxes can meet.
    const auto edgesInto = [&](std::span<const Rect> edges, const Rect& area) {
        S64 near = 0;
        for (const Rect& edge : edges)
            near += meet(edge, area);
        return near;
    };
    // Where they are few, the pairs of those whose own boxes overlap are counted one by one.
    constexpr S64 MostPairsCounted = 256;
    const auto pairsInto = [&](std::span<const Rect> a, std::span<const Rect> b, const Rect& area) {
        const S64 nearA = edgesInto(a, area);
        const S64 nearB = edgesInto(b, area);
        if (nearA * nearB > MostPairsCounted)
            return nearA * nearB;
        S64 pairs = 0;
        for (const Rect& edge : a)
            if (meet(edge, area))
                for (const Rect& other : b)
                    pairs += meet(edge, other);
        return pairs;
    };
    S64 visited = 0;
    const bool complete = forEachOverlap(boxes, [&](S32 i, S32 j) {
        const Rect& a = boxes[size_t(i)];
        const Rect& b = boxes[size_t(j)];
        const Rect both(std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y), std::min(a.max.x, b.max.x),
                        std::min(a.max.y, b.max.y));
        const S64 pairs = pairsInto(edgesOf(kept[size_t(i)]), edgesOf(kept[size_t(j)]), both);
        work.crossings += pairs;
        work.crossingsFound += pairs;
        return ++visited <= MostPairsVisited;
    });
    if (!complete || work.widestAtOnce >= Unbounded || work.sweep >= Unbounded) {
        work.sweep = work.crossings = work.crossingsFound = work.selfCrossings = Unbounded;
        work.widest = work.widestAtOnce = 1;
    }
    work.crossings = std::min(work.crossings, Unbounded);
    work.crossingsFound = std::min(work.crossingsFound, Unbounded);
    work.selfCrossings = std::min(work.selfCrossings, Unbounded);
    return work;
}

}  // namespace

UnionWork boundUnionWork(const Vector<Vector<Point>>& polygons, const Vector<Vector<S32>>& groups)
{
    return boundInGroups(polygons, groups, std::nullopt);
}

UnionWork boundUnionWork(const Vector<Vector<Point>>& polygons)
{
    // United at once only where the sweep of all is quick, and then no more than that; else in the groups that meet.
    SweepAtOnce atOnce{};
    atOnce.sweep = boundSweep(polygons, allOf(polygons), atOnce.widest);
    if (atOnce.sweep <= QuickUnionSweep)
        return boundInGroups(polygons, {allOf(polygons)}, atOnce);
    UnionWork work = boundInGroups(polygons, findGroupsThatMeet(polygons), atOnce);
    work.sweep = std::max(work.sweep, QuickUnionSweep);
    work.widest = work.widestAtOnce;
    return work;
}

UnionWork measureUnionWork(const Vector<Vector<Point>>& polygons, const Vector<Vector<S32>>& groups)
{
    return measureInGroups(polygons, groups, std::nullopt);
}

}  // namespace Vorn
