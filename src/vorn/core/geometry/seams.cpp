#include "vorn/core/geometry/seams.h"

#include "vorn/core/base/types.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <span>
#include <tuple>

namespace Vorn {
namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

/// Holds the product of any two of Clipper's coordinates.
__extension__ using WideInt = __int128;

/// Orders points, and so also the points of a line from one of its ends to the other.
struct ByPosition
{
    bool operator()(const IntPoint& a, const IntPoint& b) const { return std::tie(a.X, a.Y) < std::tie(b.X, b.Y); }
};

/// An endless line. It is the same value whichever two of its points it is made from.
struct Line
{
    Line(const IntPoint& a, const IntPoint& b)
    {
        const auto [low, high] = std::minmax(a, b, ByPosition());
        const cInt steps = std::gcd(high.X - low.X, high.Y - low.Y);
        stepX = (high.X - low.X) / steps;
        stepY = (high.Y - low.Y) / steps;
        offset = WideInt(stepX) * low.Y - WideInt(stepY) * low.X;
    }

    auto operator<=>(const Line&) const = default;

    cInt stepX;
    cInt stepY;
    WideInt offset;
};

struct Edge
{
    Line line;
    IntPoint from;
    IntPoint to;
    size_t contour;

    const IntPoint& lowEnd() const { return std::min(from, to, ByPosition()); }
    const IntPoint& highEnd() const { return std::max(from, to, ByPosition()); }
};

/// The end of each edge, by its start.
using Links = std::multimap<IntPoint, IntPoint, ByPosition>;

bool comesBeforeOnItsLine(const Edge& a, const Edge& b)
{
    return a.line != b.line ? a.line < b.line : ByPosition()(a.lowEnd(), b.lowEnd());
}

/// In the order of the contours.
std::vector<Edge> listEdges(const Paths& contours)
{
    size_t corners = 0;
    for (const Path& path : contours)
        corners += path.size();
    std::vector<Edge> edges;
    edges.reserve(corners);
    for (size_t contour = 0; contour < contours.size(); contour++) {
        const Path& path = contours[contour];
        for (size_t i = 0; i < path.size(); i++)
            if (const IntPoint& next = path[(i + 1) % path.size()]; next != path[i])
                edges.push_back({Line(path[i], next), path[i], next, contour});
    }
    return edges;
}

size_t hashOf(const Line& line)
{
    constexpr U64 Mix = 0x9E3779B97F4A7C15ull;
    U64 hash = static_cast<U64>(line.stepX);
    for (const U64 part :
         {static_cast<U64>(line.stepY), static_cast<U64>(line.offset), static_cast<U64>(line.offset >> 64)})
        hash = (hash ^ part) * Mix + (hash >> 29);
    return hash;
}

/// For each contour, whether one of its edges overlaps another edge. Edges on a line of their own overlap none, so
/// only those whose lines share a hash are sorted along them.
std::vector<bool> findContoursWithSeams(const std::vector<Edge>& edges, size_t contourCount)
{
    std::vector<std::pair<size_t, U32>> byHash;
    byHash.reserve(edges.size());
    for (size_t i = 0; i < edges.size(); i++)
        byHash.emplace_back(hashOf(edges[i].line), static_cast<U32>(i));
    std::ranges::sort(byHash);

    std::vector<bool> hasSeam(contourCount);
    std::vector<const Edge*> sameHash;
    for (size_t first = 0; first < byHash.size();) {
        size_t end = first + 1;
        while (end < byHash.size() && byHash[end].first == byHash[first].first)
            end++;
        if (end - first > 1) {
            sameHash.clear();
            for (size_t i = first; i < end; i++)
                sameHash.push_back(&edges[byHash[i].second]);
            std::ranges::sort(sameHash, [](const Edge* a, const Edge* b) { return comesBeforeOnItsLine(*a, *b); });

            const Edge* farthest = nullptr;
            for (const Edge* edge : sameHash) {
                const bool overlaps =
                    farthest && farthest->line == edge->line && ByPosition()(edge->lowEnd(), farthest->highEnd());
                if (overlaps)
                    hasSeam[edge->contour] = hasSeam[farthest->contour] = true;
                if (!overlaps || ByPosition()(farthest->highEnd(), edge->highEnd()))
                    farthest = edge;
            }
        }
        first = end;
    }
    return hasSeam;
}

/// Links what is left of the edges of one line once the stretches that are run both ways have cancelled out.
void linkRemains(std::span<const Edge> edges, Links& links)
{
    std::map<IntPoint, S32, ByPosition> flowChanges;
    for (const Edge& edge : edges) {
        flowChanges[edge.from]++;
        flowChanges[edge.to]--;
    }

    S32 flow = 0;  // positive from the low end to the high end
    IntPoint previous;
    for (const auto& [point, change] : flowChanges) {
        for (S32 i = 0; i < std::abs(flow); i++)
            links.emplace(flow > 0 ? previous : point, flow > 0 ? point : previous);
        flow += change;
        previous = point;
    }
}

Links linkWithoutSeams(std::span<const Edge> edges)
{
    Links links;
    while (!edges.empty()) {
        const auto nextLine = std::ranges::upper_bound(edges, edges.front().line, {}, &Edge::line);
        linkRemains({edges.begin(), nextLine}, links);
        edges = {nextLine, edges.end()};
    }
    return links;
}

/// Positive to the left.
F64 turnAngle(const IntPoint& before, const IntPoint& corner, const IntPoint& after)
{
    const F64 inX = F64(corner.X - before.X);
    const F64 inY = F64(corner.Y - before.Y);
    const F64 outX = F64(after.X - corner.X);
    const F64 outY = F64(after.Y - corner.Y);
    return std::atan2(inX * outY - inY * outX, inX * outX + inY * outY);
}

/// Uses up a link that leaves the end of the trail. The solid lies to the left, so the sharpest left turn stays with
/// it where another touches it at a corner.
IntPoint takeNextStep(const Path& trail, Links& links)
{
    const auto [first, last] = links.equal_range(trail.back());
    const auto turnOf = [&](const Links::value_type& link) {
        return trail.size() > 1 ? turnAngle(trail[trail.size() - 2], link.first, link.second) : 0;
    };
    return links.extract(std::ranges::max_element(first, last, {}, turnOf)).mapped();
}

Path dropStraightCorners(std::span<const IntPoint> loop)
{
    Path corners;
    for (size_t i = 0; i < loop.size(); i++)
        if (Line(loop[(i + loop.size() - 1) % loop.size()], loop[i]) != Line(loop[i], loop[(i + 1) % loop.size()]))
            corners.push_back(loop[i]);
    return corners;
}

/// As many links leave each point as reach it, so every trail comes back. A loop is cut off as soon as the trail meets
/// itself, which keeps the contours simple.
void appendLoops(Links links, Paths& contours)
{
    Path trail;
    while (!links.empty()) {
        if (trail.size() < 2)
            trail = {links.begin()->first};
        const IntPoint next = takeNextStep(trail, links);
        const auto loopStart = std::ranges::find(trail, next);
        if (loopStart == trail.end()) {
            trail.push_back(next);
        } else {
            contours.push_back(dropStraightCorners({loopStart, trail.end()}));
            trail.erase(loopStart + 1, trail.end());
        }
    }
}

}  // namespace

void dissolveSeams(Paths& contours)
{
    std::vector<Edge> edges = listEdges(contours);
    const std::vector<bool> hasSeam = findContoursWithSeams(edges, contours.size());
    if (std::ranges::none_of(hasSeam, std::identity()))
        return;
    std::erase_if(edges, [&](const Edge& edge) { return !hasSeam[edge.contour]; });
    std::ranges::sort(edges, comesBeforeOnItsLine);

    Paths result;
    for (size_t i = 0; i < contours.size(); i++)
        if (!hasSeam[i])
            result.push_back(std::move(contours[i]));
    appendLoops(linkWithoutSeams(edges), result);
    contours = std::move(result);
}

}  // namespace Vorn
