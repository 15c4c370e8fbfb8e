#include "support/game/game_fixture.h"
#include "vorn/game/weapons/burst.h"
#include "vorn/game/weapons/spy_bug.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace Vorn::Test {
namespace {

constexpr S32 MeasuredChains = 3000;
constexpr U32 ClearedAfterMs = 150;  // the chain's ordnance is deleted in this time
/// Long enough for every chain to go off, so that no level change falls among them.
constexpr const char* LongArena = "GameType 1000 8\nLevelName Arena\nTeam Blue 0 0 1\nSpawn 0 0 0\n";

enum class Layout
{
    Line,     ///< 10 bursts 150 units apart, a spy bug beside each: each blast finds a few objects
    Cluster,  ///< 8 bursts 30 units apart: each blast finds them all
};

Vector<Burst*> lay(ServerGame& server, Ship& owner, Layout layout)
{
    Vector<Burst*> bursts;
    const auto add = [&](MoveItem* item) { item->addToGame(&server, server.getGameObjDatabase()); };
    const S32 count = layout == Layout::Line ? 10 : 8;
    for (S32 i = 0; i < count; ++i) {
        const Point pos = layout == Layout::Line
                              ? Point(1000 + 150 * static_cast<F32>(i), 1000)
                              : Point(1000 + 30 * static_cast<F32>(i % 4), 1000 + 30 * static_cast<F32>(i / 4));
        bursts.push_back(new Burst(pos, {}, &owner, Burst::Radius));
        add(bursts.back());
        if (layout == Layout::Line)
            add(new SpyBug(pos + Point(0, 40), &owner));
    }
    return bursts;
}

/// A chain of the size that fair play sets off, from the first burst's explosion until the last blast is dealt, all
/// within the one call. It is in the column "Time"; the player's ship is out of reach.
void fairChainOfBlasts(benchmark::State& state)
{
    const auto layout = static_cast<Layout>(state.range(0));
    GameFixture game;
    game.host(LongArena, true);
    Ship& owner = game.ship(game.join("Ann"));

    for (auto _ : state) {
        const Vector<Burst*> bursts = lay(game.server(), owner, layout);
        const auto start = std::chrono::steady_clock::now();
        bursts[0]->explode(bursts[0]->getPos());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());

        state.PauseTiming();
        game.step(ClearedAfterMs);
        state.ResumeTiming();
    }
    state.counters["left"] = static_cast<double>(game.objects<Burst>().size());
}
BENCHMARK(fairChainOfBlasts)
    ->Arg(static_cast<S32>(Layout::Line))
    ->Arg(static_cast<S32>(Layout::Cluster))
    ->Iterations(MeasuredChains)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Vorn::Test
