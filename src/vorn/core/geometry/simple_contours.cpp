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

/// The corners that the contour passes more than once, found in `sorted`, which is kept for the next contour.
std::vector<IntPoint> findRepeatedCorners(const Path& contour, std::vector<IntPoint>& sorted)
{
    sorted.assign(contour.begin(), contour.end());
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

    // The corners kept so far are the first of the polygon's own, which are read before any is written over.
    size_t kept = 0;
    for (size_t i = 0; i < polygon.size(); i++) {
        const IntPoint corner = polygon[i];
        if (kept > 0 && polygon[kept - 1] == corner)
            continue;
        while (kept >= 2 && areInLine(polygon[kept - 2], polygon[kept - 1], corner))
            kept--;
        // Where the outline turned straight back, it now stands on the corner it came from.
        if (kept == 0 || polygon[kept - 1] != corner)
            polygon[kept++] = corner;
    }
    polygon.resize(kept);

    // Where the outline closes, the last corners and the first are neighbours too.
    size_t first = 0;
    while (polygon.size() - first >= 3) {
        if (polygon.back() == polygon[first])
            polygon.pop_back();
        else if (areInLine(polygon[polygon.size() - 2], polygon.back(), polygon[first]))
            polygon.pop_back();
        else if (areInLine(polygon.back(), polygon[first], polygon[first + 1]))
            first++;
        else
            break;
    }
    polygon.erase(polygon.begin(), polygon.begin() + static_cast<std::ptrdiff_t>(first));
}

void cutAtTouchingCorners(Paths& contours)
{
    const size_t count = contours.size();
    std::vector<IntPoint> sorted;
    for (size_t i = 0; i < count; i++) {
        const std::vector<IntPoint> repeated = findRepeatedCorners(contours[i], sorted);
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
