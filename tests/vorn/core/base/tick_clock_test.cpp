/*
 * Feeds a fresh TickClock a list of clock readings and compares the ticks it hands out, where
 * nullopt means that the interval has not passed yet.
 */
#include "vorn/core/base/tick_clock.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

using Ticks = Vector<std::optional<U32>>;

Ticks readAt(U32 intervalMs, std::initializer_list<U32> times)
{
    TickClock clock;
    Ticks ticks;
    for (const U32 now : times)
        ticks.push_back(clock.takeTickTime(now, intervalMs));
    return ticks;
}

TEST(TickClockTest, HandsOverAllTheTimeOnceTheIntervalHasPassed)
{
    // The 9 ms at 4009 are not lost: the tick at 4025 covers the whole 25 since 4000.
    EXPECT_EQ(readAt(10, {4000, 4009, 4025, 4030}), (Ticks{4000, std::nullopt, 25, std::nullopt}));
    EXPECT_EQ(readAt(0, {100, 100, 101}), (Ticks{100, 0, 1}));
}

TEST(TickClockTest, AJumpOfTheClockCountsAsTenMillisecondsThatWaitForTheInterval)
{
    // The first reading of a program that started long after the clock's zero is such a jump.
    EXPECT_EQ(readAt(10, {90000, 90005}), (Ticks{10, std::nullopt}));
    // The jump counts as 10, then 5 and 1 more reach the interval of 16.
    EXPECT_EQ(readAt(16, {90000, 90005, 90006}), (Ticks{std::nullopt, std::nullopt, 16}));
    EXPECT_EQ(readAt(1000, {90000, 90900, 90990}), (Ticks{std::nullopt, std::nullopt, 1000}));
    // Going back from 1020 to 400 is a jump too: its 10 ms wait, and the next 10 make 20.
    EXPECT_EQ(readAt(16, {1000, 1020, 400, 410}), (Ticks{1000, 20, std::nullopt, 20}));
    EXPECT_EQ(readAt(16, {1000, 1020, 9000}), (Ticks{1000, 20, std::nullopt}));
}

}  // namespace
}  // namespace Vorn
