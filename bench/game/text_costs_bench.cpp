#include "support/core/installation.h"
#include "support/game/game_fixture.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/lua/lua_script_runner.h"
#include "vorn/core/script_limits/script_time_shares.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <regex>
#include <string>

namespace Vorn::Test {
namespace {

/// The works of `bench/load/text_costs.levelgen`, which a dedicated server plays with `bench/load/text_costs.level`.
constexpr S32 TextWorks = 22;
constexpr S32 Rounds = 11;

std::string textCostsScript()
{
    return readFileBytes(sourcePath("bench/load/text_costs.levelgen")).value_or("");
}

/// The ratio of the work's time to its loop's that the script logged for its work, or nothing.
std::optional<double> loggedRatio(const std::string& log)
{
    static const std::regex line("TEXTCOST (.*[^ ]) +[-0-9.]+ us a call .*work/loop ([0-9.]+)");
    std::smatch found;
    if (!std::regex_search(log, found, line))
        return std::nullopt;
    return std::stod(found[2]);
}

std::string loggedName(const std::string& log)
{
    static const std::regex line("TEXTCOST (.*[^ ]) +[-0-9.]+ us a call");
    std::smatch found;
    return std::regex_search(log, found, line) ? found[1].str() : "";
}

/// The same script in a plain interpreter, which shows the library alone: its timer is a callback that the benchmark
/// calls, and what it logs is kept.
class PlainTextCosts
{
public:
    explicit PlainTextCosts(S32 work) : mState(luaL_newstate(), lua_close)
    {
        lua_State* L = mState.get();
        luaL_openlibs(L);
        const std::string setup = "arg = {'" + std::to_string(Rounds) + "', '10', '" + std::to_string(work) +
                                  "'} logged = {} function logprint(text) logged[#logged + 1] = text end "
                                  "Timer = {scheduleRepeating = function(self, f) callback = f end}";
        const std::string script = textCostsScript();
        mReady = luaL_dostring(L, setup.c_str()) == 0 &&
                 luaL_loadbuffer(L, script.data(), script.size(), "text_costs") == 0 && lua_pcall(L, 0, 0, 0) == 0 &&
                 luaL_dostring(L, "main()") == 0;
    }

    bool isReady() const { return mReady; }

    void callBack() { mReady = mReady && luaL_dostring(mState.get(), "callback()") == 0; }

    std::string log()
    {
        lua_State* L = mState.get();
        luaL_dostring(L, "return table.concat(logged, '\\n')");
        std::string text = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return text;
    }

private:
    std::unique_ptr<lua_State, void (*)(lua_State*)> mState;
    bool mReady = false;
};

/// Fair text work in a server's script: the level generator of `bench/load/text_costs.level` in a server's level, its
/// timer's callbacks in the server's ticks, where the pattern calls are weighed against the time that the scripts of a
/// tick may take. Each callback times a work and then a plain loop of as many calls, or the other way round, and the
/// script gives the median of the work's time over its loop's. The same script runs in a plain interpreter, callback
/// for callback, so that a busy machine slows both alike: `ofTheLibrary` is the server's ratio over the library's.
void textWorkInAServersScript(benchmark::State& state)
{
    const auto work = static_cast<S32>(state.range(0));
    PlainTextCosts library(work);
    GameFixture game;
    game.folder().write("levels/text_costs.levelgen", textCostsScript());
    game.host(std::string(OpenArena) + "Script text_costs.levelgen " + std::to_string(Rounds) + " " +
              std::to_string(GameFixture::TickMs) + " " + std::to_string(work) + "\n");
    // A server's script keeps within its share of the server's time, where this one runs in every tick: only the tick
    // bounds its calls here.
    constexpr auto Unbounded = std::chrono::hours(1000);
    ScriptTimeShares& shares = LuaScriptRunner::getTimeShares();
    shares.setAllowance(Unbounded);
    shares.setJointAllowance(Unbounded);
    shares.setLargeDebt(Unbounded);
    if (!library.isReady()) {
        state.SkipWithError("the script does not run in a plain interpreter");
        return;
    }
    for (auto _ : state) {
        game.server().unsuspendGame();
        game.tick();
        library.callBack();
    }
    const std::string served = game.log().text();
    const std::optional<double> server = loggedRatio(served);
    const std::optional<double> alone = loggedRatio(library.log());
    if (!server || !alone) {
        state.SkipWithError(("no ratio was logged: " + served.substr(0, 300)).c_str());
        return;
    }
    state.counters["server"] = *server;
    state.counters["library"] = *alone;
    state.counters["ofTheLibrary"] = *server / *alone;
    state.SetLabel(loggedName(served));
}
BENCHMARK(textWorkInAServersScript)->DenseRange(1, TextWorks)->Iterations(Rounds + 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Vorn::Test
