#pragma once

// How fast the interpreter's library runs on this machine. Its pattern and text functions never look at the clock, so
// the game reckons how long a call may take from a count of its steps, each at the time that the library's slowest
// kind of step takes here, with a margin. That time is measured once, when the interpreter first starts: before any
// script runs and on a text that the game chooses, so that no script can make it shorter or longer. It is never taken
// below `LeastStepTime`, so that a machine where the library is fast reckons as one where it is a little slower.

#include "vorn/core/base/types.h"

#include <chrono>

namespace Vorn::LibraryPace {

/// The least time that one step of the library is reckoned to take.
inline constexpr std::chrono::nanoseconds LeastStepTime{50};

/// How long library work may run without a look at the clock: a million steps at the least time of a step, fewer
/// on a slower machine, so that such work ends no further past a deadline there.
inline constexpr std::chrono::nanoseconds TimeWithoutTheClock = LeastStepTime * 1'000'000;

/// How long after a measure the pace may be measured again.
inline constexpr std::chrono::seconds MeasureAgainAfter{10};

namespace Detail {

inline std::chrono::nanoseconds gStepTime = LeastStepTime;
inline U64 gStepsWithoutTheClock = TimeWithoutTheClock / LeastStepTime;
/// Whether the time of a step is the machine's measure, which a later measure may shorten, and when it was taken.
inline bool gIsMeasured = false;
inline std::chrono::steady_clock::time_point gMeasuredAt{};

}  // namespace Detail

/// The longest that one step of the library is reckoned to take.
inline std::chrono::nanoseconds stepTime()
{
    return Detail::gStepTime;
}

/// The steps of library work that `TimeWithoutTheClock` holds.
inline U64 stepsWithoutTheClock()
{
    return Detail::gStepsWithoutTheClock;
}

/// Times the library's slowest kind of step: the best of a few short samples, since a busy machine makes a sample
/// slower, never faster. Takes well under a millisecond.
std::chrono::nanoseconds measureSlowestStep();

/// Measures the pace the first time that it is called, and sets the time of a step from it. Later calls keep it.
void measureOnce();

/// A machine that was busy when the pace was measured, which only makes a sample slower, leaves the time of a step
/// too long for the life of the program, and every call that it reckons too long for the time left is walked, at
/// twice the library's time or more. So where a call is about to be walked for its time, the pace is measured again,
/// once every `MeasureAgainAfter` at most, and the shorter time kept. Says whether it became shorter.
bool measureAgainIfDue();

/// Reckons each step at `time`, or at `LeastStepTime` where that is longer; no later measure changes it.
void setStepTime(std::chrono::nanoseconds time);

}  // namespace Vorn::LibraryPace
