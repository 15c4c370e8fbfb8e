// What a line of the game's own costs on its way to a log file: one that the file takes, and one of a flood that it
// leaves out.

#include "qor/base/log.h"

#include <benchmark/benchmark.h>

#include <optional>

namespace Qor {
namespace {

/// Within a kind's burst, as a level's few errors are (row 0), and far past it, as a flood of one kind is (row 1). Each
/// round has a new file, so that the first row's lines are all written.
constexpr int LinesARound[] = {500, 20000};

void logsTheGamesLines(benchmark::State& state)
{
    const int lines = LinesARound[state.range(0)];
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<FileLogConsumer> file;
        file.emplace();
        file->open("/dev/null", "w");
        file->setMessageTypes(LogLevelError);
        state.ResumeTiming();
        for (int i = 0; i < lines; ++i)
            logMessage(LogLevelError, "Unknown object type \"%s\" in level \"%s\"", "Flurb", "levels/faulty.level");
        state.PauseTiming();
        file.reset();
        state.ResumeTiming();
    }
    state.counters["perLine"] = benchmark::Counter(static_cast<double>(state.iterations()) * lines,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(logsTheGamesLines)->DenseRange(0, std::size(LinesARound) - 1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Qor
