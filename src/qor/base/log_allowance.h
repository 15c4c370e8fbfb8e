#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>

namespace Qor {

/// What may still be written to a log: a burst, refilled at a steady rate up to the burst. It is asked at every line
/// that a log takes, so it is refilled here, in the caller, with nothing to look up.
class LogAllowance
{
public:
    using Clock = std::chrono::steady_clock;

    LogAllowance(std::size_t burst, std::size_t bytesPerSecond)
        : mBurst(static_cast<double>(burst)), mBytesPerSecond(static_cast<double>(bytesPerSecond))
    {}

    /// Whether that much may be written at that time.
    bool allows(std::size_t bytes, Clock::time_point now)
    {
        if (now > mRefilledAt) {
            mLeft = mRefilledAt == NeverRefilled
                        ? mBurst
                        : std::min(mBurst,
                                   mLeft + std::chrono::duration<double>(now - mRefilledAt).count() * mBytesPerSecond);
            mRefilledAt = now;
        }
        return static_cast<double>(bytes) <= mLeft;
    }
    /// Counts what was written; `allows` has refilled the allowance to that time.
    void take(std::size_t bytes) { mLeft -= static_cast<double>(bytes); }
    /// Counts what was written, but never past what is left, as for a line that says what others left out.
    void takeUpTo(std::size_t bytes) { mLeft -= std::clamp(mLeft, 0.0, static_cast<double>(bytes)); }
    /// Whether the whole burst is there again, as it was at the last `allows`.
    bool isFull() const { return mLeft >= mBurst; }

private:
    /// Before the first `allows`, and earlier than any time that it is asked at, which fills the whole burst.
    static constexpr Clock::time_point NeverRefilled = Clock::time_point::min();

    double mBurst;
    double mBytesPerSecond;
    double mLeft = 0;
    Clock::time_point mRefilledAt = NeverRefilled;
};

}  // namespace Qor
