/*
 * Keeps one width and derives the others at each call, so a new standard takes effect at once: 2
 * gives 1, 3 and 4.
 */
#include "vorn/core/config/line_width.h"

namespace Vorn::LineWidth {

namespace {

constexpr F32 ThinFactor = 0.5f;
constexpr F32 WideFactor = 1.5f;
constexpr F32 WidestFactor = 2;

F32 gStandardWidth = Initial;

}  // namespace

void setStandard(F32 width)
{
    gStandardWidth = width;
}

F32 standard()
{
    return gStandardWidth;
}

F32 thin()
{
    return gStandardWidth * ThinFactor;
}

F32 wide()
{
    return gStandardWidth * WideFactor;
}

F32 widest()
{
    return gStandardWidth * WidestFactor;
}

}  // namespace Vorn::LineWidth
