/// The game's logo. Its letters can be drawn apart, each through a bit of a mask.
#pragma once

#include "vorn/core/base/point.h"

namespace Vorn {

inline constexpr U32 LogoAllLetters = 0x3FF;
/// The "Q".
inline constexpr U32 LogoFirstLetter = 1 << 8;
/// Where the menus have the middle of the logo.
inline constexpr S32 MenuLogoY = 73;

/// In the logo's own units, 3609 by 594, and in the current colour.
void renderLogoLetters(U32 mask);
/// Centred across the canvas, and on y.
void renderLogo(S32 y, F32 scale, U32 mask = LogoAllLetters);
/// With its top left corner at `pos`; at scale 1 it is a little under one unit tall.
void renderLogoAt(const Point& pos, F32 scale, U32 mask = LogoAllLetters);
/// In place of a level's text item of that size, running from `pos` in the direction `angle`.
void renderLogoAsText(const Point& pos, F32 size, F32 angle);
/// The heading of the menus.
void renderLogoAndVersion();

}  // namespace Vorn
