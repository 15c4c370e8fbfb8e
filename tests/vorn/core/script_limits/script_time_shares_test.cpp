#include "vorn/core/script_limits/script_time_shares.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace Vorn::Test {
namespace {

using namespace std::chrono_literals;
using Clock = ScriptTimeShares::Clock;

Clock::time_point gNow;

/// Scripts that the shares know by their address alone; none is ever run.
std::array<char, 160> gScripts;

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

constexpr std::size_t FairScripts = 32;
constexpr Clock::duration FairCall = 50us;

/// What the scripts did over a number of ticks: how long they held the server up, and which were stopped.
struct Play
{
    Clock::duration heldUp{};
    std::array<bool, 160> isStopped{};
};

/// Plays ticks of that much of the server's own time each. In each, the fair scripts, the first ones, take a
/// twentieth of a millisecond, and each slow one what `slowCall` gives for its number and the tick, or nothing.
template <typename SlowCall>
Play play(std::size_t slowScripts, int ticks, Clock::duration ownTime, SlowCall slowCall,
          Clock::duration fairCall = FairCall)
{
    ScriptTimeShares shares;
    shares.setClock([] { return gNow; });
    Play result;
    for (int tick = 0; tick < ticks; ++tick) {
        for (std::size_t number = 0; number < FairScripts + slowScripts; ++number) {
            const bool isFair = number < FairScripts;
            const Clock::duration wouldTake = isFair ? fairCall : slowCall(number, tick);
            if (result.isStopped[number] || wouldTake == Clock::duration::zero())
                continue;
            const auto [took, stopped] = call(shares, number, wouldTake);
            result.heldUp += took;
            result.isStopped[number] = stopped;
            EXPECT_FALSE(isFair && stopped) << number << " of " << slowScripts << " in tick " << tick;
        }
        gNow += ownTime;
    }
    return result;
}

std::size_t countLeft(const Play& play, std::size_t slowScripts)
{
    const auto slow = play.isStopped.begin() + FairScripts;
    return static_cast<std::size_t>(std::count(slow, slow + static_cast<std::ptrdiff_t>(slowScripts), false));
}

TEST(ScriptTimeSharesTest, SlowScriptsHoldTheServerUpForTheJointAllowanceAndLittleMoreEach)
{
    // Each slow one spends 1.9 s of every tick, within the limit of one call. The server's own time in a tick is 2 ms.
    const struct
    {
        std::size_t slowScripts;
        Clock::duration mostHeldUp;
    } cases[] = {{1, 3s + 2ms}, {3, 3s + 200ms}, {30, 3s + 3s}};
    constexpr int Ticks = 100;
    for (const auto& row : cases) {
        const Play result = play(row.slowScripts, Ticks, 2ms, [](std::size_t, int) { return 1900ms; });
        EXPECT_EQ(countLeft(result, row.slowScripts), 0U) << row.slowScripts;
        EXPECT_LT(result.heldUp, row.mostHeldUp + FairScripts * Ticks * FairCall) << row.slowScripts;
    }
}

TEST(ScriptTimeSharesTest, ScriptsThatEachOweLittleStillHoldTheServerUpOnlyOnce)
{
    // Each slow one spins for a little less than what marks a script as one of those that took most, then waits until
    // the server's own time would have paid that off at its share, and spins again; together they take most of the
    // time. Ticks are 33 ms of the server's own time.
    // In a build that checks addresses, the fair ones take ten times as long.
    const struct
    {
        std::size_t slowScripts;
        Clock::duration spin;
        int ticksBetweenSpins;
        Clock::duration fairCall;
    } cases[] = {{30, 90ms, 40, FairCall}, {30, 60ms, 20, FairCall}, {60, 95ms, 35, FairCall}, {90, 95ms, 35, 500us}};
    constexpr int Ticks = 900;
    for (const auto& row : cases) {
        const Play result = play(
            row.slowScripts, Ticks, 33ms,
            [&row](std::size_t, int tick) {
                return tick % row.ticksBetweenSpins == 0 ? row.spin : Clock::duration::zero();
            },
            row.fairCall);
        // Those left spin no longer than the server's own time between their spins, within the share of all.
        EXPECT_LE(countLeft(result, row.slowScripts) * row.spin, row.ticksBetweenSpins * 33ms) << row.slowScripts;
        // Each spins a few times before it is stopped, where it would spin on for ever.
        const Clock::duration mostHeldUp = 3s + 6 * row.slowScripts * row.spin;
        EXPECT_LT(result.heldUp, mostHeldUp + FairScripts * Ticks * row.fairCall) << row.slowScripts;
    }
}

TEST(ScriptTimeSharesTest, ACrowdThatKeepsToItsSharesHoldsATickForNoMoreThanTheTicksLimit)
{
    // Each slow one spins once in every so many ticks, all of them in the same tick, within its own share and within
    // that of all; the fair ones, which come first in each tick, take a twentieth of a millisecond. Ticks are 33 ms of
    // the server's own time. What is left of a tick once its scripts have taken its limit waits, as the game's events
    // and timer do.
    const struct
    {
        std::size_t slowScripts;
        Clock::duration spin;
        int ticksBetweenSpins;
    } cases[] = {{90, 95ms, 600}, {10, 90ms, 120}, {120, 9ms, 30}, {120, 30ms, 60}};
    constexpr int Ticks = 1300;
    for (const auto& row : cases) {
        ScriptTimeShares shares;
        shares.setClock([] { return gNow; });
        std::array<bool, 160> isStopped{};
        Clock::duration longestTick{};
        for (int tick = 0; tick < Ticks; ++tick) {
            const ScriptTimeShares::Tick scriptsTick(&shares);
            const Clock::time_point tickStart = gNow;
            for (std::size_t number = 0; number < FairScripts + row.slowScripts && !shares.isTickSpent(); ++number) {
                const bool isFair = number < FairScripts;
                const bool spins = tick % row.ticksBetweenSpins == row.ticksBetweenSpins - 1;
                const Clock::duration wouldTake = isFair ? FairCall : spins ? row.spin : Clock::duration::zero();
                if (isStopped[number] || wouldTake == Clock::duration::zero())
                    continue;
                isStopped[number] = call(shares, number, wouldTake).second;
                EXPECT_FALSE(isFair && isStopped[number]) << number << " of " << row.slowScripts << " in " << tick;
            }
            longestTick = std::max(longestTick, gNow - tickStart);
            gNow += 33ms;
        }
        EXPECT_LE(longestTick, ScriptTimeShares::DefaultTickLimit + ScriptTimeShares::DefaultTickSlice + 1ms)
            << row.slowScripts << " spinning " << row.spin.count();
    }
}

TEST(ScriptTimeSharesTest, ALevelThatLoadsWithinASpentTickHasTheLimitOfOneCallAfresh)
{
    ScriptTimeShares shares;
    shares.setClock([] { return gNow; });
    const ScriptTimeShares::Tick step(&shares);
    for (std::size_t number = 0; number < 120; ++number)
        call(shares, number, 9ms);
    ASSERT_TRUE(shares.isTickSpent());
    {
        const ScriptTimeShares::Load loading(&shares);
        EXPECT_FALSE(shares.isTickSpent());
        const ScriptTimeShares::BuildingLevel building(&shares);
        // The generator that builds the level has the whole of one call.
        EXPECT_FALSE(call(shares, 150, 1900ms).second);
    }
    // The rest of the step counts what the load took.
    EXPECT_TRUE(shares.isTickBusy());
    EXPECT_EQ(shares.getTickTaken(gNow), 1900ms);
}

TEST(ScriptTimeSharesTest, TheScriptsOfALoadTakeTogetherNoMoreThanTheLimitOfOneCall)
{
    // Robots that spin in their start, before and after a generator that spins; the generator builds the level, and
    // keeps what it needs of the limit once the robots before it are cut to a slice.
    const struct
    {
        Clock::duration robotSpin;
        std::size_t robotsBefore;
        Clock::duration generatorSpin;
        std::size_t robotsAfter;
        bool isGeneratorStopped;
    } cases[] = {
        {1900ms, 90, 1900ms, 0, true},
        {100ms, 40, 1500ms, 40, false},
        {50us, 60, 1500ms, 60, false},
        {0ms, 0, 2500ms, 0, true},
    };
    for (const auto& row : cases) {
        ScriptTimeShares shares;
        shares.setClock([] { return gNow; });
        const Clock::time_point start = gNow;
        std::size_t number = 0;
        bool anyFairStopped = false;
        // As the game starts a robot of the level's lines: it waits for a later tick once the load is busy.
        const auto startRobot = [&] {
            if (shares.isTickBusy())
                return;
            anyFairStopped |= call(shares, number++, row.robotSpin).second && row.robotSpin < 1ms;
        };
        {
            const ScriptTimeShares::Load loading(&shares);
            for (std::size_t i = 0; i < row.robotsBefore; ++i)
                startRobot();
            {
                const ScriptTimeShares::BuildingLevel building(&shares);
                EXPECT_EQ(call(shares, number++, row.generatorSpin).second, row.isGeneratorStopped)
                    << row.robotsBefore << " robots of " << row.robotSpin.count();
            }
            for (std::size_t i = 0; i < row.robotsAfter; ++i)
                startRobot();
        }
        EXPECT_FALSE(anyFairStopped);
        EXPECT_LE(gNow - start, ScriptTimeShares::DefaultLoadLimit + 2 * ScriptTimeShares::DefaultTickSlice)
            << row.robotsBefore << " robots of " << row.robotSpin.count();
        gNow += 1h;
    }
}

}  // namespace
}  // namespace Vorn::Test
