#include "support/game/tick_timing.h"
#include "vorn/core/base/string_utils.h"

#include <benchmark/benchmark.h>

namespace Vorn::Test {
namespace {

constexpr S32 RoomSize = 600;
constexpr U32 WarmUpMs = 3000;
constexpr S32 MeasuredTicks = 1000;

/// A walled square with a pillar and a spawn point for every player or so, so that all sizes are equally crowded.
std::string makeArena(S32 playerCount)
{
    const S32 rooms = static_cast<S32>(std::ceil(std::sqrt(playerCount)));
    const S32 side = rooms * RoomSize;

    std::string level = "GameType 0 100000\nTeam Blue 0 0 1\n";
    level += formatString("BarrierMaker 50 0 0 %d 0 %d %d 0 %d 0 0\n", side, side, side, side);
    for (S32 x = RoomSize / 2; x < side; x += RoomSize)
        for (S32 y = RoomSize / 2; y < side; y += RoomSize)
            level += formatString("BarrierMaker 80 %d %d %d %d\nSpawn 0 %d %d\n", x, y, x + 80, y, x - 150, y - 150);
    return level;
}

/// The server's share of a tick, packets included, with every player flying and firing. It is in the column "Time".
/// The budget is 0.5 ms for 16 players and 5 ms for 127.
void serverTick(benchmark::State& state)
{
    const auto playerCount = static_cast<S32>(state.range(0));
    GameFixture game;
    game.host(makeArena(playerCount), true);

    Vector<HeadlessClient*> players;
    for (S32 i = 0; i < playerCount; ++i) {
        players.push_back(&game.addClient(formatString("Player%d", i)));
        game.connect(*players.back());
    }

    game.onEachTick([&] {
        for (S32 i = 0; i < players.size(); ++i) {
            const F32 heading = F32(i) + F32(game.server().getCurrentTime()) / 1500;
            players[i]->controls.set(std::cos(heading), std::sin(heading), heading * 2);
            players[i]->controls.fire = true;
        }
    });
    game.step(WarmUpMs);

    for (auto _ : state)
        state.SetIterationTime(timeServerTick(game));

    state.counters["players"] = game.server().getPlayerCount();
    state.counters["objects"] = game.server().getGameObjDatabase()->getObjectCount();
}
BENCHMARK(serverTick)->Arg(16)->Arg(127)->Iterations(MeasuredTicks)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Vorn::Test
