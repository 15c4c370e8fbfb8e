#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <optional>

namespace Qor {

/// What may still be written to a log: a burst, refilled at a steady rate up to the burst.
class LogAllowance
{
public:
    using Clock = std::chrono::steady_clock;

    LogAllowance(std::size_t burst, std::size_t bytesPerSecond) : mBurst(burst), mBytesPerSecond(bytesPerSecond) {}

    /// Whether that much may be written at that time.
    bool allows(std::size_t bytes, Clock::time_point now);
    /// Counts what was written; `allows` has refilled the allowance to that time.
    void take(std::size_t bytes) { mLeft -= static_cast<double>(bytes); }
    /// Counts what was written, but never past what is left, as for a line that says what others left out.
    void takeUpTo(std::size_t bytes) { mLeft -= std::clamp(mLeft, 0.0, static_cast<double>(bytes)); }
    /// Whether the whole burst is there again, as it was at the last `allows`.
    bool isFull() const { return mLeft >= static_cast<double>(mBurst); }

private:
    std::size_t mBurst;
    std::size_t mBytesPerSecond;
    double mLeft = 0;
    std::optional<Clock::time_point> mRefilledAt;
};

}  // namespace Qor
