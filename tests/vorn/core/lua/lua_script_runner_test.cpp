/*
 * Exercises the script runner through whole scripts: their separate environments, the reporting of
 * failures, the cache of loaded files, modules, and the timer that the game drives with
 * tickTimer(). Scripts reach back into the test through the `Host` functions, which refuse, stop,
 * nest, note or end a script. The results are read from run(), from the log or from gNotes. Tests
 * that need other helper scripts restart the interpreter on a copy of the installed ones, after
 * which a lua_State fetched earlier must not be used.
 */
#include "support/core/build_speed.h"
#include "support/core/installation.h"
#include "support/core/script_test.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/script_limits/lua_limits.h"
#include "vorn/core/script_limits/script_stop.h"

#include <functional>
#include <memory>

namespace Vorn::Test {
namespace {

using enum LuaArgType;

// Fails as a game function does that rejects its call: the exception reaches the script as an
// ordinary Lua error, which pcall can catch.
S32 refuse(lua_State*)
{
    throw LuaException("Refused");
}

/// Stops the script, as its limits do.
S32 stop(lua_State* L)
{
    // Unlike refuse(), this ends the script through any pcall, xpcall or coroutine around the
    // call.
    return ScriptStop::stopScript(L, "Stopped");
}

/// Runs another script in the middle of the calling one, as adding a robot does. Within that one it does nothing.
S32 runNested(lua_State* L)
{
    // The flag ends the recursion when the nested script is the same file as its caller, and so
    // calls this function again.
    static bool isNesting = false;
    if (isNesting)
        return 0;

    isNesting = true;
    const bool succeeded = PlainScript(LuaBase::getString(L, 1), {"nested"}).runScript(true);
    isNesting = false;
    LuaBase::returnBool(L, succeeded);
    // Returns the whole stack: the path that was passed in, then the result. A caller that gets
    // its path back knows that the nested run left its stack alone.
    return lua_gettop(L);
}

/// What timer callbacks of several scripts have noted, in the order that they ran.
std::string gNotes;

S32 note(lua_State* L)
{
    gNotes += LuaBase::getString(L, 1);
    return 0;
}

/// A script that a test lets end in the middle of a call.
std::unique_ptr<PlainScript> gDoomed;

S32 endDoomed(lua_State*)
{
    // Destroys the script object while a timer event may still be running in it, which is the case
    // that the queue has to withstand.
    gDoomed.reset();
    return 0;
}

// A static object, so scripts find these functions in the table `Host`. runNested and note take
// one string, the others no arguments.
const LuaStaticLibrary testFunctions("Host", {{"refuse", refuse},
                                              {"stop", stop},
                                              {"runNested", runNested, {{STR}}},
                                              {"note", note, {{STR}}},
                                              {"endDoomed", endDoomed}});

/// The interpreter's instructions that `work` takes.
U64 countInstructions(const std::function<void()>& work)
{
    // Static because the hook is a lambda without captures, the only kind that converts to a plain
    // function pointer. It is set back to 0 for each measurement.
    static U64 count = 0;
    lua_State* L = LuaScriptRunner::getL();
    // The hook in place is saved and put back after the work, since an interpreter state has room
    // for one only. While the work runs, the earlier hook is not called.
    const lua_Hook hook = lua_gethook(L);
    const S32 mask = lua_gethookmask(L);
    const S32 every = lua_gethookcount(L);
    count = 0;
    // A count of 1 calls the hook for each instruction of the virtual machine. Time spent inside C
    // functions does not show.
    lua_sethook(
        L, [](lua_State*, lua_Debug*) { ++count; }, LUA_MASKCOUNT, 1);
    work();
    lua_sethook(L, hook, mask, every);
    return count;
}

// Adds to the fixture a restart on changed helper scripts and a piece of precompiled code to feed
// to the loaders.
class LuaScriptRunnerTest : public ScriptTest
{
protected:
    /// Restarts the interpreter on a copy of the helper scripts, to which a test can add.
    bool restartInScratchFolder(std::string_view extraName, std::string_view extraSource)
    {
        Vector<std::string> names;
        getFilesFromFolder(installedPath("scripts"), names);
        for (const std::string& name : names)
            folder.write("scripts/" + name, readFile(installedPath("scripts/" + name)));
        // Written after the copies, so that an extra script named like an installed one, such as
        // timer.lua, replaces it.
        folder.write("scripts/" + std::string(extraName), extraSource);

        // The folder is set between shutdown and start, so that the new interpreter loads its
        // helpers from the copy.
        LuaScriptRunner::shutdown();
        LuaScriptRunner::setScriptingDir(folder.path("scripts"));
        // The fixture's script had its environment in the interpreter just shut down and needs a
        // new one. If the start fails, the environment is not tried and the result is false.
        return LuaScriptRunner::startLua() && script.prepareEnvironment();
    }

    // Gives a small function in Lua's binary form, for tests that expect it to be refused.
    std::string bytecode()
    {
        lua_State* L = LuaScriptRunner::getL();
        std::string code;
        luaL_loadstring(L, "function main() end");
        lua_dump(
            L,
            [](lua_State*, const void* data, std::size_t size, void* out) {
                // lua_dump may hand over its output in several pieces, so each is appended. The
                // size is passed on because the data can hold zero bytes. Returning 0 tells
                // lua_dump to go on.
                static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
                return 0;
            },
            &code);
        // luaL_loadstring left the function on the stack and lua_dump does not remove it.
        lua_pop(L, 1);
        return code;
    }
};

TEST_F(LuaScriptRunnerTest, ScriptsOfOneFileKeepTheirOwnGlobals)
{
    // main() notes its last argument. The first script gets "y"; the second has no arguments, so
    // #arg is 0 and arg[0] gives the path. The fixture's own script must see neither `last` nor
    // main.
    const std::string path = folder.write("a.lua", "#!lua\nfunction main() _G.last = arg[#arg] end");
    PlainScript first(path, {"x", "y"});
    PlainScript second(path);
    ASSERT_TRUE(first.runScript(true));
    ASSERT_TRUE(second.runScript(true));

    EXPECT_EQ(first.run("return last"), "y");
    EXPECT_EQ(second.run("return last"), path);
    EXPECT_EQ(run("return last, main"), "nil nil");
}

TEST_F(LuaScriptRunnerTest, WhatAScriptDoesToTheLibrariesStaysItsOwn)
{
    // One script is set up before the libraries are damaged and another after it, since a leak
    // could reach either.
    PlainScript earlier;
    ASSERT_TRUE(earlier.prepareEnvironment());
    run(R"(
        math.min = function() error('mine') end
        rawset(string, 'rep', nil)
        table.insert, os.time, coroutine.create, point.new, Host.refuse = nil, nil, nil, nil, nil
        gcvec.zero[1] = 5
        Timer._tick, Timer.scheduleOnce = nil, nil
    )");
    // The script that made the changes does see them, through require as well as through the
    // global.
    expectValues({{"require('math') == math, require('string').rep, gcvec.zero[1]", "true nil 5"}});

    PlainScript later;
    ASSERT_TRUE(later.prepareEnvironment());
    // Both scripts must find the libraries whole. The method call ('b'):rep(2) counts too, as it
    // goes through the metatable that strings have and not through the global `string`.
    for (PlainScript* other : {&earlier, &later}) {
        EXPECT_EQ(
            other->run("return math.min(2, 3), string.rep('a', 2), ('b'):rep(2), point.new(1, 2), gcvec.zero[1], "
                       "table.insert and os.time and coroutine.create and Host.refuse and require('math') == math"),
            "2 aa bb (1, 2) 0 true");
        other->run("Timer:scheduleOnce(function() ticked = true end, 10)");
    }

    // The damaged script removed its own Timer._tick, yet the game's tick still runs the events of
    // the others: both are due at 10 and the tick reaches 20.
    LuaScriptRunner::tickTimer(20);
    EXPECT_EQ(earlier.run("return ticked") + later.run("return ticked"), "truetrue");
    EXPECT_FALSE(log.contains("Timer Error")) << log.text();
}

TEST_F(LuaScriptRunnerTest, AScriptFindsEveryGlobalAsItWouldHaveAtItsStart)
{
    // Globals are looked at here by each way that could miss one not yet reached: pairs, next,
    // rawget, table.foreach and a step function taken from another table. Other rows check that a
    // global set to nil stays nil, and that a script's own __index does not hide the libraries.
    const Case cases[] = {
        {"local seen = {} for k, v in pairs(_G) do seen[k] = type(v) end return seen.math, seen.Timer, seen.gcvec",
         "table table table"},
        {"local n = 0 for k, v in next, _G do if k == 'string' and v.rep then n = n + 1 end end return n", "1"},
        {"return rawget(_G, 'os').time ~= nil", "true"},
        {"local found table.foreach(_G, function(k) found = found or k == 'os' end) return found", "true"},
        {"local step = pairs({}) local found for k in step, _G do found = found or k == 'os' end return found", "true"},
        {"return getmetatable(_G)", "nil"},
        {"setmetatable(_G, {__index = function(_, k) error('undeclared ' .. k) end}) return math.floor(2.5), "
         "string.rep('a', 2), (pcall(function() return undeclared end))",
         "2 aa false"},
        {"math = nil return math, rawget(_G, 'math')", "nil nil"},
        {"local rep = string.rep string = nil return string, rep ~= nil", "nil true"},
        {"rawset(_G, 'os', nil) return os", "nil"},
        {"local s = require('string') return s == string, s.rep('b', 2)", "true bb"},
        {"table.mine = 1 return require('table').mine, require('math') == math", "1 true"},
        {"return _G == _G._G, _G.point == point", "true true"},
    };
    for (const Case& row : cases) {
        // Each row gets an untouched environment, as reaching or changing a global in one would
        // spoil the next.
        PlainScript fresh;
        ASSERT_TRUE(fresh.prepareEnvironment());
        EXPECT_EQ(fresh.run(row.code), row.expected) << row.code;
    }
}

TEST_F(LuaScriptRunnerTest, AGlobalThatRunsOutOfMemoryHalfCopiedIsWholeWhenReachedAgain)
{
    // Frees a block at a time until the global is reached, so that some tries fail in the middle of its copy.
    constexpr const char* Reach = R"(
        local hold, fails = {}, 0
        local function fill() for i = 1, 10 do hold[#hold + 1] = {} end end
        local function reach() return NAME end
        while pcall(fill) do end
        while not pcall(reach) do
            hold[#hold] = nil
            collectgarbage()
            fails = fails + 1
        end
        hold = nil
        collectgarbage()
        local n = 0 for _ in pairs(NAME) do n = n + 1 end
        return fails > 0, n
    )";
    LuaLimits& limits = LuaScriptRunner::getLimits();
    // A collection after every block freed takes long in a build that checks addresses.
    limits.setTimeLimit(limits.getTimeLimit() * BuildSlowness);
    for (const std::string name : {"gcvec", "Item", "Timer", "require('gcvec')"}) {
        PlainScript fresh;
        ASSERT_TRUE(fresh.prepareEnvironment());
        // Counts the entries of the global in a script with memory to spare. The starved script
        // must end up with the same number.
        const std::string whole = fresh.run("local n = 0 for _ in pairs(" + name + ") do n = n + 1 end return n");

        PlainScript tight;
        ASSERT_TRUE(tight.prepareEnvironment());
        // Collects first, so that the limit set next leaves 1 MiB above what is really held and
        // not above garbage that a later collection would free.
        lua_gc(LuaScriptRunner::getL(), LUA_GCCOLLECT, 0);
        limits.setMemoryLimit(limits.getMemoryInUse() + (1 << 20));
        const std::string reached = tight.run(replaceString(Reach, "NAME", name));
        // The usual limit comes back before anything else runs, or the next script would start
        // short of memory.
        limits.setMemoryLimit(LuaLimits::DefaultMemoryLimit);
        // "true" says that at least one try failed; without that the row would have tested
        // nothing.
        EXPECT_EQ(reached, "true " + whole) << name;
    }
    // The fixture's script must still read the original numbers, so no half-made copy has harmed
    // what the scripts share.
    EXPECT_EQ(run("return gcvec.zero[1], gcvec.one[1], type(gcvec.new)"), "0 1 function");
}

TEST_F(LuaScriptRunnerTest, FailuresAreReportedAndKillOnlyRunningScripts)
{
    // Failures while compiling or in the top level of the file are only reported. From the search
    // for main() onwards the script counts as running, and a failure kills it as well.
    const struct
    {
        std::string source;
        const char* report;
        bool isKilled;
    } cases[] = {
        {"x = = 1", "SCRIPT Error compiling script ", false},
        {bytecode(), "precompiled code is not accepted", false},
        {"#!lua\n" + bytecode(), "precompiled code is not accepted", false},
        {"error({})", "SCRIPT Error starting script:\ntable: ", false},
        {"Host.refuse()", "failing.lua:1: Refused\nstack traceback:", false},
        {"Host.stop()", "SCRIPT Stopped\n", false},
        {"", "SCRIPT\nCannot load methodmain()!\n", true},
        {"setmetatable(_G, {__index = error, __newindex = error})", "Cannot load methodmain()!", true},
        {"_stackTracer = 1; function main() end", "Method _stackTracer() could not be found!", true},
        {"function main()\n error('ouch') end", "failing.lua:2: ouch\nstack traceback:", true},
        {"function main() Timer:nap() end", "attempt to call missing or unknown method 'nap' (a nil value)", true},
        {"function main() math.abs({}) end", "(number expected, got table -- did you use '.' instead of ':'?)", true},
        {"function main() Host.refuse() end", "failing.lua:1: Refused\nstack traceback:", true},
        {"function main() Host.stop() end", "SCRIPT\nStopped\nDump of Lua/C++ stack:", true},
    };
    for (const auto& row : cases) {
        // A capture for each row, so that text logged by an earlier row cannot satisfy this one.
        const LogCapture report;
        PlainScript failing(folder.write("failing.lua", row.source));
        EXPECT_FALSE(failing.runScript(false));
        EXPECT_TRUE(report.contains(row.report)) << row.report;
        EXPECT_EQ(failing.wasKilled, row.isKilled) << row.report;
        // The log has to speak of termination exactly when the script was killed.
        EXPECT_EQ(report.contains("Terminating script"), row.isKilled) << row.report;
    }
}

TEST_F(LuaScriptRunnerTest, ASourceLongerThanAnyScriptMayHoldIsNotRead)
{
    // Fair to compile, since a comment takes no memory, but past what any script may hold.
    const std::string tail = "\n--" + std::string(ScriptBudget::GeneratorShare, 'x');
    // The first file is longer than the share by its code and the comment's start, so it must be
    // turned away for its length, 33554432 bytes being 32 MiB. The second keeps only the first 1
    // MiB of the tail, which still opens with the line break and the two dashes, and must run.
    const LogCapture report;
    PlainScript endless(folder.write("endless.lua", "function main() end" + tail));
    EXPECT_FALSE(endless.runScript(false));
    EXPECT_TRUE(report.contains("endless.lua is longer than 33554432 bytes")) << report.text();

    PlainScript fair(folder.write("fair.lua", "function main() end" + tail.substr(0, 1 << 20)));
    EXPECT_TRUE(fair.runScript(false));
}

TEST_F(LuaScriptRunnerTest, ScriptsCatchTheirErrorsAndTheGamesRefusalsButNoStop)
{
    // A refusal has the position "test:1:" when a Lua function called Host.refuse, and none when
    // pcall called it directly. In pcall(pcall, Host.refuse) the inner call catches it, so the
    // outer one reports true and passes on "false Refused".
    expectValues({{"pcall(error, 'mine')", "false mine"},
                  {"coroutine.resume(coroutine.create(function() return 1 end))", "true 1"},
                  {"pcall(function() Host.refuse() end)", "false test:1: Refused"},
                  {"pcall(pcall, Host.refuse)", "true false Refused"},
                  {"xpcall(Host.refuse, function(e) return 'handled ' .. e end)", "false handled Refused"},
                  {"coroutine.resume(coroutine.create(function() Host.refuse() end))", "false test:1: Refused"},
                  {"pcall(coroutine.wrap(function() Host.refuse() end))", "false test:1: Refused"}});

    // The same ways of catching, now around a stop. Each must end the whole run, so `survived`
    // stays nil and the handler given to xpcall never prints.
    for (const char* attempt :
         {"pcall(Host.stop)", "pcall(pcall, Host.stop)", "xpcall(Host.stop, function() print('acted') end)",
          "coroutine.resume(coroutine.create(function() Host.stop() end))",
          "pcall(coroutine.wrap(function() Host.stop() end))"})
        EXPECT_EQ(run(std::string(attempt) + "; survived = true"), "exception: Stopped") << attempt;

    EXPECT_EQ(run("return survived"), "nil");
    EXPECT_FALSE(log.contains("acted"));
}

TEST_F(LuaScriptRunnerTest, AScriptCanCauseItsOwnFileToRunAgain)
{
    const std::string path = folder.path("twin.lua");
    // The outer run starts the file again with the argument "nested". In there runNested returns
    // nothing, and main() refuses because arg[1] is set, so that run fails. The outer main() has
    // no argument and succeeds, with `kept` holding the path and `ran` false.
    folder.write("twin.lua",
                 "kept, ran = Host.runNested('" + path + "')\nfunction main() if arg[1] then Host.refuse() end end");
    PlainScript outer(path);

    ASSERT_TRUE(outer.runScript(true));
    EXPECT_EQ(outer.run("return kept, ran"), path + " false");
}

TEST_F(LuaScriptRunnerTest, AHostNameServesEveryNewInterpreter)
{
    const LuaName name("wanted");
    // Fetches the state on every call, because the restart below replaces it while the LuaName
    // lives on.
    const auto pushed = [&] {
        lua_State* L = LuaScriptRunner::getL();
        name.push(L);
        const std::string text = LuaBase::getString(L, -1);
        lua_pop(L, 1);
        return text;
    };
    // Pushed twice, so that both the first use in an interpreter and a repeated one are checked.
    EXPECT_EQ(pushed(), "wanted");
    EXPECT_EQ(pushed(), "wanted");

    ASSERT_TRUE(restartInScratchFolder("extra.lua", ""));

    EXPECT_EQ(pushed(), "wanted");
}

TEST_F(LuaScriptRunnerTest, TheCacheKeepsSeventeenFiles)
{
    // Rewrites the file and then loads it. The old value in the result means that the cache
    // answered, the new one that the file was read again.
    const auto loadedValue = [&](S32 file, const char* value) {
        PlainScript runner(folder.write(intToString(file) + ".lua", std::string("value = ") + value));
        EXPECT_TRUE(runner.prepareEnvironment() && runner.loadScript(true));
        return runner.run("return value");
    };

    for (S32 file = 0; file < 17; ++file)
        loadedValue(file, "1");
    // File 0 now holds "2" on disk, but with 17 files loaded it is still served from the cache.
    EXPECT_EQ(loadedValue(0, "2"), "1");

    // The eighteenth file pushes out file 0, although that was the last one asked for: the oldest
    // load goes first, not the least used. File 1 is checked before file 0, since loading file 0
    // again pushes out another file.
    loadedValue(17, "1");
    EXPECT_EQ(loadedValue(1, "2"), "1");
    EXPECT_EQ(loadedValue(0, "2"), "2");

    LuaScriptRunner::clearScriptCache();
    // File 17 was in the cache with "1", so reading "3" shows that clearing emptied it.
    EXPECT_EQ(loadedValue(17, "3"), "3");
}

TEST_F(LuaScriptRunnerTest, ABrokenHelperLeavesNoInterpreter)
{
    // The extra script takes the place of the installed timer.lua and raises an error while the
    // interpreter starts.
    EXPECT_FALSE(restartInScratchFolder("timer.lua", "error('broken')"));
    EXPECT_TRUE(log.contains("=====FATAL LUA ERROR=====\nError running "));

    // With no interpreter left, a tick must do nothing and a script must fail with a message,
    // without a crash.
    LuaScriptRunner::tickTimer(10);
    EXPECT_FALSE(script.runScript(false));
    EXPECT_TRUE(log.contains("SCRIPT Lua interpreter doesn't exist.  Aborting environment setup."));
}

TEST_F(LuaScriptRunnerTest, EscapeAttemptsFailAndTheNextScriptStillRuns)
{
    // Puts precompiled code among the helper scripts and a plain script just outside their folder,
    // as targets for the calls of require below.
    ASSERT_TRUE(restartInScratchFolder("binary.lua", bytecode()));
    folder.write("outside.lua", "return 1");

    // Each attempt has to raise an error. They cover functions withheld from scripts, modules that
    // require must not hand out, changes to shared metatables and to the garbage collector, and
    // calls that would use up the stack or run very long.
    for (const char* attempt : {"io.open('/etc/passwd')",
                                "os.execute('true')",
                                "os.getenv('HOME')",
                                "os.remove('x')",
                                "debug.getregistry()",
                                "getfenv(0)",
                                "setfenv(1, {})",
                                "package.loadlib('a', 'b')",
                                "module('a')",
                                "dofile('a')",
                                "loadfile('a')",
                                "load(print)",
                                "loadstring('')",
                                "string.dump(main)",
                                "('').dump(main)",
                                "newproxy(true)",
                                "require('io')",
                                "require('debug')",
                                "require('package')",
                                "require('_G')",
                                "require('os').exit()",
                                "require('../outside')",
                                "require('binary')",
                                "require('sandbox')",
                                "getmetatable('').__index = {}",
                                "getmetatable(point.one).__add = print",
                                "getmetatable(gcvec.one).__gc = print",
                                "setmetatable(math, {})",
                                "string.rep('a', 3e5):find(string.rep('a?', 3e5))",
                                "unpack({}, 0, 2^31 - 1)",
                                "collectgarbage('stop')",
                                "collectgarbage('setpause', 1e9)",
                                "collectgarbage('setstepmul', 1)",
                                "select(-2^31)",
                                "local function f() return 1 + coroutine.wrap(f)() end f()"})
        expectErrors({{attempt, ""}});
    // What remains of collectgarbage still works: a full collection, a step, and the count of
    // memory in use.
    expectValues({{"collectgarbage(), collectgarbage('step', 1) ~= nil, collectgarbage('count') > 0", "0 true true"}});

    // Damage to the script's own globals must not reach the next script, whose print still turns a
    // point into text and which finds no `leak`.
    run("_G.tostring = nil; _G.leak = true");
    PlainScript next(folder.write("next.lua", "function main() print(('ok'):upper(), point.one * 2, leak) end"));
    EXPECT_TRUE(next.runScript(false));
    EXPECT_TRUE(log.contains("OK\t(2, 2)\tnil"));
}

TEST_F(LuaScriptRunnerTest, ModulesRunOnceInTheEnvironmentOfEachScript)
{
    // The module counts its runs in a global and returns the _G that it sees. The dot in
    // 'lib.tool' stands for the folder.
    ASSERT_TRUE(restartInScratchFolder("lib/tool.lua", "loads = (loads or 0) + 1; return _G"));
    PlainScript other;
    other.prepareEnvironment();

    // A second require gives the stored result, so `loads` stays 1. The other script gets a run of
    // its own, in its own environment, and counts 1 as well.
    EXPECT_EQ(run("require('lib.tool'); return require('lib.tool') == _G, loads"), "true 1");
    EXPECT_EQ(other.run("return select(2, pcall(require, 'lib.tool')) == _G, loads"), "true 1");
}

TEST_F(LuaScriptRunnerTest, NoScriptEmptiesTheTimerOrRunsItAhead)
{
    PlainScript other;
    ASSERT_TRUE(other.prepareEnvironment());
    // Due at 1000. Had any of the calls below moved the timer or emptied it, the event would come
    // early or not at all.
    other.run("fired = 0; Timer:scheduleOnce(function() fired = fired + 1 end, 1000)");

    expectErrors({{"Timer:_initialize()", "Timer:_initialize() is the game's to call"},
                  {"Timer:_tick(1000)", "Timer:_tick() is the game's to call"},
                  {"Timer:_runNext()", "Timer:_runNext() is the game's to call"},
                  {"Timer:_forgetEnded()", "Timer:_forgetEnded() is the game's to call"},
                  {"Timer._tick(setmetatable({}, {__eq = function() return true end}), 1000)", "the game's to call"},
                  {"Timer._initialize(_G)", "the game's to call"}});

    expectValues({{"_timerClock, _timerWakeAt, _callingScript, _scriptHasEnded", "nil nil nil nil"}});

    // One short of the due time nothing may have fired; one more and the event runs.
    LuaScriptRunner::tickTimer(999);
    EXPECT_EQ(other.run("return fired"), "0");
    LuaScriptRunner::tickTimer(1);
    EXPECT_EQ(other.run("return fired"), "1");
}

TEST_F(LuaScriptRunnerTest, NoScriptsTimerEventEndsOrHoldsUpAnothers)
{
    constexpr S32 TickCount = 3;
    // The limit of 300 ms is chosen against the waits below: 0.25 s and 0.12 s make 0.37 s, so
    // both events do not fit into the time of one tick.
    LuaScriptRunner::getLimits().setTimeLimit(std::chrono::milliseconds(300));
    // Makes Lua code that keeps the processor busy for the given number of seconds.
    const auto spend = [](const char* seconds) {
        return formatString("local start = os.clock() while os.clock() - start < %s do end", seconds);
    };

    for (const std::string& attack :
         {std::string("for i = 1, 20 do Timer:scheduleRepeating(function() error('mine') end, 100) end"),
          "Timer:scheduleRepeating(function() " + spend("0.25") + " end, 100)"}) {
        // Empties the queue, so that events from the round before do not count in this one.
        LuaScriptRunner::initializeTimer();
        PlainScript attacker;
        PlainScript other;
        ASSERT_TRUE(attacker.prepareEnvironment() && other.prepareEnvironment());
        attacker.run(attack);
        other.run("fired = 0; Timer:scheduleRepeating(function() " + spend("0.12") + " fired = fired + 1 end, 100)");

        for (S32 i = 0; i < TickCount; ++i)
            LuaScriptRunner::tickTimer(100);
        // At the worst, the time of a tick runs out before the other's event, which then runs first in the next.
        EXPECT_GE(stringToInt(other.run("return fired")), TickCount - 1) << attack << "\n" << log.text();
    }
}

TEST_F(LuaScriptRunnerTest, ATimerThatNamesNoScriptRunsItsEventsWithoutComplaint)
{
    // As one of helper scripts changed by hand may: its calls' time is then charged to no script.
    std::string timer = readFile(installedPath("scripts/timer.lua"));
    // The exact text of the line to take out. The assertion below stops the test if the installed
    // script no longer has it, as erasing from npos would throw.
    const std::string naming = "        runsFor(queue.script)\n";
    const std::size_t start = timer.find(naming);
    ASSERT_NE(start, std::string::npos);
    timer.erase(start, naming.size());
    ASSERT_TRUE(restartInScratchFolder("timer.lua", timer));

    run("fired = 0 Timer:scheduleRepeating(function() fired = fired + 1 end, 10)");
    for (S32 i = 0; i < 3; ++i)
        LuaScriptRunner::tickTimer(10);
    EXPECT_EQ(run("return fired"), "3");
    EXPECT_FALSE(log.contains("Timer Error")) << log.text();
}

TEST_F(LuaScriptRunnerTest, TimersRunInOrderAndAFailingOneIsReportedOnce)
{
    // Worked through: a at 100, b at 150, a at 200, ! at 250, a at 300. At five letters note()
    // returns false, which ends the repetition. The event that stops itself at 250 is not run
    // again at 500. The function `again` reschedules itself with no delay, which must not keep a
    // tick from ending.
    run(R"(
        calls = ''
        local function note(letter) return function() calls = calls .. letter; return #calls < 5 end end
        Timer:scheduleOnce(note('b'), 150)
        Timer:scheduleRepeating(note('a'), 100)
        Timer:scheduleRepeating(function() calls = calls .. '!'; Host.stop() end, 250)
        local function again() Timer:scheduleOnce(again, 0) end
        again()
    )");
    for (S32 i = 0; i < 20; ++i)
        LuaScriptRunner::tickTimer(50);
    EXPECT_EQ(run("return calls"), "aba!a");
    EXPECT_TRUE(log.contains("Timer Error: Stopped"));

    run("Timer:scheduleOnce(function() calls = 'late' end, 10)");
    // Setting up the timer anew drops the event that was waiting, so `calls` does not become
    // 'late'.
    LuaScriptRunner::initializeTimer();
    LuaScriptRunner::tickTimer(1000);
    EXPECT_EQ(run("return calls"), "aba!a");
}

TEST_F(LuaScriptRunnerTest, EachScriptsDueEventsRunTogetherInTurnByTheirFirst)
{
    // Scripts take turns by their earliest due event, and a turn runs all that the script has due.
    // With a at 10, A at 30 and b at 20 the order is aAb. A failure ends the turn, and the script
    // queues again by its next event: after ! at 10 its next is due at 30, so b at 20 goes first,
    // giving !baA. The repeating event runs once in the tick, though 50 holds five of its periods.
    const struct
    {
        const char* first;
        const char* second;
        const char* notes;
    } cases[] = {
        {"at(10, 'a') at(30, 'A')", "at(20, 'b')", "aAb"},
        {"at(20, 'p') at(20, 'q') at(10, 'r')", "", "rpq"},
        {"at(20, 'a')", "at(10, 'b') at(20, 'B')", "bBa"},
        // A failing event ends no other event of its script, which still run in the tick in turn by their times.
        {"at(10, '!', true) at(30, 'a') at(40, 'A')", "at(20, 'b')", "!baA"},
        {"at(10, '!', true) at(10, 'a')", "at(20, 'b')", "!ab"},
        {"Timer:scheduleRepeating(function() Host.note('r') return #arg < 3 end, 10) at(15, 's')", "", "rs"},
    };
    for (const auto& row : cases) {
        LuaScriptRunner::initializeTimer();
        gNotes.clear();
        PlainScript first;
        PlainScript second;
        // Each script gets its own helper `at`, which schedules a note and, if the third argument
        // is given, fails after writing it.
        for (auto [runner, code] : {std::pair(&first, row.first), std::pair(&second, row.second)}) {
            ASSERT_TRUE(runner->prepareEnvironment());
            runner->run(std::string("local function at(delay, text, fails) Timer:scheduleOnce(function() "
                                    "Host.note(text) if fails then error('failed') end end, delay) end ") +
                        code);
        }

        LuaScriptRunner::tickTimer(50);
        EXPECT_EQ(gNotes, row.notes) << row.first << " / " << row.second;
    }
}

TEST_F(LuaScriptRunnerTest, AScriptsTimerEventsLeaveTheQueueWhenItEnds)
{
    lua_State* L = LuaScriptRunner::getL();
    // Collects before measuring, so that the figure shows what is still referenced and not what
    // merely awaits collection.
    const auto heldAfterCollection = [&] {
        lua_gc(L, LUA_GCCOLLECT, 0);
        return LuaScriptRunner::getLimits().getMemoryInUse();
    };
    // The flood must hold more than 4 MiB while it is queued, and no more than 64 KiB may remain
    // once its script has ended.
    constexpr std::size_t EventsMemory = std::size_t{4} << 20;
    constexpr std::size_t Margin = 64 << 10;
    PlainScript other;
    ASSERT_TRUE(other.prepareEnvironment());

    const struct
    {
        const char* doomed;
        S32 floodStart;
        const char* other;
    } cases[] = {
        {"", 200, ""},                                                        // ended from outside, between ticks
        {"Timer:scheduleOnce(function() Host.endDoomed() end, 50)", 50, ""},  // by its own event, the first of many due
        {"", 60, "Timer:scheduleOnce(function() Host.endDoomed() end, 55)"},  // by another script's event
    };
    for (const auto& row : cases) {
        LuaScriptRunner::initializeTimer();
        gNotes.clear();
        const std::size_t before = heldAfterCollection();
        gDoomed = std::make_unique<PlainScript>();
        ASSERT_TRUE(gDoomed->prepareEnvironment());
        // Queues 50,000 events, due one after another from floodStart + 1. In the first row they
        // start at 201, after the first tick; in the others many are due within it, behind the
        // event that ends their script.
        gDoomed->run(
            formatString("%s for i = 1, 50000 do Timer:scheduleOnce(function() Host.note('flood') end, %d + i) end",
                         row.doomed, row.floodStart));
        // The events 'a' and 'c' belong to a script that lives on, and must run at their times
        // whatever happens to the flood.
        other.run(std::string(row.other) + " Timer:scheduleOnce(function() Host.note('a') end, 60)" +
                  " Timer:scheduleOnce(function() Host.note('c') end, 1000)");
        EXPECT_GT(heldAfterCollection(), before + EventsMemory) << row.doomed << row.other;

        // Only the first row ends the script here. In the others an event due at 50 or 55 does so
        // during the tick.
        if (row.floodStart > 100)
            gDoomed.reset();
        LuaScriptRunner::tickTimer(100);
        EXPECT_FALSE(gDoomed) << row.doomed << row.other;
        EXPECT_LT(heldAfterCollection(), before + Margin) << row.doomed << row.other;

        // Time is now 1100, past 'c' and past many events of the flood. "ac" shows that none of
        // those ran after their script had gone.
        LuaScriptRunner::tickTimer(1000);
        EXPECT_EQ(gNotes, "ac") << row.doomed << row.other;
        EXPECT_FALSE(log.contains("Timer Error")) << log.text();
    }
}

TEST_F(LuaScriptRunnerTest, AScheduleRefusedForWantOfMemoryLeavesTheQueueAsItWas)
{
    // The queue's array is full at a power of two, and what is left of the script's share is too little for it to
    // grow. The queue is the script's, and charged to it.
    run(R"(
        scheduled, fired = 0, 0
        function fire() fired = fired + 1 end
        function schedule() Timer:scheduleOnce(fire, 10 + scheduled % 7) scheduled = scheduled + 1 end
        for i = 1, 16384 do schedule() end
    )");
    ScriptBudget& budget = script.getBudget();
    const std::size_t share = budget.getShare();
    // Leaves the script 64 KiB beyond what it uses now, so that the next event fails while being
    // queued.
    budget.setShare(budget.getUsed() + (64 << 10));
    // The failure comes before `scheduled` is raised, so the count stays at 16384. select(2, ...)
    // drops the false from pcall and keeps the message.
    EXPECT_EQ(run("return select(2, pcall(schedule))"), "not enough memory");
    budget.setShare(share);

    // With the share restored the same call succeeds and makes it 16385. Delays run from 10 to 16,
    // so one tick of 100 fires them all, and a lost or doubled event would make the two counts
    // differ.
    run("schedule()");
    LuaScriptRunner::tickTimer(100);
    EXPECT_EQ(run("return fired, scheduled"), "16385 16385");
    EXPECT_FALSE(log.contains("Timer Error")) << log.text();
}

TEST_F(LuaScriptRunnerTest, TheTimersWorkGrowsWithTheLogarithmOfItsQueue)
{
    // Measures, beside a queue of the given length, the instructions for two early events and then
    // for idle ticks. Instructions are counted instead of time, so the result does not depend on
    // the machine's load.
    const auto costsBeside = [&](S32 queued) {
        LuaScriptRunner::initializeTimer();
        PlainScript crowd;
        PlainScript other;
        EXPECT_TRUE(crowd.prepareEnvironment() && other.prepareEnvironment());
        // These events are due from 1001 on. The ticks below add up to 110, so none of them runs
        // and they only make the queue longer.
        crowd.run(formatString("for i = 1, %d do Timer:scheduleOnce(function() end, 1000 + i) end", queued));
        const std::string early = "Timer:scheduleOnce(function() end, 1)";
        const U64 dueSoon = countInstructions([&] {
            crowd.run(early);
            other.run(early);
            LuaScriptRunner::tickTimer(10);
        });
        const U64 idle = countInstructions([] {
            for (S32 i = 0; i < 100; ++i)
                LuaScriptRunner::tickTimer(1);
        });
        return std::pair(dueSoon, idle);
    };

    const auto [shortQueue, idleBesideShort] = costsBeside(1000);
    const auto [longQueue, idleBesideLong] = costsBeside(64000);
    // The longer queue has 64 times the events, but its logarithm to base 2 grows only from about
    // 10 to 16. The cost must therefore stay below double.
    EXPECT_LT(longQueue, 2 * shortQueue) << shortQueue;
    // Ticks with nothing due must not run a single Lua instruction, however long the queue is.
    EXPECT_EQ(idleBesideShort + idleBesideLong, 0U);
}

}  // namespace
}  // namespace Vorn::Test
