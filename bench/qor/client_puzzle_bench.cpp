// Solving a puzzle should cost little more than its digests: compare the two times, which cover as many tries.

#include "qor/crypto/client_puzzle.h"

#include <benchmark/benchmark.h>
#include <tomcrypt.h>

namespace Qor {
namespace {

constexpr U32 Identity = 0x01020304;
constexpr U32 MessageSize = 24;

/// Where the search for the puzzle below ends.
constexpr U32 FirstSolution = 620850;

void solvePuzzle(benchmark::State& state)
{
    const Nonce clientNonce(Vector<U8>{1, 2, 3, 4, 5, 6, 7, 8});
    const Nonce serverNonce(Vector<U8>{0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18});
    for (auto _ : state) {
        U32 solution = 0;
        while (!ClientPuzzleManager::solvePuzzle(solution, clientNonce, serverNonce,
                                                 ClientPuzzleManager::InitialDifficulty, Identity))
            continue;
        if (solution != FirstSolution)
            state.SkipWithError("The search ended elsewhere, so the times cannot be compared");
    }
}
BENCHMARK(solvePuzzle)->Unit(benchmark::kMillisecond);

void asManyBareDigests(benchmark::State& state)
{
    const std::array<U8, MessageSize> message{};
    std::array<U8, 32> digest{};
    for (auto _ : state) {
        for (U32 i = 0; i <= FirstSolution; ++i) {
            hash_state hash;
            sha256_init(&hash);
            sha256_process(&hash, message.data(), message.size());
            sha256_done(&hash, digest.data());
        }
    }
}
BENCHMARK(asManyBareDigests)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Qor
