#pragma once

#include "vorn/core/base/types.h"

namespace Vorn {

// Real teams count from 0.
inline constexpr S32 TeamNeutral = -1;
inline constexpr S32 TeamHostile = -2;
inline constexpr S32 NoTeam = -3;       ///< A player who has not been placed yet.
inline constexpr S32 AnyTeam = -99999;  ///< In a search for spawn points.

inline constexpr S32 MaxTeams = 9;

}  // namespace Vorn
