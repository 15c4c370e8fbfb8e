#include "support/client/client_fixture.h"
#include "support/game/tick_timing.h"
#include "vorn/media/gfx/opengl.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/video_system.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

namespace Vorn::Test {
namespace {

constexpr S32 ShipCount = 16;
constexpr U32 FrameMs = 16;
constexpr U32 WarmUpMs = 8000;
constexpr S32 MeasuredFrames = 600;

/// No larger than the view, so that the whole fight is drawn.
constexpr const char* Pit = "GameType 0 100000\nTeam Blue 0 0 1\n"
                            "BarrierMaker 50 -500 -380 500 -380 500 380 -500 380 -500 -380\n"
                            "BarrierMaker 60 -200 -40 -200 40\nBarrierMaker 60 200 -40 200 40\n"
                            "Spawn 0 -400 -280\nSpawn 0 400 -280\nSpawn 0 -400 280\nSpawn 0 400 280\nSpawn 0 0 0\n";

void startFight(ClientFixture& game)
{
    game.hostAndPlay(Pit);
    for (S32 i = 1; i < ShipCount; ++i)
        game.server().addBot({}, ClientClass::RobotAddedByPlayer);

    // The player sprays shots about, which also keeps him from being taken for absent.
    game.onEachTick([&game] { game.moveMouse({game.server().getCurrentTime() / 10 % 800, 100}); });
    game.keyDown(game.keyFor(BindingName::Fire));
    game.step(WarmUpMs);
    game.render();
}

void tickServer(ClientFixture& game)
{
    game.beginTick(FrameMs);
    game.server().idle(FrameMs);
}

void runClientFrame(ClientFixture& game)
{
    game.client().idle(FrameMs);
    VideoSystem::clearFrame();
    game.ui().renderCurrentUI();
    glFinish();
}

/// Without a current context OpenGL returns at once, which leaves only our own code to be timed.
F64 measureOwnMsPerFrame(ClientFixture& game)
{
    SDL_Window* window = DisplayManager::getScreenInfo()->getWindow();
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    SDL_GL_MakeCurrent(window, nullptr);

    F64 seconds = 0;
    for (S32 frame = 0; frame < MeasuredFrames; ++frame) {
        tickServer(game);
        const F64 start = threadSeconds();
        runClientFrame(game);
        seconds += threadSeconds() - start;
    }

    SDL_GL_MakeCurrent(window, context);
    return 1000 * seconds / MeasuredFrames;
}

/// The client's tick and the drawing, to the last pixel. The budget is 16 ms under a software renderer, whose threads
/// "CPU" adds up, and 2 ms for "own_ms".
void fightFrame(benchmark::State& state)
{
    ClientFixture game;
    startFight(game);

    for (auto _ : state) {
        state.PauseTiming();
        tickServer(game);
        state.ResumeTiming();
        runClientFrame(game);
    }

    state.counters["own_ms"] = measureOwnMsPerFrame(game);
    state.counters["players"] = game.client().getClientCount();
}
BENCHMARK(fightFrame)->Iterations(MeasuredFrames)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Vorn::Test
