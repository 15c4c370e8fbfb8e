#include "vorn/media/effects/fx_manager.h"

#include <benchmark/benchmark.h>

namespace Vorn::UI {
namespace {

/// One frame with both pools full. The budget is 0.5 ms.
void updateFullSparkPools(benchmark::State& state)
{
    FxManager fx;
    for (U32 i = 0; i < SparkPool::Capacity; ++i)
        for (const SparkType type : {SparkTypePoint, SparkTypeLine})
            fx.addSpark({}, {i, 1}, Colors::White, S32Max, type);

    for (auto _ : state) {
        fx.idle(10);
        benchmark::DoNotOptimize(fx.getSparks(SparkTypePoint).data());
    }
    state.counters["slots"] = F64(fx.getSparks(SparkTypePoint).size() + fx.getSparks(SparkTypeLine).size());
}
BENCHMARK(updateFullSparkPools)->Unit(benchmark::kMillisecond);

/// The largest single effect, which happens inside one frame.
void emitBlast(benchmark::State& state)
{
    FxManager fx;
    for (auto _ : state)
        fx.emitBlast({}, 250);
}
BENCHMARK(emitBlast)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Vorn::UI
