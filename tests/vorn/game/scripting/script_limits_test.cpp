// Scripts arrive with levels from other players: one that runs or allocates without end is stopped, and the game goes
// on without it.

#include "support/core/script_test.h"
#include "support/game/scripted_game_test.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/lua/lua_limits.h"
#include "vorn/core/lua/lua_proxy.h"
#include "vorn/core/lua/script_time_shares.h"
#include "vorn/game/items/test_item.h"
#include "vorn/game/scripting/level_generator.h"

#include <malloc.h>

#include <algorithm>

namespace Vorn::Test {
namespace {

using namespace std::chrono_literals;

/// What a script may hold in these tests, and what the game may hold beyond it for the script's sake.
constexpr std::size_t SmallLimit = 4 << 20;
constexpr std::size_t Margin = 4 << 20;

/// Makes robots and drops them where the interpreter cannot call their finalizers.
const std::string RobotDropper = std::string(FinalizerSkipper) + R"(
    local garbage
    function drop(count)
        garbage = {}
        for i = 1, count do garbage[i] = Robot.new() end
        collectWithoutFinalizers(function() garbage = nil end)
    end
)";

/// Spends time, as a script that works hard does. The machine's time is the test's to set.
constexpr const char* Busy =
    "function busy(ms) local start = os.clock() while os.clock() - start < ms / 1000 do end end ";

/// What the program's heap holds now.
std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

class ScriptLimitsTest : public ScriptedGameTest
{
protected:
    LuaLimits& limits() { return LuaScriptRunner::getLimits(); }

    /// A generator of its own, which the test can end.
    std::unique_ptr<LuaLevelGenerator> startGenerator(const std::string& script)
    {
        auto generator = std::make_unique<LuaLevelGenerator>(&server(), folder().write("levels/own.levelgen", script));
        EXPECT_TRUE(generator->runScript(false)) << log().text();
        return generator;
    }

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

TEST_F(ScriptLimitsTest, AScriptThatKeepsTakingMoreThanItsShareOfTheServersTimeIsStopped)
{
    // In its every tick, in timer events that fail, and in a handler that another script's call sets off. Every script
    // has one long call as well, which alone stops none.
    const struct
    {
        const char* robot;
        const char* generator;
        bool isRobotStopped;
    } cases[] = {
        {"function onTick() busy(40) end", "", true},
        // The robot's light events come due in the same ticks, and are its own.
        {"function onTick() if not t then t = true Timer:scheduleRepeating(function() end, 10) end end",
         "Timer:scheduleOnce(tick, 10) end function tick() Timer:scheduleOnce(tick, 10) busy(40) error('again')",
         false},
        {"function onTick() bot:globalMsg('hello') end",
         "qb:subscribe(Event.MsgReceived) end function onMsgReceived() busy(40)", false},
    };
    for (const auto& row : cases) {
        host();
        LuaScriptRunner::getTimeShares().setAllowance(400ms);
        const Robot& standard = addStandardRobot();
        const Robot& robot = addRobot(std::string(Busy) + "function main() busy(250) end " + row.robot);
        const LuaLevelGenerator& generator =
            addGenerator(std::string(Busy) + "function main() busy(250) " + row.generator + " end");
        const std::string stopped = row.isRobotStopped ? "robots/script" : "levels/script";

        play(3000);
        EXPECT_TRUE(log().contains("more than its share of 10%, and was stopped")) << row.robot << row.generator;
        EXPECT_TRUE(log().contains("Script " + folder().path(stopped))) << log().text();
        EXPECT_EQ(robots().getBotCount(), row.isRobotStopped ? 1 : 2) << row.robot << row.generator;
        EXPECT_EQ(robots().getBot(0), &standard);
        if (!row.isRobotStopped) {
            EXPECT_EQ(robots().getBot(1), &robot);
        }
        EXPECT_EQ(generator.isStopped(), !row.isRobotStopped) << row.robot << row.generator;
        EXPECT_GT(gameType().getElapsedGameTime(), 2900);
    }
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

TEST_F(ScriptLimitsTest, ObjectsDroppedWithoutTheirFinalizersAreFreedWithinTheLimit)
{
    host();
    LuaLevelGenerator& generator = addGenerator(RobotDropper);
    limits().setMemoryLimit(limits().getMemoryInUse() + SmallLimit);
    limits().setTimeLimit(20s);
    const std::size_t heapAtStart = heapInUse();

    // Call by call, as a timer would, and all in one call.
    for (const auto& [calls, code] : {std::pair{30, "drop(2000)"}, {1, "for _ = 1, 10 do drop(2000) end"}}) {
        std::size_t mostHeap = 0;
        for (S32 call = 0; call < calls; ++call) {
            EXPECT_EQ(run(generator, code), "") << code;
            mostHeap = std::max(mostHeap, heapInUse());
        }
        EXPECT_LT(mostHeap, heapAtStart + SmallLimit + Margin) << code;
        EXPECT_EQ(LuaProxy::countScriptOwned(), 0) << code;
    }
}

TEST_F(ScriptLimitsTest, WhatAScriptMakesCountsAgainstItsLimitAndGoesWithIt)
{
    host(std::string(OpenArena) + "TestItem 300 0\n");
    const std::size_t heapAtStart = heapInUse();
    limits().setMemoryLimit(limits().getMemoryInUse() + SmallLimit);

    // Some robots kept where they outlive the script, on an object of the game's, and then as many as it can hold.
    std::unique_ptr<LuaLevelGenerator> generator = startGenerator(R"(
        hoard = {}
        function main()
            local item = qb:findAllObjects({}, ObjType.TestItem)[1]
            item.kept = {}
            for i = 1, 100 do item.kept[i] = Robot.new() end
        end
        function fill() while true do hoard[#hoard + 1] = Robot.new() end end
    )");
    EXPECT_TRUE(run(*generator, "fill()").find("Script used too much memory and was stopped") != std::string::npos);
    EXPECT_LT(heapInUse(), heapAtStart + SmallLimit + Margin);
    const S32 made = LuaProxy::countScriptOwned();
    EXPECT_GT(made, 100);

    generator.reset();
    EXPECT_EQ(LuaProxy::countScriptOwned(), 0);
    LuaLevelGenerator& other = addGenerator();
    EXPECT_EQ(ask(other, "qb:findAllObjects({}, ObjType.TestItem)[1].kept[1]:getPos()"), "nil");
    EXPECT_EQ(ask(other, "#qb:findAllObjects({}, ObjType.TestItem)[1].kept"), "100");
}

TEST_F(ScriptLimitsTest, WhatAScriptMakesThroughALongChainOfLibraryCallsGoesWithIt)
{
    host(std::string(OpenArena) + "TestItem 300 0\n");
    std::string make = "select(21, pcall(";
    for (S32 i = 1; i < 20; ++i)
        make += "pcall, ";
    make += "Robot.new))";

    std::unique_ptr<LuaLevelGenerator> generator = startGenerator(
        "function main() local item = qb:findAllObjects({}, ObjType.TestItem)[1] item.kept = " + make + " end");
    EXPECT_EQ(LuaProxy::countScriptOwned(), 1);
    generator.reset();
    EXPECT_EQ(LuaProxy::countScriptOwned(), 0);
}

TEST_F(ScriptLimitsTest, TextItemsInPlayHoldNoMoreOfAScriptsTextThanTheirClientsSee)
{
    host();
    LuaLevelGenerator& generator = addGenerator(R"(
        function fill(count)
            local text = string.rep("x", 2 ^ 20)
            for i = 1, count do
                -- Given when it is made, or once it is in play.
                local item = TextItem.new(point.new(0, 0), point.new(10, 10), i % 2 == 0 and text or "")
                qb:addItem(item)
                item:setText(text)
            end
        end
    )");
    limits().setMemoryLimit(limits().getMemoryInUse() + SmallLimit);
    const std::size_t heapAtStart = heapInUse();
    EXPECT_EQ(run(generator, "fill(20)"), "");
    EXPECT_LT(heapInUse(), heapAtStart + Margin);
}

TEST_F(ScriptLimitsTest, TheTimersOfARobotThatHasLeftRunNoMore)
{
    // A function of the library that calls the script's own, as a wrapped coroutine does, belongs to the script too.
    for (const char* callback : {"tick", "coroutine.wrap(function() while true do coroutine.yield(tick()) end end)",
                                 "function(...) return pcall(tick, ...) end"}) {
        host(std::string(OpenArena) + "TestItem 300 0\n");
        LuaLevelGenerator& generator = addGenerator();
        addRobot(std::string(R"(
            function main()
                local item = qb:findAllObjects({}, ObjType.TestItem)[1]
                item.ticks = 0
                function tick() item.ticks = item.ticks + 1 item.made = Robot.new() return true end
                pcall(Timer.scheduleRepeating, Timer, )") +
                 callback + R"(, 10)
            end
        )");
        play(200);
        const std::string ticks = ask(generator, "qb:findAllObjects({}, ObjType.TestItem)[1].ticks");
        EXPECT_NE(ticks, "0") << callback;

        robots().deleteBot(0);
        play(200);
        EXPECT_EQ(ask(generator, "qb:findAllObjects({}, ObjType.TestItem)[1].ticks"), ticks) << callback;
        EXPECT_EQ(LuaProxy::countScriptOwned(), 0) << callback;
    }
}

TEST_F(ScriptLimitsTest, ARobotThatLeavesTakesItsTimerEventsWithIt)
{
    host(OpenArena);
    LuaLevelGenerator& generator = addGenerator();
    const auto heldAfterCollection = [] {
        lua_gc(LuaScriptRunner::getL(), LUA_GCCOLLECT, 0);
        return LuaScriptRunner::getLimits().getMemoryInUse();
    };
    const std::size_t before = heldAfterCollection();
    run(generator, "fired = 0 Timer:scheduleRepeating(function() fired = fired + 1 end, 100)");

    addRobot(R"(
        local function never() end
        function main() for i = 1, 50000 do Timer:scheduleOnce(never, 1e12 + i) end end
        function onTick() bot:removeFromGame() end
    )");
    EXPECT_GT(heldAfterCollection(), before + Margin);
    play(1000);

    EXPECT_TRUE(robots().getBots().empty());
    // Given back without waiting for the collector's pace, which little else that the level does would set going.
    EXPECT_LT(limits().getMemoryInUse(), before + Margin);
    EXPECT_LT(heldAfterCollection(), before + (256 << 10));
    EXPECT_GE(stringToInt(ask(generator, "fired")), 9);
}

}  // namespace
}  // namespace Vorn::Test
