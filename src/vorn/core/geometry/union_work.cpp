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

/// Outlines by reference, of a group or of a level's walls, however they are kept.
using OutlineList = std::span<const Vector<Point>* const>;

std::vector<const Vector<Point>*> listOf(const Vector<Vector<Point>>& polygons, const Vector<S32>& group)
{
    std::vector<const Vector<Point>*> list;
    list.reserve(size_t(group.size()));
    for (const S32 member : group)
        list.push_back(&polygons[member]);
    return list;
}

std::vector<const Vector<Point>*> listOf(const Vector<Vector<Point>>& polygons)
{
    std::vector<const Vector<Point>*> list;
    list.reserve(size_t(polygons.size()));
    for (const Vector<Point>& polygon : polygons)
        list.push_back(&polygon);
    return list;
}

/// Visits each edge of the outline, from each corner to the next, without a check of each place.
template <typename Visit>
void forEachEdge(const Vector<Point>& outline, Visit visit)
{
    const Point* corners = outline.data();
    const size_t count = static_cast<size_t>(outline.size());
    for (size_t i = 0; i < count; i++)
        visit(corners[i], corners[i + 1 < count ? i + 1 : 0]);
}

/// Of `count` bands or cells, the one at a place found from the first, which is never below it. Through a signed
/// number, which the processor converts to at once.
size_t placeIn(size_t count, F64 place)
{
    return std::min(count - 1, static_cast<size_t>(static_cast<S64>(place)));
}

/// Where the corners of a set of outlines lie, and how many there are.
struct CornerExtent
{
    F64 left = std::numeric_limits<F64>::infinity();
    F64 top = std::numeric_limits<F64>::infinity();
    F64 right = -std::numeric_limits<F64>::infinity();
    F64 bottom = -std::numeric_limits<F64>::infinity();
    size_t corners = 0;

    /// Nothing where a corner lies at no finite place.
    static std::optional<CornerExtent> of(OutlineList outlines)
    {
        CornerExtent extent;
        for (const Vector<Point>* outline : outlines) {
            extent.corners += static_cast<size_t>(outline->size());
            for (const Point& corner : *outline) {
                if (!std::isfinite(corner.x) || !std::isfinite(corner.y))
                    return std::nullopt;
                extent.left = std::min<F64>(extent.left, corner.x);
                extent.right = std::max<F64>(extent.right, corner.x);
                extent.top = std::min<F64>(extent.top, corner.y);
                extent.bottom = std::max<F64>(extent.bottom, corner.y);
            }
        }
        return extent;
    }
};

/// The heights of a set of outlines in bands, each of which an edge reaches into wholly or not at all as far as a
/// bound of the sweep is concerned.
class HeightBands
{
public:
    /// As many as the corners, up to a few thousand: a small group needs few, and each takes its time.
    static HeightBands few(const CornerExtent& extent)
    {
        constexpr size_t MostBands = 4096;
        const size_t bands = std::clamp<size_t>(extent.corners, 1, MostBands);
        // A band of no height holds every corner.
        const F64 height = extent.bottom - extent.top;
        return HeightBands(extent.top, height > 0 ? static_cast<F64>(bands - 1) / height : 0, bands);
    }

    /// Where the outlines span not many more units than they have corners, each band is one unit, from one whole
    /// height to the next, and the edges that reach into it are nearly those that reach across its heights.
    static HeightBands fine(const CornerExtent& extent)
    {
        constexpr size_t MostUnitsPerCorner = 2;
        const F64 top = std::floor(extent.top);
        if (extent.bottom - top < static_cast<F64>(MostUnitsPerCorner * extent.corners))
            return HeightBands(top, 1, static_cast<size_t>(extent.bottom - top) + 1);
        return few(extent);
    }

    size_t count() const { return mCount; }
    size_t of(F32 y) const { return placeIn(mCount, (y - mTop) * mScale); }

    /// The edges that reach into each band.
    std::vector<S64> edgesOf(OutlineList outlines) const
    {
        std::vector<S64> edges;
        edgesOf(outlines, edges);
        return edges;
    }
    void edgesOf(OutlineList outlines, std::vector<S64>& edges) const
    {
        edges.assign(mCount + 1, 0);
        for (const Vector<Point>* outline : outlines)
            forEachEdge(*outline, [&](const Point& from, const Point& to) { addEdge(from.y, to.y, edges); });
        std::partial_sum(edges.begin(), edges.end(), edges.begin());
    }

    /// Counts an edge into the bands that it reaches, to be summed from the top.
    void addEdge(F32 fromY, F32 toY, std::vector<S64>& edges) const
    {
        const auto [top, bottom] = std::minmax(fromY, toY);
        edges[of(top)]++;
        edges[of(bottom) + 1]--;
    }

private:
    HeightBands(F64 top, F64 scale, size_t count) : mTop(top), mScale(scale), mCount(count) {}

    F64 mTop;
    F64 mScale;
    size_t mCount;
};

/// Every corner taken for a height and a turn with all the edges of its band: quick, and loose.
S64 boundSweepByCorners(OutlineList outlines, const HeightBands& bands, const std::vector<S64>& edges)
{
    S64 bound = 0;
    for (const Vector<Point>* outline : outlines)
        for (const Point& corner : *outline) {
            const S64 inBand = edges[bands.of(corner.y)];
            bound += inBand + inBand / 2;
        }
    return bound;
}

/// The edges of each band at each height where corners lie, the heights sorted band by band to tell them apart.
S64 countStopsApart(OutlineList outlines, const HeightBands& bands, const std::vector<S64>& edges)
{
    std::vector<size_t> firstOf(bands.count() + 1);
    for (const Vector<Point>* outline : outlines)
        for (const Point& corner : *outline)
            firstOf[bands.of(corner.y) + 1]++;
    std::partial_sum(firstOf.begin(), firstOf.end(), firstOf.begin());
    std::vector<F32> heights(firstOf.back());
    std::vector<size_t> next(firstOf.begin(), firstOf.end() - 1);
    for (const Vector<Point>* outline : outlines)
        for (const Point& corner : *outline)
            heights[next[bands.of(corner.y)]++] = corner.y;
    S64 stops = 0;
    for (size_t band = 0; band < bands.count(); band++) {
        const auto begin = heights.begin() + static_cast<std::ptrdiff_t>(firstOf[band]);
        const auto end = heights.begin() + static_cast<std::ptrdiff_t>(firstOf[band + 1]);
        std::sort(begin, end);
        stops += edges[band] * (std::unique(begin, end) - begin);
    }
    return stops;
}

/// Only the heights where corners lie, and the corners where the outline turns, as the measure takes them, each with
/// the edges of its band: a corner at the height of the last one found in its band is no other stop, and where that
/// leaves the sweep past the quick one, the heights of each band are sorted apart.
S64 boundSweepByStops(OutlineList outlines, const HeightBands& bands, const std::vector<S64>& edges)
{
    std::vector<F32> lastStop(bands.count(), std::numeric_limits<F32>::quiet_NaN());
    S64 stops = 0;
    S64 turns = 0;
    for (const Vector<Point>* outline : outlines)
        for (S32 i = 0; i < outline->size(); i++) {
            const F32 y = (*outline)[i].y;
            const size_t band = bands.of(y);
            if (lastStop[band] != y)
                stops += edges[band];
            lastStop[band] = y;
            if (turnsAt(*outline, i))
                turns += edges[band] / 2;
        }
    if (stops + turns <= QuickUnionSweep)
        return stops + turns;
    return countStopsApart(outlines, bands, edges) + turns;
}

/// At least the sweep of outlines united at once, found without sorting anything: the edges that reach into each band
/// of heights are counted, in `edges` for the few bands, and each corner is taken with all the edges of its band.
/// Where that is within `enough`, the quick sweep unless the sweeps of many groups are summed, it is kept; else the
/// bands are made finer and only the heights and turns counted, which takes longer. Also gives the most edges in a
/// band, which no height has more of.
S64 boundSweepIn(OutlineList outlines, const CornerExtent& extent, const std::vector<S64>& edges, S64& widest,
                 S64 enough = QuickUnionSweep)
{
    if (extent.corners == 0)
        return 0;
    const HeightBands few = HeightBands::few(extent);
    const S64 quick = boundSweepByCorners(outlines, few, edges);
    const S64 widestOfFew = *std::ranges::max_element(edges);
    if (quick <= enough) {
        widest = std::max(widest, widestOfFew);
        return quick;
    }
    const HeightBands fine = HeightBands::fine(extent);
    const std::vector<S64> edgesOfFine = fine.edgesOf(outlines);
    widest = std::max(widest, std::min(widestOfFew, *std::ranges::max_element(edgesOfFine)));
    return std::min(quick, boundSweepByStops(outlines, fine, edgesOfFine));
}

/// The counts of a bound, kept from one to the next on each thread: a server weighs a level's walls and then the
/// robots' outlines, and chooses how to join each, and the counts made anew each time took a fifth of the time of a
/// fair level's bound. Past this many, they are let go.
class KeptCounts
{
public:
    static constexpr size_t MostKept = 1 << 16;

    KeptCounts() : mKept(kept()) {}
    ~KeptCounts()
    {
        if (mKept.bands.capacity() + mKept.cells.capacity() > MostKept)
            mKept = Kept();
    }
    KeptCounts(const KeptCounts&) = delete;
    KeptCounts& operator=(const KeptCounts&) = delete;

    std::vector<S64>& bands() { return mKept.bands; }
    std::vector<S32>& cells() { return mKept.cells; }

private:
    struct Kept
    {
        std::vector<S64> bands;
        std::vector<S32> cells;
    };
    static Kept& kept()
    {
        thread_local Kept counts;
        return counts;
    }

    Kept& mKept;
};

S64 boundSweepOf(OutlineList outlines, S64& widest, S64 enough = QuickUnionSweep)
{
    const std::optional<CornerExtent> extent = CornerExtent::of(outlines);
    if (!extent) {
        widest = std::numeric_limits<S64>::max();
        return std::numeric_limits<S64>::max();
    }
    if (extent->corners == 0)
        return 0;
    KeptCounts counts;
    HeightBands::few(*extent).edgesOf(outlines, counts.bands());
    return boundSweepIn(outlines, *extent, counts.bands(), widest, enough);
}

/// As tight as it is found without sorting, for groups whose sweeps are summed.
S64 boundSweepOfGroup(const Vector<Vector<Point>>& polygons, const Vector<S32>& group, S64& widest)
{
    return boundSweepOf(listOf(polygons, group), widest, 0);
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
template <typename Visit>
bool forEachOverlap(const std::vector<Rect>& boxes, Visit visit)
{
    using ByLeft = std::multimap<F32, S32>;
    static constexpr S32 WidestClass = 256;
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

namespace {

struct Point64
{
    F64 x;
    F64 y;
};

/// Whether the outline turns one way at every corner, never back along itself, and goes round once: then no two of
/// its edges cross. Going round more than once, as a star does, its edges run right and left at least twice each.
bool isConvex(const Vector<Point>& polygon)
{
    const S32 count = polygon.size();
    const auto along = [&](S32 i) {
        const Point& from = polygon[i];
        const Point& to = polygon[(i + 1) % count];
        return Point64{F64(to.x) - from.x, F64(to.y) - from.y};
    };
    bool turnsLeft = false;
    bool turnsRight = false;
    // The ways, right or left, in which the edges run, where they run either way: the first, the last, and how often
    // the way changes from one such edge to the next.
    F64 firstX = 0;
    F64 lastX = 0;
    S32 changes = 0;
    Point64 edge = along(count - 1);
    for (S32 i = 0; i < count; i++) {
        const Point64 next = along(i);
        if ((next.x == 0 && next.y == 0) || !std::isfinite(next.x) || !std::isfinite(next.y))
            return false;
        const F64 turn = edge.x * next.y - edge.y * next.x;
        turnsLeft |= turn > 0;
        turnsRight |= turn < 0;
        if (turn == 0 && edge.x * next.x + edge.y * next.y < 0)
            return false;
        if (next.x != 0) {
            changes += lastX != 0 && (next.x > 0) != (lastX > 0);
            firstX = firstX != 0 ? firstX : next.x;
            lastX = next.x;
        }
        edge = next;
    }
    changes += (firstX > 0) != (lastX > 0);
    return !(turnsLeft && turnsRight) && changes <= 2;
}

/// Of a small outline, every two edges that are not neighbours compared, as the sweep compares them, without sorting.
S64 countSmallSelfCrossings(const Vector<Point>& polygon, S64 limit)
{
    const S32 count = polygon.size();
    S64 crossings = 0;
    for (S32 edge = 0; edge < count; edge++)
        for (S32 other = edge + 2; other < count; other++) {
            if (edge == 0 && other == count - 1)
                continue;
            if (crossProperly(polygon[edge], polygon[edge + 1], polygon[other], polygon[(other + 1) % count]) &&
                ++crossings > limit)
                return crossings;
        }
    return crossings;
}

}  // namespace

S64 countSelfCrossings(const Vector<Point>& polygon, S64 limit)
{
    // Below this many corners, comparing every two edges is quicker than sorting them.
    constexpr S32 MostComparedOneByOne = 12;
    const S32 count = polygon.size();
    if (count < 4)
        return 0;
    if (count <= MostComparedOneByOne)
        return countSmallSelfCrossings(polygon, limit);
    if (isConvex(polygon))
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
    if (boundSweepOf(listOf(polygons), widest) <= QuickUnionSweep)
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

/// As the measure counts them: boxes that touch overlap.
bool meet(const Rect& a, const Rect& b)
{
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

/// Below this many corners, every two edges of an outline are compared.
constexpr size_t MostCountedOneByOne = 16;
/// The edges that a bound goes through to find those of two outlines that reach into both boxes: a fair level's
/// robots' outlines need fewer than 25 for each of their corners.
constexpr S64 MostEdgesPassedPerCorner = 64;
constexpr S64 MostEdgesPassedBeyond = 4'000'000;
/// The pairs of edges of their own outlines that a bound compares, a few thousandths of a second, before it takes the
/// edges of the rest each to overlap every other.
constexpr S64 MostOwnPairsCompared = 2'000'000;

/// The pairs of an outline's own edges whose boxes meet, each compared with those before it along one side of the
/// outline's box that still reach it. A long wall that winds has few there, however many reach across its other
/// side. Where that would compare more than are `left`, every pair is taken to meet.
S64 countOwnOverlaps(std::span<const Rect> edges, const Rect& box, S64& left)
{
    const S64 count = static_cast<S64>(edges.size());
    const S64 everyPair = count * (count - 1) / 2;
    if (edges.size() <= MostCountedOneByOne) {
        S64 overlapping = 0;
        for (size_t m = 0; m < edges.size(); m++)
            for (size_t n = m + 1; n < edges.size(); n++)
                overlapping += meet(edges[m], edges[n]);
        return overlapping;
    }
    if (left < count)
        return everyPair;

    // Along the side that each edge reaches across less of, on average.
    F64 widths = 0;
    F64 heights = 0;
    for (const Rect& edge : edges) {
        widths += edge.getWidth();
        heights += edge.getHeight();
    }
    const bool across = widths * box.getHeight() <= heights * box.getWidth();
    const auto start = [&](S32 edge) { return across ? edges[size_t(edge)].min.x : edges[size_t(edge)].min.y; };
    const auto end = [&](S32 edge) { return across ? edges[size_t(edge)].max.x : edges[size_t(edge)].max.y; };
    std::vector<S32> order(edges.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::sort(order, {}, start);

    std::vector<S32> open;
    S64 overlapping = 0;
    for (const S32 edge : order) {
        left -= static_cast<S64>(open.size()) + 1;
        if (left < 0)
            return everyPair;
        std::erase_if(open, [&](S32 other) { return end(other) < start(edge); });
        for (const S32 other : open)
            overlapping += meet(edges[size_t(edge)], edges[size_t(other)]);
        open.push_back(edge);
    }
    return overlapping;
}

/// The bound in the groups given, with the bound of the sweep of all at once where it is known.
UnionWork boundInGroups(const Vector<Vector<Point>>& polygons, const Vector<Vector<S32>>& groups,
                        const std::optional<SweepAtOnce>& atOnce)
{
    constexpr S64 MostPairsVisited = 1'000'000;
    // Of the outlines' own edges, compared before the rest are taken to overlap each other.
    S64 ownPairsLeft = MostOwnPairsCompared;
    // Far past any limit, and small enough that the cost of it cannot overflow: the widest row is of fewer edges
    // than a level's walls and outlines may have.
    constexpr S64 Unbounded = S64(1) << 40;

    UnionWork work;
    sweepInGroups(
        polygons, groups, atOnce, boundSweepOfGroup,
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
        const Rect box(polygon);
        work.crossings += std::max<S64>(0, countOwnOverlaps(edgesOf(i), box, ownPairsLeft) - neighbours);
        boxes.push_back(box);
        kept.push_back(i);
    }

    // Of two outlines whose boxes overlap, only the edges that reach into both boxes can meet.
    std::vector<const Rect*> nearA;
    std::vector<const Rect*> nearB;
    const auto edgesInto = [&](std::span<const Rect> edges, const Rect& area, std::vector<const Rect*>& near) {
        near.clear();
        for (const Rect& edge : edges)
            if (meet(edge, area))
                near.push_back(&edge);
        return static_cast<S64>(near.size());
    };
    // Where they are few, the pairs of those whose own boxes overlap are counted one by one.
    constexpr S64 MostPairsCounted = 256;
    const auto pairsInto = [&](std::span<const Rect> a, std::span<const Rect> b, const Rect& area) {
        const S64 near = edgesInto(a, area, nearA) * edgesInto(b, area, nearB);
        if (near > MostPairsCounted)
            return near;
        S64 pairs = 0;
        for (const Rect* edge : nearA)
            for (const Rect* other : nearB)
                pairs += meet(*edge, *other);
        return pairs;
    };
    // Each two outlines whose boxes overlap are gone through edge by edge, so a large one with thousands of small
    // ones in its box is gone through once for each of them: past this many edges, measuring is quicker.
    const S64 mostEdgesPassed = MostEdgesPassedPerCorner * work.corners + MostEdgesPassedBeyond;
    S64 edgesPassed = 0;
    S64 visited = 0;
    const bool complete = forEachOverlap(boxes, [&](S32 i, S32 j) {
        const Rect& a = boxes[size_t(i)];
        const Rect& b = boxes[size_t(j)];
        const Rect both(std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y), std::min(a.max.x, b.max.x),
                        std::min(a.max.y, b.max.y));
        const std::span<const Rect> edgesOfA = edgesOf(kept[size_t(i)]);
        const std::span<const Rect> edgesOfB = edgesOf(kept[size_t(j)]);
        edgesPassed += static_cast<S64>(edgesOfA.size() + edgesOfB.size());
        if (edgesPassed > mostEdgesPassed)
            return false;
        const S64 pairs = pairsInto(edgesOfA, edgesOfB, both);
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
    atOnce.sweep = boundSweepOf(listOf(polygons), atOnce.widest);
    if (atOnce.sweep <= QuickUnionSweep)
        return boundInGroups(polygons, {allOf(polygons)}, atOnce);
    UnionWork work = boundInGroups(polygons, findGroupsThatMeet(polygons), atOnce);
    work.sweep = std::max(work.sweep, QuickUnionSweep);
    work.widest = work.widestAtOnce;
    return work;
}

namespace {

/// A grid across a set of outlines, of about as many cells as they have edges, square where they cover an area, else
/// a row or a column of them.
class EdgeCells
{
public:
    /// Counts into `edges`, which it fills anew.
    EdgeCells(const CornerExtent& extent, std::vector<S32>& counts)
        : mLeft(extent.left), mTop(extent.top), mEdges(counts)
    {
        const F64 width = extent.right - extent.left;
        const F64 height = extent.bottom - extent.top;
        const F64 edges = static_cast<F64>(std::max<size_t>(extent.corners, 1));
        const F64 side = width > 0 && height > 0 ? std::sqrt(width * height / edges) : std::max(width, height) / edges;
        const auto cellsAlong = [&](F64 length) {
            return length > 0 && side > 0 ? static_cast<size_t>(std::clamp(length / side, 1.0, edges)) : size_t(1);
        };
        mColumns = cellsAlong(width);
        mRows = cellsAlong(height);
        mColumnScale = width > 0 ? static_cast<F64>(mColumns - 1) / width : 0;
        mRowScale = height > 0 ? static_cast<F64>(mRows - 1) / height : 0;
        mEdges.assign(mColumns * mRows, 0);
        mMostVisited = MostCellsPerEdge * extent.corners + MostCellsBeyond;
    }

    /// Counts the edge into every cell that its box reaches into; false once the edges reach into too many.
    bool add(const Point& from, const Point& to)
    {
        const auto [firstColumn, lastColumn] = std::minmax({columnOf(from.x), columnOf(to.x)});
        const auto [firstRow, lastRow] = std::minmax({rowOf(from.y), rowOf(to.y)});
        mVisited += (lastColumn - firstColumn + 1) * (lastRow - firstRow + 1);
        if (mVisited > mMostVisited)
            return false;
        for (size_t row = firstRow; row <= lastRow; row++)
            for (size_t column = firstColumn; column <= lastColumn; column++)
                mEdges[row * mColumns + column]++;
        return true;
    }

    /// At least the pairs of edges whose boxes meet: boxes that meet reach into one cell.
    S64 pairs() const
    {
        S64 pairs = 0;
        for (const S64 edges : mEdges)
            pairs += edges * (edges - 1) / 2;
        return pairs;
    }

private:
    /// Long edges across a level reach into many more.
    static constexpr size_t MostCellsPerEdge = 16;
    static constexpr size_t MostCellsBeyond = 4096;

    size_t columnOf(F32 x) const { return placeIn(mColumns, (x - mLeft) * mColumnScale); }
    size_t rowOf(F32 y) const { return placeIn(mRows, (y - mTop) * mRowScale); }

    F64 mLeft;
    F64 mTop;
    size_t mColumns;
    size_t mRows;
    F64 mColumnScale;
    F64 mRowScale;
    std::vector<S32>& mEdges;
    size_t mVisited = 0;
    size_t mMostVisited;
};

/// The corners and edges are gone through once each, for the bands of the sweep and the cells of the grid together.
std::optional<UnionWork> roughlyBound(OutlineList outlines)
{
    const std::optional<CornerExtent> extent = CornerExtent::of(outlines);
    if (!extent)
        return std::nullopt;
    UnionWork work;
    work.corners = static_cast<S64>(extent->corners);
    if (extent->corners == 0)
        return work;

    const HeightBands bands = HeightBands::few(*extent);
    KeptCounts counts;
    std::vector<S64>& edges = counts.bands();
    edges.assign(bands.count() + 1, 0);
    EdgeCells cells(*extent, counts.cells());
    S64 neighbours = 0;
    for (const Vector<Point>* outline : outlines) {
        const Vector<Point>& polygon = *outline;
        neighbours += polygon.size() > 2 ? polygon.size() : 0;
        bool counted = true;
        forEachEdge(polygon, [&](const Point& from, const Point& to) {
            bands.addEdge(from.y, to.y, edges);
            counted = counted && cells.add(from, to);
        });
        if (!counted)
            return std::nullopt;
    }
    std::partial_sum(edges.begin(), edges.end(), edges.begin());
    work.sweep = boundSweepIn(outlines, *extent, edges, work.widest);
    if (work.sweep > QuickUnionSweep)
        return std::nullopt;
    // Each edge meets its neighbours at their corners, in a cell that both reach into.
    work.crossings = work.crossingsFound = work.selfCrossings = std::max<S64>(0, cells.pairs() - neighbours);
    work.widestAtOnce = work.widest;
    return work;
}

}  // namespace

std::optional<UnionWork> roughlyBoundUnionWork(const Vector<Vector<Point>>& polygons)
{
    return roughlyBound(listOf(polygons));
}

std::optional<UnionWork> roughlyBoundUnionWork(std::span<const Vector<Point>* const> polygons)
{
    return roughlyBound(polygons);
}

UnionWork measureUnionWork(const Vector<Vector<Point>>& polygons, const Vector<Vector<S32>>& groups)
{
    return measureInGroups(polygons, groups, std::nullopt);
}

}  // namespace Vorn
