// Scripts arrive with levels from other players: one that runs or allocates without end is stopped, and the game goes
// on without it.

#include "support/core/build_speed.h"
#include "support/core/script_test.h"
#include "support/core/thread_clock.h"
#include "support/game/scripted_game_test.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/lua/lua_proxy.h"
#include "vorn/core/script_limits/lua_limits.h"
#include "vorn/core/script_limits/script_object_counts.h"
#include "vorn/core/script_limits/script_time_shares.h"
#include "vorn/game/items/test_item.h"
#include "vorn/game/scripting/level_generator.h"

#include <lua.hpp>
#include <malloc.h>

#include <algorithm>
#include <thread>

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

/// Leaves the core for that many milliseconds, as a script does on a host that gives it to other processes meanwhile.
S32 waitOffTheCore(lua_State* L)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(LuaBase::getInt(L, 1)));
    return 0;
}

/// Gives the scripts that start while it lives a global `waitOffTheCore`; none of the game's, and so kept from the
/// others.
class OffTheCore
{
public:
    OffTheCore() { set(waitOffTheCore); }
    ~OffTheCore() { set(nullptr); }

    OffTheCore(const OffTheCore&) = delete;
    OffTheCore& operator=(const OffTheCore&) = delete;

private:
    static void set(lua_CFunction function)
    {
        lua_State* L = LuaScriptRunner::getL();
        if (function)
            lua_pushcfunction(L, function);
        else
            lua_pushnil(L);
        lua_setglobal(L, "waitOffTheCore");
    }
};

/// Keeps the collector from taking steps of its own while it lives; a collection that a script or the game asks for
/// still runs.
class HeldCollector
{
public:
    explicit HeldCollector(lua_State* L) : mL(L) { lua_gc(mL, LUA_GCSTOP, 0); }
    ~HeldCollector() { lua_gc(mL, LUA_GCRESTART, 0); }

    HeldCollector(const HeldCollector&) = delete;
    HeldCollector& operator=(const HeldCollector&) = delete;

private:
    lua_State* mL;
};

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

    /// For the cases of what scripts take over many ticks: the bound of one tick, which stops long calls in a tick
    /// whose scripts have taken much, would stop them first.
    static void letTicksRunLong()
    {
        ScriptTimeShares& shares = LuaScriptRunner::getTimeShares();
        shares.setTickAllowance(10s);
        shares.setTickLimit(10s);
    }

    /// For the cases of a robot that compares long texts: each call may take 50 ms, and no bound of a tick or of the
    /// scripts' shares of time stops it first.
    void limitEachCallTo50ms()
    {
        letTicksRunLong();
        LuaScriptRunner::getTimeShares().setAllowance(10s);
        LuaScriptRunner::getTimeShares().setJointAllowance(10s);
        limits().setTimeLimit(50ms);
    }

    /// Runs a loop of the robot's that compares the texts `a` and `b`, which `texts` makes, some thirty times between
    /// two of its jumps, until it is stopped; says how long it ran. The count of instructions to the hook's next look
    /// starts afresh with the call, its worst case.
    std::chrono::nanoseconds compareUntilStopped(Robot& reader, const std::string& texts)
    {
        constexpr S32 CountThatNoPaceHas = 1000;
        std::string compare = texts + " while true do";
        for (S32 i = 0; i < 30; ++i)
            compare += " if a < b then end";
        compare += " end";
        lua_State* L = LuaScriptRunner::getL();
        lua_sethook(L, lua_gethook(L), lua_gethookmask(L), CountThatNoPaceHas);
        const auto start = threadTime();
        const std::string outcome = run(reader, compare);
        const auto elapsed = threadTime() - start;
        EXPECT_TRUE(outcome.find("Script ran too long and was stopped") != std::string::npos) << outcome;
        return elapsed;
    }

    /// Plays the game for so long, with someone to keep it going, and returns the longest that one tick took.
    std::chrono::nanoseconds playForLongestTick(U32 ms)
    {
        std::chrono::nanoseconds longest{};
        for (U32 elapsed = 0; elapsed < ms; elapsed += TickMs) {
            server().unsuspendGame();
            const auto start = threadTime();
            tick();
            longest = std::max(longest, threadTime() - start);
        }
        return longest;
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
    // Its time, and not the robots that it may have in play, is what stops it.
    ScriptObjectCounts::get().setLimits(U32Max, U32Max);
    LuaLevelGenerator& generator = addGenerator();
    folder().write("robots/busy.bot", "function main() for i = 1, 1000000 do end end");

    const auto start = threadTime();
    const std::string errors = run(generator, "while true do qb:addItem(Robot.new(point.new(0, 0), 1, 'busy')) end");
    EXPECT_LT(threadTime() - start, 1s) << robots().getBotCount() << " robots";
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
        const Robot& robot = addRobot(std::string(Busy) + "function main() busy(100) end " + row.robot);
        const LuaLevelGenerator& generator =
            addGenerator(std::string(Busy) + "function main() busy(100) " + row.generator + " end");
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

TEST_F(ScriptLimitsTest, AScriptIsChargedNoneOfTheTimeThatOtherProcessesTakeFromIt)
{
    // What would stop it, were it its own: in every tick more than its share, and a main longer than one call.
    host();
    const OffTheCore offTheCore;
    LuaScriptRunner::getTimeShares().setAllowance(400ms);
    const Robot& waiting = addRobot("function onTick() waitOffTheCore(40) end");
    const LuaLevelGenerator& generator = addGenerator("function main() waitOffTheCore(2500) logprint('BUILT') end");

    play(1000);
    EXPECT_FALSE(log().contains("was stopped")) << log().text();
    EXPECT_TRUE(log().contains("BUILT")) << log().text();
    ASSERT_EQ(robots().getBotCount(), 1);
    EXPECT_EQ(robots().getBot(0), &waiting);
    EXPECT_FALSE(generator.isStopped());
}

TEST_F(ScriptLimitsTest, AScriptThatSpendsItsTimeWhereItsShareIsNotLookedAtIsStoppedAllTheSame)
{
    // Timer events scheduled where no function of the script is on the stack (a tail call, a coroutine that the
    // library's function runs in), and fresh robots that the generator adds to do its work for it.
    const struct
    {
        const char* generator;
        const char* robot;
    } cases[] = {
        {"function tick() busy(40) return Timer:scheduleOnce(tick, 10) end "
         "function main() return Timer:scheduleOnce(tick, 10) end",
         ""},
        {"function tick() busy(40) coroutine.wrap(Timer.scheduleOnce)(Timer, tick, 10) end "
         "function main() coroutine.wrap(Timer.scheduleOnce)(Timer, tick, 10) end",
         ""},
        {"function tick() qb:addItem(Robot.new(point.new(0, 0), 1, 'worker')) Timer:scheduleOnce(tick, 10) end "
         "function main() Timer:scheduleOnce(tick, 10) end",
         "function main() busy(40) bot:removeFromGame() end"},
        {"function tick() qb:addItem(Robot.new(point.new(0, 0), 1, 'worker')) Timer:scheduleOnce(tick, 10) end "
         "function main() Timer:scheduleOnce(tick, 10) end",
         "function getName() busy(40) return 'worker' end function main() bot:removeFromGame() end"},
    };
    for (const auto& row : cases) {
        host();
        limits().setTimeLimit(300ms);
        LuaScriptRunner::getTimeShares().setAllowance(200ms);
        folder().write("robots/worker.bot", std::string(Busy) + row.robot);
        const LuaLevelGenerator& generator = addGenerator(std::string(Busy) + row.generator);

        play(1500);
        EXPECT_TRUE(generator.isStopped()) << row.generator;
        EXPECT_TRUE(log().contains("more than its share of 10%, and was stopped")) << log().text().substr(0, 2000);
    }
}

TEST_F(ScriptLimitsTest, ManyScriptsThatTogetherTakeTheServersTimeAreStopped)
{
    // Twelve robots that each take a twelfth of the server's time, less than a tenth, and leave the game none.
    host();
    limits().setTimeLimit(300ms);
    LuaScriptRunner::getTimeShares().setAllowance(100ms);
    for (S32 i = 0; i < 12; ++i)
        addRobot(std::string(Busy) + "function onTick() busy(20) end");
    const Robot& standard = addStandardRobot();

    play(1000);
    EXPECT_TRUE(log().contains("more than its share of 10%, and was stopped")) << log().text().substr(0, 2000);
    ASSERT_EQ(robots().getBotCount(), 1);
    EXPECT_EQ(robots().getBot(0), &standard);
}

TEST_F(ScriptLimitsTest, AScriptIsStoppedInTheCallThatTakesItPastItsShare)
{
    // Each call would take most of the time limit, and the first alone passes the allowance.
    const struct
    {
        const char* robot;
        const char* generator;
    } cases[] = {
        {"function onTick() busy(800) end", ""},
        {"", "Timer:scheduleOnce(function() busy(800) end, 10)"},
        {"function onTick() bot:globalMsg('hello') end",
         "qb:subscribe(Event.MsgReceived) end function onMsgReceived() busy(800)"},
    };
    for (const auto& row : cases) {
        host();
        limits().setTimeLimit(1000ms);
        LuaScriptRunner::getTimeShares().setAllowance(300ms);
        letTicksRunLong();
        const Robot& standard = addStandardRobot();
        addRobot(std::string(Busy) + row.robot);
        const LuaLevelGenerator& generator =
            addGenerator(std::string(Busy) + "function main() " + row.generator + " end");

        const auto start = threadTime();
        play(200);
        EXPECT_LT(threadTime() - start, 600ms) << row.robot << row.generator;
        EXPECT_TRUE(log().contains(ScriptTimeShares::OverrunText)) << log().text();
        EXPECT_TRUE(log().contains("more than its share of 10%, and was stopped")) << log().text();
        EXPECT_EQ(generator.isStopped(), std::string_view(row.generator).size() > 0) << row.robot << row.generator;
        EXPECT_EQ(robots().getBot(0), &standard);
    }
}

TEST_F(ScriptLimitsTest, ManySlowScriptsHoldTheGameUpForNoMoreThanTheAllowanceOfAllTogether)
{
    // Each would stay within its own allowance until its second call; together they would take all of the time. The
    // standard robot, which keeps to its share, plays on.
    const struct
    {
        S32 slowRobots;
        bool hasSlowGenerator;
    } cases[] = {{6, false}, {3, true}};
    for (const auto& row : cases) {
        host();
        limits().setTimeLimit(400ms);
        ScriptTimeShares& shares = LuaScriptRunner::getTimeShares();
        shares.setAllowance(300ms);
        shares.setJointAllowance(300ms);
        shares.setLargeDebt(50ms);
        letTicksRunLong();
        const Robot& standard = addStandardRobot();
        const LuaLevelGenerator* generator =
            row.hasSlowGenerator
                ? &addGenerator(std::string(Busy) +
                                "function main() Timer:scheduleRepeating(function() busy(250) return true end, 10) end")
                : nullptr;
        for (S32 i = 0; i < row.slowRobots; ++i)
            addRobot(std::string(Busy) + "function onTick() busy(250) end");

        const auto start = threadTime();
        play(1000);
        const auto took = threadTime() - start;
        // Each of them stopped at the end of its second call would have taken 500 ms.
        EXPECT_LT(took, 1000ms) << row.slowRobots;
        ASSERT_EQ(robots().getBotCount(), 1) << log().text().substr(0, 3000);
        EXPECT_EQ(robots().getBot(0), &standard);
        if (generator) {
            EXPECT_TRUE(generator->isStopped());
        }
        EXPECT_TRUE(log().contains("when all scripts together had taken more than their share, and was stopped"))
            << log().text().substr(0, 3000);
        EXPECT_GT(gameType().getElapsedGameTime(), 900);
    }
}

TEST_F(ScriptLimitsTest, ACrowdThatRunsLongInTheSameTickHoldsItForNoMoreThanATicksLimit)
{
    // Each of them spins once, all in the same tick, well within its own share and within that of all; together they
    // would hold that tick for seconds. The standard robot plays on.
    const struct
    {
        const char* robot;
        S32 robots;
        const char* generator;
        S32 generators;
    } cases[] = {
        {"local ticks = 0 function onTick() ticks = ticks + 1 if ticks == 10 then busy(70) end end", 40, "", 0},
        {"", 0, "function main() Timer:scheduleOnce(function() busy(400) end, 300) end", 6},
    };
    for (const auto& row : cases) {
        host();
        const Robot& standard = addStandardRobot();
        for (S32 i = 0; i < row.robots; ++i)
            addRobot(std::string(Busy) + row.robot);
        for (S32 i = 0; i < row.generators; ++i)
            addGenerator(std::string(Busy) + row.generator);

        const std::chrono::nanoseconds longestTick = playForLongestTick(1000);
        // Well within the limit of one call, the most that a visitor may wait for a tick.
        EXPECT_LT(longestTick, 1500ms) << row.robots << " robots, " << row.generators << " generators";
        EXPECT_TRUE(log().contains("in a tick in which all scripts together had taken more than")) << log().text();
        EXPECT_EQ(robots().getBot(0), &standard);
    }
}

TEST_F(ScriptLimitsTest, WhatThePlayersSendIsPartOfTheTickThatTheyWaitFor)
{
    // Each robot spins when a person joins, well within its own share and within that of all; together they would
    // hold the server's step, in which the join arrives, for seconds.
    host();
    const Robot& standard = addStandardRobot();
    for (S32 i = 0; i < 30; ++i)
        addRobot(std::string(Busy) + "function main() qb:subscribe(Event.PlayerJoined) end "
                                     "function onPlayerJoined(player) if not player:isRobot() then busy(70) end end");
    play(200);

    const auto start = threadTime();
    join("Ann");
    EXPECT_LT(threadTime() - start, 1500ms);
    EXPECT_TRUE(log().contains("in a tick in which all scripts together had taken more than")) << log().text();
    EXPECT_EQ(robots().getBot(0), &standard);
}

TEST_F(ScriptLimitsTest, ALevelThatLoadsWhenTheGameBeforeEndsIsNoTick)
{
    // The level changes within the server's step; its generator takes longer than any script may in a busy tick.
    folder().write("levels/slow.levelgen", std::string(Busy) + "function main() busy(400) logprint('BUILT') end");
    hostLevels({"GameType 10 8\nLevelName First\nTeam Blue 0 0 1\nSpawn 0 0 0\n",
                "GameType 10 8\nLevelName Built\nScript slow.levelgen\nTeam Blue 0 0 1\nSpawn 0 0 0\n"});
    join("Ann");
    gameType().setTimeRemaining(100, false);

    EXPECT_TRUE(stepUntil([&] { return gameType().getLevelName() == "Built"; }, ServerGame::LevelSwitchTime + 2000));
    EXPECT_TRUE(log().contains("BUILT")) << log().text();
    EXPECT_FALSE(log().contains("was stopped")) << log().text();
}

TEST_F(ScriptLimitsTest, TheScriptsThatALevelsLoadStartsHoldItNoLongerThanOneCall)
{
    // A visitor stays while the level changes to one whose robots, each of a file of its own, spin in their start,
    // and whose generator takes most of what one call may; or to a fair one, many standard robots and a generator that
    // takes long. Either way, the step of the load holds the visitor for about one call's limit at most; the fair
    // level's generator builds it, and all its robots come, some of them a few ticks later.
    const struct
    {
        const char* robot;
        S32 robots;
        S32 generatorMs;
        bool isFair;
    } cases[] = {
        // The generators leave room within the limit for a machine that is busy with other work.
        {"function getName() busy(300) return 'Slow' end function main() busy(300) end", 12, 1000, false},
        {nullptr, 60, 1200, true},
    };
    for (const auto& row : cases) {
        std::string level = "GameType 10 8\nLevelName Built\nScript slow.levelgen\nTeam Blue 0 0 1\nSpawn 0 0 0\n";
        for (S32 i = 0; i < row.robots; ++i) {
            if (row.robot)
                folder().write("robots/slow" + intToString(i) + ".bot", std::string(Busy) + row.robot);
            level += row.robot ? "Robot 0 slow" + intToString(i) + "\n" : "Robot 0 s_bot\n";
        }
        folder().write("levels/slow.levelgen", std::string(Busy) + "function main() busy(" +
                                                   intToString(row.generatorMs) + ") logprint('BUILT') end");
        hostLevels({"GameType 10 8\nLevelName First\nTeam Blue 0 0 1\nSpawn 0 0 0\n", level});
        log().clear();
        join("Ann");
        gameType().setTimeRemaining(100, false);

        std::chrono::nanoseconds longest{};
        for (U32 elapsed = 0; elapsed < ServerGame::LevelSwitchTime + 3000; elapsed += TickMs) {
            const auto start = threadTime();
            tick();
            longest = std::max(longest, threadTime() - start);
        }
        ASSERT_EQ(gameType().getLevelName(), "Built");
        EXPECT_LT(longest, LuaLimits::DefaultTimeLimit + 400ms) << row.robots << " robots";
        EXPECT_TRUE(log().contains("BUILT")) << log().text();
        if (row.isFair) {
            EXPECT_EQ(robots().getBotCount(), row.robots) << log().text();
            EXPECT_FALSE(log().contains("was stopped")) << log().text();
        }
    }
}

TEST_F(ScriptLimitsTest, ALevelChangedByACommandLoadsInAStepOfItsOwn)
{
    // Robots that each spin a little when they hear a chat line take, together, what the scripts of a tick may. In the
    // same step a player asks for the next level, whose generator takes most of what the scripts of a load may. Were
    // the level to change there and then, that step would hold the visitor for both.
    folder().write("levels/slow.levelgen", std::string(Busy) + "function main() busy(1500) logprint('BUILT') end");
    hostLevels({"GameType 10 8\nLevelName First\nTeam Blue 0 0 1\nSpawn 0 0 0\n",
                "GameType 10 8\nLevelName Built\nScript slow.levelgen\nTeam Blue 0 0 1\nSpawn 0 0 0\n"});
    HeadlessClient& ann = join("Ann");
    for (S32 i = 0; i < 50; ++i)
        addRobot(std::string(Busy) + "function main() qb:subscribe(Event.MsgReceived) end "
                                     "function onMsgReceived() busy(8) end");
    play(200);
    log().clear();

    for (const char* line : {"Ready?", "Steady?", "Go!"})
        ann.getGameType()->c2sSendChat(true, line);
    ann.getConnectionToServer()->c2sRequestLevelChange(1, false);
    std::chrono::nanoseconds longest{};
    for (U32 elapsed = 0; elapsed < 1000; elapsed += TickMs) {
        const auto start = threadTime();
        tick();
        longest = std::max(longest, threadTime() - start);
    }

    ASSERT_EQ(gameType().getLevelName(), "Built");
    // What the load does besides its scripts takes longer in a build that checks addresses.
    EXPECT_LT(longest, LuaLimits::DefaultTimeLimit + (ChecksAddresses ? 1000ms : 200ms))
        << "a step of " << std::chrono::duration<double, std::milli>(longest).count() << " ms";
    EXPECT_TRUE(log().contains("BUILT")) << log().text();
    EXPECT_TRUE(ann.wasTold("Ann changed the level to Built.")) << ann.transcript();
}

TEST_F(ScriptLimitsTest, BalancingCountsTheLevelsRobotsThatWaitToStart)
{
    // The level's robots take long enough in their start that the later ones wait for later ticks. Balancing, which
    // evens the teams with robots of its own, counts them as they come: each of the level's robots comes once, in its
    // order, and the other team ends as large as theirs.
    ini().addRobots = true;
    ini().minBalancedPlayers = 4;
    std::string level = TwoTeamArena;
    std::string expected;
    for (S32 i = 0; i < 10; ++i) {
        const std::string name = "Late" + intToString(i);
        folder().write("robots/" + name + ".bot",
                       std::string(Busy) + "function getName() return '" + name + "' end function main() busy(40) end");
        level += "Robot 0 " + name + "\n";
        expected += name + " ";
    }
    hostLevels({level});
    EXPECT_GT(robots().getWaitingBotCount(), 0) << "all the level's robots started in its load";
    const auto isBalancing = [](const Robot* robot) {
        return robot->getClientInfo()->getClientClass() == ClientClass::RobotAddedByBalancing;
    };
    EXPECT_FALSE(std::ranges::any_of(robots().getBots(), isBalancing)) << "balancing came before the level's robots";

    EXPECT_LT(playForLongestTick(2000), 1500ms);
    std::string own;
    std::pair<S32, S32> sizes;
    for (const Robot* robot : robots().getBots()) {
        const ClientInfo& player = *robot->getClientInfo();
        if (!isBalancing(robot))
            own += player.getName().getString() + std::string(" ");
        ++(player.getTeamIndex() == 0 ? sizes.first : sizes.second);
    }
    EXPECT_EQ(own, expected) << log().text();
    EXPECT_EQ(sizes, std::pair(10, 10));
}

TEST_F(ScriptLimitsTest, TheLevelsRobotsThatStartLateInABusyTickAreNotCutShort)
{
    // Each start takes so long that the last robot to start in a tick, in the load or in a later one, is still
    // starting when the tick's scripts have taken what they may before their calls are cut to a slice. The robots of
    // the level's lines are part of building it, as its generators are, and every one of them plays.
    std::string level = "GameType 10 8\nLevelName Late\nTeam Blue 0 0 1\nSpawn 0 0 0\n";
    for (S32 i = 0; i < 9; ++i) {
        const std::string name = "Slow" + intToString(i);
        folder().write("robots/" + name + ".bot",
                       std::string(Busy) + "function getName() return '" + name + "' end function main() busy(45) end");
        level += "Robot 0 " + name + "\n";
    }
    hostLevels({level});
    EXPECT_GT(robots().getWaitingBotCount(), 0) << "all the level's robots started in its load";

    EXPECT_LT(playForLongestTick(2000), 1500ms);
    EXPECT_EQ(robots().getBotCount(), 9) << log().text();
    EXPECT_EQ(robots().getWaitingBotCount(), 0);
}

TEST_F(ScriptLimitsTest, PlayersWhoAskForALevelInEveryStepHoldTheServerInLoadsForHalfOfItsTimeAtMost)
{
    // A level whose generator takes 600 ms, which a player asks to restart in every step: the game plays between two
    // of its loads for as long as one took, and a request that waited still comes.
    folder().write("levels/slow.levelgen", std::string(Busy) + "function main() busy(600) logprint('LOADED') end");
    hostLevels({"GameType 10 8\nLevelName Slow\nScript slow.levelgen\nTeam Blue 0 0 1\nSpawn 0 0 0\n"});
    HeadlessClient& ann = join("Ann");
    play(200);
    const auto loadsSoFar = [&] {
        const std::string text = log().text();
        S32 count = 0;
        for (std::size_t at = text.find("LOADED"); at != std::string::npos; at = text.find("LOADED", at + 1))
            ++count;
        return count;
    };

    // How long a load holds the server, in real time, is the host's doing; what the game keeps to is the time it plays
    // between two of them, measured by the same clock. So the stretch lasts for so many loads, however long they take.
    using Clock = std::chrono::steady_clock;
    constexpr Clock::duration LongestStretch = 60s;
    // The steps that held a load, the time that they took, and the time of all, in real time, until the stretch has
    // seen so many loads, or has run for the longest stretch.
    const auto stepsOfLoads = [&](S32 loadCount, bool askInEveryStep) {
        std::tuple<S32, Clock::duration, Clock::duration> loads{};
        const Clock::time_point start = Clock::now();
        while (Clock::now() - start < LongestStretch && std::get<0>(loads) < loadCount) {
            if (askInEveryStep)
                ann.getConnectionToServer()->c2sRequestLevelChange(REPLAY_LEVEL, false);
            const S32 loadsBefore = loadsSoFar();
            const Clock::time_point stepStart = Clock::now();
            tick();
            if (const Clock::duration took = Clock::now() - stepStart; loadsSoFar() > loadsBefore)
                loads = {std::get<0>(loads) + 1, std::get<1>(loads) + took, {}};
            // At a server's pace, which a request in every step would otherwise outrun.
            std::this_thread::sleep_for(std::chrono::milliseconds(TickMs));
        }
        std::get<2>(loads) = Clock::now() - start;
        return loads;
    };

    const auto [count, inLoads, all] = stepsOfLoads(3, true);
    EXPECT_EQ(count, 3);
    // Half of the time, with the wait that follows the last load, which the stretch ends before: each load is followed
    // by as long again. Loads that came back to back would hold it for all of it.
    EXPECT_LT(inLoads, (all + inLoads / count) / 2 + inLoads / (8 * count))
        << count << " loads held the server for " << std::chrono::duration<double, std::milli>(inLoads).count()
        << " ms of " << std::chrono::duration<double, std::milli>(all).count();

    // The stretch ended with the load, so the request waits; one of the same player's takes its place.
    ann.getConnectionToServer()->c2sRequestLevelChange(REPLAY_LEVEL, false);
    EXPECT_EQ(std::get<0>(stepsOfLoads(1, false)), 1) << "the request that waited came";
    EXPECT_TRUE(ann.wasTold("Ann restarted the current level.")) << ann.transcript();
}

TEST_F(ScriptLimitsTest, TheGamesOwnWorkThatAScriptAsksForStopsAtItsSliceOfABusyTick)
{
    // The first script takes nearly all that a tick allows its scripts before their calls are cut to a slice, less
    // what the standard robot takes in a build that checks addresses; the second then asks the clipping library for one
    // long piece of work after another, where the count hook cannot look at the clock. It is stopped at the first piece
    // that would begin past its slice, and not at its own limit.
    constexpr const char* Clipping = R"(
        local function star(n, radius, dx)
            local points = {}
            for i = 0, n - 1 do
                local angle = i * 2 * math.pi * (n / 2 - 1) / n
                points[#points + 1] = point.new(math.cos(angle) * radius + dx, math.sin(angle) * radius)
            end
            return {points}
        end
        local a, b, clip = star(500, 1000, 0), star(500, 900, 50), Geom.clipPolygonsAsTree
        function clipOnce() clip(1, a, b) end
        function clipForEver() while true do clip(1, a, b) end end
    )";
    const struct
    {
        bool inTimer;
        const char* first;
        const char* second;
    } cases[] = {
        {false, "local ticks = 0 function onTick() ticks = ticks + 1 if ticks == 5 then busy(180) end end",
         "local ticks = 0 function onTick() ticks = ticks + 1 if ticks == 5 then clipForEver() end end"},
        {true, "function main() Timer:scheduleOnce(function() busy(180) end, 150) end",
         "function main() Timer:scheduleOnce(clipForEver, 150) end"},
    };
    for (const auto& row : cases) {
        host();
        const Robot& standard = addStandardRobot();
        const std::string first = std::string(Busy) + row.first;
        const std::string second = std::string(Clipping) + row.second;
        LuaLevelGenerator& timing = addGenerator(Clipping);
        if (row.inTimer) {
            addGenerator(first);
            addGenerator(second);
        } else {
            addRobot(first);
            addRobot(second);
        }
        const auto clipStart = threadTime();
        EXPECT_EQ(run(timing, "clipOnce()"), "");
        const auto oneClip = threadTime() - clipStart;

        const std::chrono::nanoseconds longestTick = playForLongestTick(500);
        const ScriptTimeShares& shares = LuaScriptRunner::getTimeShares();
        EXPECT_LT(longestTick, shares.getTickAllowance() + shares.getTickSlice() + 2 * oneClip + 100ms)
            << (row.inTimer ? "timer: " : "robots: ") << "one piece of clipping takes "
            << std::chrono::duration<double, std::milli>(oneClip).count() << " ms";
        EXPECT_TRUE(log().contains("in a tick in which all scripts together had taken more than")) << log().text();
        EXPECT_EQ(robots().getBot(0), &standard);
        if (!row.inTimer) {
            EXPECT_EQ(robots().getBotCount(), 2) << log().text();
        }
    }
}

TEST_F(ScriptLimitsTest, RobotsThatComeAndGoFindWhatThoseOfTheirFileLeftOwing)
{
    // Each robot spins a little less than what marks a script as one of those that took most, once, and leaves; the
    // generator adds two more every other tick, so each would start owing nothing. The robots can be of the same file
    // or of two.
    for (const bool twoFiles : {false, true}) {
        host();
        log().clear();
        limits().setTimeLimit(400ms);
        ScriptTimeShares& shares = LuaScriptRunner::getTimeShares();
        shares.setAllowance(300ms);
        shares.setJointAllowance(300ms);
        shares.setLargeDebt(50ms);
        const std::string once = std::string(Busy) + R"(
            local done = false
            function onTick()
                if done then return end
                done = true
                busy(40)
                logprint("spun")
                bot:removeFromGame()
            end
        )";
        // Files of their own in each case, whose debts the case before left none of.
        const std::string first = twoFiles ? "first" : "once";
        const std::string second = twoFiles ? "second" : "once";
        for (const std::string& file : {first, second})
            folder().write("robots/" + file + ".bot", "function main() end " + once);
        const Robot& standard = addStandardRobot();
        addGenerator(formatString(R"(
            function main()
                local files = {"%s", "%s"}
                Timer:scheduleRepeating(function()
                    for _, file in ipairs(files) do qb:addItem(Robot.new(point.new(0, 0), 1, file)) end
                    return true
                end, 20)
            end
        )",
                                  first.c_str(), second.c_str()));
        play(1000);
        // Without what they left, every one of the fifty pairs would spin.
        const std::string text = log().text();
        std::size_t spun = 0;
        for (std::size_t at = text.find("spun"); at != std::string::npos; at = text.find("spun", at + 1))
            ++spun;
        EXPECT_LT(spun, 20U) << twoFiles << text.substr(0, 3000);
        EXPECT_TRUE(log().contains(first + ".bot took")) << text.substr(0, 3000);
        // The generator may be stopped too: it pays for their starts, which take long in a build that checks addresses.
        EXPECT_EQ(robots().getBot(0), &standard);
        EXPECT_GT(gameType().getElapsedGameTime(), 900);
    }
}

TEST_F(ScriptLimitsTest, ARobotThatFillsTheMemoryIsRemovedAndTheOthersPlayOn)
{
    host();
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

/// Keeps all that it can get, in small pieces: whatever it is refused, it catches, and it holds on to the rest. Then it
/// lets go of a few pieces and collects them, so that what it does next in the same call, such as answering, has room:
/// the refused piece may have left it a byte or two short of anything at all, and whether a collection of the
/// interpreter's own falls before its next allocation, to free its garbage, differs from one run to the next.
constexpr const char* Hoarder = R"(
    kept = {}
    function hoard()
        pcall(function() while true do kept[#kept + 1] = string.rep("k", 40) .. #kept end end)
        for i = 1, 256 do kept[#kept] = nil end
        collectgarbage()
        return #kept > 0
    end
    function overfill() while true do kept[#kept + 1] = {} end end
    function giveUp() error("given up") end
)";

TEST_F(ScriptLimitsTest, WhatOneScriptHoldsLeavesTheOthersTheirShares)
{
    // Room for two generators' shares, a few robots and the game's own.
    host();
    // A build that checks addresses fills a share far more slowly; what is tested here is the memory.
    limits().setTimeLimit(limits().getTimeLimit() * BuildSlowness);
    LuaScriptRunner::getTimeShares().setAllowance(std::chrono::seconds(3) * BuildSlowness);
    LuaScriptRunner::getTimeShares().setJointAllowance(std::chrono::seconds(3) * BuildSlowness);
    limits().setMemoryLimit(limits().getSetAsideMemory() + 2 * ScriptBudget::GeneratorShare + (8 << 20));
    const Robot& robot = addRobot(R"(
        function onTick() local t = {} for i = 1, 3000 do t[i] = {} end kept = t end
    )");
    LuaLevelGenerator& hoarder = addGenerator(Hoarder);
    LuaLevelGenerator& other =
        addGenerator("function make(n) local t = {} for i = 1, n do t[i] = {} end return #t end");

    for (S32 round = 0; round < 3; ++round) {
        EXPECT_EQ(ask(hoarder, "hoard()"), "true");
        play(100);
        ASSERT_EQ(robots().getBotCount(), 1) << log().text();
        EXPECT_EQ(ask(other, "make(200000)"), "200000") << round;
    }
    ASSERT_EQ(robots().getBotCount(), 1) << log().text();
    EXPECT_EQ(robots().getBot(0), &robot);
    EXPECT_FALSE(log().contains("too much memory")) << log().text();
    EXPECT_GT(hoarder.getBudget().getUsed(), ScriptBudget::GeneratorShare - (1 << 20));
    EXPECT_LE(hoarder.getBudget().getUsed(), ScriptBudget::GeneratorShare);
}

TEST_F(ScriptLimitsTest, TheCollectionAfterARefusedAllocationIsTheTimeOfTheScriptThatWasRefused)
{
    // A generator keeps most of its share in small tables and asks for more than it has in every tick, in its handler
    // or in its timer's events: each refusal has the interpreter collect all that it keeps. That time is its own, not
    // that of the next call, a robot's, which was stopped for it, or the timer's own, which no script pays for.
    const struct
    {
        const char* generator;
        bool withRobot;
    } cases[] = {
        {"qb:subscribe(Event.Tick) end function onTick() refuse()", true},
        {"Timer:scheduleRepeating(function() refuse() return true end, 10)", false},
    };
    for (const auto& row : cases) {
        host();
        log().clear();
        // The generator's start must fit in it, which takes a build that checks addresses longer on a busy machine.
        LuaScriptRunner::getTimeShares().setAllowance(BuildSlowness > 1 ? 900ms : 300ms);
        const Robot* robot = row.withRobot ? &addRobot("function onTick() end") : nullptr;
        const LuaLevelGenerator& generator = addGenerator(std::string(R"(
            function refuse() pcall(string.rep, "x", 1e9) end
            function main()
                kept = {}
                for i = 1, 250000 do kept[i] = {} end
            )") + row.generator + " end");

        // How soon it is stopped depends on how fast the machine collects; that the robot is not is what matters.
        for (S32 second = 0; second < 30 && !generator.isStopped(); ++second)
            play(1000);
        EXPECT_TRUE(generator.isStopped()) << row.generator;
        EXPECT_TRUE(log().contains("Script " + folder().path("levels/script"))) << log().text();
        EXPECT_FALSE(log().contains("Script " + folder().path("robots/script"))) << log().text();
        if (robot) {
            ASSERT_EQ(robots().getBotCount(), 1);
            EXPECT_EQ(robots().getBot(0), robot);
        }
    }
}

TEST_F(ScriptLimitsTest, TheStackThatADeepCallGrewGoesBackWhenTheCallEnds)
{
    // Every call from the game runs on the interpreter's one stack, which is the game's: a robot that recursed deeply,
    // once or until it was stopped, left the game holding many megabytes that no script's share counted.
    const struct
    {
        const char* onTick;
        bool isStopped;
    } cases[] = {
        {"if not done then done = true pcall(deep, 4000) end", false},
        {"deep(4000) error('given up')", true},
    };
    for (const auto& row : cases) {
        host();
        addStandardRobot();
        play(100);
        const std::size_t inUse = limits().getMemoryInUse();
        addRobot(std::string(R"(
            function deep(n)
                )") +
                 "local a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, a18, a19, a20, "
                 "a21, a22, a23, a24, a25, a26, a27, a28, a29, a30, a31, a32, a33, a34, a35, a36, a37, a38, a39, a40, "
                 "a41, a42, a43, a44, a45, a46, a47, a48, a49, a50, a51, a52, a53, a54, a55, a56, a57, a58, a59, a60, "
                 "a61, a62, a63, a64, a65, a66, a67, a68, a69, a70, a71, a72, a73, a74, a75, a76, a77, a78, a79, a80, "
                 "a81, a82, a83, a84, a85, a86, a87, a88, a89, a90, a91, a92, a93, a94, a95, a96, a97, a98, a99, a100, "
                 "a101, a102, a103, a104, a105, a106, a107, a108, a109, a110, a111, a112, a113, a114, a115, a116, "
                 "a117, a118, a119, a120 = n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, "
                 "n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, "
                 "n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, "
                 "n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n" +
                 R"(
                if n > 0 then return 1 + deep(n - 1) end
                return 0
            end
            function onTick() )" +
                 row.onTick + " end");

        play(100);
        EXPECT_EQ(robots().getBotCount(), row.isStopped ? 1 : 2) << log().text();
        EXPECT_LT(limits().getMemoryInUse(), inUse + (1 << 20)) << row.onTick;
    }
}

TEST_F(ScriptLimitsTest, ATableOfTheGamesThatOneScriptFilledGrowsAtNoCostToTheNext)
{
    // The timer's queue fills with one script's events, up to where the next event doubles it.
    host();
    LuaLevelGenerator& flooder =
        addGenerator("function flood(n) for i = 1, n do Timer:scheduleOnce(function() end, 600000) end end");
    run(flooder, "flood(65536)");
    Robot& robot = addRobot();

    EXPECT_EQ(run(robot, "for i = 1, 100 do Timer:scheduleOnce(function() end, 600000) end"), "");
    EXPECT_LT(robot.getBudget().getUsed(), ScriptBudget::RobotShare / 2);
}

TEST_F(ScriptLimitsTest, TheInterpretersBufferForJoiningTextsIsPaidForByWhoeverNeedsItLarger)
{
    // The robot joins texts first, then the generator joins one larger than the robot's whole share.
    host();
    Robot& robot = addRobot("kept = tostring(1) .. tostring(2) function onTick() kept = #kept .. 'x' end");
    LuaLevelGenerator& generator =
        addGenerator("function join(n) local a = string.rep('x', n) kept = a .. a .. a .. a .. a return #kept end");
    EXPECT_EQ(ask(generator, "join(1e6)"), "5000000");
    play(100);
    ASSERT_EQ(robots().getBotCount(), 1) << log().text();
    EXPECT_LT(robot.getBudget().getUsed(), ScriptBudget::RobotShare / 4);
    EXPECT_GT(generator.getBudget().getUsed(), std::size_t{10'000'000});
    EXPECT_FALSE(log().contains("memory")) << log().text();
}

TEST_F(ScriptLimitsTest, AStoppedScriptGivesBackItsShareAtOnce)
{
    host();
    // The hoarders take seconds in a row, with little of the server's own time between; what is tested is the memory.
    LuaScriptRunner::getTimeShares().setJointAllowance(std::chrono::minutes(1));
    LuaScriptRunner::getTimeShares().setAllowance(std::chrono::minutes(1));
    letTicksRunLong();
    const std::size_t inUseAtStart = limits().getMemoryInUse();
    const std::size_t setAsideAtStart = limits().getSetAsideMemory();
    for (const char* stop : {"overfill", "giveUp"}) {
        LuaLevelGenerator& hoarder = addGenerator(Hoarder);
        // Its timer holds its code, and the code what it kept, for as long as the event waits.
        run(hoarder, "hoard() Timer:scheduleOnce(function() return kept end, 60000)");
        EXPECT_GT(limits().getMemoryInUse(), inUseAtStart + ScriptBudget::GeneratorShare / 2);

        EXPECT_TRUE(hoarder.runCmd(LuaName(stop), 0, 0)) << stop;
        EXPECT_LT(limits().getMemoryInUse(), inUseAtStart + (4 << 20)) << stop;
        EXPECT_LT(limits().getSetAsideMemory(), setAsideAtStart + (1 << 20)) << stop;
    }

    // The same when the timer runs the call that fills it; the message names the script.
    LuaLevelGenerator& hoarder = addGenerator(Hoarder);
    // Scheduled first: the hoard leaves no room for the event.
    run(hoarder, "Timer:scheduleOnce(overfill, 10) hoard()");
    log().clear();
    play(100);
    EXPECT_TRUE(log().contains(".lua: Script used too much memory and was stopped")) << log().text();
    EXPECT_LT(limits().getMemoryInUse(), inUseAtStart + (4 << 20));
    EXPECT_LT(limits().getSetAsideMemory(), setAsideAtStart + (1 << 20));
}

TEST_F(ScriptLimitsTest, WhatTheGameHoldsForAScriptStaysChargedToItUntilItGoes)
{
    struct Row
    {
        const char* kind;  // as ObjType names it, or null for one that a script cannot take out of the game
        const char* make;  // an object to add to the game at (x, y), or nil when it asked the game to make one
    };
    const Row rows[] = {
        {"Line", R"(local l = LineItem.new(P(x, y), P(x + 1, y + 1)) local pts = {}
                    for k = 1, 1000 do pts[k] = P(x + k, y + k % 2 * 5) end l:setGeom(pts) return l)"},
        {nullptr, "local t = Teleporter.new(P(x, y)) for k = 1, 1000 do t:addDest(P(x + k, y)) end return t"},
        // No walls: their outlines pass what a level may cost to join before the script has used its share, and a
        // wall beyond that is refused to the script, which the game then holds nothing for.
        {"Asteroid", "spawner:spawnNow()"},
    };

    host();
    // What is tested here is their memory, and not how many a script or the game may have in play.
    ScriptObjectCounts::get().setLimits(U32Max, U32Max);
    server().getPlayBounds().setLimit(PlayBounds::Kind::Asteroids, U32Max);
    // A build that checks addresses makes the objects far more slowly; what is tested here is their memory.
    limits().setTimeLimit(limits().getTimeLimit() * BuildSlowness);
    LuaScriptRunner::getTimeShares().setAllowance(std::chrono::seconds(3) * BuildSlowness);
    LuaScriptRunner::getTimeShares().setJointAllowance(std::chrono::seconds(3) * BuildSlowness);
    letTicksRunLong();
    // It takes out what the others added; the list of them needs room of its own.
    LuaLevelGenerator& cleaner = addGenerator();
    cleaner.getBudget().setShare(4 * SmallLimit);
    limits().getLedger().setShareFor(ScriptType::Levelgen, SmallLimit);
    for (const Row& row : rows) {
        const std::size_t setAsideAtStart = limits().getSetAsideMemory();
        std::unique_ptr<LuaLevelGenerator> generator = startGenerator(std::string(R"(
            P = point.new
            made = 0
            function one()
                made = made + 1
                local x, y = 20000 + made % 400 * 60, 20000 + math.floor(made / 400) * 60
                )") + row.make + R"(
            end
            function main()
                spawner = AsteroidSpawn.new(P(0, 0), 1000)
                qb:addItem(spawner)
                Timer:scheduleRepeating(function()
                    for i = 1, 500 do local o = one() if o then qb:addItem(o) end end
                end, 100)
            end
        )");
        const std::size_t heapAtStart = heapInUse();
        log().clear();

        // It is stopped, and what it added stays charged to it.
        play(3000);
        EXPECT_TRUE(log().contains("own.levelgen: Script used too much memory and was stopped")) << row.make << "\n"
                                                                                                 << log().text();
        EXPECT_LT(heapInUse(), heapAtStart + SmallLimit + Margin) << row.make;
        EXPECT_GT(limits().getSetAsideMemory(), setAsideAtStart + SmallLimit / 2) << row.make;
        EXPECT_LT(limits().getSetAsideMemory(), setAsideAtStart + SmallLimit + Margin) << row.make;
        generator.reset();
        if (!row.kind)
            continue;

        // Once they go, so does the charge.
        run(cleaner, "for _, o in ipairs(qb:findAllObjects({}, ObjType." + std::string(row.kind) +
                         ")) do o:removeFromGame() end");
        play(100);
        EXPECT_LT(limits().getSetAsideMemory(), setAsideAtStart + SmallLimit / 4) << row.make;
    }
}

TEST_F(ScriptLimitsTest, ObjectsDroppedWithoutTheirFinalizersAreFreedWithinTheLimit)
{
    host();
    limits().getLedger().setShareFor(ScriptType::Levelgen, SmallLimit);
    LuaLevelGenerator& generator = addGenerator(RobotDropper);
    limits().setTimeLimit(20s);
    // A build that checks addresses makes the robots far more slowly, call after call; what is tested is the memory.
    LuaScriptRunner::getTimeShares().setAllowance(std::chrono::seconds(3) * BuildSlowness);
    LuaScriptRunner::getTimeShares().setJointAllowance(std::chrono::seconds(3) * BuildSlowness);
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
    limits().getLedger().setShareFor(ScriptType::Levelgen, SmallLimit);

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
    limits().getLedger().setShareFor(ScriptType::Levelgen, SmallLimit);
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
    const std::size_t heapAtStart = heapInUse();
    EXPECT_EQ(run(generator, "fill(20)"), "");
    EXPECT_LT(heapInUse(), heapAtStart + Margin);
}

TEST_F(ScriptLimitsTest, ARobotIsPacedByTheLongTextsThatAnotherScriptHandsIt)
{
    // A robot builds no text longer than its share, but a generator can hand it far longer ones: comparing two of
    // zero bytes reads them a byte at a time, some 90 ms for 9 MiB in one instruction, so a robot's call paced by its
    // own share ran on for half a second past its limit. However it reaches them, it stops near the limit.
    host();
    const S32 slowness = ChecksAddresses ? 5 : 1;
    Robot& reader = addRobot("function item() return qb:findAllObjects({}, ObjType.TestItem)[1] end");
    LuaLevelGenerator& generator = addGenerator(R"(
        first, second = ('\0'):rep(9 * 2 ^ 20), ('\0'):rep(9 * 2 ^ 20)
        function robot() return qb:findAllObjects({}, ObjType.Robot)[1] end
        item = TestItem.new(point.new(0, 0))
        qb:addItem(item)
    )");
    // Set once the texts are built, which a busy machine may take longer for.
    limitEachCallTo50ms();
    struct Handing
    {
        const char* how;
        const char* reach;
    };
    const Handing handings[] = {
        {"robot().texts = {} robot().texts[2] = second robot().texts[1] = first", "bot.texts[1], bot.texts[2]"},
        {"item.read = function() return first, second end", "item().read()"},
        {"item.box = {first, second}", "item().box[1], item().box[2]"},
        {"robot().first, robot().second = first, second", "bot.first, bot.second"},
    };
    for (const Handing& handing : handings) {
        ASSERT_EQ(run(generator, handing.how), "") << handing.how;
        EXPECT_LT(compareUntilStopped(reader, std::string("local a, b = ") + handing.reach), 300ms * slowness)
            << handing.how;
    }
}

TEST_F(ScriptLimitsTest, ARobotIsPacedByTheLongTextsThatItJoinsInAnothersBuffer)
{
    // A generator keeps texts of zero bytes of every power of two up to 4 MiB, and another one of 8 MiB, for which it
    // grew the buffer in which texts are joined to 8 MiB. A robot that doubles a text of one zero byte joins in that
    // buffer without growing it, and each join gives a generator's equal text: it reaches a text four times its share
    // for nothing, and its call paced by its share ran on for most of a second past its limit. Once the collector has
    // brought the buffer back to what is joined, the robot keeps its own pace.
    host();
    const S32 slowness = ChecksAddresses ? 5 : 1;
    Robot& reader = addRobot();
    const auto robotsPace = [&] {
        const LuaLimits::ChargeTo charge(LuaScriptRunner::getL(), reader.getBudget());
        return limits().getInstructionsPerCheck();
    };
    addGenerator(R"(
        ladder = {'\0'}
        for i = 2, 23 do ladder[i] = ladder[i - 1] .. ladder[i - 1] end
    )");
    LuaLevelGenerator& generator = addGenerator(R"(
        local half = '\0'
        for i = 1, 22 do half = half .. half end
        top = half .. half
    )");
    // The collector halves the buffer as it ends a round, so it is grown again just before the robot runs, and the
    // collector takes no step of its own until the robot has run: where its round ends depends on where the program's
    // blocks lie, as the interpreter places values that are keyed by address, so it ended in between in some runs.
    // The buffer then was 4 MiB, and the robot's join that grew it back was refused.
    {
        const HeldCollector held(LuaScriptRunner::getL());
        ASSERT_EQ(run(generator, "local half = top:sub(1, #top / 2) local again = half .. half"), "");
        EXPECT_EQ(robotsPace(), 3);
        limitEachCallTo50ms();

        EXPECT_LT(compareUntilStopped(reader, "local a = '\\0' for i = 1, 23 do a = a .. a end local b = a"),
                  300ms * slowness);
    }
    ASSERT_EQ(run(generator, "collectgarbage()"), "");
    EXPECT_EQ(robotsPace(), 12);
}

TEST_F(ScriptLimitsTest, WhatIsHandedOverPacesTheScriptsForAsLongAsTheyMayReachIt)
{
    // A robot's share lets it reach a text of 2 MiB, a look at the clock every 12 instructions; one of 8 MiB asks for
    // a look every 3, and a block of 16 MiB for every one. A level that keeps its long texts to itself, or has let go
    // of what it handed over, keeps the robots' own pace.
    host();
    const std::string build = "zeros = ('\\0'):rep(8 * 2 ^ 20) item = TestItem.new(point.new(0, 0)) qb:addItem(item)";
    const std::string script = "function main() " + build + " end";
    std::unique_ptr<LuaLevelGenerator> generator = startGenerator(script);
    Robot* robot = &addRobot();
    const auto robotsPace = [&] {
        const LuaLimits::ChargeTo charge(LuaScriptRunner::getL(), robot->getBudget());
        return limits().getInstructionsPerCheck();
    };
    EXPECT_EQ(robotsPace(), 12);

    // A text, for as long as it lives, wherever it went from the field.
    ASSERT_EQ(run(*generator, "item.zeros = zeros"), "");
    EXPECT_EQ(robotsPace(), 3);
    ASSERT_EQ(run(*generator, "item.zeros = nil collectgarbage()"), "");
    EXPECT_EQ(robotsPace(), 3);
    ASSERT_EQ(run(*generator, "zeros = nil collectgarbage() " + build), "");
    EXPECT_EQ(robotsPace(), 12);

    // A table may come to hold any script's texts, and what they take from it they keep: until the scripts that were
    // there have ended.
    ASSERT_EQ(run(*generator, "item.box = {} item.box = nil"), "");
    EXPECT_EQ(robotsPace(), 1);
    server().deleteBot(0);
    generator.reset();
    generator = startGenerator(script);
    robot = &addRobot();
    EXPECT_EQ(robotsPace(), 12);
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

    // A robot's own share holds a fraction of these events; this one is given room for them all, so that what its
    // leaving gives back stands out from what the level holds.
    limits().getLedger().setShareFor(ScriptType::Robot, 4 * SmallLimit);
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
