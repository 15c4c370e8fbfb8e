#include "support/game/game_fixture.h"
#include "support/game/robot_match.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/bots/bot_nav_mesh_zone.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/server/server_game.h"
#include "vorn/game/terrain/barrier.h"

#include <benchmark/benchmark.h>

#include <random>

namespace Vorn::Test {
namespace {

/// A fair maze: a small wall of 4 to 20 points in each of 2,000 cells, none touching another, in a frame, with a
/// turret or a force-field projector on some of the straight ones.
std::string fairMaze()
{
    constexpr S32 Columns = 50;
    constexpr S32 Cells = 1999;
    constexpr S32 Cell = 200;
    std::mt19937 random(7);
    std::string level = "LevelFormat 2\nCTFGameType 10 3\nLevelName Maze\nTeam Blue 0 0 1\nTeam Red 1 0 0\n"
                        "BarrierMaker 40 -20 -20 10020 -20 10020 8020 -20 8020 -20 -20\n";
    S32 straight = 0;
    for (S32 i = 0; i < Cells; i++) {
        const S32 x = i % Columns * Cell;
        const S32 y = i / Columns * Cell;
        const S32 corners = 4 + static_cast<S32>(random() % 17);
        const bool isStraight = straight < 600 && (i % Columns + i / Columns) % 3 == 0;
        level += "BarrierMaker 10";
        for (S32 j = 0; j < corners; j++)
            level += formatString(" %d %d", x + 20 + j * 160 / (corners - 1),
                                  isStraight ? y + 100 : y + 60 + static_cast<S32>(random() % 81));
        level += "\n";
        if (isStraight)
            level += formatString(straight++ % 2 ? "Turret 0 %d %d 10\n" : "ForceFieldProjector 0 %d %d 5\n", x + 100,
                                  y + 94);
    }
    return level + "Spawn 0 10 10\nSpawn 1 9990 7990\n";
}

/// Weighs a level's walls and the robots' outlines once, as a server does once it has loaded, joins the robots'
/// outlines to cut untriangulated zones from the space between, and, where `drawEdges`, joins the walls to draw their
/// edges, as a client does once it has them.
void weighAndJoin(benchmark::State& state, bool drawEdges)
{
    const Vector<std::string> levels = getShippedLevelNames();
    const S32 index = static_cast<S32>(state.range(0));
    GameFixture game;
    ServerGame& server = index < levels.size() ? hostShippedLevel(game, levels[index]) : game.host(fairMaze(), true);
    GridDatabase zoneDatabase(false);
    Vector<BotNavMeshZone*> zones;
    bool built = false;
    for (auto _ : state) {
        std::optional<ObstacleOutlines> weighed;
        if (!server.getGameType()->findWallExcess(&weighed).empty())
            return state.SkipWithError("the level's walls were refused");
        if (drawEdges)
            Barrier::prepareRenderingGeometry(&server);
        built = BotNavMeshZone::buildBotMeshZones(zoneDatabase, zones, *server.getGameObjDatabase(),
                                                  server.getWorldExtents(), false, weighed ? &*weighed : nullptr);
    }
    // The fair maze has more free space than the robots' zones may be cut into.
    state.SetLabel(std::string(index < levels.size() ? levels[index] : "fair maze") + (built ? "" : ", no zones"));
}

/// A server's part and a client's together.
void weighAndJoinWalls(benchmark::State& state)
{
    weighAndJoin(state, true);
}
BENCHMARK(weighAndJoinWalls)->DenseRange(0, getShippedLevelNames().size())->Unit(benchmark::kMillisecond);

/// What a dedicated server alone pays: it draws no edges.
void weighAndJoinWallsOnServer(benchmark::State& state)
{
    weighAndJoin(state, false);
}
BENCHMARK(weighAndJoinWallsOnServer)->DenseRange(0, getShippedLevelNames().size())->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Vorn::Test
