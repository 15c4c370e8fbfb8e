#pragma once

// The time by which a piece of long work must be done. A script's call into the game passes one on, so that the
// script's time limit also covers the game's own loops, where the interpreter cannot look at the clock.

#include <chrono>

namespace Vorn {

/// Thrown out of long work whose deadline has passed. It derives from no standard exception, so that no handler in a
/// library that the work calls takes it for a failure of its own.
struct DeadlinePassed
{};

class Deadline
{
public:
    using Clock = std::chrono::steady_clock;

    /// One that never passes.
    Deadline() = default;
    explicit Deadline(Clock::time_point at) : mAt(at) {}

    bool hasPassed() const { return mAt != Clock::time_point::max() && Clock::now() > mAt; }

    /// Whether work begun now that takes `duration` would end past the deadline.
    bool passesWithin(Clock::duration duration) const
    {
        return mAt != Clock::time_point::max() && duration > mAt - Clock::now();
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

}  // namespace Vorn
