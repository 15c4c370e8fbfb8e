#include "qor/base/platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <pthread.h>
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

TEST(Platform, SleepsUntilAReadingOfTheMillisecondClock)
{
    U32 due = getRealMilliseconds();
    S32 onTime = 0;
    for (S32 i = 0; i < 20; ++i) {
        due += 3;
        sleepUntilMilliseconds(due);
        const U32 woken = getRealMilliseconds();
        EXPECT_GE(S32(woken - due), 0);
        onTime += woken == due;
    }
    EXPECT_GE(onTime, 15) << "a busy machine may wake it late now and then, but not often";

    const U32 start = getRealMilliseconds();
    sleepUntilMilliseconds(start - 5);
    EXPECT_LE(getRealMilliseconds() - start, 1u);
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
