#pragma once

#include "vorn/core/base/types.h"

namespace Vorn {

/// Draws the badge of that bit of a player's badge set, centred on (x, y); `size` is half its width.
/// The master server may send bits that have no picture here: those are logged and draw nothing.
void renderBadgeById(F32 x, F32 y, F32 size, S32 badgeId);
/// Whether that bit of a badge set has a picture here.
bool hasBadgePicture(S32 badgeId);

}  // namespace Vorn
