/*
 * Times as one figure the joining of wall outlines, the triangulation of the space between them
 * and the merging of the triangles into convex zones, for two layouts of 400 walls.
 */
#include "support/core/shapes.h"
#include "vorn/core/geometry/clipping.h"
#include "vorn/core/geometry/convex_mesh.h"
#include "vorn/core/geometry/triangulation.h"

#include <benchmark/benchmark.h>

namespace Vorn::Test {
namespace {

constexpr S32 WallCount = 400;
constexpr S32 ZoneCorners = 6;
constexpr Rect WallArea(0, 0, 8000, 8000);
constexpr Rect Bounds(-50, -50, 8050, 8050);

/// What a server does to a level before robots can find their way in it. The budget is 50 ms.
void BuildZones(benchmark::State& state, const Outlines& walls)
{
    for (auto _ : state) {
        // Made anew in each iteration, so no result carries over; building and freeing them is
        // timed too.
        PolyTree tree;
        Vector<Point> triangles;
        ConvexMesh mesh;
        // Each step reads what the one before wrote, so the first failure ends the benchmark.
        if (!unionPolygonsToTree(walls, tree) || !triangulatePolyTree(triangles, Bounds, tree, true, false) ||
            !mesh.setBounds(Bounds) || !mergeTriangles(triangles, mesh, ZoneCorners))
            return state.SkipWithError("no zones were built");

        state.counters["triangles"] = mesh.polys.size();
    }
}

BENCHMARK_CAPTURE(BuildZones, scattered, makeScatteredWalls(1, WallCount, WallArea))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BuildZones, grid, makeGridWalls(1, WallCount, WallArea, 200))->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Vorn::Test
