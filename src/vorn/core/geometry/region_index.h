#pragma once

/// Tells of many points whether each lies in a region, an outline less its holes, in Clipper's units.
///
/// A point is inside when the even-odd rule puts it inside the outline and inside no hole, counting the edges that a
/// ray to its right crosses, each edge taken as holding its lower end and not its upper one. The answer is always the
/// one that testing every edge of every contour gives; only the contours whose boxes the point lies outside, and the
/// runs of edges that lie wholly beside it, are not looked at edge by edge. The free space between thousands of
/// pillars has thousands of holes and as many pieces to test, and testing each piece against every hole took a time
/// that grew as the square of the pillars.

#include "vorn/core/base/types.h"

#include <polyclipping/clipper.hpp>

namespace Vorn {

class RegionIndex
{
public:
    /// The paths must outlive the index, which reads them where they are.
    RegionIndex(const ClipperLib::Path& outline, const ClipperLib::Paths& holes);

    bool contains(F64 x, F64 y) const;

    /// The runs of edges, edges and holes looked at so far. For a point among scattered pillars it grows with the
    /// logarithm of their number, not with the number.
    S64 getWork() const { return mWork; }

private:
    /// A box whose sides left and right reach a little beyond the points, by more than rounding can move a crossing.
    struct Box
    {
        F64 minX;
        F64 maxX;
        F64 minY;
        F64 maxY;

        bool holdsHeight(F64 y) const { return y >= minY && y < maxY; }
    };

    /// Consecutive edges of one contour, and the two runs into which they fall, or none for the last ones.
    struct Run
    {
        Box box;
        S32 firstEdge;
        S32 endEdge;
        S32 firstHalf = -1;
        S32 secondHalf = -1;
    };

    /// Edge i runs from the point before i to point i. The first run holds all of them.
    struct Contour
    {
        const ClipperLib::Path* points;
        Vector<Run> runs;
    };

    /// The holes in each cell of a grid over their boxes, and those whose boxes cover too many cells to be listed.
    struct HoleGrid
    {
        Box area;
        S32 columns = 0;
        S32 rows = 0;
        Vector<S32> firstOfCell;  ///< Into holesOfCells, with one more at the end
        Vector<S32> holesOfCells;
        Vector<S32> wide;
    };

    static Contour indexContour(const ClipperLib::Path& points);
    static S32 addRun(Contour& contour, S32 firstEdge, S32 endEdge);
    void buildHoleGrid();
    S32 columnOf(F64 x) const;
    S32 rowOf(F64 y) const;

    /// Whether the ray to the right of the point crosses an odd number of the edges of the run.
    bool crossesOddly(const Contour& contour, S32 run, F64 x, F64 y) const;
    bool isInHole(S32 hole, F64 x, F64 y) const;

    Contour mOutline;
    Vector<Contour> mHoles;
    HoleGrid mGrid;
    mutable S64 mWork = 0;
};

}  // namespace Vorn
