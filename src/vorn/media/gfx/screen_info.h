/// The mapping between the logical canvas that everything is drawn on and the pixels of the window.
#pragma once

#include "vorn/core/base/point.h"
#include "vorn/core/base/setting_enums.h"
#include "vorn/core/base/types.h"

struct SDL_Window;

namespace Vorn {

/// Sizes of the canvas, the window and the display, and the mouse position in canvas units and in pixels.
///
/// In the unstretched full-screen mode the canvas is scaled uniformly into a "draw area" with a black band
/// ("margin") at two opposite sides. That scale is fixed when the display's size is stored.
class ScreenInfo
{
public:
    static constexpr S32 getDefaultCanvasWidth() { return 800; }
    static constexpr S32 getDefaultCanvasHeight() { return 600; }
    /// The window never shrinks below this many pixels per canvas unit.
    static constexpr F32 getMinScalingFactor() { return 0.15f; }

    S32 getGameCanvasWidth() const { return mCanvas.width; }
    S32 getGameCanvasHeight() const { return mCanvas.height; }
    S32 getPrevCanvasWidth() const { return mPrevCanvas.width; }
    S32 getPrevCanvasHeight() const { return mPrevCanvas.height; }
    void setGameCanvasSize(S32 width, S32 height);
    void resetGameCanvasSize();

    S32 getWindowWidth() const { return mWindowSize.width; }
    S32 getWindowHeight() const { return mWindowSize.height; }
    void setWindowSize(S32 width, S32 height) { mWindowSize = {width, height}; }
    /// Window pixels per canvas unit, vertically.
    F32 getPixelRatio() const { return F32(mWindowSize.height) / F32(mCanvas.height); }

    S32 getPhysicalScreenWidth() const { return mPhysicalScreen.width; }
    S32 getPhysicalScreenHeight() const { return mPhysicalScreen.height; }
    void setPhysicalScreenSize(S32 width, S32 height);
    /// Pixels per canvas unit when the canvas is scaled uniformly over the display.
    F32 getScalingRatio() const { return mScalingRatio; }
    /// True when the display is at least as wide for its height as the canvas, so that any bands are at the sides.
    bool isLandscape() const { return mIsLandscape; }

    S32 getDrawAreaWidth() const;
    S32 getDrawAreaHeight() const;
    /// One band, in pixels.
    S32 getHorizPhysicalMargin() const;
    S32 getVertPhysicalMargin() const;
    /// One band, in pixels; 0 in the modes that have none.
    S32 getHorizPhysicalMargin(DisplayMode mode) const;
    S32 getVertPhysicalMargin(DisplayMode mode) const;
    /// One band, in canvas units.
    S32 getHorizDrawMargin() const;
    S32 getVertDrawMargin() const;

    /// A point inside a band lands outside the canvas.
    Point convertWindowToCanvasCoord(S32 x, S32 y, DisplayMode mode) const;
    Point convertCanvasToWindowCoord(F32 x, F32 y, DisplayMode mode) const;
    /// The pixel width and height of a stretch of canvas.
    Point convertCanvasToWindowSize(F32 width, F32 height, DisplayMode mode) const;

    void setMousePos(S32 x, S32 y, DisplayMode mode);
    void setCanvasMousePos(F32 x, F32 y, DisplayMode mode);
    /// In canvas units.
    const Point& getMousePos() const { return mCanvasMousePos; }
    /// In pixels.
    const Point& getWindowMousePos() const { return mWindowMousePos; }

    /// Whether a display mode has been applied at least once.
    bool isActualized() const { return mActualized; }
    void setActualized() { mActualized = true; }

    /// The one application window, which VideoSystem owns; null until video has started.
    SDL_Window* getWindow() const { return mWindow; }
    void setWindow(SDL_Window* window) { mWindow = window; }

private:
    struct Size
    {
        S32 width = getDefaultCanvasWidth();
        S32 height = getDefaultCanvasHeight();
    };

    /// The part of the window that shows the canvas.
    Size getPictureSize(DisplayMode mode) const;

    Point mWindowMousePos{-1, -1};
    Point mCanvasMousePos;
    Size mPhysicalScreen;
    Size mCanvas;
    Size mPrevCanvas;
    Size mWindowSize;
    bool mIsLandscape = true;
    F32 mScalingRatio = 1;
    bool mActualized = false;
    SDL_Window* mWindow = nullptr;
};

/// Owns the one ScreenInfo of the process.
class DisplayManager
{
public:
    static void initialize();
    static void cleanup();
    /// Null before initialize() and after cleanup().
    static ScreenInfo* getScreenInfo();
};

/// Shorthands for the size of the canvas in force.
S32 getCanvasWidth();
S32 getCanvasHeight();

}  // namespace Vorn
