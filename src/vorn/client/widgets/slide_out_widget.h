#pragma once

#include "vorn/core/base/color.h"
#include "vorn/core/base/timer.h"

namespace Vorn {

/// A panel that slides in from an edge of the canvas and out again, at a constant speed. It may be opened or closed
/// at any moment, and goes on from the width that it has reached.
class SlideOutWidget
{
public:
    virtual ~SlideOutWidget() = default;

    virtual void idle(U32 timeDelta);

    /// Starts to open.
    virtual void onActivated();
    /// Starts to close.
    virtual void onDeactivated();
    /// Skips the slide, and so does not call `onWidgetClosed`.
    void closeAtOnce();
    /// These two tell that the slide has ended.
    virtual void onWidgetOpened() {}
    virtual void onWidgetClosed() {}

    virtual bool isAnimating() const { return isSliding(); }
    /// How long the whole of the latest slide takes.
    virtual U32 getAnimationTime() const { return mAnimationTimer.getPeriod(); }
    /// Changes only that length; the next slide sets its own.
    void setAnimationTime(U32 ms) { mAnimationTimer.setPeriod(ms); }
    bool isOpening() const { return mActivated && isSliding(); }
    bool isClosing() const { return !mActivated && isSliding(); }

    /// The width when fully open.
    S32 getWidth() const { return mWidth; }
    /// Slides from the starting width to a new one.
    virtual void setWidth(S32 width);
    /// Changes the width without a slide.
    void assignWidth(S32 width) { mWidth = width; }
    /// The width at which the latest slide began.
    S32 getStartingWidth() const { return mStartingWidth; }
    void setStartingWidth(S32 width) { mStartingWidth = width; }

    /// How much of the panel shows now.
    S32 getCurrentDisplayWidth() const;
    /// From 1 when closed to 0 when open.
    F32 getFraction() const;
    /// What to shift the drawing by: from minus the width when closed to 0 when open.
    F32 getSlideOffset() const { return getFraction() * F32(mStartingWidth - mWidth); }

    /// A dark panel with one corner cut off. It must touch the top, the right or the left edge of the canvas, and has
    /// no border on that side.
    static void renderFrame(S32 left, S32 top, S32 width, S32 height, const Color& borderColor);

private:
    static constexpr S32 DefaultWidth = 350;

    bool isSliding() const { return mAnimationTimer.getCurrent() > 0; }
    void startAnimation();

    bool mActivated = false;  ///< From opening until closing begins.
    Timer mAnimationTimer;
    S32 mStartingWidth = 0;
    S32 mWidth = DefaultWidth;
};

}  // namespace Vorn
