#include "support/core/installation.h"
#include "support/core/script_test.h"
#include "vorn/core/lua/lua_script_runner.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <memory>
#include <string>

namespace Vorn::Test {
namespace {

/// A score table of 2,000 lines, some 84 KB, as a level generator writes and reads back.
constexpr const char* ScoreTable = R"(
    local lines = {}
    for i = 1, 2000 do
        lines[i] = string.format("%-16s %5d %6.2f %s", "Player" .. i, i * 7 % 1000, i / 3, "12:34:56")
    end
    text = table.concat(lines, "\n")
    line = lines[1234]
)";

struct TextWork
{
    const char* label;
    const char* code;
};

/// Fair text work: each is the body of one call, over the table `text` or one of its lines `line`.
constexpr TextWork Works[] = {
    {"gmatch with captures", "local n = 0 for a, b, c in text:gmatch('(%S+)%s+(%d+)%s+([%d%.]+)') do n = n + #c end"},
    {"gsub with a function", "local r = text:gsub('%a+', string.upper)"},
    {"gsub with a text", "local r = text:gsub('%s+', ' ')"},
    {"lines with gmatch", "local n = 0 for l in (text .. '\\n'):gmatch('(.-)\\n') do n = n + #l end"},
    {"20,000 short finds",
     "local n = 0 for i = 1, 20000 do if line:find('%d+%.%d+', 1 + i % 8) then n = n + 1 end end"},
    {"20,000 finds and trims", "local n = 0 for i = 1, 20000 do n = n + #line:sub(1, 16):gsub('%s+$', '') end"},
};

/// The loops of the works that call a pattern function many times, with a call that costs next to nothing in place of
/// each pattern call: what is left of a row's time once these are taken away is its pattern calls' own.
constexpr TextWork Loops[] = {
    {"loop of 20,000 short finds", "local n = 0 for i = 1, 20000 do if line:len(1 + i % 8) then n = n + 1 end end"},
    {"loop of 20,000 finds and trims", "local n = 0 for i = 1, 20000 do n = n + line:sub(1, 16):len() end"},
};

/// Where a work runs: in a plain interpreter, which shows the library alone; in the game's with the library's own
/// pattern functions, which shows what the game's interpreter adds to the loops around them (its count hook, the
/// scripts' environments, its allocator); or in the game's, where every pattern call is weighed before it runs.
enum class Interpreter
{
    Plain,
    GameUnweighed,
    Game,
};

/// Puts back the library's own pattern functions, which the game's wrappers hold in their first upvalue.
void unweighPatternCalls(lua_State* L)
{
    lua_getglobal(L, LUA_STRLIBNAME);
    for (const char* name : {"find", "match", "gsub", "gmatch", "gfind"}) {
        lua_getfield(L, -1, name);
        if (lua_getupvalue(L, -1, 1) && lua_iscfunction(L, -1))
            lua_setfield(L, -3, name);
        else
            lua_pop(L, 1);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

/// Runs `code` as the body of a function `run`.
class TextScript
{
public:
    TextScript(const std::string& code, Interpreter interpreter) : mPlain(nullptr, lua_close)
    {
        const std::string chunk = std::string(ScoreTable) + " function run() " + code + " end";
        if (interpreter != Interpreter::Plain) {
            LuaScriptRunner::setScriptingDir(installedPath("scripts"));
            LuaScriptRunner::startLua();
            if (interpreter == Interpreter::GameUnweighed)
                unweighPatternCalls(LuaScriptRunner::getL());
            mScript.emplace();
            mScript->prepareEnvironment();
            mScript->run(chunk);
        } else {
            mPlain.reset(luaL_newstate());
            luaL_openlibs(mPlain.get());
            luaL_dostring(mPlain.get(), chunk.c_str());
        }
    }

    ~TextScript()
    {
        if (mScript) {
            mScript.reset();
            LuaScriptRunner::shutdown();
        }
    }

    std::string call()
    {
        if (mScript)
            return mScript->run("run()");
        lua_State* L = mPlain.get();
        lua_getglobal(L, "run");
        return lua_pcall(L, 0, 0, 0) == 0 ? "" : lua_tostring(L, -1);
    }

private:
    std::optional<PlainScript> mScript;
    std::unique_ptr<lua_State, void (*)(lua_State*)> mPlain;
};

void textWork(benchmark::State& state, const TextWork& work, Interpreter interpreter)
{
    TextScript script(work.code, interpreter);
    for (auto _ : state) {
        const std::string error = script.call();
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.SetLabel(work.label);
}

void libraryAlone(benchmark::State& state)
{
    textWork(state, Works[state.range(0)], Interpreter::Plain);
}

void unweighedInTheGame(benchmark::State& state)
{
    textWork(state, Works[state.range(0)], Interpreter::GameUnweighed);
}

void weighedByTheGame(benchmark::State& state)
{
    textWork(state, Works[state.range(0)], Interpreter::Game);
}

void loopAlone(benchmark::State& state)
{
    textWork(state, Loops[state.range(0)], Interpreter::Plain);
}

void loopInTheGame(benchmark::State& state)
{
    textWork(state, Loops[state.range(0)], Interpreter::Game);
}

BENCHMARK(libraryAlone)->DenseRange(0, std::size(Works) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(unweighedInTheGame)->DenseRange(0, std::size(Works) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(weighedByTheGame)->DenseRange(0, std::size(Works) - 1)->Unit(benchmark::kMillisecond);
// The loops of the works 4 and 5: a row's pattern calls cost its time less its loop's.
BENCHMARK(loopAlone)->DenseRange(0, std::size(Loops) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(loopInTheGame)->DenseRange(0, std::size(Loops) - 1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Vorn::Test
