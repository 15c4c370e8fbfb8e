#include "vorn/core/geometry/poly_tree.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Vorn {

namespace {

using ClipperLib::IntPoint;
using ClipperLib::IntRect;
using ClipperLib::Path;

constexpr S32 NoParent = -1;

/// Holds the product of any two of Clipper's coordinates.
__extension__ using WideInt = __int128;

enum class Place
{
    Outside,
    Inside,
    OnBorder
};

/// The edges of a contour by the band of heights that they reach across, so that a point is compared only with the
/// edges at its height: asking each of thousands of holes whether it lies within one large outline, edge by edge,
/// took most of a second.
class EdgeBands
{
public:
    explicit EdgeBands(const Path& path)
    {
        const auto [top, bottom] = std::ranges::minmax(path, {}, &IntPoint::Y);
        mTop = top.Y;
        mBottom = bottom.Y;

        // Long edges are listed in every band that they reach; fewer bands keep that within a few times the edges.
        mCount = std::clamp(static_cast<S32>(path.size() / EdgesPerBand), 1, MaxBands);
        while (mCount > 1 && countEntries(path) > EntriesPerEdge * path.size())
            mCount /= 2;

        mBands.resize(static_cast<size_t>(mCount));
        for (size_t i = 0; i < path.size(); i++) {
            const auto [low, high] = std::minmax(path[i].Y, next(path, i).Y);
            for (S32 band = bandOf(low); band <= bandOf(high); band++)
                mBands[static_cast<size_t>(band)].push_back(static_cast<U32>(i));
        }
    }

    /// As the library's test of a point, exactly, for contours of any size. The path is the one that they were made of.
    Place placeOf(const Path& path, const IntPoint& point) const
    {
        if (point.Y < mTop || point.Y > mBottom)
            return Place::Outside;

        bool inside = false;
        for (const U32 i : mBands[static_cast<size_t>(bandOf(point.Y))]) {
            const IntPoint& a = path[i];
            const IntPoint& b = next(path, i);
            if ((a.Y > point.Y) == (b.Y > point.Y)) {
                if (a.Y == point.Y && b.Y == point.Y && point.X >= std::min(a.X, b.X) && point.X <= std::max(a.X, b.X))
                    return Place::OnBorder;
                if (a == point || b == point)
                    return Place::OnBorder;
                continue;
            }
            const WideInt side = (WideInt(a.X) - point.X) * (WideInt(b.Y) - point.Y) -
                                 (WideInt(b.X) - point.X) * (WideInt(a.Y) - point.Y);
            if (side == 0)
                return Place::OnBorder;
            if ((side > 0) == (b.Y > a.Y))
                inside = !inside;
        }
        return inside ? Place::Inside : Place::Outside;
    }

private:
    static constexpr size_t EdgesPerBand = 4;
    static constexpr S32 MaxBands = 4096;
    static constexpr size_t EntriesPerEdge = 8;

    static const IntPoint& next(const Path& path, size_t i) { return path[(i + 1) % path.size()]; }

    S32 bandOf(ClipperLib::cInt y) const
    {
        const F64 span = static_cast<F64>(mBottom) - static_cast<F64>(mTop) + 1;
        const F64 band = std::floor((static_cast<F64>(y) - static_cast<F64>(mTop)) / span * mCount);
        return static_cast<S32>(std::clamp(band, 0.0, static_cast<F64>(mCount - 1)));
    }

    size_t countEntries(const Path& path) const
    {
        size_t entries = 0;
        for (size_t i = 0; i < path.size(); i++) {
            const auto [low, high] = std::minmax(path[i].Y, next(path, i).Y);
            entries += static_cast<size_t>(bandOf(high) - bandOf(low) + 1);
        }
        return entries;
    }

    ClipperLib::cInt mTop = 0;
    ClipperLib::cInt mBottom = 0;
    S32 mCount = 1;
    std::vector<std::vector<U32>> mBands;
};

struct Contour
{
    Path path;
    IntRect bounds = {};
    F64 area = 0;  ///< Never negative
    Vector<S32> children;
    /// Made when another contour first asks whether it lies within this one.
    std::optional<EdgeBands> bands;
};

Contour measure(Path path)
{
    Contour contour;
    const auto [left, right] = std::ranges::minmax(path, {}, &IntPoint::X);
    const auto [top, bottom] = std::ranges::minmax(path, {}, &IntPoint::Y);
    contour.bounds = {left.X, top.Y, right.X, bottom.Y};
    contour.area = std::abs(ClipperLib::Area(path));
    contour.path = std::move(path);
    return contour;
}

/// Allows for a contour that touches the outer one and was rounded to just outside it.
constexpr ClipperLib::cInt Slack = 2;

bool mayEnclose(const IntRect& outer, const IntRect& inner)
{
    return inner.left >= outer.left - Slack && inner.right <= outer.right + Slack && inner.top >= outer.top - Slack &&
           inner.bottom <= outer.bottom + Slack;
}

/// Contours touch at their vertices, so the middles of the edges are asked. One of those can still be rounded to the
/// wrong side, so they vote until one side leads clearly.
bool encloses(Contour& outer, const Path& inner)
{
    constexpr S32 ClearLead = 2;

    if (!outer.bands)
        outer.bands.emplace(outer.path);

    S32 leadOfInside = 0;
    for (size_t i = 0; i < inner.size() && std::abs(leadOfInside) < ClearLead; i++) {
        const IntPoint& a = inner[i];
        const IntPoint& b = inner[(i + 1) % inner.size()];
        const Place place = outer.bands->placeOf(outer.path, {(a.X + b.X) / 2, (a.Y + b.Y) / 2});
        if (place != Place::OnBorder)
            leadOfInside += place == Place::Inside ? 1 : -1;
    }
    return leadOfInside > 0;
}

/// The contours whose bounds cover each cell of a grid over them all, so that a contour is compared only with those
/// whose bounds cover its centre: each with every other took minutes for a level of many small holes.
class EnclosureGrid
{
public:
    explicit EnclosureGrid(const Vector<Contour>& contours)
    {
        if (contours.empty())
            return;

        mBounds = contours[0].bounds;
        for (const Contour& contour : contours) {
            mBounds.left = std::min(mBounds.left, contour.bounds.left);
            mBounds.top = std::min(mBounds.top, contour.bounds.top);
            mBounds.right = std::max(mBounds.right, contour.bounds.right);
            mBounds.bottom = std::max(mBounds.bottom, contour.bounds.bottom);
        }
        mSize = std::clamp(static_cast<S32>(std::sqrt(static_cast<F64>(contours.size()))), 1, MaxSize);
        mCells.resize(static_cast<size_t>(mSize) * mSize);

        for (S32 i = 0; i < contours.size(); i++) {
            const IntRect& bounds = contours[i].bounds;
            for (S32 row = rowOf(bounds.top - Slack); row <= rowOf(bounds.bottom + Slack); row++)
                for (S32 column = columnOf(bounds.left - Slack); column <= columnOf(bounds.right + Slack); column++)
                    mCells[static_cast<size_t>(row) * mSize + column].push_back(i);
        }
    }

    const std::vector<S32>& coveringCentreOf(const IntRect& bounds) const
    {
        const S32 row = rowOf(bounds.top / 2 + bounds.bottom / 2);
        const S32 column = columnOf(bounds.left / 2 + bounds.right / 2);
        return mCells[static_cast<size_t>(row) * mSize + column];
    }

private:
    static constexpr S32 MaxSize = 1024;

    static S32 cellOf(ClipperLib::cInt coordinate, ClipperLib::cInt low, ClipperLib::cInt high, S32 size)
    {
        const F64 span = static_cast<F64>(high) - static_cast<F64>(low) + 1;
        const F64 cell = std::floor((static_cast<F64>(coordinate) - static_cast<F64>(low)) / span * size);
        return static_cast<S32>(std::clamp(cell, 0.0, static_cast<F64>(size - 1)));
    }

    S32 rowOf(ClipperLib::cInt y) const { return cellOf(y, mBounds.top, mBounds.bottom, mSize); }
    S32 columnOf(ClipperLib::cInt x) const { return cellOf(x, mBounds.left, mBounds.right, mSize); }

    IntRect mBounds = {};
    S32 mSize = 1;
    std::vector<std::vector<S32>> mCells;
};

/// The smallest contour that encloses this one; of several as small, the first.
S32 findParent(Vector<Contour>& contours, const EnclosureGrid& grid, S32 child)
{
    const Contour& inner = contours[child];
    std::vector<S32> candidates;
    for (const S32 i : grid.coveringCentreOf(inner.bounds))
        if (contours[i].area > inner.area && mayEnclose(contours[i].bounds, inner.bounds))
            candidates.push_back(i);
    std::ranges::sort(candidates,
                      [&](S32 a, S32 b) { return std::pair(contours[a].area, a) < std::pair(contours[b].area, b); });

    for (const S32 i : candidates)
        if (encloses(contours[i], inner.path))
            return i;
    return NoParent;
}

PolyNode makeNode(Vector<Contour>& contours, S32 index, bool isHole)
{
    PolyNode node;
    node.contour = std::move(contours[index].path);
    node.isHole = isHole;

    const bool isCounterClockwise = ClipperLib::Orientation(node.contour);
    if (isCounterClockwise == isHole)
        std::ranges::reverse(node.contour);

    for (const S32 child : contours[index].children)
        node.children.push_back(makeNode(contours, child, !isHole));
    return node;
}

}  // namespace

PolyTree buildPolyTree(ClipperLib::Paths paths, const Deadline& deadline)
{
    Vector<Contour> contours;
    for (Path& path : paths)
        if (!path.empty())
            contours.push_back(measure(std::move(path)));

    const EnclosureGrid grid(contours);
    Vector<S32> outermost;
    for (S32 i = 0; i < contours.size(); i++) {
        deadline.check();
        const S32 parent = findParent(contours, grid, i);
        if (parent != NoParent)
            contours[parent].children.push_back(i);
        else
            outermost.push_back(i);
    }

    PolyTree tree;
    for (const S32 index : outermost)
        tree.children.push_back(makeNode(contours, index, /*isHole=*/false));
    return tree;
}

bool polyTreeHasHoles(const PolyTree& tree)
{
    return std::ranges::any_of(tree.children, [](const PolyNode& solid) { return !solid.children.empty(); });
}

}  // namespace Vorn
