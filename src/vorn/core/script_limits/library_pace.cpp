#include "vorn/core/script_limits/library_pace.h"

#include "vorn/core/script_limits/pattern_cost.h"

#include <lua.hpp>

#include <algorithm>
#include <memory>
#include <ratio>
#include <string>

namespace Vorn::LibraryPace {
namespace {

using Clock = std::chrono::steady_clock;

/// The sample is a substitution whose every attempt fails at once on a class: among the slowest steps that the walk
/// counts, some 15 ns where the limits were tuned, while the numbers of positions written into a replacement over a
/// text of megabytes take up to 25 ns for each step. The margin covers those, and a machine busier during a call than
/// when it started.
constexpr const char* SamplePattern = "%d";
constexpr std::size_t SampleLength = 512;
constexpr S32 Samples = 8;
using Margin = std::ratio<5, 2>;

struct Sampling
{
    std::string text = std::string(SampleLength, 'a');
    Clock::duration best = Clock::duration::max();
};

/// Runs in a protected call of an interpreter of its own, where a refused allocation is an ordinary error.
S32 takeSamples(lua_State* L)
{
    auto& sampling = *static_cast<Sampling*>(lua_touserdata(L, 1));
    lua_pushcfunction(L, luaopen_string);
    lua_call(L, 0, 1);
    lua_getfield(L, -1, "gsub");
    for (S32 i = 0; i < Samples; ++i) {
        lua_pushvalue(L, -1);
        lua_pushlstring(L, sampling.text.data(), sampling.text.size());
        lua_pushstring(L, SamplePattern);
        lua_pushliteral(L, "");
        const Clock::time_point start = Clock::now();
        lua_call(L, 3, 0);
        sampling.best = std::min(sampling.best, Clock::now() - start);
    }
    return 0;
}

}  // namespace

std::chrono::nanoseconds measureSlowestStep()
{
    const std::unique_ptr<lua_State, void (*)(lua_State*)> state(luaL_newstate(), lua_close);
    Sampling sampling;
    if (!state || lua_cpcall(state.get(), takeSamples, &sampling) != 0)
        return std::chrono::nanoseconds::zero();

    const PatternCost::Walk walk = PatternCost::walkSubstitute(
        sampling.text, SamplePattern, static_cast<S64>(SampleLength) + 1, PatternCost::budgetFor(SampleLength));
    const auto steps = std::max<S64>(static_cast<S64>(walk.getStepsTaken()), 1);
    const auto best = std::chrono::ceil<std::chrono::nanoseconds>(sampling.best);
    return std::chrono::nanoseconds((best.count() + steps - 1) / steps);
}

namespace {

void reckonStepsAt(std::chrono::nanoseconds time)
{
    Detail::gStepTime = std::max(time, LeastStepTime);
    Detail::gStepsWithoutTheClock = std::max<U64>(TimeWithoutTheClock / Detail::gStepTime, 1);
}

}  // namespace

void measureOnce()
{
    static bool measured = false;
    if (measured)
        return;
    measured = true;
    reckonStepsAt(measureSlowestStep() * Margin::num / Margin::den);
    Detail::gIsMeasured = true;
    Detail::gMeasuredAt = Clock::now();
}

bool measureAgainIfDue()
{
    const Clock::time_point now = Clock::now();
    if (!Detail::gIsMeasured || now - Detail::gMeasuredAt < MeasureAgainAfter)
        return false;
    Detail::gMeasuredAt = now;
    const std::chrono::nanoseconds step = measureSlowestStep();
    const std::chrono::nanoseconds time = std::max(step * Margin::num / Margin::den, LeastStepTime);
    if (step == std::chrono::nanoseconds::zero() || time >= Detail::gStepTime)
        return false;
    reckonStepsAt(time);
    return true;
}

void setStepTime(std::chrono::nanoseconds time)
{
    reckonStepsAt(time);
    Detail::gIsMeasured = false;
}

}  // namespace Vorn::LibraryPace
