#include "vorn/core/geometry/region_index.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vorn {

namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;

/// A run of at most this many edges is tested edge by edge.
constexpr S32 EdgesOfLastRun = 8;
/// The grid has about as many cells as there are holes, and at most this many along each side.
constexpr S32 MaxCellsAcross = 1024;
/// A hole whose box covers more cells than this is looked at for every point instead.
constexpr S64 MaxCellsOfHole = 64;
/// How far beyond its points a box reaches left and right: far more than the rounding of a crossing's place, which is
/// a few parts in 2^53 of the largest coordinates of its edge, whichever side of the box they lie on.
constexpr F64 RelativeReach = 1e-9;

F64 reachBeyond(F64 left, F64 right)
{
    return 1 + std::max(std::abs(left), std::abs(right)) * RelativeReach;
}

/// Whether the ray to the right of the point crosses the edge.
bool crosses(const IntPoint& from, const IntPoint& to, F64 x, F64 y)
{
    const F64 aX = static_cast<F64>(from.X);
    const F64 aY = static_cast<F64>(from.Y);
    const F64 bX = static_cast<F64>(to.X);
    const F64 bY = static_cast<F64>(to.Y);
    return (aY > y) != (bY > y) && x < aX + (bX - aX) * (y - aY) / (bY - aY);
}

/// The cell of a coordinate among cells that divide the span evenly; never past the first or last.
S32 cellOf(F64 coordinate, F64 low, F64 high, S32 cells)
{
    const F64 cell = high > low ? std::floor((coordinate - low) / (high - low) * cells) : 0;
    if (!(cell >= 0))
        return 0;
    return static_cast<S32>(std::min(cell, F64(cells - 1)));
}

const IntPoint& pointBefore(const Path& points, S32 edge)
{
    return points[edge == 0 ? points.size() - 1 : edge - 1];
}

}  // namespace

RegionIndex::RegionIndex(const Path& outline, const ClipperLib::Paths& holes) : mOutline(indexContour(outline))
{
    for (const Path& hole : holes)
        mHoles.push_back(indexContour(hole));
    buildHoleGrid();
}

bool RegionIndex::contains(F64 x, F64 y) const
{
    if (!crossesOddly(mOutline, 0, x, y))
        return false;

    if (mGrid.columns == 0 || !mGrid.area.holdsHeight(y) || x < mGrid.area.minX || x > mGrid.area.maxX)
        return true;

    const S32 cell = rowOf(y) * mGrid.columns + columnOf(x);
    for (S32 i = mGrid.firstOfCell[cell]; i < mGrid.firstOfCell[cell + 1]; i++)
        if (isInHole(mGrid.holesOfCells[i], x, y))
            return false;
    return std::ranges::none_of(mGrid.wide, [&](S32 hole) { return isInHole(hole, x, y); });
}

RegionIndex::Contour RegionIndex::indexContour(const Path& points)
{
    Contour contour{&points, {}};
    if (!points.empty())
        addRun(contour, 0, static_cast<S32>(points.size()));
    return contour;
}

S32 RegionIndex::addRun(Contour& contour, S32 firstEdge, S32 endEdge)
{
    const Path& points = *contour.points;
    Box box{std::numeric_limits<F64>::infinity(), -std::numeric_limits<F64>::infinity(),
            std::numeric_limits<F64>::infinity(), -std::numeric_limits<F64>::infinity()};
    const auto take = [&](const IntPoint& point) {
        box.minX = std::min(box.minX, static_cast<F64>(point.X));
        box.maxX = std::max(box.maxX, static_cast<F64>(point.X));
        box.minY = std::min(box.minY, static_cast<F64>(point.Y));
        box.maxY = std::max(box.maxY, static_cast<F64>(point.Y));
    };
    take(pointBefore(points, firstEdge));
    for (S32 edge = firstEdge; edge < endEdge; edge++)
        take(points[edge]);
    const F64 reach = reachBeyond(box.minX, box.maxX);
    box.minX -= reach;
    box.maxX += reach;

    const S32 index = contour.runs.size();
    contour.runs.push_back({box, firstEdge, endEdge});
    if (endEdge - firstEdge > EdgesOfLastRun) {
        const S32 middle = firstEdge + (endEdge - firstEdge) / 2;
        const S32 firstHalf = addRun(contour, firstEdge, middle);
        const S32 secondHalf = addRun(contour, middle, endEdge);
        contour.runs[index].firstHalf = firstHalf;
        contour.runs[index].secondHalf = secondHalf;
    }
    return index;
}

bool RegionIndex::crossesOddly(const Contour& contour, S32 runIndex, F64 x, F64 y) const
{
    if (contour.runs.empty())
        return false;

    mWork++;
    const Run& run = contour.runs[runIndex];
    if (!run.box.holdsHeight(y) || x > run.box.maxX)
        return false;

    // The ray crosses every edge of the run that reaches across its height, and a chain of edges reaches across it an
    // odd number of times when its ends lie on either side.
    const Path& points = *contour.points;
    if (x < run.box.minX)
        return (static_cast<F64>(pointBefore(points, run.firstEdge).Y) > y) !=
               (static_cast<F64>(points[run.endEdge - 1].Y) > y);

    if (run.firstHalf < 0) {
        bool odd = false;
        for (S32 edge = run.firstEdge; edge < run.endEdge; edge++) {
            mWork++;
            if (crosses(pointBefore(points, edge), points[edge], x, y))
                odd = !odd;
        }
        return odd;
    }
    return crossesOddly(contour, run.firstHalf, x, y) != crossesOddly(contour, run.secondHalf, x, y);
}

bool RegionIndex::isInHole(S32 hole, F64 x, F64 y) const
{
    mWork++;
    const Contour& contour = mHoles[hole];
    return !contour.runs.empty() && crossesOddly(contour, 0, x, y);
}

void RegionIndex::buildHoleGrid()
{
    Box& area = mGrid.area;
    area = {std::numeric_limits<F64>::infinity(), -std::numeric_limits<F64>::infinity(),
            std::numeric_limits<F64>::infinity(), -std::numeric_limits<F64>::infinity()};
    S32 listed = 0;
    for (const Contour& hole : mHoles) {
        if (hole.runs.empty())
            continue;
        const Box& box = hole.runs[0].box;
        area = {std::min(area.minX, box.minX), std::max(area.maxX, box.maxX), std::min(area.minY, box.minY),
                std::max(area.maxY, box.maxY)};
        listed++;
    }
    if (listed == 0)
        return;

    // Cells about as wide as they are high, as many as the holes.
    const F64 width = area.maxX - area.minX;
    const F64 height = area.maxY - area.minY;
    const F64 columns = std::ceil(std::sqrt(listed * (width + 1) / (height + 1)));
    mGrid.columns = static_cast<S32>(std::clamp(columns, 1.0, F64(MaxCellsAcross)));
    mGrid.rows = std::clamp((listed + mGrid.columns - 1) / mGrid.columns, 1, MaxCellsAcross);

    const auto forEachCell = [&](const Box& box, auto&& visit) {
        const S32 left = columnOf(box.minX);
        const S32 right = columnOf(box.maxX);
        const S32 bottom = rowOf(box.minY);
        const S32 top = rowOf(box.maxY);
        if (S64(right - left + 1) * (top - bottom + 1) > MaxCellsOfHole)
            return false;
        for (S32 row = bottom; row <= top; row++)
            for (S32 column = left; column <= right; column++)
                visit(row * mGrid.columns + column);
        return true;
    };

    mGrid.firstOfCell.resize(mGrid.columns * mGrid.rows + 1);
    for (S32 hole = 0; hole < mHoles.size(); hole++)
        if (!mHoles[hole].runs.empty() &&
            !forEachCell(mHoles[hole].runs[0].box, [&](S32 cell) { mGrid.firstOfCell[cell + 1]++; }))
            mGrid.wide.push_back(hole);
    for (S32 cell = 0; cell < mGrid.columns * mGrid.rows; cell++)
        mGrid.firstOfCell[cell + 1] += mGrid.firstOfCell[cell];

    mGrid.holesOfCells.resize(mGrid.firstOfCell.back());
    Vector<S32> filled(mGrid.firstOfCell.begin(), mGrid.firstOfCell.end() - 1);
    for (S32 hole = 0; hole < mHoles.size(); hole++)
        if (!mHoles[hole].runs.empty())
            forEachCell(mHoles[hole].runs[0].box, [&](S32 cell) { mGrid.holesOfCells[filled[cell]++] = hole; });
}

S32 RegionIndex::columnOf(F64 x) const
{
    return cellOf(x, mGrid.area.minX, mGrid.area.maxX, mGrid.columns);
}

S32 RegionIndex::rowOf(F64 y) const
{
    return cellOf(y, mGrid.area.minY, mGrid.area.maxY, mGrid.rows);
}

}  // namespace Vorn
