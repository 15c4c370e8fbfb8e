// Where a level is chosen, a number from 0 up is an index into the server's list, and these stand for the rest.
#pragma once

#include "vorn/core/base/types.h"

namespace Vorn {

inline constexpr S32 NEXT_LEVEL = -1;
inline constexpr S32 REPLAY_LEVEL = -2;
inline constexpr S32 PREVIOUS_LEVEL = -3;
inline constexpr S32 RANDOM_LEVEL = -4;

}  // namespace Vorn
