// Applying the display mode of the settings to the window.
#include "vorn/media/gfx/video_system.h"

#include "vorn/core/config/game_settings.h"
#include "vorn/core/config/ini_file.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/text/font_manager.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

/// Canvas units per pixel of the full-screen editor, unless that would leave it less room than a window has.
constexpr F32 EditorCanvasScale = 0.85f;

std::function<void()> gDisplayModeListener;

void storeWindowPosition(GameSettings& settings)
{
    IniSettings& values = *settings.getIniSettings();
    values.windowXPos = VideoSystem::getWindowPositionX();
    values.windowYPos = VideoSystem::getWindowPositionY();

    settings.getIniFile()->setValueInt("Settings", "WindowXPos", values.windowXPos);
    settings.getIniFile()->setValueInt("Settings", "WindowYPos", values.windowYPos);
}

/// The editor takes the display's own shape, and sees more of the level on a large one.
void useEditorCanvas(ScreenInfo& screen)
{
    const F32 width = F32(screen.getPhysicalScreenWidth());
    const F32 height = F32(screen.getPhysicalScreenHeight());
    const F32 scale = std::max(EditorCanvasScale, F32(ScreenInfo::getDefaultCanvasHeight()) / height);
    screen.setGameCanvasSize(S32(width * scale), S32(height * scale));
}

void resizeWindow(SDL_Window* window, DisplayMode mode, const WindowParameters& size)
{
    if (mode == DISPLAY_MODE_WINDOWED) {
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, size.width, size.height);
    } else {
        // A full-screen window can no longer be moved, and without a window manager it would stay where it was.
        VideoSystem::setWindowPosition(0, 0);
        SDL_SetWindowSize(window, size.width, size.height);
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    // These changes must not be taken for the player dragging the window's border.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
}

void placeWindow(DisplayMode mode, const IniSettings& values)
{
    if (mode == DISPLAY_MODE_WINDOWED && (values.windowXPos != 0 || values.windowYPos != 0))
        VideoSystem::setWindowPosition(values.windowXPos, values.windowYPos);
}

void allowScreenSaver(bool allowed)
{
    if (allowed)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

}  // namespace

void VideoSystem::actualizeScreenMode(GameSettings* settings, bool changingInterfaces,
                                      bool currentUIUsesEditorScreenMode)
{
    ScreenInfo& screen = *DisplayManager::getScreenInfo();
    const IniSettings& values = *settings->getIniSettings();
    DisplayMode mode = values.settings.getValue<DisplayMode>("WindowMode");

    screen.resetGameCanvasSize();
    screen.setActualized();

    // The previous mode goes on saying "windowed" long after a switch to full screen, so the window is asked too.
    const bool wasWindowed =
        values.previousDisplayMode == DISPLAY_MODE_WINDOWED || (changingInterfaces && mode == DISPLAY_MODE_WINDOWED);
    if (wasWindowed && !isFullScreen())
        storeWindowPosition(*settings);

    if (currentUIUsesEditorScreenMode && mode != DISPLAY_MODE_WINDOWED) {
        useEditorCanvas(screen);
        mode = DISPLAY_MODE_FULL_SCREEN_STRETCHED;
    }

    const WindowParameters parameters = getWindowParameters(settings, mode);
    resizeWindow(screen.getWindow(), mode, parameters);
    screen.setWindowSize(parameters.width, parameters.height);
    allowScreenSaver(!values.disableScreenSaver);

    applyProjection(mode);
    applyDrawingState(values.settings.getValue<YesNo>("LineSmoothing") == YesNo::Yes);
    placeWindow(mode, values);

    FontManager::reinitialize(settings);
    if (gDisplayModeListener)
        gDisplayModeListener();
}

void VideoSystem::setDisplayModeListener(std::function<void()> listener)
{
    gDisplayModeListener = std::move(listener);
}

WindowParameters VideoSystem::getWindowParameters(GameSettings* settings, DisplayMode mode)
{
    const ScreenInfo& screen = *DisplayManager::getScreenInfo();
    WindowParameters parameters = getProjectedArea(mode);

    if (mode == DISPLAY_MODE_WINDOWED) {
        const F32 factor = settings->getIniSettings()->windowScalingFactor;
        parameters.width = S32(std::lround(factor * F32(screen.getGameCanvasWidth())));
        parameters.height = S32(std::lround(factor * F32(screen.getGameCanvasHeight())));
    } else {
        parameters.width = screen.getPhysicalScreenWidth();
        parameters.height = screen.getPhysicalScreenHeight();
    }
    return parameters;
}

}  // namespace Vorn
