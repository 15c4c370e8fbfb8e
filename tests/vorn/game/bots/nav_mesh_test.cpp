#include "support/core/shapes.h"
#include "support/game/robot_match.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/bots/a_star.h"
#include "vorn/game/bots/bot_nav_mesh_zone.h"
#include "vorn/game/bots/obstacle_outlines.h"

#include <array>
#include <functional>

namespace Vorn::Test {
namespace {

/// A closed room around the origin, and an item that stretches the level well beyond it.
const std::string Cell = std::string(OpenArena) + "TestItem 1200 0\n"
                                                  "BarrierMaker 50 -300 -300 300 -300 300 300 -300 300 -300 -300\n";

/// Square pillars of 30 in rows, from and to the same places across and down.
std::string pillars(S32 from, S32 to, S32 spacing)
{
    std::string level = OpenArena;
    for (S32 x = from; x < to; x += spacing)
        for (S32 y = from; y < to; y += spacing)
            level += formatString("PolyWall %d %d %d %d %d %d %d %d\n", x, y, x + 30, y, x + 30, y + 30, x, y + 30);
    return level;
}

class NavMeshTest : public GameTest
{
protected:
    Vector<Point> findPath(const Point& from, const Point& to) const
    {
        constexpr F32 Reach = 30;
        const BotNavMeshZone* start = findZoneContaining(*server().getBotZoneDatabase(), from, Reach);
        const BotNavMeshZone* target = findZoneContaining(*server().getBotZoneDatabase(), to, Reach);
        if (!start || !target)
            return {};
        return AStar::findPath(server().getBotZones(), start->getZoneId(), target->getZoneId(), to);
    }

    bool isInAZone(const Point& point) const { return server().getBotZoneAt(point) != BotNavMeshZone::NoZone; }
};

TEST_F(NavMeshTest, OpenSpaceIsOneZone)
{
    host();

    EXPECT_TRUE(log().contains("Built 1 navigation zones!"));
    const Point centre = server().getBotZones()[0]->getCenter();
    EXPECT_EQ(findPath({0, 0}, {5, 5}), (Vector<Point>{{5, 5}, centre, centre}));
    EXPECT_FALSE(server().getBotZones()[0]->getFill()->empty());
}

TEST_F(NavMeshTest, ZonesKeepAShipsRadiusFromWalls)
{
    host(Cell);

    EXPECT_TRUE(isInAZone({0, 248}));
    EXPECT_FALSE(isInAZone({0, 254}));
    EXPECT_FALSE(isInAZone({346, 0}));
    EXPECT_TRUE(isInAZone({352, 0}));
}

TEST_F(NavMeshTest, PathLeadsAroundWalls)
{
    host(Cell + "TestItem -1200 0");

    const Vector<Point> path = findPath({-1000, 0}, {1000, 0});

    ASSERT_GT(path.size(), 3);
    EXPECT_EQ(path.front(), Point(1000, 0));
    EXPECT_EQ(path.back(), path[path.size() - 2]);
    for (S32 i = 1; i < path.size(); ++i)
        EXPECT_TRUE(server().getGameObjDatabase()->pointCanSeePoint(path[i - 1], path[i])) << i;
}

TEST(AStarTest, OfTwoZonesEquallyFarTheNewestIsTriedFirst)
{
    // A start with two ways round to the target, each as far from it as the other.
    const auto square = [](F32 x, F32 y) { return Vector<Point>{{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}}; };
    std::array zones{BotNavMeshZone(0, square(0, 0), false), BotNavMeshZone(1, square(100, 100), false),
                     BotNavMeshZone(2, square(100, -100), false), BotNavMeshZone(3, square(200, 0), false)};
    const auto link = [&](S32 from, S32 to, const Point& border) {
        NeighboringZone neighbor;
        neighbor.zoneId = static_cast<U16>(to);
        neighbor.borderCenter = border;
        zones[from].addNeighbor(neighbor);
    };
    link(0, 1, {50, 50});
    link(0, 2, {50, -50});
    link(1, 3, {150, 50});
    link(2, 3, {150, -50});

    const Vector<BotNavMeshZone*> byId{&zones[0], &zones[1], &zones[2], &zones[3]};
    const Vector<Point> path = AStar::findPath(byId, 0, 3, {205, 5});

    EXPECT_EQ(path, (Vector<Point>{{205, 5}, {205, 5}, {150, -50}, {105, -95}, {50, -50}, {5, 5}, {5, 5}}));
}

TEST_F(NavMeshTest, ZonesListTheirBordersInTheOrderOfTheMesh)
{
    // The zone that runs along a border from its lower-numbered corner found it, at that corner of its outline; the
    // zone ids follow the mesh, so each zone's links are in the order of who found them and where.
    host(pillars(-300, 300, 150));
    const Vector<BotNavMeshZone*>& zones = server().getBotZones();
    ASSERT_GT(zones.size(), 10);

    const auto cornerRunningTo = [&](const BotNavMeshZone& zone, const NeighboringZone& link) {
        const Vector<Point>& outline = *zone.getOutline();
        for (S32 i = 0; i < outline.size(); ++i)
            if (outline[i] == link.borderStart && outline[(i + 1) % outline.size()] == link.borderEnd)
                return i;
        return -1;
    };
    for (const BotNavMeshZone* zone : zones) {
        std::pair<S32, S32> previous{-1, -1};
        for (const NeighboringZone& link : zone->getNeighbors()) {
            std::pair<S32, S32> finder{zone->getZoneId(), cornerRunningTo(*zone, link)};
            if (finder.second < 0)
                finder = {link.zoneId, cornerRunningTo(*zones[link.zoneId], link)};
            ASSERT_GE(finder.second, 0) << zone->getZoneId();
            EXPECT_LT(previous, finder) << "zone " << zone->getZoneId() << " to " << link.zoneId;
            previous = finder;
        }
    }
}

TEST_F(NavMeshTest, TeleporterLinksOneWay)
{
    host(Cell);
    EXPECT_TRUE(findPath({0, 0}, {1000, 0}).empty());

    host(Cell + "Teleporter 150 150 800 0");
    EXPECT_TRUE(findPath({0, 0}, {1000, 0}).contains(Point(150, 150)));
    EXPECT_TRUE(findPath({1000, 0}, {0, 0}).empty());
}

TEST_F(NavMeshTest, HugeLevelGetsNoZones)
{
    host(std::string(OpenArena) + "TestItem 65500 0");

    EXPECT_TRUE(log().contains("Level too big for zone generation! (max allowed dimension is 65535)"));
    EXPECT_TRUE(gameType().didBotZoneCreationFail());
    EXPECT_TRUE(server().getBotZones().empty());
}

TEST_F(NavMeshTest, ZonesBeyondTheLimitAreLinkedToNothing)
{
    // Each closed cell of the grid is one zone, and a pillar cuts some of them into several.
    constexpr S32 CellSize = 400;
    constexpr S32 GridSize = 100 * CellSize;
    std::string level = OpenArena;
    for (S32 at = 0; at <= GridSize; at += CellSize) {
        level += formatString("BarrierMaker 20 0 %d %d %d\nBarrierMaker 20 %d 0 %d %d\n", at, GridSize, at, at, at,
                              GridSize);
        if (at < GridSize)
            level += formatString("BarrierMaker 20 %d %d %d %d\n", at + 190, at + 200, at + 210, at + 200);
    }
    host(level, true);

    const Vector<BotNavMeshZone*>& zones = server().getBotZones();
    ASSERT_EQ(zones.size(), BotNavMeshZone::MaxZones);
    for (const BotNavMeshZone* zone : zones) {
        for (const NeighboringZone& link : zone->getNeighbors()) {
            ASSERT_NE(link.zoneId, zone->getZoneId());
            ASSERT_TRUE(zone->getExtent().intersectsOrBorders(zones[link.zoneId]->getExtent()));
        }
    }
}

TEST_F(NavMeshTest, AForestOfPillarsGetsItsZones)
{
    // Some 23,000 triangles, whose corners would overflow the mesh's indices three times over were they not shared.
    host(pillars(-3000, 3000, 125), true);

    EXPECT_FALSE(gameType().didBotZoneCreationFail());
    EXPECT_FALSE(log().contains("problems with bot nav zone creation"));
    EXPECT_EQ(server().getBotZones().size(), BotNavMeshZone::MaxZones);
}

TEST_F(NavMeshTest, PillarsTooManyForTheMeshAreToldBeforeTheirSpaceIsCut)
{
    // 6,724 pillars: the space between them falls into 67,242 triangles, more than the mesh can number, and cutting
    // it only to find that out took longer than all the rest of the zones.
    host(pillars(-4100, 4100, 100), true);

    EXPECT_TRUE(log().contains(
        "Too many obstacles for zone generation! (the free space falls into 67242 triangles, max allowed is 65535)"));
    EXPECT_FALSE(log().contains("problems with bot nav zone creation"));
    EXPECT_TRUE(gameType().didBotZoneCreationFail());
    EXPECT_TRUE(server().getBotZones().empty());
}

/// Small walls in the cells of a grid, apart, in a frame that joins all their robots' outlines into one, with a turret
/// or a force-field projector on some: their outlines are united in groups.
std::string framedCells(S32 side)
{
    constexpr S32 Cell = 200;
    std::string level = OpenArena;
    const S32 far = side * Cell + 20;
    level += formatString("BarrierMaker 40 -20 -20 %d -20 %d %d -20 %d -20 -20\n", far, far, far, far);
    for (S32 i = 0; i < side * side; i++) {
        const S32 x = i % side * Cell;
        const S32 y = i / side * Cell;
        level += "BarrierMaker 10";
        for (S32 j = 0; j < 6; j++)
            level += formatString(" %d %d", x + 20 + j * 32, y + 60 + (i + j) % 7 * 10);
        level += "\n";
        if (i % 3 == 0)
            level += formatString(i % 2 ? "Turret 0 %d %d 10\n" : "ForceFieldProjector 0 %d %d 5\n", x + 20, y + 94);
    }
    return level;
}

TEST_F(NavMeshTest, TheRobotsOutlinesOfALoadAreGrownAndUnitedOnceAndCutTheZonesThatTheyAlwaysCut)
{
    // The walls are weighed with the robots' outlines, and the zones cut from what the weighing made of them. In
    // groups, the outlines of each are united once: the order in which the obstacles are listed decides the zones. A
    // shipped level is hosted last, from its folder.
    struct Case
    {
        std::string name;
        std::function<ServerGame&()> host;
        S64 unitedInGroups;
    };
    const Vector<Case> cases{
        {"framed cells", [&]() -> ServerGame& { return host(framedCells(40), true); }, 1},
        {"shipped", [&]() -> ServerGame& { return hostShippedLevel(*this, getShippedLevelNames()[0]); }, 0},
    };
    for (const Case& test : cases) {
        const S64 grown = ObstacleOutlines::work.grown;
        const S64 united = ObstacleOutlines::work.unitedInGroups;
        ServerGame& game = test.host();
        ASSERT_FALSE(game.getBotZones().empty()) << test.name << log().text();
        EXPECT_EQ(ObstacleOutlines::work.grown - grown, 1) << test.name;
        EXPECT_EQ(ObstacleOutlines::work.unitedInGroups - united, test.unitedInGroups) << test.name;

        GridDatabase anew(false);
        Vector<BotNavMeshZone*> zones;
        ASSERT_TRUE(
            BotNavMeshZone::buildBotMeshZones(anew, zones, *game.getGameObjDatabase(), game.getWorldExtents(), false));
        ASSERT_EQ(zones.size(), game.getBotZones().size()) << test.name;
        for (S32 i = 0; i < zones.size(); i++) {
            const BotNavMeshZone& kept = *game.getBotZones()[i];
            ASSERT_EQ(*zones[i]->getOutline(), *kept.getOutline()) << test.name << " zone " << i;
            ASSERT_EQ(zones[i]->getNeighbors().size(), kept.getNeighbors().size()) << test.name << " zone " << i;
            for (S32 j = 0; j < kept.getNeighbors().size(); j++) {
                EXPECT_EQ(zones[i]->getNeighbors()[j].zoneId, kept.getNeighbors()[j].zoneId);
                EXPECT_EQ(zones[i]->getNeighbors()[j].borderStart, kept.getNeighbors()[j].borderStart);
            }
        }
    }
}

TEST_F(NavMeshTest, EveryShippedSpawnHasAWayToEveryObjective)
{
    const Vector<U8> objectives{FlagTypeNumber, FlagSpawnTypeNumber,      GoalZoneTypeNumber,  NexusTypeNumber,
                                CoreTypeNumber, SoccerBallItemTypeNumber, ShipSpawnTypeNumber, RepairItemTypeNumber};

    for (const std::string& level : getShippedLevelNames()) {
        const GridDatabase& world = *hostShippedLevel(*this, level).getGameObjDatabase();
        for (const QbObject* spawn : world.query(ShipSpawnTypeNumber)) {
            for (const QbObject* objective : world.query(objectives))
                EXPECT_FALSE(findPath(spawn->getPos(), objective->getScriptPos()).empty())
                    << level << ": from " << spawn->getPos().toString() << " to " << objective->toLevelCode();
        }
    }
}

}  // namespace
}  // namespace Vorn::Test
