#include "vorn/core/geometry/simple_contours.h"

#include "vorn/core/base/types.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

namespace Vorn {
namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

/// Holds the product of any two of Clipper's coordinates.
__extension__ using WideInt = __int128;

bool areInLine(const IntPoint& a, const IntPoint& b, const IntPoint& c)
{
    return (WideInt(b.X) - a.X) * (WideInt(c.Y) - a.Y) == (WideInt(b.Y) - a.Y) * (WideInt(c.X) - a.X);
}

bool comesBefore(const IntPoint& a, const IntPoint& b)
{
    return std::tie(a.X, a.Y) < std::tie(b.X, b.Y);
}

/// The corners that the contour passes more than once.
std::vector<IntPoint> findRepeatedCorners(const Path& contour)
{
    std::vector<IntPoint> sorted(contour.begin(), contour.end());
    std::ranges::sort(sorted, comesBefore);
    std::vector<IntPoint> repeated;
    for (size_t i = 1; i < sorted.size(); i++)
        if (sorted[i] == sorted[i - 1] && (repeated.empty() || !(repeated.back() == sorted[i])))
            repeated.push_back(sorted[i]);
    return repeated;
}

struct HashOfPoint
{
    size_t operator()(const IntPoint& point) const
    {
        return std::hash<ClipperLib::cInt>()(point.X) * 31 + std::hash<ClipperLib::cInt>()(point.Y);
    }
};

/// Walks the contour and keeps the corners since the last loop closed; a corner met again closes a loop back to where
/// it was first met.
void cutIntoLoops(const Path& contour, const std::vector<IntPoint>& repeated, Paths& loops)
{
    constexpr size_t FewestCorners = 3;
    constexpr size_t NotOpen = SIZE_MAX;

    std::unordered_map<IntPoint, size_t, HashOfPoint> openAt;
    for (const IntPoint& corner : repeated)
        openAt.emplace(corner, NotOpen);

    Path open;
    const auto closeLoopAt = [&](size_t start) {
        if (open.size() - start >= FewestCorners)
            loops.emplace_back(open.begin() + static_cast<std::ptrdiff_t>(start), open.end());
        for (size_t i = start + 1; i < open.size(); i++)
            if (const auto found = openAt.find(open[i]); found != openAt.end())
                found->second = NotOpen;
        open.resize(start + 1);
    };

    for (const IntPoint& corner : contour) {
        const auto found = openAt.find(corner);
        if (found != openAt.end() && found->second != NotOpen) {
            closeLoopAt(found->second);
            continue;
        }
        if (found != openAt.end())
            found->second = open.size();
        open.push_back(corner);
    }
    if (open.size() >= FewestCorners)
        loops.push_back(std::move(open));
}

}  // namespace

void removeStraightCorners(Path& polygon)
{
    // Beyond the library's range, a difference of two coordinates no longer fits in half of the wide type, and the
    // library refuses the polygon as it is.
    if (!std::ranges::all_of(polygon, [](const IntPoint& corner) {
            return corner.X >= -ClipperLib::hiRange && corner.X <= ClipperLib::hiRange &&
                   corner.Y >= -ClipperLib::hiRange && corner.Y <= ClipperLib::hiRange;
        }))
        return;

    Path kept;
    kept.reserve(polygon.size());
    for (const IntPoint& corner : polygon) {
        if (!kept.empty() && kept.back() == corner)
            continue;
        while (kept.size() >= 2 && areInLine(kept[kept.size() - 2], kept.back(), corner))
            kept.pop_back();
        // Where the outline turned straight back, it now stands on the corner it came from.
        if (kept.empty() || kept.back() != corner)
            kept.push_back(corner);
    }

    // Where the outline closes, the last corners and the first are neighbours too.
    size_t first = 0;
    while (kept.size() - first >= 3) {
        if (kept.back() == kept[first])
            kept.pop_back();
        else if (areInLine(kept[kept.size() - 2], kept.back(), kept[first]))
            kept.pop_back();
        else if (areInLine(kept.back(), kept[first], kept[first + 1]))
            first++;
        else
            break;
    }
    polygon.assign(kept.begin() + static_cast<std::ptrdiff_t>(first), kept.end());
}

void cutAtTouchingCorners(Paths& contours)
{
    const size_t count = contours.size();
    for (size_t i = 0; i < count; i++) {
        const std::vector<IntPoint> repeated = findRepeatedCorners(contours[i]);
        if (repeated.empty())
            continue;

        Paths loops;
        cutIntoLoops(contours[i], repeated, loops);
        if (loops.empty()) {
            contours[i].clear();
            continue;
        }
        contours[i] = std::move(loops.front());
        contours.insert(contours.end(), std::make_move_iterator(loops.begin() + 1),
                        std::make_move_iterator(loops.end()));
    }
    std::erase_if(contours, [](const Path& contour) { return contour.empty(); });
}

}  // namespace Vorn
