/*
 * Starts the display manager, the video system and the stroke fonts, and takes them down in the
 * reverse order. The window size is set before the video system starts, the canvas size after it.
 */
#include "support/media/offscreen_window.h"

#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/video_system.h"
#include "vorn/media/text/font_manager.h"

#include <cstdlib>
#include <stdexcept>

namespace Vorn::Test {

OffscreenWindow::OffscreenWindow(S32 width, S32 height)
{
    // SDL reads this when its video starts, so it must come before VideoSystem::init(). It
    // replaces a value from the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", true);

    DisplayManager::initialize();
    ScreenInfo& screen = *DisplayManager::getScreenInfo();
    screen.setWindowSize(width, height);
    if (!VideoSystem::init())
        throw std::runtime_error("Cannot open an offscreen window");

    screen.setGameCanvasSize(width, height);
    screen.setActualized();
    VideoSystem::applyProjection(DISPLAY_MODE_WINDOWED);
    VideoSystem::applyDrawingState(false);
    FontManager::initialize(nullptr, false);
    clear();
}

OffscreenWindow::~OffscreenWindow()
{
    FontManager::cleanup();
    VideoSystem::shutdown();
    DisplayManager::cleanup();
}

void OffscreenWindow::clear()
{
    VideoSystem::clearFrame();
}

void OffscreenWindow::smoothLines()
{
    VideoSystem::applyDrawingState(true);
}

}  // namespace Vorn::Test
