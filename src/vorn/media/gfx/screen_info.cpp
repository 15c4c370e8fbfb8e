/*
 * Converts positions and sizes between canvas units and window pixels, and holds the process's
 * single ScreenInfo. Storing the display's size fixes the uniform scale, from which the draw area
 * and the bands follow. The conversions then work on the picture, which is the window less the
 * bands of the given mode. DisplayManager::initialize() must run before the canvas size
 * shorthands, which use the object without a null check.
 */
#include "vorn/media/gfx/screen_info.h"

#include <memory>

namespace Vorn {

namespace {

std::unique_ptr<ScreenInfo> gScreenInfo;

bool hasBands(DisplayMode mode)
{
    return mode == DISPLAY_MODE_FULL_SCREEN_UNSTRETCHED;
}

}  // namespace

void ScreenInfo::setGameCanvasSize(S32 width, S32 height)
{
    // The old size must be saved before it is overwritten. Setting the same size twice makes both
    // equal.
    mPrevCanvas = mCanvas;
    mCanvas = {width, height};
}

void ScreenInfo::resetGameCanvasSize()
{
    setGameCanvasSize(getDefaultCanvasWidth(), getDefaultCanvasHeight());
}

void ScreenInfo::setPhysicalScreenSize(S32 width, S32 height)
{
    mPhysicalScreen = {width, height};
    // The tighter dimension sets the scale. An 800x600 canvas on a 1280x720 display gives 1.33 <=
    // 1.78, so the ratio is 720 / 600 = 1.2, the draw area 960x720 and each side band 160 pixels.
    mIsLandscape = F32(mCanvas.width) / F32(mCanvas.height) <= F32(width) / F32(height);
    mScalingRatio = mIsLandscape ? F32(height) / F32(mCanvas.height) : F32(width) / F32(mCanvas.width);
}

S32 ScreenInfo::getDrawAreaWidth() const
{
    return mIsLandscape ? S32(mCanvas.width * F64(mScalingRatio)) : mPhysicalScreen.width;
}

S32 ScreenInfo::getDrawAreaHeight() const
{
    return mIsLandscape ? mPhysicalScreen.height : S32(mCanvas.height * F64(mScalingRatio));
}

S32 ScreenInfo::getHorizPhysicalMargin() const
{
    return (mPhysicalScreen.width - getDrawAreaWidth()) / 2;
}

S32 ScreenInfo::getVertPhysicalMargin() const
{
    return (mPhysicalScreen.height - getDrawAreaHeight()) / 2;
}

S32 ScreenInfo::getHorizPhysicalMargin(DisplayMode mode) const
{
    return hasBands(mode) ? getHorizPhysicalMargin() : 0;
}

S32 ScreenInfo::getVertPhysicalMargin(DisplayMode mode) const
{
    return hasBands(mode) ? getVertPhysicalMargin() : 0;
}

S32 ScreenInfo::getHorizDrawMargin() const
{
    return S32(getHorizPhysicalMargin() / F64(mScalingRatio));
}

S32 ScreenInfo::getVertDrawMargin() const
{
    return S32(getVertPhysicalMargin() / F64(mScalingRatio));
}

ScreenInfo::Size ScreenInfo::getPictureSize(DisplayMode mode) const
{
    // The bands are measured on the display but taken off the window, so this relies on the window
    // filling the display in the unstretched mode.
    return {mWindowSize.width - 2 * getHorizPhysicalMargin(mode), mWindowSize.height - 2 * getVertPhysicalMargin(mode)};
}

Point ScreenInfo::convertWindowToCanvasCoord(S32 x, S32 y, DisplayMode mode) const
{
    const Size picture = getPictureSize(mode);
    // With bands of 160 in a 1280-wide window, x = 640 gives 480 * 800 / 960 = 400, the middle of
    // the canvas.
    return Point(F32((x - getHorizPhysicalMargin(mode)) * mCanvas.width) / F32(picture.width),
                 F32((y - getVertPhysicalMargin(mode)) * mCanvas.height) / F32(picture.height));
}

Point ScreenInfo::convertCanvasToWindowCoord(F32 x, F32 y, DisplayMode mode) const
{
    return Point(F32(getHorizPhysicalMargin(mode)), F32(getVertPhysicalMargin(mode))) +
           convertCanvasToWindowSize(x, y, mode);
}

Point ScreenInfo::convertCanvasToWindowSize(F32 width, F32 height, DisplayMode mode) const
{
    const Size picture = getPictureSize(mode);
    return Point(F32(picture.width) * width / F32(mCanvas.width), F32(picture.height) * height / F32(mCanvas.height));
}

void ScreenInfo::setMousePos(S32 x, S32 y, DisplayMode mode)
{
    mWindowMousePos = Point(F32(x), F32(y));
    mCanvasMousePos = convertWindowToCanvasCoord(x, y, mode);
}

void ScreenInfo::setCanvasMousePos(F32 x, F32 y, DisplayMode mode)
{
    mCanvasMousePos = Point(x, y);
    // Both positions are stored together so that the two getters keep describing the same spot.
    mWindowMousePos = convertCanvasToWindowCoord(x, y, mode);
}

void DisplayManager::initialize()
{
    // A repeated call replaces the object, so pointers taken from getScreenInfo() earlier no
    // longer hold.
    gScreenInfo = std::make_unique<ScreenInfo>();
}

void DisplayManager::cleanup()
{
    gScreenInfo.reset();
}

ScreenInfo* DisplayManager::getScreenInfo()
{
    return gScreenInfo.get();
}

S32 getCanvasWidth()
{
    return gScreenInfo->getGameCanvasWidth();
}

S32 getCanvasHeight()
{
    return gScreenInfo->getGameCanvasHeight();
}

}  // namespace Vorn
