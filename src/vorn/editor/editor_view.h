#pragma once

#include "vorn/core/base/rect.h"

namespace Vorn {

/// Which part of the level the canvas shows: canvas = level * scale + offset.
class EditorView
{
public:
    static constexpr F32 MinScale = 0.02f;
    static constexpr F32 MaxScale = 10;
    /// Leaves some room around what is shown.
    static constexpr F32 StandardMargin = 1.3f;

    F32 getScale() const { return mViewScale; }
    const Point& getOffset() const { return mViewOffset; }
    Point canvasToLevelCoord(const Point& p) const { return (p - mViewOffset) / mViewScale; }
    Point levelToCanvasCoord(const Point& p) const { return p * mViewScale + mViewOffset; }
    bool showMinorGrid() const { return mViewScale >= MinorGridScale; }

    /// Keeps the middle of the view in the middle of the canvas.
    void setCanvasSize(S32 width, S32 height);

    Point getDisplayCenter() const { return canvasToLevelCoord(getCanvasCenter()); }
    void setDisplayCenter(const Point& center);
    Rect getDisplayExtents() const;
    void setDisplayExtents(const Rect& extents, F32 margin);
    /// Zooms about the middle, within the limits.
    void setDisplayScale(F32 scale);

    /// Like `setDisplayExtents`, but a level without size gets an ordinary zoom.
    void fitTo(const Rect& extents, F32 margin);
    void pan(const Point& canvasDelta) { mViewOffset += canvasDelta; }
    /// Zooms in by that fraction, keeping what is at the point in place.
    void zoomAt(const Point& canvasPoint, F32 amount);

private:
    static constexpr F32 MinorGridScale = 0.5f;

    Point getCanvasCenter() const { return {mCanvasWidth / 2, mCanvasHeight / 2}; }

    F32 mViewScale = 1;
    Point mViewOffset;
    S32 mCanvasWidth = 0;
    S32 mCanvasHeight = 0;
};

}  // namespace Vorn
