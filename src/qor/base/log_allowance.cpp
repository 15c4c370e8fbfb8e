/*
 * Refills by the time passed, up to the burst, and says whether the bytes fit; asking spends
 * nothing, and an earlier time neither refills nor moves the clock back.
 */
#include "qor/base/log_allowance.h"

#include <algorithm>

namespace Qor {

bool LogAllowance::allows(std::size_t bytes, Clock::time_point now)
{
    const double burst = static_cast<double>(mBurst);
    if (!mRefilledAt)
        mLeft = burst;
    else if (now > *mRefilledAt)
        mLeft = std::min(burst, mLeft + std::chrono::duration<double>(now - *mRefilledAt).count() *
                                            static_cast<double>(mBytesPerSecond));
    if (!mRefilledAt || now > *mRefilledAt)
        mRefilledAt = now;
    return static_cast<double>(bytes) <= mLeft;
}

}  // namespace Qor
