#include "qor/base/log.h"
#include "support/core/installation.h"
#include "support/core/script_test.h"
#include "vorn/core/lua/lua_binding.h"
#include "vorn/core/lua/lua_name.h"

#include <benchmark/benchmark.h>

namespace Vorn::Test {
namespace {

/// Counts what the interpreter allocates, for as long as it lives.
class AllocationCounter
{
public:
    explicit AllocationCounter(lua_State* L) : mState(L)
    {
        mAllocator = lua_getallocf(L, &mAllocatorData);
        lua_setallocf(L, allocate, this);
    }

    ~AllocationCounter() { lua_setallocf(mState, mAllocator, mAllocatorData); }

    U64 count = 0;

private:
    static void* allocate(void* data, void* block, std::size_t oldSize, std::size_t newSize)
    {
        auto* self = static_cast<AllocationCounter*>(data);
        self->count += newSize > oldSize;
        return self->mAllocator(self->mAllocatorData, block, oldSize, newSize);
    }

    lua_State* mState;
    lua_Alloc mAllocator;
    void* mAllocatorData = nullptr;
};

/// An interpreter with one script, whose function `run` is called in each iteration.
class TimedScript
{
public:
    explicit TimedScript(const std::string& code)
    {
        LuaScriptRunner::setScriptingDir(installedPath("scripts"));
        LuaScriptRunner::startLua();
        mScript.emplace();
        mScript->prepareEnvironment();
        mScript->run("function run() " + code + " end");
    }

    ~TimedScript()
    {
        mScript.reset();
        LuaScriptRunner::shutdown();
    }

    PlainScript& script() { return *mScript; }

    void call()
    {
        static const LuaName run("run");
        mScript->runCmd(run, 0);
    }

    void run(benchmark::State& state)
    {
        for (auto _ : state)
            call();
    }

private:
    std::optional<PlainScript> mScript;
};

/// Target: no allocations.
void millionPointAdditions(benchmark::State& state)
{
    TimedScript timed("local sum, step = point.zero, point.one; for i = 1, 1e6 do sum = sum + step end");
    timed.call();  // the first call gives the interpreter the function's name, once for all
    AllocationCounter allocations(LuaScriptRunner::getL());
    timed.run(state);
    state.counters["allocations"] = static_cast<F64>(allocations.count);
}
BENCHMARK(millionPointAdditions)->Unit(benchmark::kMillisecond);

struct Beacon : LuaBound<Beacon>
{
    S32 value = 3;
};

using enum LuaArgType;

const BoundClass<Beacon> beaconClass{
    "Beacon",
    {
        {"getValue", [](Beacon& beacon, lua_State* L) { return LuaBase::returnInt(L, beacon.value); }},
        {"getSelf", [](Beacon& beacon, lua_State* L) { return LuaBase::returnObject(L, &beacon); }},
        {"isBeacon", [](Beacon&, lua_State* L) { return LuaBase::returnBool(L, bindToObject<Beacon>(L, 1)); }, {{ANY}}},
        {"getNumber", [](Beacon&, lua_State* L) { return LuaBase::returnInt(L, LuaBase::getInt(L, 1)); }, {{NUM}}},
    },
};

constexpr const char* MethodCalls[] = {"b:getValue()", "b:getSelf()", "b:isBeacon(b)", "b:getNumber(2)"};

/// What a script's call of a method costs, with the result or argument that the label shows.
void millionMethodCalls(benchmark::State& state)
{
    const char* call = MethodCalls[state.range(0)];
    TimedScript timed(std::string("for i = 1, 1e6 do local _ = ") + call + " end");
    Beacon beacon;
    timed.script().setGlobal("b", &beacon);
    timed.run(state);
    state.SetLabel(call);
}
BENCHMARK(millionMethodCalls)->DenseRange(0, std::size(MethodCalls) - 1)->Unit(benchmark::kMillisecond);

/// What a line that a script prints costs, written to a file as the log writes it, beside the same loop that makes the
/// line's text and prints nothing. Each round is a new interpreter, so that every line is within the script's
/// allowance and is written.
constexpr const char* LoggedLines[] = {"print('Robot 7 reached the flag', i)",
                                       "local _ = 'Robot 7 reached the flag' .. tostring(i)"};

void scriptsLogLines(benchmark::State& state)
{
    constexpr S32 LinesARound = 10000;
    const std::string loop = std::string(" do ") + LoggedLines[state.range(0)] + " end";
    Qor::FileLogConsumer file;
    file.open("/dev/null", "w");
    file.setMessageTypes(Qor::LogConsoleMessage);
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<TimedScript> timed;
        timed.emplace("for i = 1, " + std::to_string(LinesARound) + loop);
        state.ResumeTiming();
        timed->call();
        state.PauseTiming();
        timed.reset();
        state.ResumeTiming();
    }
    state.counters["perLine"] = benchmark::Counter(static_cast<F64>(state.iterations()) * LinesARound,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(LoggedLines[state.range(0)]);
}
BENCHMARK(scriptsLogLines)->DenseRange(0, std::size(LoggedLines) - 1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Vorn::Test
