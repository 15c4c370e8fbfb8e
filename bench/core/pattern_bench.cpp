#include "support/core/installation.h"
#include "support/core/script_test.h"
#include "vorn/core/lua/lua_script_runner.h"
#include "vorn/core/script_limits/script_time_shares.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    chat = "Player1234: attack 42 then defend 17 near the flag 3"
    settings = {}
    for i = 1, 2000 do
        settings[i] = string.format("size=%d walls=%d seed=%d mode=ctf bots=%d", 40 + i % 60, i % 90, i * 37, i % 16)
    end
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
    {"500 plain finds, late",
     "local n = 0 for i = 1, 500 do if text:find('Player1999', 1, true) then n = n + 1 end end"},
    {"20,000 plain finds, rare first byte",
     "local n = 0 for i = 1, 20000 do if text:find('Zorro', 1, true) then n = n + 1 end end"},
    {"1,000 finds of a whole line",
     "local n = 0 for i = 1, 1000 do if text:find(line, 1, true) then n = n + 1 end end"},
    {"4,000 short gmatch calls", "local n = 0 for i = 1, 4000 do for w in line:gmatch('%S+') do n = n + #w end end"},
    {"4,000 short gmatch calls, 2 captures, chat",
     "local n = 0 for i = 1, 4000 do for w, d in chat:gmatch('(%a+)%s+(%d+)') do n = n + #d end end"},
    {"4,000 short gmatch calls, 2 captures, lines",
     "local n = 0 for i = 1, 4000 do for k, v in settings[i % 2000 + 1]:gmatch('(%w+)=(%w+)') do n = n + #v end end"},
};

/// The loops of the last works, which call a pattern function many times, with a call that costs next to nothing in
/// place of each pattern call: what is left of a row's time once these are taken away is its pattern calls' own.
constexpr TextWork Loops[] = {
    {"loop of 20,000 short finds", "local n = 0 for i = 1, 20000 do if line:len(1 + i % 8) then n = n + 1 end end"},
    {"loop of 20,000 finds and trims", "local n = 0 for i = 1, 20000 do n = n + line:sub(1, 16):len() end"},
    {"loop of 500 plain finds", "local n = 0 for i = 1, 500 do if line:len() then n = n + 1 end end"},
    {"loop of 20,000 plain finds", "local n = 0 for i = 1, 20000 do if line:len() then n = n + 1 end end"},
    {"loop of 1,000 finds of a whole line", "local n = 0 for i = 1, 1000 do if line:len() then n = n + 1 end end"},
    // Each short iteration takes four words and ends at the fifth call.
    {"loop of 4,000 short gmatch calls", "local n = 0 for i = 1, 20000 do if line:len() then n = n + 1 end end"},
    // Three matches and the end over the chat, five and the end over each line of settings.
    {"loop of 4,000 short gmatch calls over chat",
     "local n = 0 for i = 1, 16000 do if chat:len() then n = n + 1 end end"},
    {"loop of 4,000 short gmatch calls over lines",
     "local n = 0 for i = 1, 24000 do if settings[i % 2000 + 1]:len() then n = n + 1 end end"},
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

constexpr const char* PatternFunctions[] = {"find", "match", "gsub", "gmatch", "gfind"};

/// Runs `code` as the body of a function `run`, and `loop`, if given, as the body of a function `loop`.
class TextScript
{
public:
    TextScript(const std::string& code, Interpreter interpreter, const std::string& loop = "")
        : mPlain(nullptr, lua_close)
    {
        const std::string chunk =
            std::string(ScoreTable) + " function run() " + code + " end function loop() " + loop + " end";
        if (interpreter != Interpreter::Plain) {
            LuaScriptRunner::setScriptingDir(installedPath("scripts"));
            LuaScriptRunner::startLua();
            keepPatternFunctions();
            weighPatternCalls(interpreter == Interpreter::Game);
            keepToTheTickAlone();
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

    /// A call of the game's runs in a tick of a server, where it has the time that the scripts of one tick may take
    /// before their calls are cut to a slice, and the slice: the pattern calls are weighed against that time, as in a
    /// server, and not against the longer limit of one call.
    std::string call(const char* function = "run")
    {
        if (mScript) {
            ScriptTimeShares& shares = LuaScriptRunner::getTimeShares();
            const ScriptTimeShares::Tick tick(&shares);
            const ScriptTimeShares::Call timing(shares, &*mScript);
            return mScript->run(std::string(function) + "()");
        }
        lua_State* L = mPlain.get();
        lua_getglobal(L, function);
        return lua_pcall(L, 0, 0, 0) == 0 ? "" : lua_tostring(L, -1);
    }

    /// In the game's interpreter, whether the pattern functions are the game's, which weigh each call, or the
    /// library's own, which the game's hold in their first upvalue. The works call them as methods of their texts,
    /// which find them in the string library.
    void weighPatternCalls(bool weighs)
    {
        lua_State* L = LuaScriptRunner::getL();
        lua_getglobal(L, LUA_STRLIBNAME);
        for (std::size_t i = 0; i < std::size(PatternFunctions); ++i) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, weighs ? mWeighed[i] : mLibrarys[i]);
            lua_setfield(L, -2, PatternFunctions[i]);
        }
        lua_pop(L, 1);
    }

private:
    /// The benchmark runs its script all the time, which in a server would soon take it past its share of the server's
    /// time: only the tick bounds its calls here.
    static void keepToTheTickAlone()
    {
        constexpr auto Unbounded = std::chrono::hours(1000);
        ScriptTimeShares& shares = LuaScriptRunner::getTimeShares();
        shares.setAllowance(Unbounded);
        shares.setJointAllowance(Unbounded);
        shares.setLargeDebt(Unbounded);
    }

    void keepPatternFunctions()
    {
        lua_State* L = LuaScriptRunner::getL();
        lua_getglobal(L, LUA_STRLIBNAME);
        for (std::size_t i = 0; i < std::size(PatternFunctions); ++i) {
            lua_getfield(L, -1, PatternFunctions[i]);
            if (!lua_getupvalue(L, -1, 1))
                lua_pushvalue(L, -1);
            mLibrarys[i] = luaL_ref(L, LUA_REGISTRYINDEX);
            mWeighed[i] = luaL_ref(L, LUA_REGISTRYINDEX);
        }
        lua_pop(L, 1);
    }

    std::optional<PlainScript> mScript;
    std::unique_ptr<lua_State, void (*)(lua_State*)> mPlain;
    S32 mWeighed[std::size(PatternFunctions)] = {};
    S32 mLibrarys[std::size(PatternFunctions)] = {};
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

/// The time of a call of a script's function, or nothing where it failed.
std::optional<double> timeCall(TextScript& script, const char* function = "run")
{
    const auto start = std::chrono::steady_clock::now();
    if (!script.call(function).empty())
        return std::nullopt;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::ranges::nth_element(values, values.begin() + values.size() / 2);
    return values[values.size() / 2];
}

/// Each work in the plain interpreter and in the game's, with the game's pattern functions and with the library's own,
/// one after another in each round, so that a busy machine slows them alike; the counters are the medians of the
/// ratios within the rounds: `whole` of the game's time to the library's, `interpreter` of the game's with the
/// library's own functions to the library's, and `weighing` of the two in the game's. For a work with a loop, `calls`
/// is the ratio of its pattern calls' own time, each time less that of its loop in the same interpreter.
void weighedBesideTheLibrary(benchmark::State& state)
{
    const auto row = static_cast<std::size_t>(state.range(0));
    const TextWork& work = Works[row];
    const TextWork* loop =
        row >= std::size(Works) - std::size(Loops) ? &Loops[row + std::size(Loops) - std::size(Works)] : nullptr;
    TextScript plain(work.code, Interpreter::Plain, loop ? loop->code : "");
    TextScript game(work.code, Interpreter::Game, loop ? loop->code : "");
    std::vector<double> whole;
    std::vector<double> interpreter;
    std::vector<double> weighing;
    std::vector<double> calls;
    bool plainFirst = true;
    for (auto _ : state) {
        // Each round takes them in the other order, so that neither finds the caches as the other left them.
        const std::optional<double> before = plainFirst ? timeCall(plain) : 0.0;
        const std::optional<double> weighed = timeCall(game);
        game.weighPatternCalls(false);
        const std::optional<double> unweighed = timeCall(game);
        game.weighPatternCalls(true);
        const std::optional<double> after = plainFirst ? 0.0 : timeCall(plain);
        plainFirst = !plainFirst;
        if (!before || !after || !weighed || !unweighed) {
            state.SkipWithError("a work failed");
            return;
        }
        const std::optional<double> library = *before + *after;
        whole.push_back(*weighed / *library);
        interpreter.push_back(*unweighed / *library);
        weighing.push_back(*weighed / *unweighed);
        if (loop) {
            const std::optional<double> plainLoop = timeCall(plain, "loop");
            const std::optional<double> gameLoop = timeCall(game, "loop");
            if (!plainLoop || !gameLoop) {
                state.SkipWithError("a loop failed");
                return;
            }
            calls.push_back((*weighed - *gameLoop) / (*library - *plainLoop));
        }
    }
    state.counters["whole"] = median(whole);
    state.counters["interpreter"] = median(interpreter);
    state.counters["weighing"] = median(weighing);
    if (loop)
        state.counters["calls"] = median(calls);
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
// The loops of the last works: a row's pattern calls cost its time less its loop's.
BENCHMARK(loopAlone)->DenseRange(0, std::size(Loops) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(loopInTheGame)->DenseRange(0, std::size(Loops) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(weighedBesideTheLibrary)->DenseRange(0, std::size(Works) - 1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Vorn::Test
