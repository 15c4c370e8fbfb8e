#pragma once

#include "vorn/core/base/setting_enums.h"
#include "vorn/core/base/types.h"

#include <functional>

namespace Vorn {

class GameSettings;

/// The pixel size of the window in one display mode, and the stretch of canvas that it shows.
struct WindowParameters
{
    S32 width = 0;
    S32 height = 0;
    F64 left = 0;
    F64 right = 0;
    F64 bottom = 0;
    F64 top = 0;
};

/// Creates the one window with its OpenGL context, and applies the display mode to both.
/// The sizes that result are kept in the ScreenInfo, which must exist first.
class VideoSystem
{
public:
    /// Logs a fatal error and returns false when there is to be no window.
    static bool init();
    /// Closes the window. Whatever holds OpenGL objects, such as the fonts, is released first.
    static void shutdown();

    /// Applies the "WindowMode" setting, starting afresh from the default canvas. `changingInterfaces` says that the
    /// reason is a move between the editor's screens and the others, not a change of the setting.
    static void actualizeScreenMode(GameSettings* settings, bool changingInterfaces,
                                    bool currentUIUsesEditorScreenMode);
    /// Called at the end of every actualizeScreenMode(), for the screens and the console to lay themselves out again.
    static void setDisplayModeListener(std::function<void()> listener);

    static WindowParameters getWindowParameters(GameSettings* settings, DisplayMode mode);

    /// Sets the viewport, the projection and the scissor box for the window size in the ScreenInfo.
    static void applyProjection(DisplayMode mode);
    /// Sets the blending, the line width and the other state that every renderer relies on.
    static void applyDrawingState(bool lineSmoothing);

    static void clearFrame();
    static void swapBuffers();

    static bool isFullScreen();
    static void setWindowPosition(S32 x, S32 y);
    static S32 getWindowPositionX();
    static S32 getWindowPositionY();

private:
    /// The bounds of the projection; the size is left at 0.
    static WindowParameters getProjectedArea(DisplayMode mode);
};

}  // namespace Vorn
