// What the game puts into play for scripts: it holds a bounded number of objects for them, since it ticks every one,
// and a wall that it would leave out is refused to the script that adds it.

#include "support/game/scripted_game_test.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/script_limits/script_object_counts.h"
#include "vorn/game/items/asteroid.h"
#include "vorn/game/modes/nexus_flag_item.h"
#include "vorn/game/terrain/barrier.h"
#include "vorn/game/terrain/spawn.h"
#include "vorn/game/terrain/wall_item.h"
#include "vorn/game/world/damage_info.h"

namespace Vorn::Test {
namespace {

constexpr U32 ScriptLimit = 20;
constexpr U32 AllScriptsLimit = 30;

/// Puts objects into play with `one(i)` until the game refuses, catching the refusal, and logs how far it came.
constexpr const char* Filler = R"(
    P = point.new
    function fill(count)
        for i = 1, count do
            local ok, err = pcall(one, i)
            if not ok then logprint("refused at " .. i .. ": " .. err) return end
        end
        logprint("all " .. count)
    end
)";

constexpr const char* RefusedForScript = "as many as a script may have";
constexpr const char* RefusedForAll = "as many as they may have";

class ScriptObjectsTest : public ScriptedGameTest
{
protected:
    void SetUp() override { limitTo(OpenArena); }

    void limitTo(const std::string& level)
    {
        host(level);
        ScriptObjectCounts::get().setLimits(ScriptLimit, AllScriptsLimit);
    }

    static U32 total() { return ScriptObjectCounts::get().getTotal(); }

    void removeAll(GameScriptRunner& script, const char* type)
    {
        run(script,
            std::string("for _, o in ipairs(qb:findAllObjects({}, ObjType.") + type + ")) do o:removeFromGame() end");
        play(100);
    }
};

TEST_F(ScriptObjectsTest, AScriptMayHaveSoManyObjectsInPlay)
{
    // What makes one object, and what it has made before that counts as well.
    const struct
    {
        const char* one;
        U32 asteroids;
    } rows[] = {
        {"function one(i) qb:addItem(Asteroid.new(P(i * 100, 3000))) end", ScriptLimit},
        {"rocks = AsteroidSpawn.new(P(0, 3000), 0) qb:addItem(rocks) function one() rocks:spawnNow() end",
         ScriptLimit - 1},
        // Many spawns, each told once: the spawn and its asteroid.
        {"function one(i) local s = AsteroidSpawn.new(P(i * 100, 3000), 0) qb:addItem(s) s:spawnNow() end",
         ScriptLimit / 2},
    };
    for (const auto& row : rows) {
        for (const bool isRobot : {false, true}) {
            SCOPED_TRACE(std::string(row.one) + (isRobot ? " (robot)" : " (generator)"));
            limitTo(OpenArena);
            GameScriptRunner& script =
                isRobot ? static_cast<GameScriptRunner&>(addRobot(Filler)) : addGenerator(Filler);
            run(script, row.one);

            EXPECT_NE(run(script, "fill(100)").find(RefusedForScript), std::string::npos) << log().text();
            EXPECT_EQ(objects<Asteroid>().size(), row.asteroids);
            EXPECT_EQ(total(), ScriptLimit);
            // The refusal was caught, and the script goes on.
            EXPECT_EQ(ask(script, "'alive'"), "alive");

            // What leaves the game makes room.
            removeAll(script, "Asteroid");
            EXPECT_EQ(total(), ScriptLimit - row.asteroids);
            EXPECT_NE(run(script, "fill(1)").find("all 1"), std::string::npos) << log().text();
        }
    }
}

TEST_F(ScriptObjectsTest, TheScriptsOfALevelShareABoundAndAnEndedScriptsObjectsCountUntilTheyGo)
{
    LuaLevelGenerator& first =
        addGenerator(std::string(Filler) + "function one(i) qb:addItem(Asteroid.new(P(i, 0))) end");
    LuaLevelGenerator& second =
        addGenerator(std::string(Filler) + "function one(i) qb:addItem(Asteroid.new(P(0, i))) end");
    EXPECT_NE(run(first, "fill(15)").find("all 15"), std::string::npos) << log().text();
    EXPECT_NE(run(second, "fill(100)").find("refused at 16: "), std::string::npos) << log().text();
    EXPECT_TRUE(log().contains(RefusedForAll)) << log().text();
    EXPECT_EQ(total(), AllScriptsLimit);

    // A robot's end takes its objects' count with it only as they leave the game.
    Robot& robot = addRobot(std::string(Filler) + "function one(i) qb:addItem(Asteroid.new(P(i, i))) end");
    EXPECT_TRUE(run(robot, "fill(1)").find(RefusedForAll) != std::string::npos) << log().text();
    removeAll(first, "Asteroid");
    EXPECT_EQ(total(), 0U);
    EXPECT_NE(run(robot, "fill(5)").find("all 5"), std::string::npos) << log().text();
    run(robot, "bot:removeFromGame()");
    play(500);
    EXPECT_EQ(robots().getBotCount(), 0);
    EXPECT_EQ(total(), 5U);
    EXPECT_NE(run(second, "fill(20)").find("all 20"), std::string::npos) << log().text();
}

TEST_F(ScriptObjectsTest, WhatTheGameMakesOfAScriptsObjectsCountsForTheScript)
{
    // A spawn's own timer, and a shot that breaks a large asteroid, make objects that no call of the script asked for.
    const struct
    {
        const char* name;
        const char* setUp;
        bool shoot;
        S32 seconds;
    } rows[] = {
        {"spawns on their timers", "for i = 1, 4 do qb:addItem(AsteroidSpawn.new(P(i * 1000, 3000), 1)) end", false,
         12},
        // Four asteroids become 32 pieces in three shots, short of the smallest, which a shot destroys.
        {"pieces of asteroids",
         "for i = 1, 4 do local a = Asteroid.new(P(i * 1000, 3000)) a:setSize(7) qb:addItem(a) end", true, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        limitTo(OpenArena);
        LuaLevelGenerator& script =
            addGenerator(std::string(Filler) + "function one(i) qb:addItem(Asteroid.new(P(i * 100, -3000))) end");
        run(script, row.setUp);
        for (S32 second = 0; second < row.seconds; second++) {
            if (row.shoot)
                for (Asteroid* asteroid : objects<Asteroid>()) {
                    DamageInfo shot;
                    shot.damageAmount = 1;
                    asteroid->damageObject(&shot);
                }
            play(1000);
        }

        // What is in play counts, and the script has no room for more until it goes.
        EXPECT_GE(total(), ScriptLimit);
        EXPECT_EQ(total(), objects<Asteroid>().size() + objects<AsteroidSpawn>().size());
        EXPECT_NE(run(script, "fill(1)").find(RefusedForScript), std::string::npos) << log().text();
        // The spawns wait while the script has as many as it may; a shot cannot.
        if (!row.shoot) {
            EXPECT_EQ(total(), ScriptLimit);
        }

        // Each spawn that waited comes as soon as there is room.
        removeAll(script, "Asteroid");
        EXPECT_EQ(objects<Asteroid>().size(), row.shoot ? 0 : objects<AsteroidSpawn>().size());
        EXPECT_EQ(total(), objects<Asteroid>().size() + objects<AsteroidSpawn>().size());
    }
}

TEST_F(ScriptObjectsTest, AFlagThatASpawnReleasesCountsForTheScriptThatAsked)
{
    limitTo("NexusGameType 10 8\nLevelName Nexus\nTeam Blue 0 0 1\nSpawn 0 0 0\nFlagSpawn -1 5 5 0\n");
    LuaLevelGenerator& script =
        addGenerator(std::string(Filler) + "function one() qb:findAllObjects({}, ObjType.FlagSpawn)[1]:spawnNow() end");

    EXPECT_NE(run(script, "fill(100)").find(RefusedForScript), std::string::npos) << log().text();
    EXPECT_EQ(objects<NexusFlagItem>().size(), ScriptLimit);
}

TEST_F(ScriptObjectsTest, AGameThatHoldsAsManyAsItMayRefusesScriptsWithinTheirOwnBounds)
{
    // The level's own ten asteroids fill most of the game's room; the script has room for twenty of its own.
    std::string level = OpenArena;
    for (S32 i = 0; i < 10; i++)
        level += formatString("Asteroid %d -3000\n", i * 100);
    const char* const ways[] = {
        "function one(i) qb:addItem(Asteroid.new(P(i * 100, 3000))) end",
        "rocks = AsteroidSpawn.new(P(0, 3000), 0) qb:addItem(rocks) function one() rocks:spawnNow() end",
    };
    for (const char* one : ways) {
        SCOPED_TRACE(one);
        limitTo(level);
        server().getPlayBounds().setLimit(PlayBounds::Kind::Asteroids, 15);
        LuaLevelGenerator& script = addGenerator(Filler);
        run(script, one);

        EXPECT_NE(run(script, "fill(100)").find("refused at 6: "), std::string::npos) << log().text();
        EXPECT_TRUE(log().contains("as many asteroids in play as it may (15)")) << log().text();
        EXPECT_EQ(objects<Asteroid>().size(), 15);
        // What the script has in play still counts for it.
        EXPECT_EQ(total(), objects<AsteroidSpawn>().size() + 5);
    }
}

TEST_F(ScriptObjectsTest, AWallThatTheGameWouldLeaveOutIsAnErrorThatTheScriptCanCatch)
{
    // Thin walls side by side, over the same heights, which a zigzag across them crosses everywhere.
    std::string stripes;
    for (S32 i = 0; i < 700; i++)
        stripes += formatString("BarrierMaker 2 %d %.2f %d %.2f\n", i * 4, i * 0.37 - 1000, i * 4, i * 0.37 + 1000);
    const struct
    {
        const char* wall;
        const char* reason;
    } rows[] = {
        {"local pts = {} for k = 1, 400 do pts[k] = P(k % 2 * 4000, k % 2 * 2000 - 1000) end return WallItem.new(pts, "
         "2)",
         "The walls cross or stand beside one another too much to be joined in time"},
        // Far from the stripes, long walls until they have too many corners.
        {"local pts = {} for k = 1, 1000 do pts[k] = P(20000 + i * 1000, 20000 + k * 10) end "
         "return WallItem.new(pts, 2)",
         "The walls have more than 100000 corners"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.wall);
        limitTo(std::string(OpenArena) + stripes);
        ScriptObjectCounts::get().setLimits(ScriptObjectCounts::ScriptLimit, ScriptObjectCounts::AllScriptsLimit);
        LuaLevelGenerator& script = addGenerator(std::string(Filler) + "function make(i) " + row.wall +
                                                 " end function one(i) last = make(i) qb:addItem(last) end");
        const std::string answer = run(script, "fill(100)");

        const size_t refusedAt = answer.find("refused at ");
        ASSERT_NE(refusedAt, std::string::npos) << answer;
        EXPECT_NE(answer.find("addItem: " + std::string(row.reason)), std::string::npos) << answer;
        EXPECT_FALSE(log().contains("Ignoring a wall")) << log().text();
        // The wall refused is not in the game, and the others are; the script can keep it, and is refused again.
        EXPECT_EQ(objects<WallItem>().size(), std::stoi(answer.substr(refusedAt + 11)) - 1);
        const size_t barriers = objects<Barrier>().size();
        EXPECT_NE(ask(script, "pcall(qb.addItem, qb, last)").find("false"), std::string::npos);
        EXPECT_EQ(objects<Barrier>().size(), barriers);
        EXPECT_EQ(ask(script, "#last:getGeom() >= 400"), "true");
    }
}

}  // namespace
}  // namespace Vorn::Test
