#include "vorn/game/terrain/wall_item.h"
#include "vorn/game/terrain/wall_segment_manager.h"

#include <benchmark/benchmark.h>

namespace Vorn {
namespace {

constexpr S32 WallCount = 500;
constexpr S32 WallsPerRow = 25;

/// Lays out bent walls of three stretches each. They are 260 units across, so a closer spacing joins them all.
void addWalls(GridDatabase& level, F32 spacing)
{
    for (S32 i = 0; i < WallCount; ++i) {
        auto* wall = new WallItem;
        wall->setGeom({{0, 0}, {210, 20 + i % 7}, {180 + i % 11, 210}, {60, 170}});
        wall->offset(Point(i % WallsPerRow, i / WallsPerRow) * spacing);
        wall->computeExtendedEndPoints();
        wall->updateExtentInDatabase();
        wall->addToDatabase(&level);
    }
    level.getWallSegmentManager()->recomputeAllWallGeometry(&level);
}

/// One frame of dragging a wall in the editor, up to having the outlines to draw. The frame has 16 ms in all.
void DragOneWall(benchmark::State& state, F32 spacing)
{
    GridDatabase level;
    addWalls(level, spacing);
    auto* wall = static_cast<WallItem*>(level.getObjectByIndex(WallCount / 2 + WallsPerRow / 2));
    wall->setSelected(true);

    Point step(7, 3);
    for (auto _ : state) {
        step = -step;
        wall->offset(step);
        wall->onPointsChanged();
        state.counters["edges"] = level.getWallSegmentManager()->getWallEdgePoints()->size() / 2;
    }
}

BENCHMARK_CAPTURE(DragOneWall, apart, 400)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DragOneWall, joined, 200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Vorn
