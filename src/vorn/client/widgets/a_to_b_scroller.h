#pragma once

#include "vorn/core/base/timer.h"
#include "vorn/media/gfx/scissor_helper.h"

#include <limits>
#include <optional>

namespace Vorn::UI {

/// A short transition in which one content scrolls up and away while the next comes up into its place.
class AToBScroller
{
public:
    static constexpr U32 DefaultScrollMs = 150;

    explicit AToBScroller(U32 scrollMs = DefaultScrollMs) { mScrollTimer.setPeriod(scrollMs); }

    void idle(U32 timeDelta) { mScrollTimer.update(timeDelta); }
    /// Starts a transition.
    void resetScrollTimer() { mScrollTimer.reset(); }
    void clearScrollTimer() { mScrollTimer.clear(); }
    bool isActive() const { return mScrollTimer.getCurrent() > 0; }

    /// Stands for a transition that has nowhere to go.
    static constexpr S32 NoTarget = std::numeric_limits<S32>::min();

    /// Goes from the one value to the other in the course of the transition, and stays at the first without a target.
    S32 getTransitionPos(S32 from, S32 to) const;

protected:
    /// These two clip the drawing, until `doneRendering`, to the room of the content that leaves or arrives, and tell
    /// where its top is. Outside a transition nothing is clipped, and the content that left has no place.
    std::optional<S32> prepareToRenderFromDisplay(DisplayMode mode, S32 top, S32 fromHeight, S32 toHeight);
    S32 prepareToRenderToDisplay(DisplayMode mode, S32 top, S32 fromHeight, S32 toHeight);
    void doneRendering() { mScissor.disable(); }

private:
    Timer mScrollTimer;
    ScissorHelper mScissor;
};

}  // namespace Vorn::UI
