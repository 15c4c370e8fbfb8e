/*
 * Runs small scripts under tight limits on time and memory and checks how they end. The fixture's
 * run() gives back text: the returned values, or the failure behind "exception: " or "error: ".
 * Limits are set on the script runner's own LuaLimits object, so they govern the scripts that a
 * test runs afterwards, nested ones included. Scripts in files go through PlainScript, and their
 * failures are read from the log.
 */
#include "support/core/script_test.h"
#include "vorn/core/lua/lua_limits.h"

#include <chrono>

namespace Vorn::Test {
namespace {

using namespace std::chrono_literals;

/// Runs another script in the middle of the calling one.
S32 runNested(lua_State* L)
{
    // The nested script runs while the caller's call is still open. Its failure comes back as
    // false and not as an error, so the caller carries on.
    LuaBase::returnBool(L, PlainScript(LuaBase::getString(L, 1)).runScript(false));
    return 1;
}

const LuaStaticLibrary testFunctions("Limits", {{"runNested", runNested, {{LuaArgType::STR}}}});

class LuaLimitsTest : public ScriptTest
{
protected:
    LuaLimits& limits() { return LuaScriptRunner::getLimits(); }

    /// Runs the code and says how long it took.
    std::chrono::milliseconds timeRun(const std::string& code, std::string& outcome)
    {
        const auto start = LuaLimits::Clock::now();
        outcome = run(code);
        return std::chrono::duration_cast<std::chrono::milliseconds>(LuaLimits::Clock::now() - start);
    }
};

TEST_F(LuaLimitsTest, ALoopWithoutEndIsStoppedWhereverItHides)
{
    limits().setTimeLimit(50ms);

    // Some of these loops hide behind pcall, xpcall or a coroutine. A stop that such a call could
    // catch would let the script go on and set `survived`.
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
    // Globals last from one run() to the next, so nil shows that no script got past its protected
    // call.
    EXPECT_EQ(run("return survived"), "nil");

    PlainScript tracing(folder.write("tracer.lua", "function _stackTracer() while true do end end\n"
                                                   "function main() while true do end end"));
    EXPECT_FALSE(tracing.runScript(false));
    EXPECT_TRUE(log.contains("tracer.lua:2: Script ran too long and was stopped")) << log.text();
}

TEST_F(LuaLimitsTest, EachCallFromTheGameHasATimeOfItsOwn)
{
    // Six waits of 0.05 s make 0.3 s, more than the 0.2 s allowed, while each alone fits.
    limits().setTimeLimit(200ms);
    EXPECT_TRUE(run("while true do end").starts_with("exception: "));

    // Together the calls run far longer than the limit.
    for (S32 i = 0; i < 6; ++i)
        EXPECT_EQ(run("local start = os.clock() while os.clock() - start < 0.05 do end return 'done'"), "done");
}

TEST_F(LuaLimitsTest, ANestedScriptSpendsTheTimeOfTheCallThatCausedIt)
{
    limits().setTimeLimit(50ms);
    const std::string looping = folder.write("loop.lua", "function main() while true do end end");

    // The caller's time is gone when the nested script is stopped, so the caller is stopped at the first check.
    const std::string outcome =
        run("ran = Limits.runNested('" + looping + "') while true do loops = (loops or 0) + 1 end");
    EXPECT_TRUE(log.contains("loop.lua:1: Script ran too long and was stopped")) << log.text();
    EXPECT_TRUE(outcome.ends_with("Script ran too long and was stopped")) << outcome;
    // `loops` must be a number below 100: were it still nil, the comparison itself would fail.
    EXPECT_EQ(run("return ran, loops < 100"), "false true");
}

TEST_F(LuaLimitsTest, AllocationPastTheLimitFailsAndTheInterpreterRecovers)
{
    const std::size_t startUp = limits().getMemoryInUse();
    EXPECT_LT(startUp, LuaLimits::DefaultMemoryLimit / 64);
    // Leaves 16 MiB above what the interpreter holds at the start, so the single strings of 1e9
    // bytes fail at once and the growing tables after a while.
    limits().setMemoryLimit(startUp + (16 << 20));

    for (const char* code : {
             "local t = {} while true do t[#t + 1] = {} end",
             "local s = 'x' while true do s = s .. s end",
             "local s = string.rep('x', 1e9)",
             "local t = {} for i = 1, 1e9 do t[i] = i end",
             "local t = {} for i = 1, 1e6 do t[i] = tostring(i) .. 'padding' end return table.concat(t, t[1])",
             "local t = {} while true do t[#t + 1] = coroutine.create(function() end) end",
         }) {
        EXPECT_EQ(run(code), "error: Script used too much memory and was stopped") << code;
        // A modest script must work straight after the failure, in the same interpreter.
        EXPECT_EQ(run("local t = {} for i = 1, 1000 do t[i] = {i} end return #t"), "1000");
        EXPECT_LT(limits().getMemoryInUse(), startUp + (4 << 20)) << code << ": the garbage was not collected";
    }

    // A script may catch the failure itself and go on.
    EXPECT_EQ(run("local ok, message = pcall(string.rep, 'x', 1e9) return ok, message, #string.rep('x', 1e6)"),
              "false not enough memory 1000000");
}

}  // namespace
}  // namespace Vorn::Test
