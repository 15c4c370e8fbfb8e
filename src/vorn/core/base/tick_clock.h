#pragma once

#include "vorn/core/base/types.h"

#include <optional>

namespace Vorn {

/// Hands the real time that passes to the game in ticks of at least the frame interval, all of it at once, so that a
/// slow frame is followed by one long tick. A jump of the clock, forwards or back, counts as a short tick's worth of
/// time, which like any other waits for the frame interval to fill.
class TickClock
{
public:
    /// More than this between two ticks, or less, is the clock's doing and not the game's.
    static constexpr S32 LongestTickMs = 5000;
    static constexpr S32 LargestStepBackMs = -500;
    static constexpr S32 TimeAfterClockJumpMs = 10;

    /// The time of the tick that is due at `now`, or nothing while the interval has not passed. The first reading is
    /// measured against 0.
    std::optional<U32> takeTickTime(U32 now, U32 intervalMs)
    {
        S32 elapsed = static_cast<S32>(now - mLastTickTime);
        if (elapsed < LargestStepBackMs || elapsed > LongestTickMs) {
            elapsed = TimeAfterClockJumpMs;
            mLastTickTime = now - TimeAfterClockJumpMs;
        }
        if (elapsed < static_cast<S32>(intervalMs))
            return std::nullopt;

        mLastTickTime = now;
        return static_cast<U32>(elapsed);
    }

    /// When the next tick is due.
    U32 getNextTickTime(U32 intervalMs) const { return mLastTickTime + intervalMs; }

private:
    U32 mLastTickTime = 0;
};

}  // namespace Vorn
