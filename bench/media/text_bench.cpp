// Drawing and measuring text. A benchmark fails if text whose glyphs are already cached allocates memory.

#include "support/media/offscreen_window.h"
#include "support/media/shipped_fonts.h"
#include "vorn/core/base/heap_tally.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/text/font_manager.h"

#include <benchmark/benchmark.h>

namespace Vorn {
namespace {

constexpr std::string_view Sample = "Blue team captures the flag, and now leads by 3 to 2!";
// The line fonts draw the letters past ASCII in an outline font.
constexpr std::string_view NamesSample = "Ren\xC3\xA9"
                                         "e M\xC3\xBCller, \xCE\xA9mega and \xD0\x92\xD0\xB0\xD1\x81\xD1\x8F join";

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

void drawNames()
{
    drawString(10, 10, 18, NamesSample);
}

void measureNames()
{
    benchmark::DoNotOptimize(getStringWidth(18, NamesSample));
}

void Text(benchmark::State& state, FontContext context, void (*useText)())
{
    const Test::OffscreenWindow window;
    Test::loadShippedFonts();
    const FontContextScope scope(context);
    for (S32 i = 0; i < WarmUpRounds; i++)
        useText();

    // The program counts every block that `new` makes while a tally lives.
    const HeapTally tally;
    for (auto _ : state)
        useText();
    const std::size_t allocations = tally.getBlocksMade();

    state.counters["allocations"] = static_cast<double>(allocations);
    if (allocations > 0)
        state.SkipWithError("Cached text must not allocate");
}

BENCHMARK_CAPTURE(Text, DrawOutline, HelpContext, drawSample)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Text, DrawStroke, MenuContext, drawSample)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Text, MeasureOutline, HelpContext, measureSample)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Text, MeasureStroke, MenuContext, measureSample)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Text, DrawStrokeNames, MenuContext, drawNames)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Text, MeasureStrokeNames, MenuContext, measureNames)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Vorn
