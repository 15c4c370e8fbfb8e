/*
 * Maintains the scale and offset that map the level onto the canvas. Fitting and zooming set a
 * limited scale first and then correct the offset, since the offset that centres a point depends
 * on the scale.
 */
#include "vorn/editor/editor_view.h"

namespace Vorn {

void EditorView::setCanvasSize(S32 width, S32 height)
{
    // Read before the size changes: growing from 800 to 1000 wide moves the middle from 400 to
    // 500, so the offset gains 100.
    const Point oldCenter = getCanvasCenter();
    mCanvasWidth = width;
    mCanvasHeight = height;
    pan(getCanvasCenter() - oldCenter);
}

void EditorView::setDisplayCenter(const Point& center)
{
    if (center.isFinite())
        mViewOffset = getCanvasCenter() - center * mViewScale;
}

Rect EditorView::getDisplayExtents() const
{
    return {canvasToLevelCoord({}), canvasToLevelCoord({mCanvasWidth, mCanvasHeight})};
}

void EditorView::setDisplayExtents(const Rect& extents, F32 margin)
{
    const auto scaleToFit = [margin](S32 room, F32 size) {
        // A flat side sets no limit. 800 canvas units for 400 level units at margin 1.3 give about
        // 1.54.
        return size > 0 ? static_cast<F32>(room) / size / margin : MaxScale;
    };
    setDisplayScale(
        std::min(scaleToFit(mCanvasWidth, extents.getWidth()), scaleToFit(mCanvasHeight, extents.getHeight())));
    setDisplayCenter(extents.getCenter());
}

void EditorView::setDisplayScale(F32 scale)
{
    // std::clamp would let NaN through.
    if (std::isnan(scale))
        return;

    const Point center = getDisplayCenter();
    mViewScale = std::clamp(scale, MinScale, MaxScale);
    setDisplayCenter(center);
}

void EditorView::fitTo(const Rect& extents, F32 margin)
{
    constexpr F32 ScaleForEmptyLevel = 0.5f;

    setDisplayExtents(extents, margin);
    if (extents.getWidth() < 1 && extents.getHeight() < 1)
        setDisplayScale(ScaleForEmptyLevel);
}

void EditorView::zoomAt(const Point& canvasPoint, F32 amount)
{
    // Remembered in level units, because setDisplayScale holds the middle still and not this
    // point.
    const Point levelPoint = canvasToLevelCoord(canvasPoint);
    setDisplayScale((1 + amount) * mViewScale);
    pan(canvasPoint - levelToCanvasCoord(levelPoint));
}

}  // namespace Vorn
