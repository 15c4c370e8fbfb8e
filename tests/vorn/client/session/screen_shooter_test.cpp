/*
 * Takes screenshots by key and by direct call and compares the saved pictures with what the game
 * draws. The files go to the test's own folder, where a name already taken or a blocked folder can
 * be set up beforehand.
 */
#include "vorn/client/session/screen_shooter.h"

#include "support/client/client_fixture.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/media/gfx/video_system.h"

namespace Vorn::Test {
namespace {

using enum InputCode;

class ScreenShooterTest : public ClientTest
{
protected:
    std::string pathOf(const std::string& name) const { return folder().path("screenshots/" + name); }
};

TEST_F(ScreenShooterTest, KeysSaveAFreshFrameUnderTheFirstFreeNumber)
{
    // Takes number 1, so the two shots have to go to 0 and 2 and leave this file alone.
    folder().write("screenshots/screenshot_1.png", "mine");
    // Blanks the frame, so the shot matches render() only if it draws the screen anew.
    VideoSystem::clearFrame();

    press(PrintScreen);
    press({Ctrl, Q});

    EXPECT_EQ(Picture::ofFile(pathOf("screenshot_0.png")), render());
    EXPECT_EQ(folder().read("screenshots/screenshot_1.png"), "mine");
    EXPECT_TRUE(fileExists(pathOf("screenshot_2.png")));
    // Ctrl+Q takes a picture here and must not quit the game.
    EXPECT_FALSE(hasAskedToQuit());
}

TEST_F(ScreenShooterTest, FullScreenShotHasTheSizeOfTheCanvasAndLeavesTheViewAsItWas)
{
    ini().settings.setValue("WindowMode", DISPLAY_MODE_FULL_SCREEN_UNSTRETCHED);
    VideoSystem::actualizeScreenMode(&settings(), false, false);
    const Picture before = render();

    ASSERT_TRUE(ScreenShooter::takeShot(&ui(), &settings(), "named"));

    const Picture shot = Picture::ofFile(pathOf("named.png"));
    EXPECT_EQ(Point(shot.width(), shot.height()), Point(800, 600));
    // The drawing reaches close to the last of the 600 rows, so the picture is neither empty nor
    // cut off below.
    EXPECT_NEAR(shot.litBounds().max.y, 588, 5);
    EXPECT_EQ(render(), before);
}

TEST_F(ScreenShooterTest, FullDiskAndMissingFolderAreFailures)
{
    U8 pixel[3]{};
    U8* rows[] = {pixel};
    // On Linux this device opens like a file but fails each write for lack of space.
    EXPECT_FALSE(ScreenShooter::writePngFile("/dev/full", rows, 1));

    // With a plain file of that name in the way, the folder cannot be made.
    folder().write("screenshots", "a file in the folder's place");
    EXPECT_FALSE(ScreenShooter::takeShot(&ui(), &settings()));
    EXPECT_TRUE(log().contains("Creating screenshot failed!!"));
}

}  // namespace
}  // namespace Vorn::Test
