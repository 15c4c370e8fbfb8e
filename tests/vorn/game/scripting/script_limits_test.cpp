// Scripts arrive with levels from other players: one that runs or allocates without end is stopped, and the game goes
// on without it.

#include "support/game/scripted_game_test.h"
#include "vorn/core/lua/lua_limits.h"
#include "vorn/game/items/test_item.h"

namespace Vorn::Test {
namespace {

using namespace std::chrono_literals;

class ScriptLimitsTest : public ScriptedGameTest
{
protected:
    LuaLimits& limits() { return LuaScriptRunner::getLimits(); }

    /// Adds the standard robot, which keeps to the limits.
    Robot& addStandardRobot()
    {
        robots().addBot({}, ClientClass::RobotAddedByPlayer);
        return *robots().getBots().back();
    }
};

TEST_F(ScriptLimitsTest, ARobotThatRunsTooLongIsRemovedAndTheOthersPlayOn)
{
    host();
    limits().setTimeLimit(100ms);
    const Robot& standard = addStandardRobot();
    addRobot("function onTick() while true do end end");
    const Point start = standard.getPos();

    play(2000);
    ASSERT_EQ(robots().getBotCount(), 1) << log().text();
    EXPECT_EQ(robots().getBot(0), &standard);
    EXPECT_TRUE(log().contains(":1: Script ran too long and was stopped")) << log().text();
    EXPECT_GT(gameType().getElapsedGameTime(), 1900);
    EXPECT_GT(standard.getPos().distanceTo(start), 100) << "the standard robot stood still";
}

TEST_F(ScriptLimitsTest, AGeneratorWhoseRobotsRunOutOfItsTimeIsStoppedToo)
{
    host();
    limits().setTimeLimit(200ms);
    LuaLevelGenerator& generator = addGenerator();
    folder().write("robots/busy.bot", "function main() for i = 1, 1000 do end end");

    const auto start = std::chrono::steady_clock::now();
    const std::string errors = run(generator, "while true do qb:addItem(Robot.new(point.new(0, 0), 1, 'busy')) end");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << robots().getBotCount() << " robots";
    EXPECT_NE(errors.find("Script ran too long and was stopped"), std::string::npos) << errors.substr(0, 1000);
}

TEST_F(ScriptLimitsTest, ARobotThatFillsTheMemoryIsRemovedAndTheOthersPlayOn)
{
    host();
    limits().setMemoryLimit(limits().getMemoryInUse() + (32 << 20));
    const Robot& first = addStandardRobot();
    addRobot("hoard = {} function onTick() while true do hoard[#hoard + 1] = {} end end");
    const Robot& second = addStandardRobot();

    play(2000);
    EXPECT_TRUE(log().contains("Script used too much memory and was stopped")) << log().text();
    ASSERT_EQ(robots().getBotCount(), 2) << log().text();
    EXPECT_EQ(robots().getBot(0), &first);
    EXPECT_EQ(robots().getBot(1), &second);
    EXPECT_LT(limits().getMemoryInUse(), 16 << 20);
}

TEST_F(ScriptLimitsTest, AGeneratorThatFillsTheMemoryFailsAndTheLevelLoads)
{
    limits().setMemoryLimit(limits().getMemoryInUse() + (32 << 20));
    folder().write("levels/hoard.levelgen", "function main() local t = {} while true do t[#t + 1] = {} end end");
    host(std::string(OpenArena) + "Script hoard.levelgen\nTestItem 300 0\n");

    EXPECT_TRUE(log().contains("Script used too much memory and was stopped")) << log().text();
    EXPECT_EQ(objects<TestItem>().size(), 1);
    HeadlessClient& ann = join("Ann");
    EXPECT_EQ(ann.objects<TestItem>().size(), 1);

    LuaLevelGenerator& generator =
        addGenerator("function make(n) local t = {} for i = 1, n do t[i] = {} end return #t end");
    EXPECT_EQ(ask(generator, "make(100000)"), "100000");
}

}  // namespace
}  // namespace Vorn::Test
