#pragma once

#include "vorn/core/base/types.h"

namespace Vorn {

/// A countdown in milliseconds that its owner drives with the elapsed time. At 0 it is stopped.
class Timer
{
public:
    constexpr Timer() = default;
    constexpr explicit Timer(U32 ms) : mPeriod(ms), mCurrent(ms) {}

    /// Counts down. True only on the update that reaches 0.
    constexpr bool update(U32 deltaMs)
    {
        if (mCurrent == 0)
            return false;

        mCurrent = deltaMs >= mCurrent ? 0 : mCurrent - deltaMs;
        return mCurrent == 0;
    }

    /// The time left.
    constexpr U32 getCurrent() const { return mCurrent; }
    constexpr U32 getElapsed() const { return mPeriod - mCurrent; }
    constexpr U32 getPeriod() const { return mPeriod; }
    constexpr void setPeriod(U32 period) { mPeriod = period; }

    /// The part still to run: 1 after a reset, 0 at expiry.
    constexpr F32 getFraction() const
    {
        return mPeriod == 0 ? 0 : static_cast<F32>(mCurrent) / static_cast<F32>(mPeriod);
    }

    constexpr void reset() { mCurrent = mPeriod; }

    /// Restarts with this much time left, which is also the period unless one is given.
    constexpr void resetTo(U32 time, U32 newPeriod = 0)
    {
        mCurrent = time;
        mPeriod = newPeriod != 0 ? newPeriod : time;
    }

    /// Stops without firing.
    constexpr void clear() { mCurrent = 0; }

    /// The part already run becomes the part left, so that an animation can turn back from where it stands.
    void invert();

    /// Lengthens or shortens both the period and the time left, without wrapping.
    void extend(S32 ms);

private:
    U32 mPeriod = 0;
    U32 mCurrent = 0;
};

}  // namespace Vorn
