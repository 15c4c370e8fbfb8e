#include "support/core/build_speed.h"
#include "support/core/script_test.h"
#include "support/core/thread_clock.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/script_limits/lua_limits.h"

#include <lua.hpp>

#include <bit>
#include <chrono>
#include <string>
#include <thread>

namespace Vorn::Test {
namespace {

using namespace std::chrono_literals;

/// Runs another script in the middle of the calling one.
S32 runNested(lua_State* L)
{
    LuaBase::returnBool(L, PlainScript(LuaBase::getString(L, 1)).runScript(false));
    return 1;
}

/// Spends the time of the running call inside the game, where the count hook never looks at the clock.
S32 spendTheTime(lua_State* L)
{
    const Deadline deadline = LuaLimits::deadlineOf(L);
    while (!deadline.hasPassed()) {
    }
    return 0;
}

/// Leaves the core for that many milliseconds, as when the host gives it to other processes for so long.
S32 waitOffTheCore(lua_State* L)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(LuaBase::getInt(L, 1)));
    return 0;
}

/// How many instructions the running thread's count hook lets run between two looks at the clock.
S32 instructionsPerCheck(lua_State* L)
{
    return LuaBase::returnInt(L, lua_gethookcount(L));
}

const LuaStaticLibrary testFunctions("Limits", {{"runNested", runNested, {{LuaArgType::STR}}},
                                                {"spendTheTime", spendTheTime, {{LuaArgType::ANY}}},
                                                {"waitOffTheCore", waitOffTheCore, {{LuaArgType::INT}}},
                                                {"instructionsPerCheck", instructionsPerCheck, {{LuaArgType::ANY}}}});

class LuaLimitsTest : public ScriptTest
{
protected:
    LuaLimits& limits() { return LuaScriptRunner::getLimits(); }

    /// Runs the code and says how long it took of the thread's processor time, as the limits count it.
    std::chrono::milliseconds timeRun(const std::string& code, std::string& outcome)
    {
        const auto start = threadTime();
        outcome = run(code);
        return std::chrono::duration_cast<std::chrono::milliseconds>(threadTime() - start);
    }
};

TEST_F(LuaLimitsTest, ALoopWithoutEndIsStoppedWhereverItHides)
{
    limits().setTimeLimit(50ms);

    for (const char* code : {
             "while true do end",
             "while true do pcall(function() while true do end end) end",
             "pcall(function() while true do end end) survived = true",
             "xpcall(function() while true do end end, function() while true do end end) survived = true",
             "coroutine.resume(coroutine.create(function() while true do end end)) survived = true",
             "local f = coroutine.wrap(function() while true do coroutine.yield() end end) while true do f() end",
             "while true do local s = string.rep('x', 1e5) end",
         }) {
        std::string outcome;
        const std::chrono::milliseconds elapsed = timeRun(code, outcome);
        EXPECT_TRUE(outcome.starts_with("exception: test:1: ")) << code << " gave " << outcome;
        EXPECT_TRUE(outcome.ends_with("Script ran too long and was stopped")) << code << " gave " << outcome;
        EXPECT_LT(elapsed, 1000ms) << code;
    }
    EXPECT_EQ(run("return survived"), "nil");

    PlainScript tracing(folder.write("tracer.lua", "function _stackTracer() while true do end end\n"
                                                   "function main() while true do end end"));
    EXPECT_FALSE(tracing.runScript(false));
    EXPECT_TRUE(log.contains("tracer.lua:2: Script ran too long and was stopped")) << log.text();
}

TEST_F(LuaLimitsTest, AScriptStoppedForTimeShowsTheCallsThatLedThere)
{
    limits().setTimeLimit(50ms);
    // Stopped by the count hook, and by a library call that starts past the deadline.
    for (const char* spin : {"while true do end", "Limits.spendTheTime() string.rep('x', 2)",
                             "Limits.spendTheTime() string.gsub('x', 'x', 'y')"}) {
        const LogCapture report;
        PlainScript looping(
            folder.write("spin.lua", std::string("function spin()\n") + spin + "\nend\nfunction main() spin() end"));
        EXPECT_FALSE(looping.runScript(false));
        EXPECT_TRUE(report.contains("spin.lua:2: Script ran too long and was stopped\nstack traceback:"))
            << report.text();
        EXPECT_TRUE(report.contains("in function 'spin'")) << spin << ": " << report.text();
        EXPECT_FALSE(report.contains("error in error handling")) << spin;
    }
}

TEST_F(LuaLimitsTest, EachCallFromTheGameHasATimeOfItsOwn)
{
    limits().setTimeLimit(200ms);
    EXPECT_TRUE(run("while true do end").starts_with("exception: "));

    // Together the calls run far longer than the limit.
    for (S32 i = 0; i < 6; ++i)
        EXPECT_EQ(run("local start = os.clock() while os.clock() - start < 0.05 do end return 'done'"), "done");
}

TEST_F(LuaLimitsTest, TheTimeThatOtherProcessesTakeFromACallIsNotItsOwn)
{
    limits().setTimeLimit(100ms);
    // Three times the limit off the core, in one wait and in many, and a little work: all is done.
    EXPECT_EQ(run("Limits.waitOffTheCore(300) return 'done'"), "done");
    EXPECT_EQ(run("for i = 1, 30 do Limits.waitOffTheCore(10) for j = 1, 1000 do end end return 'done'"), "done");
    // Whereas a call that runs on is stopped, whatever it waited before, and a game's loop stops at the deadline.
    EXPECT_TRUE(run("Limits.waitOffTheCore(300) while true do end").ends_with("Script ran too long and was stopped"));
    EXPECT_TRUE(run("Limits.waitOffTheCore(300) Limits.spendTheTime() string.rep('x', 2)")
                    .ends_with("Script ran too long and was stopped"));
}

TEST_F(LuaLimitsTest, ANestedScriptSpendsTheTimeOfTheCallThatCausedIt)
{
    limits().setTimeLimit(50ms);
    const std::string looping = folder.write("loop.lua", "function main() while true do end end");

    // The caller's time is gone when the nested script is stopped, so the caller is stopped as the call returns.
    const std::string outcome =
        run("ran = Limits.runNested('" + looping + "') while true do loops = (loops or 0) + 1 end");
    EXPECT_TRUE(log.contains("loop.lua:1: Script ran too long and was stopped")) << log.text();
    EXPECT_TRUE(outcome.ends_with("Script ran too long and was stopped")) << outcome;
    EXPECT_EQ(run("return ran, loops"), "nil nil");
}

TEST_F(LuaLimitsTest, ALongCallIntoTheGameIsStoppedNearTheLimit)
{
    // Polygons that cross themselves everywhere. Without the limit the first call takes a second, the others a tenth
    // of a second a call.
    script.getBudget().setShare(LuaLimits::DefaultMemoryLimit);
    // Making them runs the clock's hook after every few instructions, since they hold a large text, and a build that
    // checks addresses takes far longer over each.
    limits().setTimeLimit(limits().getTimeLimit() * BuildSlowness);
    run(R"(
        local seed = 1
        function scattered(count)
            local points = {}
            for i = 1, count do
                seed = seed * 16807 % 2147483647
                points[i] = point.new(seed % 1000, math.floor(seed / 1000) % 1000)
            end
            return points
        end
        tangle, half, otherHalf = scattered(1000), scattered(500), scattered(500)
        unsorted, long = {}, string.rep('a', 2e7)
        for i = 1, 1e6 do unsorted[i] = i * 7919 % 1000003 end
        numbers = {}
        for i = 1, 4e6 do numbers[i] = i end
        -- Strings that differ only at their ends, whose every comparison reads them whole.
        alike = {long .. 'b', long .. 'c'}
        for i = 3, 4000 do alike[i] = alike[i % 2 + 1] end
        -- The library asks the C library for each conversion, half a microsecond for this one.
        dates = ('%c'):rep(3e6)
    )");
    limits().setTimeLimit(50ms);

    for (const char* code : {
             "Geom.triangulate({tangle})",
             "while true do Geom.clipPolygonsAsTree(3, {half}, {otherHalf}) end",
             "while true do table.sort(unsorted) end",
             "while true do long:upper() end",
             "table.sort(alike)",
             "table.foreachi(numbers, math.randomseed)",
             "os.date(dates)",
         }) {
        std::string outcome;
        const std::chrono::milliseconds elapsed = timeRun(code, outcome);
        EXPECT_EQ(outcome, "exception: test:1: Script ran too long and was stopped") << code;
        // The steps between two looks at the clock take several times longer in a build that checks addresses.
        EXPECT_LT(elapsed, BuildSlowness > 1 ? 1500ms : 500ms) << code;
    }

    EXPECT_EQ(run("return Geom.triangulate({scattered(1001)})"),
              "error: test:1: Geom takes at most 1000 points in one call");
    EXPECT_EQ(run("return Geom.clipPolygons(1, {half}, {scattered(501)})"),
              "error: test:1: Geom takes at most 1000 points in one call");
}

TEST_F(LuaLimitsTest, ACollectionOfMuchLooksAtTheClockAsItGoes)
{
    // A whole collection walks all that every script holds, whichever asks for it.
    script.getBudget().setShare(LuaLimits::DefaultMemoryLimit);
    run("held = {} for i = 1, 2e6 do held[i] = {} end");
    std::string outcome;
    const std::chrono::milliseconds whole = timeRun("collectgarbage() collectgarbage('step', 1e6)", outcome);
    EXPECT_EQ(outcome, "");

    // A step of a negative size runs to the end of the cycle under way, here a whole one.
    for (const char* code : {"collectgarbage()", "collectgarbage('step', 1e6)", "collectgarbage('step', -1)"}) {
        limits().setTimeLimit(LuaLimits::DefaultTimeLimit);
        run("collectgarbage('step', -1)");
        limits().setTimeLimit(whole / 8);
        const std::chrono::milliseconds elapsed = timeRun(code, outcome);
        EXPECT_EQ(outcome, "exception: test:1: Script ran too long and was stopped") << code;
        EXPECT_LT(elapsed, whole / 2) << code;
    }

    // In steps, it frees all that was garbage when it was asked for.
    limits().setTimeLimit(LuaLimits::DefaultTimeLimit);
    EXPECT_EQ(run("held = nil collectgarbage() return collectgarbage('count') < 8192"), "true");
}

TEST_F(LuaLimitsTest, AJoinWithALongSeparatorCostsWhatItsResultDoes)
{
    // The separators alone make a result of 29 MiB, which a repetition builds as fast as memory takes it.
    script.getBudget().setShare(LuaLimits::DefaultMemoryLimit);
    run("separator, empties = ('x'):rep(2^20), {} for i = 1, 30 do empties[i] = '' end");
    std::string outcome;
    std::chrono::milliseconds repeated = 1h, joined = 1h;
    for (S32 round = 0; round < 3; ++round) {
        repeated = std::min(repeated, timeRun("local x = separator:rep(29)", outcome));
        joined = std::min(joined, timeRun("local x = table.concat(empties, separator)", outcome));
        EXPECT_EQ(outcome, "");
    }
    EXPECT_LT(joined, 2 * repeated + 10ms);

    EXPECT_EQ(run("return table.concat(empties, separator) == separator:rep(29)"), "true");
    EXPECT_EQ(run("local s = separator return table.concat({1, 'a', 2.5, 'b'}, s, 2, 3) == 'a' .. s .. '2.5'"), "true");
    EXPECT_EQ(run("return table.concat({1, {}}, separator)"),
              "error: test:1: invalid value (table) at index 2 in table for 'concat'");
}

TEST_F(LuaLimitsTest, ADateOfALongFormatReadsAsTheLibraryWouldHaveIt)
{
    // A long format goes to the library in pieces, which must not split a conversion, drop the universal time of `!`,
    // or read past a zero byte as the library does not.
    const struct
    {
        const char *format, *expected;
    } cases[] = {
        {"os.date(('%Y'):rep(5000) .. '%', 0)", "('1970'):rep(5000) .. '%'"},
        {"os.date('!' .. ('x%H'):rep(3000), 3600)", "('x01'):rep(3000)"},
        {"os.date('!' .. ('a'):rep(4095) .. '%M' .. ('%H'):rep(3000), 3600)",
         "('a'):rep(4095) .. '00' .. ('01'):rep(3000)"},
        {"os.date('!' .. ('%H'):rep(3000) .. '\\0%H', 3600)", "('01'):rep(3000)"},
        {"os.date('!*t', 0).year", "1970"},
        // A piece that starts where the library reads no marker: its `!` and `*t` are text.
        {"os.date(('a'):rep(4096) .. '!%H', 3600)", "('a'):rep(4096) .. '!' .. os.date('%H', 3600)"},
        {"os.date('!' .. ('a'):rep(4096) .. '!%H', 3600)", "('a'):rep(4096) .. '!01'"},
        {"os.date(('%%'):rep(2048) .. '*t', 0)", "('%'):rep(2048) .. '*t'"},
        {"os.date(('a'):rep(5000), 2^62)", "nil"},
    };
    for (const auto& [format, expected] : cases)
        EXPECT_EQ(run(std::string("return ") + format + " == " + expected), "true") << format;
    EXPECT_EQ(run("return #os.date(('%c'):rep(3000)) == 3000 * #os.date('%c')"), "true");
}

TEST_F(LuaLimitsTest, NoLibraryCallStartsPastTheDeadline)
{
    // Between two looks of the hook at the clock a loop makes as many calls as it takes few steps, however long each
    // call is. A call into the game spends the caller's time, so the call that follows it starts past the deadline.
    limits().setTimeLimit(50ms);
    for (const char* call :
         {"table.maxn({1})", "tonumber(' 1')", "os.date('%c')", "print('x')", "string.rep('x', 2)", "('x'):sub(2)",
          "table.concat({'a'})", "string.format('%s', 'x')", "table.foreachi({1}, print)", "table.sort({2, 1})",
          "readFromFile('x')", "writeToFile('x', 'y')"}) {
        const std::string code = std::string("reached = 0 Limits.spendTheTime() reached = 1 ") + call + " reached = 2";
        EXPECT_EQ(run(code), "exception: test:1: Script ran too long and was stopped") << call;
        // The hook may happen to look at the clock before the call; the call itself must never end.
        EXPECT_NE(run("return reached"), "2") << call;
    }
}

TEST_F(LuaLimitsTest, InstructionsThatReadLargeTextsLeaveTheClockUnreadNoLonger)
{
    // One comparison of two texts of zero bytes reads them a byte at a time, some 40 ms for 4 MiB in one instruction:
    // a hundred instructions of them between two looks at the clock held a call for a second. Coroutines made before
    // the text was, with the pace of that time, must keep the limit as well.
    const S32 slowness = ChecksAddresses ? 5 : 1;
    limits().setTimeLimit(50ms);
    std::string compare = "while true do local _ = zeros < zeros";
    for (S32 i = 1; i < 30; ++i)
        compare += ", zeros < zeros";
    compare += " end";
    run("resumed = coroutine.create(function() " + compare + " end) wrapped = coroutine.wrap(function() " + compare +
        " end)");
    run("zeros = ('\\0'):rep(2^22)");
    for (const std::string& code : {compare, std::string("coroutine.resume(resumed)"), std::string("wrapped()")}) {
        std::string outcome;
        const std::chrono::milliseconds elapsed = timeRun(code, outcome);
        EXPECT_TRUE(outcome.ends_with("Script ran too long and was stopped")) << code << " gave " << outcome;
        EXPECT_LT(elapsed, 300ms * slowness) << code;
    }
}

TEST_F(LuaLimitsTest, AScriptIsPacedByTheLargestTextThatItsShareLetsItReach)
{
    // A robot's share holds no text as large as the one that the other script keeps, and it can build no equal one;
    // but what its share holds it may build, and then reach the other's copy without holding it.
    PlainScript robot;
    ASSERT_TRUE(robot.prepareEnvironment());
    robot.getBudget().setShare(ScriptBudget::RobotShare);
    const std::string count = "return Limits.instructionsPerCheck(0)";
    EXPECT_EQ(robot.run(count), "100");

    run("zeros = ('\\0'):rep(2^23 - 100)");
    EXPECT_EQ(run(count), "3");
    EXPECT_EQ(robot.run(count), "12");
    // From inside the robot's call, a script of the larger share runs at its own pace, and the robot's comes back.
    const std::string nested =
        folder.write("nested.lua", "function main() assert(Limits.instructionsPerCheck(0) == 3) end");
    EXPECT_EQ(robot.run("return Limits.runNested('" + nested + "'), Limits.instructionsPerCheck(0)"), "true 12")
        << log.text();

    run("zeros = nil collectgarbage()");
    EXPECT_EQ(robot.run(count), "100");
}

TEST_F(LuaLimitsTest, TheLongTextsOfAScriptsCodePaceItWhoeverPaidForThem)
{
    // The game compiles a script's file, and keeps it for the next script of that file, so the texts of the code are
    // no one script's: a robot whose file holds a text longer than its share is paced by it, a look every 6
    // instructions for 4 MiB, for as long as the text lives.
    const std::string count = "return Limits.instructionsPerCheck(0)";
    const std::string file =
        folder.write("long.lua", "zeros = [[" + std::string(std::size_t{4} << 20, '\0') + "]] function main() end");
    {
        PlainScript robot(file);
        ASSERT_TRUE(robot.prepareEnvironment());
        robot.getBudget().setShare(ScriptBudget::RobotShare);
        ASSERT_TRUE(robot.loadScript(false)) << log.text();
        EXPECT_EQ(robot.run("return #zeros"), formatString("%d", 4 << 20));
        EXPECT_EQ(robot.run(count), "6");
        EXPECT_EQ(run(count), "6");
    }
    run("collectgarbage()");
    EXPECT_EQ(run(count), "100");
}

TEST_F(LuaLimitsTest, ATableThatGrowsLargePacesNoScriptAsALargeTextDoes)
{
    // No instruction reads a table whole. But a block made anew may be a text, and counts as one whatever it holds: the
    // room of a table's keys, of 2.5 MiB here, is made anew as it grows.
    const std::string count = "return Limits.instructionsPerCheck(0)";
    run("list = {} for i = 1, 2^18 do list[i] = i end");
    EXPECT_EQ(run(count), "100");
    run("zeros = ('\\0'):rep(2^22)");
    EXPECT_EQ(run(count), "3");
    run("zeros = nil collectgarbage() map = {} for i = 1, 2^16 do map['key' .. i] = i end");
    EXPECT_EQ(run(count), "6");
}

TEST_F(LuaLimitsTest, AHugeResultIsRefusedBeforeItIsBuilt)
{
    const std::string big = "local big = string.rep('y', 1e7) ";
    for (const char* code : {
             "string.rep('x', 2^31 - 1)",
             "local t = {} for i = 1, 100 do t[i] = big end table.concat(t)",
             "local t = {} for i = 1, 30 do t[i] = 'a' end table.concat(t, big)",
             "string.format(string.rep('%s', 30), big, big, big, big, big, big, big, big, big, big, big, big, big, "
             "big, "
             "big, big, big, big, big, big, big, big, big, big, big, big, big, big, big, big)",
         }) {
        std::string outcome;
        // Had the work begun, the garbage that it left would hold most of the memory.
        const std::chrono::milliseconds elapsed = timeRun(big + "local ok, message = pcall(function() " + code +
                                                              " end) return ok, message, collectgarbage('count')",
                                                          outcome);
        EXPECT_TRUE(outcome.starts_with("false not enough memory ")) << code << " gave " << outcome;
        EXPECT_LT(std::stod(outcome.substr(outcome.rfind(' '))), 32 * 1024) << code << ": the work had begun";
        EXPECT_LT(elapsed, 300ms) << code;
    }

    std::string outcome;
    EXPECT_LT(timeRun("return #string.rep('', 2^31 - 1)", outcome), 100ms);
    EXPECT_EQ(outcome, "0");
    expectValues({
        {"string.rep('ab', 3), #string.rep('abc', 1e6), string.rep('x', 0), string.rep('x', -1)", "ababab 3000000  "},
        {"table.concat({1, 'a', 2.5}, ', '), table.concat({'a', 'b', 'c'}, '', 2)", "1, a, 2.5 bc"},
        {"string.format('%5.2f|%-4s|%q|%%|%d', 3.14159, 'hi', 'a\\0', 42)", " 3.14|hi  |\"a\\000\"|%|42"},
        {"string.gsub('hello', '(l)', '[%1]'), ('x'):gsub('x', '%0%0', 0), ('a b'):gsub(' ', '%%20')",
         "he[l][l]o x a%20b 1"},
    });
    run("t = {5, 3, 9, 1} table.sort(t) u = {5, 3, 9, 1} table.sort(u, function(a, b) return a > b end)");
    expectValues({{"table.concat(t, ','), table.concat(u, ',')", "1,3,5,9 9,5,3,1"}});
    expectErrors({
        {"table.sort({1, 2}, 5)", "bad argument #2 to 'sort' (function expected, got number)"},
        {"table.concat({1, {}, 3})", "at index 2 in table for 'concat'"},
        {"string.format('%d')", "bad argument #2 to 'format' (no value)"},
    });
}

/// Keeps new texts of the game's until the interpreter's table of texts has just grown to at least `entries`, and then
/// until `left` more new texts would make it grow again. Gives the table's size in bytes.
std::size_t fillTableOfTexts(lua_State* L, LuaLimits& limits, std::size_t entries, std::size_t left)
{
    lua_gc(L, LUA_GCSTOP, 0);
    lua_createtable(L, 4 * static_cast<S32>(entries), 0);
    S32 count = 0;
    auto keepNew = [&] {
        const std::size_t before = limits.getMemoryInUse();
        lua_pushstring(L, ("kept text " + std::to_string(count)).c_str());
        lua_rawseti(L, -2, ++count);
        return limits.getMemoryInUse() - before;
    };
    // A growth from n to 2n entries takes n pointers more, at the (n + 1)th text; the next comes n texts later.
    std::size_t slots = 0;
    while (slots < entries) {
        const std::size_t grown = keepNew();
        if (grown > 1024)
            slots = std::bit_floor(grown / sizeof(void*)) * 2;
    }
    for (std::size_t i = 0; i < slots / 2 - left; ++i)
        keepNew();
    lua_setfield(L, LUA_REGISTRYINDEX, "kept texts");
    lua_gc(L, LUA_GCRESTART, 0);
    return slots * sizeof(void*);
}

TEST_F(LuaLimitsTest, TheTableOfTextsGrowsAtTheGamesCostAndNoScriptCanPassItsShareThatWay)
{
    lua_State* L = LuaScriptRunner::getL();
    const std::size_t firstTable = fillTableOfTexts(L, limits(), 1 << 15, 20);
    const std::size_t share = firstTable / 2;
    script.getBudget().setShare(share);

    // The script's new texts make the table twice as large as its whole share, and it pays nothing for that.
    EXPECT_EQ(run("local t = {} for i = 1, 200 do t[i] = 'fresh text ' .. i end return #t"), "200");
    EXPECT_LT(script.getBudget().getUsed(), share / 4);

    // A block of the size that the table would take next, twice or half its own, is no table: it stays with the
    // script, which is stopped rather than hold it past its share, even when it asks for it last.
    const std::size_t table = 2 * firstTable;
    for (const std::size_t size : {2 * table, table / 2}) {
        std::string values;
        for (std::size_t i = 0; i < size / 16; ++i)
            values += "0,";
        const std::string outcome = run("kept = {" + values + "} return #kept");
        EXPECT_TRUE(outcome.ends_with("Script used too much memory and was stopped")) << size << ": " << outcome;
        run("kept = nil collectgarbage()");
        EXPECT_LE(script.getBudget().getUsed(), share) << size;
    }
    EXPECT_EQ(run("kept = string.rep('x', 100) return #kept"), "100");
}

TEST_F(LuaLimitsTest, AllocationPastTheLimitFailsAndTheInterpreterRecovers)
{
    const std::size_t startUp = limits().getMemoryInUse();
    EXPECT_LT(startUp, LuaLimits::DefaultMemoryLimit / 64);
    script.getBudget().setShare(16 << 20);

    for (const char* code : {
             "local t = {} while true do t[#t + 1] = {} end",
             "local s = 'x' while true do s = s .. s end",
             "local s = string.rep('x', 1e9)",
             "local t = {} for i = 1, 1e9 do t[i] = i end",
             "local t = {} for i = 1, 1e6 do t[i] = tostring(i) .. 'padding' end return table.concat(t, t[1])",
             "local t = {} while true do t[#t + 1] = coroutine.create(function() end) end",
         }) {
        EXPECT_EQ(run(code), "error: Script used too much memory and was stopped") << code;
        EXPECT_EQ(run("local t = {} for i = 1, 1000 do t[i] = {i} end return #t"), "1000");
        EXPECT_LT(limits().getMemoryInUse(), startUp + (4 << 20)) << code << ": the garbage was not collected";
    }

    // A script may catch the failure itself and go on.
    EXPECT_EQ(run("local ok, message = pcall(string.rep, 'x', 1e9) return ok, message, #string.rep('x', 1e6)"),
              "false not enough memory 1000000");
}

}  // namespace
}  // namespace Vorn::Test
