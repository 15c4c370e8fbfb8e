#include "support/client/editor_fixture.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/media/gfx/screen_info.h"

#include <SDL.h>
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

/// Following the mouse and drawing, with the whole level in view. Our own code has 16 ms for that.
void DragFrame(benchmark::State& state, Point grip)
{
    Test::EditorFixture fixture;
    EditorUserInterface& editor = fixture.edit(makeLargeLevel());
    fixture.pointAt(grip);
    fixture.keyDown(InputCode::MouseLeft);
    editor.fitViewToLevel(false);
    editor.render();

    // Without a current context OpenGL returns at once, which leaves only our own code to be timed.
    SDL_Window* window = DisplayManager::getScreenInfo()->getWindow();
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    SDL_GL_MakeCurrent(window, nullptr);

    Point step(100, 150);
    for (auto _ : state) {
        step = -step;
        fixture.moveMouse(fixture.onCanvas(grip + step));
        editor.idle(16);
        editor.render();
    }

    SDL_GL_MakeCurrent(window, context);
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
