#pragma once

// The time by which a piece of long work must be done. A script's call into the game passes one on, so that the
// script's time limit also covers the game's own loops, where the interpreter cannot look at the clock. It passes by
// the scripts' clock, which counts none of what other processes took from a call.

#include "vorn/core/base/script_clock.h"

#include <chrono>
#include <optional>

namespace Vorn {

/// Thrown out of long work whose deadline has passed. It derives from no standard exception, so that no handler in a
/// library that the work calls takes it for a failure of its own.
struct DeadlinePassed
{};

class Deadline
{
public:
    using Clock = ScriptClock;

    /// One that never passes.
    Deadline() = default;
    explicit Deadline(Clock::time_point at) : mAt(at) {}

    bool hasPassed() const { return mAt != Clock::time_point::max() && Clock::now() > mAt; }

    /// Whether work begun now that takes `duration` would end past the deadline.
    bool passesWithin(Clock::duration duration) const
    {
        return mAt != Clock::time_point::max() && duration > mAt - Clock::now();
    }

    /// The time left before it passes, negative once it has; the longest duration for one that never passes.
    Clock::duration left() const
    {
        return mAt == Clock::time_point::max() ? Clock::duration::max() : mAt - Clock::now();
    }

    /// Throws `DeadlinePassed` once the deadline has passed. Cheap enough for each step of a long loop.
    void check() const
    {
        if (hasPassed())
            throw DeadlinePassed();
    }

private:
    Clock::time_point mAt = Clock::time_point::max();
};

/// A deadline with the time left to it as the clock gave it on the first question: work that weighs itself against the
/// deadline more than once before it starts looks at the clock once.
class TimeLeft
{
public:
    using Clock = Deadline::Clock;

    explicit TimeLeft(const Deadline& deadline) : mDeadline(deadline) {}

    const Deadline& getDeadline() const { return mDeadline; }
    bool hasPassed() { return left() < Clock::duration::zero(); }
    bool passesWithin(Clock::duration duration) { return duration > left(); }

private:
    Clock::duration left()
    {
        if (!mLeft)
            mLeft = mDeadline.left();
        return *mLeft;
    }

    Deadline mDeadline;
    std::optional<Clock::duration> mLeft;
};

}  // namespace Vorn
