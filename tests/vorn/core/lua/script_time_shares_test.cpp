#include "vorn/core/lua/script_time_shares.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace Vorn::Test {
namespace {

using namespace std::chrono_literals;
using Clock = ScriptTimeShares::Clock;

Clock::time_point gNow;

/// Scripts that the shares know by their address alone; none is ever run.
std::array<char, 64> gScripts;

/// Runs a call of the script that would take that long, as the count hook sees it at every millisecond, and returns
/// how long it took and whether the script was stopped.
std::pair<Clock::duration, bool> call(ScriptTimeShares& shares, std::size_t number, Clock::duration wouldTake)
{
    const Clock::time_point start = gNow;
    ScriptTimeShares::Call timing(shares, reinterpret_cast<ScriptTimeShares::Script>(&gScripts.at(number)));
    bool isStopped = false;
    while (gNow - start < wouldTake && !(isStopped = shares.hasOverrun(gNow)))
        gNow += std::min<Clock::duration>(1ms, wouldTake - (gNow - start));
    isStopped = timing.end() != ScriptTimeShares::Excess::None || isStopped;
    return {gNow - start, isStopped};
}

TEST(ScriptTimeSharesTest, SlowScriptsHoldTheServerUpForTheJointAllowanceAndLittleMoreEach)
{
    // Each slow one spends 1.9 s of every tick, within the limit of one call; the fair ones a twentieth of a
    // millisecond. The server's own time in a tick is 2 ms.
    const struct
    {
        std::size_t slowScripts;
        Clock::duration mostHeldUp;
    } cases[] = {{1, 3s + 2ms}, {3, 3s + 200ms}, {30, 3s + 3s}};
    constexpr std::size_t FairScripts = 32;
    constexpr int Ticks = 100;
    constexpr Clock::duration FairCall = 50us;
    for (const auto& row : cases) {
        ScriptTimeShares shares;
        shares.setClock([] { return gNow; });
        std::array<bool, 64> isStopped{};
        Clock::duration heldUp{};
        for (int tick = 0; tick < Ticks; ++tick) {
            for (std::size_t number = 0; number < FairScripts + row.slowScripts; ++number) {
                if (isStopped[number])
                    continue;
                const bool isFair = number < FairScripts;
                const auto [took, stopped] = call(shares, number, isFair ? FairCall : 1900ms);
                heldUp += took;
                isStopped[number] = stopped;
                EXPECT_FALSE(isFair && stopped) << number << " of " << row.slowScripts << " in tick " << tick;
            }
            gNow += 2ms;
        }
        for (std::size_t number = FairScripts; number < FairScripts + row.slowScripts; ++number)
            EXPECT_TRUE(isStopped[number]) << number;
        EXPECT_LT(heldUp, row.mostHeldUp + FairScripts * Ticks * FairCall) << row.slowScripts;
    }
}

}  // namespace
}  // namespace Vorn::Test
