#include "qor/base/platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <limits>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>

namespace Qor {
namespace {

TEST(Platform, ClocksCountInTheirUnits)
{
    const U32 milliseconds = getRealMilliseconds();
    const U32 microseconds = getHighPrecisionMicroseconds();
    const U64 counter = getHighPrecisionTimerValue();

    sleepMilliseconds(20);

    const F64 elapsedMs = getHighPrecisionMilliseconds(getHighPrecisionTimerValue() - counter);
    const F64 enclosingMs = (getHighPrecisionMicroseconds() - microseconds) / 1000.0;
    EXPECT_GE(elapsedMs, 20);
    EXPECT_LE(elapsedMs, enclosingMs + 1);
    EXPECT_LE(enclosingMs, getRealMilliseconds() - milliseconds + 2);
}

/// How often the calling thread has gone to sleep.
long countSleeps()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

TEST(Platform, SleepsUntilAReadingOfTheMillisecondClock)
{
    // Each sleep starts late in a millisecond. One until the reading is due ends as that millisecond begins, as late
    // as the machine is in waking it; one for the milliseconds left would end as late in it as it started, whatever
    // the machine did. So the quickest of the wakes tells them apart, however busy the machine is.
    constexpr U64 NsPerMs = 1'000'000;
    constexpr U64 StartInMs = 900'000;
    U64 quickest = std::numeric_limits<U64>::max();
    for (S32 i = 0; i < 20; ++i) {
        U64 now = 0;
        do
            now = getHighPrecisionTimerValue();
        while (now % NsPerMs < StartInMs);
        const U64 due = now / NsPerMs + 3;
        sleepUntilMilliseconds(U32(due));
        const U64 woken = getHighPrecisionTimerValue();
        EXPECT_GE(woken, due * NsPerMs);
        quickest = std::min(quickest, woken - due * NsPerMs);
    }
    EXPECT_LT(quickest, StartInMs) << "ns late at the quickest";

    const long sleeps = countSleeps();
    sleepUntilMilliseconds(getRealMilliseconds() - 5);
    EXPECT_EQ(countSleeps(), sleeps) << "a reading that has passed is no reason to sleep";
}

TEST(Platform, ASignalEndsASleepUntilAReading)
{
    struct sigaction ignoring
    {};
    struct sigaction previous
    {};
    ignoring.sa_handler = [](int) {};
    sigaction(SIGUSR1, &ignoring, &previous);

    const pthread_t sleeper = pthread_self();
    std::thread waker([sleeper] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        pthread_kill(sleeper, SIGUSR1);
    });
    const U32 start = getRealMilliseconds();
    sleepUntilMilliseconds(start + 5000);
    const U32 slept = getRealMilliseconds() - start;
    waker.join();
    sigaction(SIGUSR1, &previous, nullptr);

    EXPECT_LT(slept, 2500u);
}

TEST(Platform, TextToBool)
{
    for (const char* text : {"TRUE", "True", "1", "2.5", "-1"})
        EXPECT_TRUE(textToBool(text)) << text;
    for (const char* text : {"false", "0", "0.0", "no", ""})
        EXPECT_FALSE(textToBool(text)) << text;
}

}  // namespace
}  // namespace Qor
