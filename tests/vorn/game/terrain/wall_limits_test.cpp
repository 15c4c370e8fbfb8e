#include "vorn/game/terrain/wall_limits.h"

#include "support/core/build_speed.h"
#include "support/core/thread_clock.h"
#include "support/game/game_fixture.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/terrain/barrier.h"
#include "vorn/game/terrain/wall_rec.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>

namespace Vorn::Test {
namespace {

std::string level(const std::string& name, const std::string& moreLines = "")
{
    return "GameType 10 8\nLevelName " + name + "\nTeam Blue 0 0 1\nSpawn 0 0 0\n" + moreLines;
}

/// Thin walls side by side, each a little lower than the last. They are apart, so joining them changes none, but the
/// robots' outlines around them meet, and the clipping library goes through them all at every corner.
Vector<WallRec> stripes(S32 count, F32 step = 0.37f)
{
    Vector<WallRec> walls;
    for (S32 i = 0; i < count; i++) {
        const F32 x = static_cast<F32>(i * 4);
        const F32 y = static_cast<F32>(i) * step;
        walls.push_back(WallRec(2, false, {x, y - 1000, x, y + 1000}));
    }
    return walls;
}

std::string toLines(const Vector<WallRec>& walls)
{
    std::string lines;
    for (const WallRec& wall : walls) {
        lines += wall.solid ? "PolyWall" : "BarrierMaker " + std::to_string(static_cast<S32>(wall.width));
        for (const F32 coordinate : wall.coordinates)
            lines += " " + std::to_string(coordinate);
        lines += "\n";
    }
    return lines;
}

Vector<F32> circle(S32 corners, F32 radius, Point centre = {})
{
    Vector<F32> coordinates;
    for (S32 i = 0; i < corners; i++) {
        const F32 angle = 2 * std::numbers::pi_v<F32> * static_cast<F32>(i) / static_cast<F32>(corners);
        coordinates.push_back(centre.x + radius * std::cos(angle));
        coordinates.push_back(centre.y + radius * std::sin(angle));
    }
    return coordinates;
}

/// A solid wall drawn corner to nearly opposite corner, each of its edges crossing nearly every other.
Vector<F32> star(S32 corners, F32 radius, Point centre = {})
{
    Vector<F32> coordinates;
    const S32 step = corners / 2 - 1;
    for (S32 i = 0; i < corners; i++) {
        const F32 angle =
            2 * std::numbers::pi_v<F32> * static_cast<F32>(i * step % corners) / static_cast<F32>(corners);
        coordinates.push_back(centre.x + radius * std::cos(angle));
        coordinates.push_back(centre.y + radius * std::sin(angle));
    }
    return coordinates;
}

/// A solid wall whose long edges run to and fro across its width, down a square, and close along its left side.
Vector<F32> sawtooth(S32 corners, F32 size, bool across = false)
{
    Vector<F32> coordinates;
    const S32 teeth = corners - 2;
    for (S32 i = 0; i < teeth; i++) {
        const F32 along = static_cast<F32>(i % 2) * size;
        const F32 down = static_cast<F32>(i) * size / static_cast<F32>(teeth);
        coordinates.append(across ? Vector<F32>{down + 5, along + 7} : Vector<F32>{along, down});
    }
    coordinates.append(across ? Vector<F32>{size + 5, -13, 5, -13} : Vector<F32>{-20, size, -20, 0});
    return coordinates;
}

/// A solid comb of teeth from a bar; with `offset`, laid upside down with its teeth between those of the first.
Vector<F32> comb(S32 teeth, F32 offset = 0)
{
    const F32 sign = offset == 0 ? 1.f : -1.f;
    const F32 base = offset == 0 ? 0.f : 1000.f;
    Vector<F32> coordinates;
    for (S32 i = 0; i < teeth; i++) {
        const F32 x = offset + static_cast<F32>(i) * 10;
        coordinates.append({x, base, x + 2.5f, base + sign * 1000, x + 5, base});
    }
    const F32 end = offset + static_cast<F32>(teeth) * 10;
    coordinates.append({end, base, end, base - sign * 20, offset, base - sign * 20});
    return coordinates;
}

Vector<F32> moved(Vector<F32> coordinates, Point by)
{
    for (S32 i = 0; i + 1 < coordinates.size(); i += 2) {
        coordinates[i] += by.x;
        coordinates[i + 1] += by.y;
    }
    return coordinates;
}

/// Turned a quarter round and mirrored: what ran down runs across.
Vector<F32> turned(Vector<F32> coordinates)
{
    for (S32 i = 0; i + 1 < coordinates.size(); i += 2)
        std::swap(coordinates[i], coordinates[i + 1]);
    return coordinates;
}

/// Solid walls laid across one another in pairs, many edges of each crossing many of the other, each pair in a cell
/// of its own in rows of 26.
Vector<WallRec> crossedPairs(const Vector<F32>& first, const Vector<F32>& second, S32 pairs, F32 cell)
{
    Vector<WallRec> walls;
    for (S32 i = 0; i < pairs; i++) {
        const Point at(static_cast<F32>(i % 26) * cell, static_cast<F32>(i / 26) * cell);
        walls.push_back(WallRec(1, true, moved(first, at)));
        walls.push_back(WallRec(1, true, moved(second, at)));
    }
    return walls;
}

/// Thin walls across as many others, 40 units apart.
Vector<WallRec> grid(S32 across)
{
    const F32 length = static_cast<F32>(across) * 40;
    Vector<WallRec> walls;
    for (S32 i = 0; i < across; i++) {
        const F32 at = static_cast<F32>(i) * 40 + 20;
        walls.push_back(WallRec(5, false, {0, at, length, at}));
        walls.push_back(WallRec(5, false, {at, 0, at, length}));
    }
    return walls;
}

/// A small wall of 4 to 20 points in each cell of a grid, none touching another, in a frame. Every fourth is straight,
/// with a turret or a force-field projector on it.
std::string maze(S32 columns, S32 rows)
{
    constexpr S32 Cell = 180;
    std::mt19937 random(11);
    const S32 right = columns * Cell + 20;
    const S32 bottom = rows * Cell + 20;
    std::string lines =
        formatString("BarrierMaker 40 -20 -20 %d -20 %d %d -20 %d -20 -20\n", right, right, bottom, bottom);
    for (S32 row = 0; row < rows; row++)
        for (S32 column = 0; column < columns; column++) {
            const S32 x = column * Cell;
            const S32 y = row * Cell;
            const bool straight = (row + column) % 4 == 0;
            const S32 corners = 4 + static_cast<S32>(random() % 17);
            lines += "BarrierMaker 10";
            for (S32 i = 0; i < corners; i++)
                lines += formatString(" %d %d", x + 20 + i * 140 / (corners - 1),
                                      straight ? y + 90 : y + 50 + static_cast<S32>(random() % 80));
            lines += "\n";
            if (straight)
                lines +=
                    formatString(row % 2 ? "Turret 0 %d %d 10\n" : "ForceFieldProjector 0 %d %d 5\n", x + 90, y + 84);
        }
    return lines;
}

/// A bar across all the stripes, so that joining them makes one outline.
const WallRec CrossBar(10, false, {-10, 0, 12010, 0});

class WallLimitsTest : public GameTest
{
protected:
    std::string currentLevel() const { return gameType().getLevelName(); }
};

TEST_F(WallLimitsTest, ALevelWithTooMuchWallIsRefusedWithItsReasonAndTheNextOnePlays)
{
    folder().write("levels/stripes.levelgen", "function main()\n"
                                              "    for i = 0, 2999 do\n"
                                              "        qb:addItem(WallItem.new(point.new(i * 4, i * 0.37 - 1000), "
                                              "point.new(i * 4, i * 0.37 + 1000), 2))\n"
                                              "    end\n"
                                              "end\n");
    folder().write("levels/endless.levelgen", "function main()\n"
                                              "    local points = {}\n"
                                              "    for i = 1, 999 do points[i] = point.new(i, i % 2 * 10) end\n"
                                              "    for i = 1, 1000 do\n"
                                              "        qb:addItem(WallItem.new(points, 2))\n"
                                              "        table.insert(points, 1, table.remove(points))\n"
                                              "    end\n"
                                              "end\n");
    const struct
    {
        std::string lines;
        std::string reason;
    } cases[] = {
        {toLines(stripes(3000)),
         "The robots' outlines of the walls cross or stand beside one another too much to be joined in time"},
        {"Script stripes\n",
         "The robots' outlines of the walls cross or stand beside one another too much to be joined in time"},
        {"Script endless\n", "The walls have more than 100000 corners, and a level may have 100000"},
        {toLines({WallRec(1, true, circle(WallLimits::MaxSolidCorners + 1, 500))}),
         "A solid wall has 1001 corners, and may have 1000"},
        {toLines({WallRec(1, true, star(1000, 3000))}),
         "The walls cross or stand beside one another too much to be joined in time"},
        {toLines({WallRec(1, true, star(700, 3000)), WallRec(1, true, star(700, 3000, {0, 8000}))}),
         "The walls cross or stand beside one another too much to be joined in time"},
        {toLines({WallRec(1, true, sawtooth(1000, 3000)), WallRec(1, true, sawtooth(1000, 3000, true))}),
         "The walls cross or stand beside one another too much to be joined in time"},
    };

    for (const auto& [lines, reason] : cases) {
        SCOPED_TRACE(reason);
        log().clear();
        hostLevels({level("Hostile", lines), level("Fair")});

        EXPECT_EQ(currentLevel(), "Fair");
        EXPECT_EQ(server().getLevelCount(), 1);
        EXPECT_TRUE(log().contains("Cannot load levelfile \"level0.level\": " + reason)) << log().text();
        EXPECT_EQ(objects<Barrier>().size(), 0);
    }
}

TEST_F(WallLimitsTest, ALargeLevelOfWallsDrawnInTheEditorLoads)
{
    // Sixty arcs of the most sections that the editor's plugin draws, in rows, and a frame around them all.
    Vector<WallRec> walls{WallRec(50, false, {-500, -500, 6500, -500, 6500, 3500, -500, 3500, -500, -500})};
    for (S32 i = 0; i < 60; i++) {
        Vector<F32> arc = circle(63, 250, Point(static_cast<F32>(i % 10), static_cast<F32>(i / 10)) * 600);
        arc.push_back(arc[0]);
        arc.push_back(arc[1]);
        walls.push_back(WallRec(50, false, arc));
    }
    host(level("Arcs", toLines(walls)));

    EXPECT_EQ(currentLevel(), "Arcs") << log().text();
    EXPECT_EQ(objects<Barrier>().size(), 4 + 60 * 63);
    EXPECT_EQ(WallLimits::findExcess(objects<Barrier>(), true), "");
}

TEST_F(WallLimitsTest, AMazeOfManySmallWallsLoadsOnTheServerAndOnAClientInAMoment)
{
    // Joining all the walls at once went through every wall at the same heights across the maze.
    const auto start = ThreadClock::now();
    host(level("Maze", maze(45, 45)));
    EXPECT_LT(ThreadClock::now() - start, std::chrono::seconds(3) * BuildSlowness);
    ASSERT_EQ(currentLevel(), "Maze") << log().text();
    const S32 barriers = objects<Barrier>().size();

    // The walls take a joining player a while to receive.
    HeadlessClient& ann = addClient("Ann");
    ASSERT_TRUE(connect(ann, serverAddress(), "", 120'000));
    stepUntil([&] { return ann.objects<Barrier>().size() == barriers; }, 120'000);
    const auto joining = ThreadClock::now();
    Barrier::prepareRenderingGeometry(&ann);
    EXPECT_LT(ThreadClock::now() - joining, std::chrono::seconds(1) * BuildSlowness);

    EXPECT_EQ(ann.objects<Barrier>().size(), barriers);
    S32 corners = 0;
    for (const Barrier* barrier : ann.objects<Barrier>())
        corners += barrier->getCollisionPoly()->size();
    EXPECT_LT(Barrier::getRenderEdges().size(), 2 * corners);
    EXPECT_FALSE(log().contains("Drawing the walls without joining them")) << log().text();
}

TEST_F(WallLimitsTest, AFairMazeIsWeighedByTheBoundsOfItsWallsAndTheRobotsOutlinesAlone)
{
    // The robots' outlines of each wall and the items on it, once united, have tens of corners: taking every two of
    // their own edges to meet put the bound of joining them all past the limit, and measuring it took a tenth of a
    // second, longer than the level's load had taken before the limits.
    const S64 measured = WallLimits::measured;
    host(level("Maze", maze(45, 45)));

    ASSERT_EQ(currentLevel(), "Maze") << log().text();
    EXPECT_EQ(WallLimits::measured - measured, 0);
}

TEST_F(WallLimitsTest, WindingWallsInRowsWhoseRobotsOutlinesOverlapAtTheirEndsLoad)
{
    // None crosses or touches another, but the robots' outlines of neighbours in a row overlap by a few units at
    // their ends, so that the boxes of the joined outlines overlap along the whole row. Their edges cross only there:
    // taking every two edges of such outlines for a crossing refused the level at a cost of 34 million.
    std::string lines;
    for (S32 row = 0; row < 20; row++)
        for (S32 column = 0; column < 10; column++) {
            lines += "BarrierMaker 20";
            for (S32 i = 0; i < 50; i++)
                lines += formatString(" %d %d", column * 600 + 20 + i * 11,
                                      row * 300 + 150 + static_cast<S32>(60 * std::sin(i / 4.0 + row + column)));
            lines += "\n";
        }
    host(level("Rows", lines));

    EXPECT_EQ(currentLevel(), "Rows") << log().text();
    EXPECT_FALSE(log().contains("Cannot load levelfile")) << log().text();
}

TEST_F(WallLimitsTest, APileOfTurretsOrProjectorsOnAnArenasWallsIsRefusedInAMomentAndTheNextLevelPlays)
{
    // The robots' outlines of 20,000 such items took minutes to join.
    for (const char* item : {"Turret 0 %d %d 10\n", "ForceFieldProjector 1 %d %d 5\n"}) {
        SCOPED_TRACE(item);
        std::string lines = "BarrierMaker 40 -1000 -700 1000 -700 1000 700 -1000 700 -1000 -700\n";
        for (S32 i = 0; i < 9000; i++) {
            const S32 along = i / 4 % 1800 - 900;
            const S32 down = std::clamp(along, -620, 620);
            const Point at[] = {{along, -679}, {along, 679}, {-979, down}, {979, down}};
            lines += formatString(item, static_cast<S32>(at[i % 4].x), static_cast<S32>(at[i % 4].y));
        }
        log().clear();
        const auto start = ThreadClock::now();
        hostLevels({level("Pile", lines), level("Fair")});

        EXPECT_LT(ThreadClock::now() - start, std::chrono::seconds(3) * BuildSlowness);
        EXPECT_EQ(currentLevel(), "Fair");
        EXPECT_TRUE(log().contains("Cannot load levelfile \"level0.level\": The robots' outlines of the walls and the "
                                   "items on them cross or stand beside one another too much to be joined in time"))
            << log().text();
    }
}

TEST_F(WallLimitsTest, SolidWallsThatCrossThemselvesWithinTheLimitsLoad)
{
    // Each of the larger two crosses itself about 120,000 times, and the server maps them in a tenth of a second.
    host(level("Stars", toLines({WallRec(1, true, star(5, 100)), WallRec(1, true, star(500, 3000, {0, 8000})),
                                 WallRec(1, true, star(500, 3000, {8000, 0}))})));

    EXPECT_EQ(currentLevel(), "Stars") << log().text();
    EXPECT_EQ(objects<Barrier>().size(), 3);
}

TEST_F(WallLimitsTest, SolidWallsLaidOverOneAnotherLoadWhereTheyCrossLittle)
{
    // Each edge of the first crosses every edge of the second: 250,000 times, which the clients join in a quarter of
    // a second. The combs' teeth lie between one another's and cross nowhere.
    const struct
    {
        std::string name;
        Vector<WallRec> walls;
    } cases[] = {
        {"Saws", {WallRec(1, true, sawtooth(500, 3000)), WallRec(1, true, sawtooth(500, 3000, true))}},
        {"Combs", {WallRec(1, true, comb(330)), WallRec(1, true, comb(330, 2.5f))}},
    };

    for (const auto& [name, walls] : cases) {
        host(level(name, toLines(walls)));

        EXPECT_EQ(currentLevel(), name) << log().text();
        EXPECT_EQ(objects<Barrier>().size(), 2);
    }
}

TEST_F(WallLimitsTest, TenThousandSmallPillarsInRowsLoad)
{
    // The corners of a row lie at the same few heights, where the clipping library stops once for them all; it
    // joins these in a twentieth of a second.
    Vector<WallRec> pillars;
    for (S32 i = 0; i < 100; i++)
        for (S32 j = 0; j < 100; j++) {
            const F32 x = static_cast<F32>(i * 60 - 3000);
            const F32 y = static_cast<F32>(j * 60 - 3000);
            pillars.push_back(WallRec(1, true, {x, y, x + 30, y, x + 30, y + 30, x, y + 30}));
        }
    host(level("Pillars", toLines(pillars)));

    EXPECT_EQ(currentLevel(), "Pillars") << log().text();
    EXPECT_EQ(objects<Barrier>().size(), 10000);
}

TEST_F(WallLimitsTest, AWallAddedInPlayBeyondTheLimitsIsLeftOut)
{
    host(level("Stripes", toLines(stripes(700))));
    ASSERT_EQ(objects<Barrier>().size(), 700) << log().text();

    std::string zigzag = "BarrierMaker 2";
    for (S32 i = 0; i < 400; i++)
        zigzag += i % 2 ? " 4000 1000" : " 0 -1000";
    addLevelLine(zigzag);
    EXPECT_EQ(objects<Barrier>().size(), 700);
    EXPECT_TRUE(
        log().contains("Ignoring a wall: The walls cross or stand beside one another too much to be joined in time"));

    addLevelLine("BarrierMaker 10 0 5000 100 5000");
    EXPECT_EQ(objects<Barrier>().size(), 701);
    EXPECT_EQ(currentLevel(), "Stripes");
}

TEST_F(WallLimitsTest, ASolidWallAddedInPlayThatCrossesItselfTooOftenIsLeftOut)
{
    host(level("Open"));
    // Measured once; from then on each added wall is weighed by what it may add.
    addLevelLine("BarrierMaker 10 0 5000 100 5000");
    std::string starLine = "PolyWall";
    for (const F32 coordinate : star(1000, 3000, {0, 10000}))
        starLine += " " + std::to_string(coordinate);

    addLevelLine(starLine);

    EXPECT_EQ(objects<Barrier>().size(), 1);
    EXPECT_TRUE(
        log().contains("Ignoring a wall: The walls cross or stand beside one another too much to be joined in time"));
}

TEST_F(WallLimitsTest, WallsAddedInPlayOneByOneTakeNoLongerForEachAsTheLevelGrows)
{
    // Measuring all the walls again for each took 5 ms a wall once there were 3000, and a script adds them in a loop.
    host(level("Open"));
    // A build that checks addresses takes minutes over this many, so it adds fewer.
    const S32 walls = BuildSlowness > 1 ? 400 : 4000;
    const auto start = ThreadClock::now();
    for (S32 i = 0; i < walls; i++) {
        const S32 x = i % 200 * 100;
        const S32 y = i / 200 * 100;
        addLevelLine(formatString("BarrierMaker 5 %d %d %d %d", x, y, x + 20, y));
    }
    EXPECT_LT(ThreadClock::now() - start, std::chrono::seconds(2) * BuildSlowness);
    EXPECT_EQ(objects<Barrier>().size(), walls);

    std::string zigzag = "BarrierMaker 2";
    for (S32 i = 0; i < 400; i++)
        zigzag += i % 2 ? " 20000 2000" : " 0 -100";
    addLevelLine(zigzag);
    EXPECT_EQ(objects<Barrier>().size(), walls);
    EXPECT_TRUE(log().contains("Ignoring a wall: The")) << log().text();
}

TEST_F(WallLimitsTest, WallsAddedInPlayBeyondTheLimitsAreEachLeftOutInAMoment)
{
    // Each is measured with all the others, and finding where their edges cross, one by one, took 10 ms a wall.
    host(level("Grid", toLines(grid(230))));
    ASSERT_EQ(objects<Barrier>().size(), 460) << log().text();

    std::string zigzag = "BarrierMaker 2";
    for (S32 i = 0; i < 100; i++)
        zigzag += i % 2 ? " 9000 9000" : " 0 0";
    const auto start = ThreadClock::now();
    for (S32 i = 0; i < 300; i++)
        addLevelLine(zigzag);

    // Measuring where edges may meet runs some 80 times slower in a build that checks addresses than when optimised,
    // and there this test took 81 to 108 s among the others of a full run.
    constexpr S32 MeasuringSlowness = BuildSlowness > 1 ? 200 : 1;
    EXPECT_LT(ThreadClock::now() - start, std::chrono::seconds(1) * MeasuringSlowness);
    EXPECT_EQ(objects<Barrier>().size(), 460);
    EXPECT_TRUE(log().contains("Ignoring a wall: The")) << log().text();
}

TEST_F(WallLimitsTest, AWallAddedInPlayIsWeighedAgainstWhatItCanMeetAndNoLess)
{
    // Rings side by side in a row: each one added was weighed against all the others at its heights, far more than
    // the limit, so that the whole level was measured again for each.
    std::string rings;
    for (S32 i = 0; i < 30; i++) {
        rings += "PolyWall";
        for (const F32 coordinate : circle(1000, 300, {static_cast<F32>(i * 700), 0}))
            rings += " " + std::to_string(coordinate);
        rings += "\n";
    }
    host(level("Rings", rings));
    ASSERT_EQ(objects<Barrier>().size(), 30) << log().text();
    const Vector<Barrier*> existing = objects<Barrier>();
    const auto nearby = [&](const Rect& area) {
        return server().getGameObjDatabase()->query<Barrier>(BarrierTypeNumber, area);
    };
    WallLimits::PlayCost before;
    ASSERT_EQ(WallLimits::findAddedExcess(existing, before), "");

    const struct
    {
        std::string name;
        WallRec wall;
        S64 mostBound;
    } cases[] = {
        {"a ring apart in the row", WallRec(1, true, circle(1000, 300, {30 * 700, 0})), 100'000},
        {"a block on a ring", WallRec(1, true, {5190, -10, 5210, -10, 5210, 10, 5190, 10}), 1'000'000},
        // Past the limit, whereupon the level is measured again with it.
        {"a wall along the row through every ring", WallRec(10, false, {-400, 0, 21000, 0}),
         std::numeric_limits<S64>::max()},
    };
    for (const auto& [name, wall, mostBound] : cases) {
        SCOPED_TRACE(name);
        const WallRec::Barriers barriers = wall.makeBarriers();
        Vector<Barrier*> added;
        for (const std::unique_ptr<Barrier>& barrier : barriers)
            added.push_back(barrier.get());
        const WallLimits::PlayCost bound = WallLimits::boundAddedCost(nearby, added, before);
        EXPECT_LE(bound.total() - before.total(), mostBound);

        Vector<Barrier*> all = existing;
        all.append(added);
        WallLimits::PlayCost measure;
        S64 after = 0;
        EXPECT_EQ(WallLimits::findAddedExcess(all, measure, &after), "");
        EXPECT_LE(after, bound.total() + WallLimits::AtOnceAllowance);
    }
}

TEST_F(WallLimitsTest, AWallAddedInPlayThatBringsAWideRowOfEdgesIsWeighedWithTheCrossingsAlreadyThere)
{
    // Each crossing is weighed by the most edges that reach across one height, so a wall whose row of edges is wider
    // than any multiplies the weight of every crossing, though it meets none of them: levels that loaded within the
    // limits were taken far past them by one such wall, weighed alone.
    const struct
    {
        std::string name;
        Vector<WallRec> field;
        WallRec wide;
    } cases[] = {
        {"saws laid across saws", crossedPairs(sawtooth(40, 100), sawtooth(40, 100, true), 520, 200),
         WallRec(1, true, moved(sawtooth(1000, 3000, true), {-5000, -5000}))},
        {"combs laid across combs", crossedPairs(comb(20), turned(comb(20)), 450, 1100),
         WallRec(1, true, moved(comb(332), {-5000, -5000}))},
    };
    for (const auto& [name, field, wide] : cases) {
        SCOPED_TRACE(name);
        log().clear();
        host(level("Crossings", toLines(field)));
        ASSERT_EQ(currentLevel(), "Crossings") << log().text();
        // Measured once; from then on each added wall is weighed by what it may add.
        addLevelLine("BarrierMaker 10 -9000 -9000 -8900 -9000");
        ASSERT_EQ(objects<Barrier>().size(), field.size() + 1) << log().text();

        addLevelLine(toLines({wide}));

        EXPECT_EQ(WallLimits::findExcess(objects<Barrier>(), true), "");
        EXPECT_EQ(objects<Barrier>().size(), field.size() + 1);
        EXPECT_TRUE(log().contains("Ignoring a wall: The")) << log().text();

        // The rows of the pairs, side by side, are not joined together, so a small wall apart from them all is let in
        // on its weight: measuring the level again for it took 130 ms.
        WallLimits::PlayCost cost;
        ASSERT_EQ(WallLimits::findAddedExcess(objects<Barrier>(), cost), "");
        const WallRec::Barriers small = WallRec(10, false, {-9000, -8000, -8900, -8000}).makeBarriers();
        const auto nearby = [&](const Rect& area) {
            return server().getGameObjDatabase()->query<Barrier>(BarrierTypeNumber, area);
        };
        EXPECT_LE(WallLimits::boundAddedCost(nearby, {small[0].get()}, cost).total() + WallLimits::AtOnceAllowance,
                  WallLimits::MaxCost);
    }
}

TEST_F(WallLimitsTest, AClientKeepsItsPaceWhateverWallsTheServerSends)
{
    // Each of 39,996 corners; two fit.
    const Vector<F32> longLine = [] {
        Vector<F32> coordinates;
        for (S32 i = 0; i < 10000; i++)
            coordinates.append({static_cast<F32>(i % 2 * 100), static_cast<F32>(i * 10)});
        return coordinates;
    }();

    const struct
    {
        std::string name;
        Vector<WallRec> walls;
        S32 barriers;
        std::string warning;
        bool drawn = false;
    } cases[] = {
        {"walls too many to join",
         [] {
             // Each reaches across the bar, so that all are joined in one.
             Vector<WallRec> walls = stripes(3000, 0.3f);
             walls.push_back(CrossBar);
             return walls;
         }(),
         3001,
         "Drawing the walls without joining them: The walls cross or stand beside one another too much to be joined in "
         "time",
         true},
        {"walls of too many corners",
         {WallRec(2, false, longLine), WallRec(2, false, longLine), WallRec(2, false, longLine),
          WallRec(2, false, longLine)},
         2 * 9999,
         "The server's walls have more than 100000 corners; leaving out the rest"},
        {"a solid wall of too many corners",
         {WallRec(1, true, circle(WallLimits::MaxSolidCorners + 1, 500))},
         0,
         "polywall of 1001 corners, more than 1000"},
        {"a solid wall that crosses itself too often",
         {WallRec(1, true, star(1000, 3000))},
         1,
         "Drawing the walls without joining them: The walls cross or stand beside one another too much to be joined in "
         "time",
         true},
        {"thin walls that cross each other too often", grid(500), 1000,
         "Drawing the walls without joining them: The walls cross or stand beside one another too much to be joined in "
         "time",
         true},
        {"solid walls that cross each other too often",
         {WallRec(1, true, sawtooth(1000, 3000)), WallRec(1, true, sawtooth(1000, 3000, true))},
         2,
         "Drawing the walls without joining them: The walls cross or stand beside one another too much to be joined in "
         "time",
         true},
    };

    host(level("Fair"));
    HeadlessClient& ann = join("Ann");
    for (const auto& [name, walls, barriers, warning, drawn] : cases) {
        SCOPED_TRACE(name);
        log().clear();
        gameType().s2cAddWalls({}, 0, false);
        for (const WallRec& wall : walls)
            gameType().s2cAddWalls(wall.coordinates, wall.width, wall.solid);
        stepUntil([&] { return ann.objects<Barrier>().size() == barriers && (drawn || log().contains(warning)); },
                  60000);

        EXPECT_EQ(ann.objects<Barrier>().size(), barriers);
        if (drawn) {
            Barrier::prepareRenderingGeometry(&ann);
            S32 corners = 0;
            for (const Barrier* barrier : ann.objects<Barrier>())
                corners += barrier->getCollisionPoly()->size();
            EXPECT_EQ(Barrier::getRenderEdges().size(), 2 * corners);
        }
        EXPECT_TRUE(log().contains(warning)) << log().text();
    }
}

}  // namespace
}  // namespace Vorn::Test
