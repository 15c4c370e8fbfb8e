// What a new name costs while a peer holds many names of its choosing, in its string cache or in waiting events.

#include "qor/base/string_table.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

namespace Qor {
namespace {

/// Texts of bytes whose squares agree modulo 256. A hash that anyone can compute from squared bytes gives them all one
/// value, so they are what a hostile peer would send.
std::string makeSquareTwin(U32 number)
{
    constexpr std::array<U8, 4> Twins = {97, 256 - 97, 97 + 128, 128 - 97};
    constexpr S32 Length = 10;
    std::string text;
    for (S32 i = 0; i < Length; ++i, number >>= 2)
        text += char(Twins[number & 3]);
    return text;
}

void insertBesideHeldTwins(benchmark::State& state)
{
    const U32 heldCount = U32(state.range(0));
    std::vector<StringTableEntry> held;
    held.reserve(heldCount);
    for (U32 number = 0; number < heldCount; ++number)
        held.emplace_back(makeSquareTwin(number));

    constexpr U32 TwinCount = 1u << 20;
    U32 next = heldCount;
    for (auto _ : state) {
        const StringTableEntry added(makeSquareTwin(next));
        benchmark::DoNotOptimize(added.getIndex());
        next = next + 1 < TwinCount ? next + 1 : heldCount;
    }
}

BENCHMARK(insertBesideHeldTwins)->Arg(1024)->Arg(40000);

}  // namespace
}  // namespace Qor
