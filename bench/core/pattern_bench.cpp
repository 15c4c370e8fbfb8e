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

/// Runs `code` as the body of a function `run`, either in a plain interpreter, which shows the library alone, or in
/// the game's, where every pattern call is weighed before it runs.
class TextScript
{
public:
    TextScript(const std::string& code, bool guarded) : mPlain(nullptr, lua_close)
    {
        const std::string chunk = std::string(ScoreTable) + " function run() " + code + " end";
        if (guarded) {
            LuaScriptRunner::setScriptingDir(installedPath("scripts"));
            LuaScriptRunner::startLua();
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

void textWork(benchmark::State& state, bool guarded)
{
    const TextWork& work = Works[state.range(0)];
    TextScript script(work.code, guarded);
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
    textWork(state, false);
}

void weighedByTheGame(benchmark::State& state)
{
    textWork(state, true);
}

BENCHMARK(libraryAlone)->DenseRange(0, std::size(Works) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(weighedByTheGame)->DenseRange(0, std::size(Works) - 1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Vorn::Test
