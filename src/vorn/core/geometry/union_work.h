#pragma once

/// What uniting a set of polygons will cost, worked out before the union starts, since the clipping library cannot be
/// stopped once it has.
///
/// The library traces the polygons from top to bottom. At each height where corners lie, and again at each corner
/// where an outline turns back, it goes through the edges that reach across that height, so its work grows with the
/// sum of those edges (`sweep`): many polygons side by side over different heights make it large. Corners at the same
/// height, as in rows of pillars, cost it one stop. Where that would take long, the union is found apart for each
/// group of polygons that may meet (`findGroupsToUnite`), so only the edges of one group are gone through together,
/// however many others stand at the same heights elsewhere. Where edges cross, it works out and sorts the crossings,
/// each of which costs it far more; `crossings` bounds how many there can be: the pairs of edges whose bounding boxes
/// overlap. Where an outline crosses itself, as a solid wall drawn as a star, it also sorts each of those crossings
/// among many edges: those are counted one by one (`selfCrossings`). Where the edges of two polygons cross, as in two
/// combs laid across one another or a grid of thin walls, the union may close an outline around a hole at each
/// crossing, and for each looks through the edges to its left at that height: those crossings are counted one by one
/// too (`crossingsFound`), to be weighed by the most edges at any height (`widest`).

#include "vorn/core/base/point.h"

#include <optional>
#include <span>

namespace Vorn {

struct UnionWork
{
    S64 corners = 0;
    /// Summed over the groups that are united apart.
    S64 sweep = 0;
    S64 crossings = 0;
    S64 selfCrossings = 0;
    /// The most edges of one group that reach across one height.
    S64 widest = 0;
    /// The most edges of all the polygons that reach across one height, as though united at once: no group has more,
    /// and a polygon added anywhere adds no more to it than the most of its own.
    S64 widestAtOnce = 0;
    /// Crossings between the edges of two polygons, as `countCrossingsBetween` finds them.
    S64 crossingsFound = 0;
};

/// The polygons in groups of which none can meet another: two whose boxes overlap or touch are in one group. Each
/// group is united apart from the others, and the union of all is that of the groups side by side. The groups keep
/// the order of their first polygons, and each the order of its own. Where the boxes overlap so much that finding the
/// groups would take longer than uniting them, all are one group.
Vector<Vector<S32>> findGroupsThatMeet(const Vector<Vector<Point>>& polygons);

/// The most sweep of polygons united all at once: a few hundredths of a second of the library's time. Past it, those
/// that meet are united in groups.
constexpr S64 QuickUnionSweep = 1'000'000;

/// Whether the library unites the polygons all at once in a few hundredths of a second.
bool unitesQuicklyAtOnce(const Vector<Vector<Point>>& polygons);

/// The groups in which the polygons are united: all in one where that is quick, else those that meet. United in
/// groups, the outlines are the same, but they come in another order and may begin at other corners, from which the
/// robots' zones and the walls' edges are cut otherwise: every level that is quick to unite keeps those it always had.
Vector<Vector<S32>> findGroupsToUnite(const Vector<Vector<Point>>& polygons);

/// All but `crossingsFound`, in the groups in which they are united. Takes a time that grows as the corners times
/// their logarithm, and as the pairs of polygons whose boxes overlap. The edges are sorted once for the sweep of all
/// at once, which also decides whether they are united so.
UnionWork measureUnionWork(const Vector<Vector<Point>>& polygons);
/// The same for polygons that are united in the groups given, by their places.
UnionWork measureUnionWork(const Vector<Vector<Point>>& polygons, const Vector<Vector<S32>>& groups);

/// At least the work of uniting the polygons, in whatever groups, each part of it but the crossings of each outline
/// with itself, and with the crossings found, found in a time that grows with the corners and the pairs of polygons
/// whose boxes overlap, sorting nothing but the edges of each large outline along one side, and those only up to a
/// few million pairs: where that is within a limit, so is the work itself, which need not be measured.
UnionWork boundUnionWork(const Vector<Vector<Point>>& polygons);
/// The same for polygons that are united in the groups given, by their places.
UnionWork boundUnionWork(const Vector<Vector<Point>>& polygons, const Vector<Vector<S32>>& groups);

/// At least the work of uniting the polygons at once, each part of it, the crossings of each outline with itself
/// among them, found in a few passes over the corners without pairing anything: every two edges that reach into one
/// cell of a grid across them are taken to cross. Nothing where they may be united in groups, or where their edges
/// reach across too many cells to count quickly. A level far within a limit shows so by it alone.
std::optional<UnionWork> roughlyBoundUnionWork(const Vector<Vector<Point>>& polygons);
/// The same for outlines kept elsewhere.
std::optional<UnionWork> roughlyBoundUnionWork(std::span<const Vector<Point>* const> polygons);

/// How often the edges of two polygons cross, compared only where the boxes of two edges overlap: `bound` is the
/// number of such pairs, `crossings` of the polygons' work, which their cost has already weighed. Edges far apart in
/// two large outlines whose boxes overlap, as winding walls side by side, are never compared.
S64 countCrossingsBetween(const Vector<Vector<Point>>& polygons, S64 bound);

/// How many times the outline crosses itself, counting no further once past `limit`. Takes a time that grows at most
/// as the square of its corners, and as the corners where no two edges overlap in height.
S64 countSelfCrossings(const Vector<Point>& polygon, S64 limit);

}  // namespace Vorn
