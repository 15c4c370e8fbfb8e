#include "support/client/editor_fixture.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/media/gfx/opengl.h"

#include <benchmark/benchmark.h>

namespace Vorn {
namespace {

constexpr S32 WallCount = 500;
constexpr S32 WallsPerRow = 25;
constexpr S32 Spacing = 400;

/// Bent walls, with two items beside each. The first wall has a vertex at the origin.
std::string makeLargeLevel()
{
    constexpr const char* Items[] = {"Turret 0", "RepairItem", "ForceFieldProjector 1", "Spawn 0", "ResourceItem"};

    std::string walls;
    std::string items;
    for (S32 i = 0; i < WallCount; ++i) {
        const S32 x = i % WallsPerRow * Spacing;
        const S32 y = i / WallsPerRow * Spacing;
        walls += formatString("BarrierMaker 30 %d %d %d %d %d %d\n", x, y, x + 200, y, x + 200, y + 200);
        for (const S32 side : {0, 1})
            items += formatString("%s %d %d\n", Items[(2 * i + side) % std::size(Items)], x + 40 + 110 * side, y + 15);
    }
    return walls + items;
}

/// Following the mouse and drawing, with the whole level in view. The frame has 16 ms. An empty scissor box keeps a
/// software renderer's pixels out of the figure, though not its work on the vertices.
void DragFrame(benchmark::State& state, Point grip)
{
    Test::EditorFixture fixture;
    EditorUserInterface& editor = fixture.edit(makeLargeLevel());
    fixture.pointAt(grip);
    fixture.keyDown(InputCode::MouseLeft);
    editor.fitViewToLevel(false);

    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 0, 0);

    Point step(100, 150);
    for (auto _ : state) {
        step = -step;
        fixture.moveMouse(fixture.onCanvas(grip + step));
        editor.idle(16);
        editor.render();
    }

    if (!editor.hasUnsavedChanges())
        state.SkipWithError("Nothing was dragged");
}

/// Includes the autosave. A step has 100 ms.
void UndoStep(benchmark::State& state)
{
    Test::EditorFixture fixture;
    fixture.edit(makeLargeLevel());

    for (auto _ : state) {
        state.PauseTiming();
        fixture.press(InputCode::M);
        state.ResumeTiming();
        fixture.undo();
    }
}

BENCHMARK_CAPTURE(DragFrame, wall, Point(200, 100))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DragFrame, vertex, Point(200, 200))->Unit(benchmark::kMillisecond);
BENCHMARK(UndoStep)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Vorn
