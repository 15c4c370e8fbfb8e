// The width of a standard line in pixels and the three widths derived from it. One value for the whole process:
// the settings file stores it, the /linewidth command changes it and all drawing reads it.
#pragma once

#include "vorn/core/base/types.h"

namespace Vorn::LineWidth {

inline constexpr F32 Initial = 2;

void setStandard(F32 width);

F32 standard();
F32 thin();
F32 wide();
F32 widest();

}  // namespace Vorn::LineWidth
