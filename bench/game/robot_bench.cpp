/*
 * Times the building of robots' navigation zones, single server ticks under load and whole matches
 * between robots. The two tick benchmarks count only the seconds that timeServerTick returns, so
 * hosting, joining and steering stay out of their figures. The other two are timed by the library
 * around the loop body, so a match's figure includes hosting its level.
 */
#include "support/game/robot_match.h"
#include "support/game/tick_timing.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/bots/bot_nav_mesh_zone.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <random>

namespace Vorn::Test {
namespace {

/// Target: at most 100 ms.
void navigationMeshOf400Walls(benchmark::State& state)
{
    // The fixed seed repeats the same walls from run to run with one build; another standard
    // library may map the numbers to other coordinates.
    std::mt19937 random(1);
    const auto draw = [&](S32 low, S32 high) { return std::uniform_int_distribution(low, high)(random); };

    std::string level = OpenArena;
    for (S32 wall = 0; wall < 400; ++wall) {
        const Point start(draw(0, 8000), draw(0, 8000));
        const Point end = start + Point(draw(-300, 300), draw(-300, 300));
        level += "BarrierMaker 40 " + start.toLevelCode() + " " + end.toLevelCode() + "\n";
    }

    GameFixture game;
    const ServerGame& server = game.host(level);
    GridDatabase zoneDatabase(false);
    Vector<BotNavMeshZone*> zones;
    for (auto _ : state)
        BotNavMeshZone::buildBotMeshZones(zoneDatabase, zones, *server.getGameObjDatabase(), server.getWorldExtents(),
                                          true);
    state.counters["zones"] = zones.size();
}
BENCHMARK(navigationMeshOf400Walls)->Unit(benchmark::kMillisecond);

/// Target: at most 1 ms of the server's own time a tick, within 64 MB. The memory includes that of the clients.
void tickWith32RobotsAnd16Clients(benchmark::State& state)
{
    GameFixture game;
    ServerGame& server = hostShippedLevel(game, "02_twin_harbours.level");
    game.gameType().setWinningScore(1000);

    Vector<HeadlessClient*> players;
    for (S32 i = 0; i < 16; ++i)
        players.push_back(&game.join(formatString("Player%d", i)));
    for (S32 i = 0; i < 32; ++i)
        server.addBot({}, ClientClass::RobotAddedByPlayer);

    F32 angle = 0;
    for (auto _ : state) {
        for (HeadlessClient* player : players) {
            // All players share the angle: each aims 0.001 rad past the one before, so with 16 of
            // them a player turns 0.016 rad a tick, or 48 rad in 3000 ticks.
            angle += 0.001f;
            player->controls = Move(std::cos(angle), std::sin(angle), angle);
            player->controls.fire = true;
        }
        state.SetIterationTime(timeServerTick(game));
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB, so 65536 becomes 64. It is the peak of the whole process, and
    // benchmarks run earlier in it count too.
    state.counters["peakMB"] = static_cast<F64>(usage.ru_maxrss) / 1024;
}
BENCHMARK(tickWith32RobotsAnd16Clients)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3000);

/// What one more robot costs: the difference between the two counts, over the robots between them. A tick is 10 ms.
void tickWithOnePlayerAndRobots(benchmark::State& state)
{
    GameFixture game;
    ServerGame& server = hostShippedLevel(game, "02_twin_harbours.level");
    game.gameType().setWinningScore(1000);
    game.join("Player");
    for (S32 i = 0; i < state.range(0); ++i)
        server.addBot({}, ClientClass::RobotAddedByPlayer);

    for (auto _ : state)
        state.SetIterationTime(timeServerTick(game));
}
// The divisor is 32 - 8 = 24: ticks of 0.20 ms and 0.68 ms would make 0.02 ms a robot.
BENCHMARK(tickWithOnePlayerAndRobots)
    ->Arg(8)
    ->Arg(32)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3000);

/// Each should end with a score, and with no robot stuck for 10 s.
void wholeMatch(benchmark::State& state)
{
    const Vector<std::string> levels = getShippedLevelNames();
    for (auto _ : state) {
        GameFixture game;
        const std::string& level = levels[static_cast<S32>(state.range(0))];
        hostShippedLevel(game, level);
        RobotMatch match(game);
        match.play();

        // This marks the run as failed but doesn't leave the body, so the label is still set.
        if (game.log().contains("ERROR"))
            state.SkipWithError(game.log().text().c_str());
        state.SetLabel(formatString("%s: score %d after %u s, longest standstill %u ms at %s", level.c_str(),
                                    match.getObjectiveScore(), match.getElapsedMs() / 1000,
                                    match.getLongestStandstillMs(), match.getStandstillPos().toString().c_str()));
    }
}
// DenseRange includes its upper end, hence the - 1. The names are listed here at registration and
// again in the run, and the index relies on both lists agreeing.
BENCHMARK(wholeMatch)->DenseRange(0, getShippedLevelNames().size() - 1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace Vorn::Test
