// Scripts come with levels from other players. Whatever one of them does to the tables and objects that it shares
// with the others, the others, and the scripts of later levels, find what they expect.

#include "support/game/scripted_game_test.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/items/test_item.h"

namespace Vorn::Test {
namespace {

class ScriptIsolationTest : public ScriptedGameTest
{};

TEST_F(ScriptIsolationTest, TheRobotsOfTheNextLevelPlayWhateverTheGeneratorChanged)
{
    // The writes with rawset go past the protection of the read-only tables. The last call sets
    // the clock to 0.2 minutes, 12 seconds, so that the level soon gives way to the next.
    folder().write("levels/meddler.levelgen", R"(
        function main()
            math.min = function() error('math.min belongs to the first level now') end
            Timer._tick = nil
            rawset(Ship, 'new', 1)
            rawset(ObjType, 'Ship', 99)
            WeaponInfo[Weapon.Phaser].name = 'Spoon'
            levelgen:setGameTime(0.2)
        end)");
    const std::string meddled =
        "GameType 10 8\nLevelName Meddled\nTeam Blue 0 0 1\nSpawn 0 0 0\nScript meddler.levelgen\n";
    const std::string next = "GameType 10 8\nLevelName Next\nTeam Blue 0 0 1\nSpawn 0 0 0\nSpawn 400 0 0\n"
                             "Robot 0 s_bot\nRobot 0 s_bot\n";
    hostLevels({meddled, next});
    HeadlessClient& ann = join("Ann");
    ASSERT_TRUE(stepUntil(
        [&] {
            stir(ann);
            // The first level has no robots, so the count of two also shows that those of the next
            // level have been added.
            return gameType().getLevelName() == "Next" && robots().getBotCount() == 2;
        },
        30000))
        << log().text();

    // Kept in the order of the robots, as the distances below pair the two lists by index.
    std::vector<Point> starts;
    for (const Robot* robot : robots().getBots())
        starts.push_back(robot->getPos());
    play(3000);

    // Stops here if a robot was lost, since the loop below fetches both by index.
    ASSERT_EQ(robots().getBotCount(), 2) << log().text();
    // A robot whose script had died would stay near its start; 100 units in 3 seconds shows that
    // it plays.
    for (S32 i = 0; i < 2; ++i)
        EXPECT_GT(robots().getBot(i)->getPos().distanceTo(starts[i]), 100) << "robot " << i << " stood still";
    EXPECT_FALSE(log().contains("ERROR")) << log().text();
    EXPECT_FALSE(log().contains("Timer Error")) << log().text();
    // With the changes still in force these would be an error, false, 99 and Spoon.
    expectAnswers(*robots().getBot(0),
                  {{"math.min(2, 3), Ship.new ~= 1, ObjType.Ship, WeaponInfo[Weapon.Phaser].name", "2 true 1 Phaser"}});
}

TEST_F(ScriptIsolationTest, NoTimerOfALevelRunsInTheNext)
{
    folder().write("levels/short.levelgen", "function main() levelgen:setGameTime(0.2) end");
    // The timer is set when a player leaves and not at the start, so it can be set as late as the
    // end of the level. It is due after 1000 ms, well within the 3000 that are played in the next
    // one.
    folder().write("robots/lingerer.bot", R"(
        function main() qb:subscribe(Event.PlayerLeft) end
        function onPlayerLeft() Timer:scheduleOnce(function() logprint('outlived its level') end, 1000) end)");
    const std::string first = "GameType 10 8\nLevelName First\nTeam Blue 0 0 1\nSpawn 0 0 0\nScript short.levelgen\n"
                              "Robot 0 lingerer\nRobot 0 lingerer\n";
    hostLevels({first, "GameType 10 8\nLevelName Next\nTeam Blue 0 0 1\nSpawn 0 0 0\n"});
    HeadlessClient& ann = join("Ann");
    ASSERT_TRUE(stepUntil(
        [&] {
            stir(ann);
            return gameType().getLevelName() == "Next";
        },
        30000))
        << log().text();

    play(3000);
    EXPECT_FALSE(log().contains("outlived its level")) << log().text();
}

TEST_F(ScriptIsolationTest, AFieldCannotHideAMethodFromOtherScripts)
{
    host();
    LuaLevelGenerator& generator = addGenerator("item = TestItem.new(point.new(300, 0)) qb:addItem(item)");
    Robot& robot = addRobot("function find() return qb:findAllObjects({}, ObjType.TestItem)[1] end");

    // The robot and the generator hold the same item, so a field in place of a method would break
    // the generator's calls. The assignment is refused with an error that names the class.
    EXPECT_NE(run(robot, "find().removeFromGame = 5").find("'removeFromGame' is a method of TestItem"),
              std::string::npos);
    // A name that is no method remains free, and what one script stores under it the other can
    // read.
    run(robot, "find().label = 'seen'");
    expectAnswers(generator, {{"item.label, item.removeFromGame ~= 5", "seen true"}});

    EXPECT_EQ(run(generator, "item:removeFromGame()"), "");
    tick();
    EXPECT_TRUE(objects<TestItem>().empty());
}

TEST_F(ScriptIsolationTest, NoFieldStandsInForWhatARobotAsksOfItsBot)
{
    host();
    Robot& robot = addRobot();
    LuaLevelGenerator& generator = addGenerator("function robot() return qb:findAllObjects({}, ObjType.Robot)[1] end");

    // Names that a robot's script also calls on its own bot. If the generator could store
    // functions under them, the robot would be given forged answers.
    for (const char* name : {"pointCanSeePoint", "findObjectById", "findAllObjects", "findAllObjectsInArea", "addItem",
                             "getGameInfo", "getPlayerCount", "subscribe", "unsubscribe"})
        EXPECT_NE(run(generator, formatString("robot().%s = function() return 'forged' end", name))
                      .find(formatString("'%s' is a method of Robot", name)),
                  std::string::npos)
            << name;
    // The genuine answers: one robot, no players as nobody joined, an info object, and a clear
    // view over one unit.
    expectAnswers(robot, {{"#bot:findAllObjects({}, ObjType.Robot), bot:getPlayerCount(), bot:getGameInfo() ~= nil, "
                           "bot:pointCanSeePoint(point.new(0, 0), point.new(1, 0))",
                           "1 0 true true"}});
}

TEST_F(ScriptIsolationTest, AScriptPaysForTheGamesTablesThatItReaches)
{
    host();
    lua_State* L = LuaScriptRunner::getL();
    // Collects first, so that the count in KiB holds what is still reachable and no garbage.
    const auto heldKiB = [&] {
        lua_gc(L, LUA_GCCOLLECT, 0);
        return lua_gc(L, LUA_GCCOUNT, 0);
    };
    constexpr S32 Generators = 6;
    const S32 before = heldKiB();
    for (S32 i = 0; i < Generators; ++i)
        addGenerator();
    const S32 started = heldKiB();

    // The six together may add less than 72 KiB, so starting a script must not give it copies of
    // tables that it has not touched.
    EXPECT_LT(started - before, Generators * 12);
}

}  // namespace
}  // namespace Vorn::Test
