#pragma once

#include "vorn/core/base/types.h"

namespace Vorn {

/// The badges that can be earned in play, each by the number of its bit in a player's badge set. The master server
/// awards the other bits by itself.
enum Badge : U8
{
    BadgeTwentyFiveFlags = 2,
    BadgeZoneController = 8,
    BadgeRagingRabidRabbit = 9,
    BadgeHatTrick = 10,
    BadgeLastSecondWin = 11,
};

}  // namespace Vorn
