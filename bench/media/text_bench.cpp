// Drawing and measuring text. A benchmark fails if text whose glyphs are already cached allocates memory.

#include "support/media/offscreen_window.h"
#include "support/media/shipped_fonts.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/text/font_manager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

namespace {
thread_local size_t gAllocationCount = 0;
}

[[gnu::noinline]] void* operator new(size_t size)
{
    gAllocationCount++;
    if (void* memory = std::malloc(size))
        return memory;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept
{
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, size_t) noexcept
{
    std::free(memory);
}

namespace Vorn {
namespace {

constexpr std::string_view Sample = "Blue team captures the flag, and now leads by 3 to 2!";

// The first round fills the atlas; during the next few the graphics driver may still be compiling shaders.
constexpr S32 WarmUpRounds = 20;

void drawSample()
{
    drawString(10, 10, 18, Sample);
}

void measureSample()
{
    benchmark::DoNotOptimize(getStringWidth(18, Sample));
}

void Text(benchmark::State& state, FontContext context, void (*useText)())
{
    const Test::OffscreenWindow window;
    Test::loadShippedFonts();
    const FontContextScope scope(context);
    for (S32 i = 0; i < WarmUpRounds; i++)
        useText();

    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = gAllocationCount;
        useText();
        allocations += gAllocationCount - before;
    }

    state.counters["allocations"] = static_cast<double>(allocations);
    if (allocations > 0)
        state.SkipWithError("Cached text must not allocate");
}

BENCHMARK_CAPTURE(Text, DrawOutline, HelpContext, drawSample)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Text, DrawStroke, MenuContext, drawSample)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Text, MeasureOutline, HelpContext, measureSample)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Vorn
