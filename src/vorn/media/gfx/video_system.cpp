/*
 * Starts SDL video, the window and its OpenGL context, and sets the OpenGL state that drawing
 * starts from. The window handle is kept in the ScreenInfo and fetched again for each use, while
 * the context stays here in gContext. init() builds in the order subsystem, window, context, and
 * any failing step goes through failStartUp(), which undoes the earlier ones. The projection takes
 * its sizes from the ScreenInfo, so new sizes have to be stored there before applyProjection()
 * runs.
 */
#include "vorn/media/gfx/video_system.h"

#include "qor/base/log.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/catalog/version.h"
#include "vorn/media/gfx/gl_utils.h"
#include "vorn/media/gfx/opengl.h"
#include "vorn/media/gfx/screen_info.h"

#include <SDL.h>

namespace Vorn {

namespace {

constexpr int DepthBufferBits = 16;
constexpr int MainDisplay = 0;
constexpr int WaitForRetrace = 1;
constexpr const char* IconFile = "qbicon.bmp";

SDL_GLContext gContext = nullptr;

SDL_Window* getWindow()
{
    return DisplayManager::getScreenInfo()->getWindow();
}

bool failStartUp(const char* step)
{
    // The message is read before shutdown(), whose own SDL calls could replace it.
    Qor::logMessage(Qor::LogFatalError, "%s failed: %s", step, SDL_GetError());
    VideoSystem::shutdown();
    return false;
}

SDL_Window* createWindow(const ScreenInfo& screen)
{
    // SDL chooses the window's pixel format when it creates the window, so these attributes must
    // be set first.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, DepthBufferBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    const std::string title = std::string("Quarkblitz ") + ReleaseName;
    return SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screen.getWindowWidth(),
                            screen.getWindowHeight(), SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
}

void setWindowIcon()
{
    SDL_Surface* icon = SDL_LoadBMP(joinDirWithSlash(getExecutableDir(), IconFile).c_str());
    // A missing icon file does not stop the start-up; the window just goes without it.
    if (!icon)
        return;

    // Black pixels become transparent. The key has to be in the surface's own pixel format, hence
    // SDL_MapRGB().
    SDL_SetColorKey(icon, SDL_TRUE, SDL_MapRGB(icon->format, 0, 0, 0));
    SDL_SetWindowIcon(getWindow(), icon);
    // SDL has made its own copy of the picture by now.
    SDL_FreeSurface(icon);
}

SDL_Point getWindowPosition()
{
    // Stays at 0, 0 if SDL writes nothing, which placeWindow() takes to mean that no position is
    // stored.
    SDL_Point position{};
    SDL_GetWindowPosition(getWindow(), &position.x, &position.y);
    return position;
}

}  // namespace

bool VideoSystem::init()
{
    ScreenInfo& screen = *DisplayManager::getScreenInfo();

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return failStartUp("SDL Video initialization");

    SDL_DisplayMode display;
    if (SDL_GetCurrentDisplayMode(MainDisplay, &display) != 0)
        return failStartUp("SDL display mode query");
    // This is the size that the full-screen modes later give to the window.
    screen.setPhysicalScreenSize(display.w, display.h);

    // A null result is stored too, so that shutdown() finds no window to destroy.
    screen.setWindow(createWindow(screen));
    if (!screen.getWindow())
        return failStartUp("SDL window creation");

    gContext = SDL_GL_CreateContext(screen.getWindow());
    if (!gContext)
        return failStartUp("OpenGL context creation");

    // Some drivers cannot wait for the retrace, and the game runs well enough without.
    SDL_GL_SetSwapInterval(WaitForRetrace);
    setWindowIcon();
    return true;
}

// Works after any step of init(), because a context or window that was never made is null and
// skipped. The context goes before the window it belongs to, and both handles end up null.
void VideoSystem::shutdown()
{
    if (gContext)
        SDL_GL_DeleteContext(gContext);
    gContext = nullptr;

    if (getWindow())
        SDL_DestroyWindow(getWindow());
    DisplayManager::getScreenInfo()->setWindow(nullptr);

    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Only the unstretched mode widens the area beyond the canvas. For a canvas of 800 by 600 with a
// horizontal margin of 100 and no vertical one, left is -100, right 900, top 0 and bottom 600, so
// canvas coordinates keep their meaning and the bands lie outside them.
WindowParameters VideoSystem::getProjectedArea(DisplayMode mode)
{
    const ScreenInfo& screen = *DisplayManager::getScreenInfo();
    const bool hasBands = mode == DISPLAY_MODE_FULL_SCREEN_UNSTRETCHED;
    const F64 sideBand = hasBands ? screen.getHorizDrawMargin() : 0;
    const F64 topBand = hasBands ? screen.getVertDrawMargin() : 0;

    return {.left = -sideBand,
            .right = screen.getGameCanvasWidth() + sideBand,
            .bottom = screen.getGameCanvasHeight() + topBand,
            .top = -topBand};
}

void VideoSystem::applyProjection(DisplayMode mode)
{
    const ScreenInfo& screen = *DisplayManager::getScreenInfo();
    const WindowParameters area = getProjectedArea(mode);

    glViewport(0, 0, screen.getWindowWidth(), screen.getWindowHeight());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom is the larger value, so y grows downwards.
    glOrtho(area.left, area.right, area.bottom, area.top, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    // The scissor box is in window pixels, not canvas units, which is why it uses the physical
    // margins and not the draw margins of getProjectedArea().
    if (mode == DISPLAY_MODE_FULL_SCREEN_UNSTRETCHED)
        glScissor(screen.getHorizPhysicalMargin(), screen.getVertPhysicalMargin(), screen.getDrawAreaWidth(),
                  screen.getDrawAreaHeight());
    else
        glScissor(0, 0, screen.getWindowWidth(), screen.getWindowHeight());
    glEnable(GL_SCISSOR_TEST);
}

void VideoSystem::applyDrawingState(bool lineSmoothing)
{
    glClearColor(0, 0, 0, 0);
    setGLDefaultBlend();
    setGLBlending(true);
    setGLLineWidth(LineWidth::standard());

    if (lineSmoothing)
        glEnable(GL_LINE_SMOOTH);
    else
        glDisable(GL_LINE_SMOOTH);
}

void VideoSystem::clearFrame()
{
    // The bands lie outside the scissor box, and would otherwise keep whatever the buffer held.
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // Resets the modelview matrix, which applyProjection() leaves as the current one, so that no
    // transformation carries over from the last frame.
    glLoadIdentity();
}

void VideoSystem::swapBuffers()
{
    SDL_GL_SwapWindow(getWindow());
}

bool VideoSystem::isFullScreen()
{
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so the test also holds for the mode that
    // resizeWindow() sets.
    return (SDL_GetWindowFlags(getWindow()) & SDL_WINDOW_FULLSCREEN) != 0;
}

void VideoSystem::setWindowPosition(S32 x, S32 y)
{
    SDL_SetWindowPosition(getWindow(), x, y);
}

S32 VideoSystem::getWindowPositionX()
{
    return getWindowPosition().x;
}

S32 VideoSystem::getWindowPositionY()
{
    return getWindowPosition().y;
}

}  // namespace Vorn
