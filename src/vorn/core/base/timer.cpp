/*
 * Computes in floating point and clamps through saturatingCast, since plain unsigned arithmetic
 * would wrap below 0.
 */
#include "vorn/core/base/timer.h"

#include "vorn/core/base/math_utils.h"

namespace Vorn {

void Timer::invert()
{
    mCurrent = saturatingCast<U32>((1.0 - getFraction()) * mPeriod);
}

void Timer::extend(S32 ms)
{
    mPeriod = saturatingCast<U32>(static_cast<F64>(mPeriod) + ms);
    // A stopped timer has 0 left, so a positive ms sets it running again.
    mCurrent = saturatingCast<U32>(static_cast<F64>(mCurrent) + ms);
}

}  // namespace Vorn
