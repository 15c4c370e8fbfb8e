#include "vorn/core/base/script_clock.h"

#include <gtest/gtest.h>

#include <ctime>
#include <thread>

namespace Vorn {
namespace {

using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

ScriptClock::duration threadTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

/// Keeps the processor busy for that much of this thread's own time, however long the host makes it wait meanwhile.
void work(ScriptClock::duration time)
{
    const ScriptClock::duration start = threadTime();
    while (threadTime() - start < time) {
    }
}

// Sleeping stands for the host giving the core to other processes: the thread does not run meanwhile.
TEST(ScriptClockTest, ACallIsChargedWhatItRanAndNotWhatItWaited)
{
    const ScriptClock::time_point start = ScriptClock::now();
    const Steady::time_point steadyStart = Steady::now();
    ScriptClock::duration charged{};
    {
        const ScriptClock::Call call;
        std::this_thread::sleep_for(50ms);
        work(20ms);
        charged = ScriptClock::now() - start;
    }
    EXPECT_GE(Steady::now() - steadyStart, 70ms);
    EXPECT_GE(charged, 20ms);
    // What it waited, less the millisecond that a reading serves for, and the game's time before the call.
    EXPECT_LT(charged, 20ms + 10ms);
}

TEST(ScriptClockTest, TimeBetweenCallsCountsWhole)
{
    // The scripts' shares are parts of the server's time, which passes while it sleeps.
    const ScriptClock::time_point start = ScriptClock::now();
    std::this_thread::sleep_for(20ms);
    EXPECT_GE(ScriptClock::now() - start, 20ms);

    // And what a call waited stays off the count once it has ended.
    const ScriptClock::time_point beforeCall = ScriptClock::now();
    {
        const ScriptClock::Call call;
        std::this_thread::sleep_for(30ms);
        (void)ScriptClock::now();
    }
    std::this_thread::sleep_for(20ms);
    const ScriptClock::duration since = ScriptClock::now() - beforeCall;
    EXPECT_GE(since, 20ms);
    EXPECT_LT(since, 20ms + 25ms);
}

TEST(ScriptClockTest, NeverGoesBackWhenAReadingFindsTheTimeThatOthersTook)
{
    // A wait shorter than a reading serves is told as the call's; the next reading finds that others took it.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const ScriptClock::Call call;
        std::this_thread::sleep_for(300us);
        const ScriptClock::time_point told = ScriptClock::now();
        std::this_thread::sleep_for(5ms);
        EXPECT_GE(ScriptClock::now(), told) << "attempt " << attempt;
    }
}

TEST(ScriptClockTest, CallsInQuickSuccessionShareAReading)
{
    // A robot's events come by the dozen in a tick, and a reading of the processor time costs ten looks at the clock.
    const unsigned long before = ScriptClock::getReadings();
    for (int i = 0; i < 1000; ++i) {
        const ScriptClock::Call call;
        const ScriptClock::Call nested;
        (void)ScriptClock::now();
    }
    // One for the first call, and one for each millisecond that the loop took, if the host held it up.
    EXPECT_LT(ScriptClock::getReadings() - before, 20u);
}

}  // namespace
}  // namespace Vorn
