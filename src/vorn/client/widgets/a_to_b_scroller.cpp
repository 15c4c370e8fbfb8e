/*
 * Slides one content out and the next in through a shared window, moving both up by the old one's
 * height. The window's height blends from old to new while a boundary climbs through it, with the
 * old content clipped above and the new one below.
 */
#include "vorn/client/widgets/a_to_b_scroller.h"

#include "vorn/media/gfx/screen_info.h"

namespace Vorn::UI {

namespace {
constexpr S32 ArrivalClipMargin = 2;  // spares the outlines at the content's top and bottom
}

S32 AToBScroller::getTransitionPos(S32 from, S32 to) const
{
    if (to == NoTarget)
        return from;
    return S32(F32(to) + (F32(from) - F32(to)) * mScrollTimer.getFraction());
}

std::optional<S32> AToBScroller::prepareToRenderFromDisplay(DisplayMode mode, S32 top, S32 fromHeight, S32 toHeight)
{
    if (!isActive())
        return std::nullopt;

    // Halfway from height 100 to 40 the window is 70 high, the old content keeps the upper 35, and
    // its top lies at top - 50.
    const S32 height = getTransitionPos(fromHeight, toHeight);
    mScissor.enable(true, mode, 0, top, getCanvasWidth(), getTransitionPos(height, 0));
    return getTransitionPos(top, top - fromHeight);
}

S32 AToBScroller::prepareToRenderToDisplay(DisplayMode mode, S32 top, S32 fromHeight, S32 toHeight)
{
    const S32 height = getTransitionPos(fromHeight, toHeight);
    mScissor.enable(isActive(), mode, 0, top + getTransitionPos(height, 0) - ArrivalClipMargin, getCanvasWidth(),
                    getTransitionPos(0, height) + 2 * ArrivalClipMargin);
    return getTransitionPos(top + fromHeight, top);
}

}  // namespace Vorn::UI
