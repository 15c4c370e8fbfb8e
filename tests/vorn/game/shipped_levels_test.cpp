/*
 * Hosts the installed level files on a test server and checks what a player would meet in them.
 * One test runs once for each file: it loads the level, floods the robots' zones from a spawn to
 * see that the places that matter can be reached, and draws the result. The other tests take the
 * levels as a collection: the game types they cover, a cycle through them with robots, and the
 * maze that is generated anew for each game. Files that a game needs are copied into the fixture's
 * own folder before it is hosted.
 */
#include "support/core/installation.h"
#include "support/game/world_picture.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/config/folder_manager.h"
#include "vorn/game/bots/bot_nav_mesh_zone.h"
#include "vorn/game/items/force_field.h"
#include "vorn/game/rules/level_source.h"
#include "vorn/game/server/level_choice.h"
#include "vorn/game/terrain/barrier.h"
#include "vorn/game/terrain/spawn.h"
#include "vorn/game/terrain/teleporter.h"

#include <filesystem>
#include <map>
#include <set>

namespace Vorn::Test {
namespace {

constexpr const char* GeneratedLevel = "14_shifting_halls.level";
constexpr const char* Generator = "levels/shifting_halls.levelgen";

Vector<std::string> shippedLevels()
{
    return findAllLevelFilesInFolder(installedPath("levels"));
}

void hostShipped(GameFixture& game, const std::string& fileName)
{
    // Copied whichever level is hosted, so that no caller has to know which one names the
    // generator, and before hosting, since the level is loaded there.
    game.folder().write(Generator, readFile(installedPath(Generator)));
    game.host(readFile(installedPath("levels/" + fileName)));
}

/// Every place that a ship starts at or has to get to.
Vector<Point> placesOfInterest(const GameFixture& game)
{
    static const std::set<U8> types{ShipSpawnTypeNumber,  FlagSpawnTypeNumber,  CoreTypeNumber,
                                    RepairItemTypeNumber, EnergyItemTypeNumber, ResourceItemTypeNumber};
    Vector<Point> places;
    for (const QbObject* object : game.objects<QbObject>()) {
        if (types.contains(object->getObjectTypeNumber()))
            places.push_back(object->getPos());
        else if (isZoneType(object->getObjectTypeNumber()))
            places.push_back(object->getCentroid());
    }
    // Both ends count: the entrance has to be reached, and the exit must not lead into a closed
    // pocket. Destination 0 stands for the exits.
    for (const Teleporter* teleporter : game.objects<Teleporter>()) {
        places.push_back(teleporter->getPos());
        places.push_back(teleporter->getDest(0));
    }
    return places;
}

// Flood fill over the links between zones. A zone is opened only when its insertion into the set
// succeeds, so loops in the mesh end: if 3 links to 5, and 5 to 3 and 7, the result is {3, 5, 7}
// and 3 is not opened again. The start must be a valid index into the server's zones.
std::set<U16> zonesReachableFrom(const ServerGame& server, U16 start)
{
    std::set<U16> reached{start};
    for (Vector<U16> open{start}; !open.empty();) {
        const BotNavMeshZone* zone = server.getBotZones()[open.back()];
        open.pop_back();
        for (const NeighboringZone& link : zone->getNeighbors())
            if (reached.insert(link.zoneId).second)
                open.push_back(link.zoneId);
    }
    return reached;
}

void expectPlayable(const GameFixture& game)
{
    const ServerGame& server = game.server();
    const U16 start = server.getBotZoneAt(game.object<Spawn>().getPos());
    // A failure here leaves this function alone, and the caller goes on. Without the check, the
    // search would use NoZone as an index.
    ASSERT_NE(start, BotNavMeshZone::NoZone);
    const std::set<U16> reachable = zonesReachableFrom(server, start);

    for (const Point& place : placesOfInterest(game)) {
        EXPECT_TRUE(reachable.contains(server.getBotZoneAt(place))) << "No way to " << place.toString();
        // A place can lie in a reachable zone and still be too tight, so a circle of a ship's
        // radius around it must clear each wall.
        for (const Barrier* wall : game.objects<Barrier>())
            EXPECT_FALSE(wall->circleIntersectsObject(place, Ship::CollisionRadius)) << "Wall at " << place.toString();
    }

    // This point is one ship radius beyond the top left corner of the world on both axes. If the
    // flood gets to its zone, there is a gap in the outer walls.
    const Point outside = server.getWorldExtents().min - Point(Ship::CollisionRadius, Ship::CollisionRadius);
    EXPECT_FALSE(reachable.contains(server.getBotZoneAt(outside))) << "The level leaks";
}

class ShippedLevelTest : public GamePictureTest, public testing::WithParamInterface<std::string>
{};

TEST_P(ShippedLevelTest, LoadsCleanlyAndIsPlayable)
{
    // Both captures start before the level is hosted, so that they hold what loading it logs.
    const LogCapture complaints(Qor::LogError | Qor::LogWarning | Qor::LogLevelError);
    const LogCapture noticesToAll(Qor::LogPlatform);
    hostShipped(*this, GetParam());
    expectPlayable(*this);

    std::map<S32, S32> spawnsOfTeam;
    for (const Spawn* spawn : objects<Spawn>())
        ++spawnsOfTeam[spawn->getTeam()];
    // Multiplying avoids a rounded division: 8 spawns for 2 teams need 4 each, as 4 * 2 is 8,
    // while 7 spawns fail whatever the split. A team without spawns counts as 0, and a spawn of no
    // listed team raises the total and so fails the check too.
    for (S32 team = 0; team < server().getTeamCount(); ++team)
        EXPECT_EQ(spawnsOfTeam[team] * server().getTeamCount(), objects<Spawn>().size()) << "team " << team;

    // The line runs from the item to 2 units behind it, against its normal. Something has to block
    // it, or the item hangs in the open.
    for (const EngineeredItem* item : objects<EngineeredItem>())
        EXPECT_FALSE(server().getGameObjDatabase()->pointCanSeePoint(item->getPos(),
                                                                     item->getPos() - item->getAnchorNormal() * 2))
            << "On no wall: " << item->toLevelCode();

    HeadlessClient& player = join("Ann");
    revealWorld(player);
    drawWorld(player).save("level_" + stripExtension(GetParam()));
    // Compared last, so that complaints from joining and drawing count as well. The platform
    // notices are the only text allowed, which is why the other side is not simply an empty
    // string.
    EXPECT_EQ(complaints.text(), noticesToAll.text());
}

// GoogleTest takes only letters, digits and underscores in these names, so the dot of the
// extension has to go: 14_shifting_halls.level becomes 14_shifting_halls.
INSTANTIATE_TEST_SUITE_P(All, ShippedLevelTest, testing::ValuesIn(shippedLevels()),
                         [](const auto& level) { return stripExtension(level.param); });

class ShippedLevelsTest : public GameTest
{};

TEST_F(ShippedLevelsTest, CoverEveryGameType)
{
    std::map<std::string, S32> levelsOfType;
    for (const std::string& fileName : shippedLevels()) {
        hostShipped(*this, fileName);
        ++levelsOfType[gameType().getClassName()];
    }

    // The size has to be checked before the lookups below, because operator[] adds an entry for a
    // type that is missing.
    EXPECT_EQ(levelsOfType.size(), 9u);
    EXPECT_GE(levelsOfType["GameType"], 3);
    EXPECT_GE(levelsOfType["CTFGameType"], 3);
}

TEST_F(ShippedLevelsTest, ALonePlayerWithRobotsPlaysEveryOneOfThemBesideALevelOfHisOwn)
{
    // As the editor saves a level whose player counts were left at N/A.
    const std::string ownLevel =
        "LevelFormat 2\nGameType 10 8\nLevelName Own\nTeam Blue 0 0 1\nMinPlayers\nMaxPlayers\n"
        "Spawn 0 0 0\n";
    for (const std::string& fileName : shippedLevels())
        folder().write("levels/" + fileName, readFile(installedPath("levels/" + fileName)));
    folder().write(Generator, readFile(installedPath(Generator)));
    ini().addRobots = true;
    ini().minBalancedPlayers = 4;

    // Before the shipped levels in the folder's order, and after them.
    for (const std::string ownFile : {"00_own.level", "own.level"}) {
        SCOPED_TRACE(ownFile);
        const std::string own = folder().write("levels/" + ownFile, ownLevel);
        hostSource(LevelSource::chooseLevelSource(settings(), settings().getFolderManager()->levelDir));
        joinAsHost("Ann");
        ASSERT_EQ(server().getLevelCount(), static_cast<S32>(shippedLevels().size()) + 1);

        std::set<std::string> played{server().getCurrentLevelFileName()};
        // One change more than a full round needs, counting the level that is already being
        // played. Repeats do no harm, as the names go into a set. Robots are checked before each
        // change, so the first level is covered too.
        for (S32 change = 0; change < server().getLevelCount(); ++change) {
            ASSERT_GT(server().getRobotCount(), 0);
            server().cycleLevel(NEXT_LEVEL);
            played.insert(server().getCurrentLevelFileName());
        }

        for (const std::string& fileName : shippedLevels())
            EXPECT_TRUE(played.contains(fileName)) << fileName;
        EXPECT_TRUE(played.contains(ownFile));
        endGames();
        // Without this the second pass would find both own levels and fail the count of shipped
        // levels plus one.
        std::filesystem::remove(own);
    }
}

TEST_F(ShippedLevelsTest, TheGeneratorBuildsAnotherPlayableMazeEachTime)
{
    constexpr size_t Rounds = 5;
    std::set<std::string> mazes;
    for (size_t round = 0; round < Rounds; ++round) {
        hostShipped(*this, GeneratedLevel);
        expectPlayable(*this);

        std::string maze;
        // The extents of all walls, strung together in order, serve as the fingerprint of a maze.
        // Two equal mazes would fall together in the set and leave fewer than five.
        for (const Barrier* wall : objects<Barrier>())
            maze += wall->getExtent().toString();
        mazes.insert(maze);
    }
    EXPECT_EQ(mazes.size(), Rounds) << log().text();

    HeadlessClient& ann = join("Ann");
    // Ann stays in the last maze hosted above. She goes to the middle, away and back again, and
    // the single chat line shows that the second arrival is not announced.
    for (const Point& place : {Point(0, 0), Point(300, 0), Point(0, 0)})
        touch(ann, place);
    ASSERT_EQ(ann.chat.size(), 1) << log().text();
    EXPECT_EQ(ann.chat[0].text, "Ann is the first to reach the heart of the maze.");
}

}  // namespace
}  // namespace Vorn::Test
