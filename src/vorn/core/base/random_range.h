#pragma once

#include "qor/crypto/random.h"
#include "vorn/core/base/types.h"

namespace Vorn {

/// Any value from `low` to `high`, all equally likely.
inline F32 randomBetween(F32 low, F32 high)
{
    return low + Qor::Random::readF() * (high - low);
}

}  // namespace Vorn
