/*
 * Derives the position of a sliding panel from one countdown timer, the open flag and the width at
 * which the slide began. Opening, closing or setting a width restarts the timer for the distance
 * to cover, and idle() runs it down and reports the end. As the remaining time stands for the
 * remaining distance, the shown width can be read at any moment and a slide can be reversed
 * halfway.
 */
#include "vorn/client/widgets/slide_out_widget.h"

#include "vorn/media/gfx/gl_utils.h"
#include "vorn/media/gfx/screen_info.h"

#include <cstdlib>

namespace Vorn {

namespace {

constexpr S32 PixelsPerMs = 2;

constexpr F32 Chamfer = 15;
constexpr F32 FrameAlpha = 0.7f;
constexpr F32 FarBeyondLeftEdge = -500;  // so that no gap opens there while a panel changes its width

// The default width of 350 takes 175 ms.
U32 getTravelTime(S32 distance)
{
    return std::abs(distance) / PixelsPerMs;
}

std::array<Point, 5> getFrameOutline(F32 left, F32 top, F32 right, F32 bottom)
{
    // The points begin and end on the edge that the panel touches, so a line strip through them
    // leaves that side without a border. A panel in a top corner counts as hanging from the top,
    // since that is tested first.
    if (top == 0)
        return {{{left, top}, {left, bottom - Chamfer}, {left + Chamfer, bottom}, {right, bottom}, {right, top}}};
    if (right == getCanvasWidth())
        return {{{right, top}, {left, top}, {left, bottom - Chamfer}, {left + Chamfer, bottom}, {right, bottom}}};

    // A sliding panel hangs from the top edge or stands at the right or the left one.
    QOR_ASSERT(left == 0, "Expected one of the above to be true!");
    left = FarBeyondLeftEdge;
    return {{{left, top}, {right - Chamfer, top}, {right, top + Chamfer}, {right, bottom}, {left, bottom}}};
}

}  // namespace

void SlideOutWidget::idle(U32 timeDelta)
{
    if (!mAnimationTimer.update(timeDelta))
        return;

    if (mActivated)
        onWidgetOpened();
    else
        onWidgetClosed();
}

void SlideOutWidget::onActivated()
{
    // Has to be read before the flag changes, because the flag decides how the remaining time is
    // understood. Reopening with 100 of 350 showing starts at 100 and takes 125 ms.
    mStartingWidth = isAnimating() ? getCurrentDisplayWidth() : 0;
    mActivated = true;
    startAnimation();
}

void SlideOutWidget::onDeactivated()
{
    const S32 shownWidth = std::min(getCurrentDisplayWidth(), mWidth);
    // The period is that of a full slide even when less is showing, which keeps getFraction() in
    // step: with 100 of 350 left, 50 of 175 ms remain and the fraction starts near 0.71.
    mAnimationTimer.resetTo(getTravelTime(shownWidth), getTravelTime(mWidth));
    mStartingWidth = 0;
    mActivated = false;
}

void SlideOutWidget::closeAtOnce()
{
    mAnimationTimer.clear();
    mStartingWidth = 0;
    mActivated = false;
}

void SlideOutWidget::setWidth(S32 width)
{
    mWidth = width;
    startAnimation();
}

void SlideOutWidget::startAnimation()
{
    mAnimationTimer.resetTo(getTravelTime(mWidth - mStartingWidth));
}

S32 SlideOutWidget::getCurrentDisplayWidth() const
{
    // While closing, the distance left is exactly what still shows. While open, it is what
    // separates the panel from its full width, from below when growing and from above when
    // shrinking.
    const S32 distanceLeft = PixelsPerMs * S32(mAnimationTimer.getCurrent());
    if (!mActivated)
        return distanceLeft;
    return mWidth > mStartingWidth ? mWidth - distanceLeft : mWidth + distanceLeft;
}

F32 SlideOutWidget::getFraction() const
{
    return mActivated ? mAnimationTimer.getFraction() : 1 - mAnimationTimer.getFraction();
}

void SlideOutWidget::renderFrame(S32 left, S32 top, S32 width, S32 height, const Color& borderColor)
{
    const auto outline = getFrameOutline(left, top, left + width, top + height);

    setGLColor(Colors::Black, FrameAlpha);
    // One fan can fill the outline because the shape is convex. The border comes second so that it
    // lies on top of the fill.
    renderPointVector(outline, DrawMode::TriangleFan);
    setGLColor(borderColor);
    renderLineStrip(outline);
}

}  // namespace Vorn
