#include "support/core/installation.h"
#include "support/core/script_test.h"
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

/// Target: no allocations.
void millionPointAdditions(benchmark::State& state)
{
    LuaScriptRunner::setScriptingDir(installedPath("scripts"));
    LuaScriptRunner::startLua();
    {
        PlainScript script;
        script.prepareEnvironment();
        script.run(
            "function add() local sum, step = point.zero, point.one; for i = 1, 1e6 do sum = sum + step end end");

        static const LuaName add("add");
        AllocationCounter allocations(LuaScriptRunner::getL());
        for (auto _ : state)
            script.runCmd(add, 0);
        state.counters["allocations"] = static_cast<F64>(allocations.count);
    }
    LuaScriptRunner::shutdown();
}
BENCHMARK(millionPointAdditions)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Vorn::Test
