#include "vorn/core/geometry/poly_tree.h"

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

using ClipperLib::IntPoint;
using ClipperLib::IntRect;
using ClipperLib::Path;

constexpr S32 NoParent = -1;

struct Contour
{
    Path path;
    IntRect bounds = {};
    F64 area = 0;  ///< Never negative
    Vector<S32> children;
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
bool mayEnclose(const IntRect& outer, const IntRect& inner)
{
    constexpr ClipperLib::cInt Slack = 2;
    return inner.left >= outer.left - Slack && inner.right <= outer.right + Slack && inner.top >= outer.top - Slack &&
           inner.bottom <= outer.bottom + Slack;
}

/// Contours touch at their vertices, so the middles of the edges are asked. One of those can still be rounded to the
/// wrong side, so they vote until one side leads clearly.
bool encloses(const Path& outer, const Path& inner)
{
    constexpr S32 ClearLead = 2;

    S32 leadOfInside = 0;
    for (size_t i = 0; i < inner.size() && std::abs(leadOfInside) < ClearLead; i++) {
        const IntPoint& a = inner[i];
        const IntPoint& b = inner[(i + 1) % inner.size()];
        const int place = ClipperLib::PointInPolygon({(a.X + b.X) / 2, (a.Y + b.Y) / 2}, outer);
        const bool isOnBorder = place < 0;
        if (!isOnBorder)
            leadOfInside += place > 0 ? 1 : -1;
    }
    return leadOfInside > 0;
}

/// The smallest contour that encloses this one.
S32 findParent(const Vector<Contour>& contours, const Contour& child)
{
    S32 parent = NoParent;
    for (S32 i = 0; i < contours.size(); i++) {
        const Contour& candidate = contours[i];
        if (candidate.area <= child.area)
            continue;

        const bool isTighter = parent == NoParent || candidate.area < contours[parent].area;
        if (isTighter && mayEnclose(candidate.bounds, child.bounds) && encloses(candidate.path, child.path))
            parent = i;
    }
    return parent;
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

    Vector<S32> outermost;
    for (S32 i = 0; i < contours.size(); i++) {
        deadline.check();
        const S32 parent = findParent(contours, contours[i]);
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
