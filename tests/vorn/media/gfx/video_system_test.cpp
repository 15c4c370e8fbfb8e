/*
 * Switches a real SDL window between modes and checks what reaches SDL, OpenGL and the screen
 * information. The fixture sets the wanted mode in the settings and then asks VideoSystem to apply
 * it, so tests set the display size or scaling factor before switching. The start-up tests manage
 * without the fixture, because they need video initialisation to fail or only read an image.
 */
#include "vorn/media/gfx/video_system.h"

#include "support/core/installation.h"
#include "support/media/canvas_test.h"
#include "support/qor/log_capture.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/core/config/ini_file.h"
#include "vorn/media/gfx/opengl.h"
#include "vorn/media/gfx/scissor_helper.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/shapes.h"

#include <SDL.h>

namespace Vorn::Test {
namespace {

using Box = std::array<S32, 4>;

// OpenGL gives x, y, width and height in window pixels, with y counted up from the bottom edge.
Box getScissorBox()
{
    Box box;
    glGetIntegerv(GL_SCISSOR_BOX, box.data());
    return box;
}

class VideoSystemTest : public CanvasTest
{
protected:
    // The listener is kept outside the fixture and may capture a test's local variables, so it
    // must go before a later mode change could call it.
    ~VideoSystemTest() override { VideoSystem::setDisplayModeListener(nullptr); }

    void switchTo(DisplayMode mode)
    {
        // The old mode has to be read before the new one overwrites it.
        values.previousDisplayMode = values.settings.getValue<DisplayMode>("WindowMode");
        values.settings.setValue("WindowMode", mode);
        VideoSystem::actualizeScreenMode(&settings, false, false);
    }

    void enterEditor() { VideoSystem::actualizeScreenMode(&settings, true, true); }
    void leaveEditor() { VideoSystem::actualizeScreenMode(&settings, true, false); }

    Point canvasSize() const { return {getCanvasWidth(), getCanvasHeight()}; }
    Point windowSize() const { return {screen.getWindowWidth(), screen.getWindowHeight()}; }

    GameSettings settings;
    // This reference and the settings must stay in this order, since members are initialised as
    // declared.
    IniSettings& values = *settings.getIniSettings();
    ScreenInfo& screen = *DisplayManager::getScreenInfo();
};

TEST_F(VideoSystemTest, AWindowShowsTheWholeCanvasAtItsScalingFactor)
{
    Point sizeWhenTold;
    // Records the window size at the moment of the call, which shows that the listener runs after
    // the resize and not before it.
    VideoSystem::setDisplayModeListener([&] { sizeWhenTold = windowSize(); });
    values.windowScalingFactor = 0.5f;
    switchTo(DISPLAY_MODE_WINDOWED);

    EXPECT_EQ(sizeWhenTold, Point(400, 300));
    // The mode change must not leave window events queued, where the main loop would take them for
    // actions of the player.
    EXPECT_FALSE(SDL_HasEvent(SDL_WINDOWEVENT));
    // At a factor of 0.5 each canvas coordinate is halved in the window, so 400 to 800 becomes 200
    // to 400.
    EXPECT_EQ(draw([] { drawFilledRect(400, 0, 800, 200); }).litBounds(), Rect(Point(200, 0), Point(400, 100)));
}

TEST_F(VideoSystemTest, TheUnstretchedModeProjectsOverTheBandsButClipsThem)
{
    screen.setPhysicalScreenSize(1680, 1050);
    switchTo(DISPLAY_MODE_FULL_SCREEN_UNSTRETCHED);

    const WindowParameters area = VideoSystem::getWindowParameters(&settings, DISPLAY_MODE_FULL_SCREEN_UNSTRETCHED);
    // The bands of 140 pixels are 140 / 1.75 = 80 units wide, so the projection runs from -80 to
    // 880 and canvas x = 0 still falls on the drawn area's edge.
    EXPECT_EQ(Point(area.left, area.top), Point(-80, 0));
    EXPECT_EQ(Point(area.right, area.bottom), Point(880, 600));
    EXPECT_EQ(getScissorBox(), (Box{140, 0, 1400, 1050}));

    ScissorHelper scissor;
    scissor.enable(true, DISPLAY_MODE_FULL_SCREEN_UNSTRETCHED, 400, 0, 400, 200);
    // The left edge is 140 + 400 * 1.75 = 840 and the height 200 * 1.75 = 350. A top of 0 becomes
    // 1050 - 350 = 700, counted from the bottom.
    EXPECT_EQ(getScissorBox(), (Box{840, 700, 700, 350}));
    scissor.disable();
    // Disabling brings back the previous box and leaves the test on, otherwise later drawing would
    // spill over the bands.
    EXPECT_EQ(getScissorBox(), (Box{140, 0, 1400, 1050}));
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(VideoSystemTest, TheFullScreenEditorHasACanvasOfTheDisplaysShape)
{
    // Each canvas has the proportions of its display, 1632 by 918 being 16:9 like 1920 by 1080, so
    // the editor needs no bands and the scissor covers everything.
    for (const auto& [display, canvas] :
         {std::pair(Point(1920, 1080), Point(1632, 918)), std::pair(Point(1024, 600), Point(1024, 600))}) {
        screen.setPhysicalScreenSize(S32(display.x), S32(display.y));
        switchTo(DISPLAY_MODE_FULL_SCREEN_UNSTRETCHED);

        enterEditor();
        EXPECT_EQ(canvasSize(), canvas);
        EXPECT_EQ(getScissorBox(), (Box{0, 0, S32(display.x), S32(display.y)}));

        leaveEditor();
        EXPECT_EQ(canvasSize(), Point(800, 600));
    }
}

TEST_F(VideoSystemTest, TheWindowReturnsToItsPlaceAfterTheEditorWasOpenedInFullScreen)
{
    switchTo(DISPLAY_MODE_WINDOWED);
    VideoSystem::setWindowPosition(70, 40);

    switchTo(DISPLAY_MODE_FULL_SCREEN_STRETCHED);
    ASSERT_TRUE(VideoSystem::isFullScreen());
    // Opening and closing the editor applies the mode again while in full screen. The full-screen
    // position must not be saved over the windowed one.
    enterEditor();
    leaveEditor();
    EXPECT_EQ(settings.getIniFile()->getValueInt("Settings", "WindowXPos", 0), 70);

    switchTo(DISPLAY_MODE_WINDOWED);
    EXPECT_EQ(Point(VideoSystem::getWindowPositionX(), VideoSystem::getWindowPositionY()), Point(70, 40));
}

TEST(VideoStartUpTest, AFailedStepIsLoggedAndLeavesNoWindow)
{
    struct Case
    {
        const char* driver;
        int glMajorVersion;
        const char* message;
    };
    // SDL knows no driver of the first name, its dummy driver can't make an OpenGL window, and
    // OpenGL has no version 99. Each case thus gets one step further than the one before.
    const Case cases[] = {
        {"nonesuch", 0, "SDL Video initialization failed: "},
        {"dummy", 0, "SDL window creation failed: "},
        {"offscreen", 99, "OpenGL context creation failed: "},
    };

    DisplayManager::initialize();
    for (const Case& c : cases) {
        // SDL reads this variable when its video part starts, so it must be set before each
        // attempt.
        setenv("SDL_VIDEODRIVER", c.driver, true);
        if (c.glMajorVersion != 0) {
            // GL attributes can only be set once video is running. SDL counts initialisations, so
            // starting it early here keeps the attribute through the later call.
            SDL_InitSubSystem(SDL_INIT_VIDEO);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, c.glMajorVersion);
        }

        const LogCapture log;
        EXPECT_FALSE(VideoSystem::init());
        EXPECT_TRUE(log.contains(c.message)) << c.message;
        EXPECT_EQ(DisplayManager::getScreenInfo()->getWindow(), nullptr);
    }
    SDL_Quit();
    DisplayManager::cleanup();
}

TEST(VideoStartUpTest, TheIconIsASquareBitmapWithTransparentCorners)
{
    const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> icon(SDL_LoadBMP(installedPath("qbicon.bmp").c_str()),
                                                                    SDL_FreeSurface);
    ASSERT_TRUE(icon) << SDL_GetError();
    EXPECT_EQ(icon->w, icon->h);

    const auto isBlack = [&](S32 x, S32 y) {
        // Rows are pitch bytes apart, which may include padding. Three bytes are read, so a pixel
        // must have at least that many, and their colour order doesn't matter for a sum of zero.
        const U8* pixel = static_cast<const U8*>(icon->pixels) + y * icon->pitch + x * icon->format->BytesPerPixel;
        return pixel[0] + pixel[1] + pixel[2] == 0;
    };
    EXPECT_TRUE(isBlack(0, 0));
    EXPECT_FALSE(isBlack(icon->w / 2, 0));
}

}  // namespace
}  // namespace Vorn::Test
