/*
 * Works the diagnostics screen with its key and judges it mostly by the rendered picture. Three
 * presses go through its three pages and a fourth leaves the screen. Layout is checked by looking
 * for lit pixels in the outermost columns, and secrecy by comparing pictures drawn with different
 * passwords.
 */
#include "vorn/client/screens/diagnostic_screen.h"

#include "support/client/client_fixture.h"
#include "vorn/client/screens/main_menu_screen.h"
#include "vorn/core/config/input_code_manager.h"
#include "vorn/media/input/joystick.h"

namespace Vorn {
namespace {

class DiagnosticScreenTest : public Test::ClientTest
{
protected:
    void pressDiagnosticsKey(S32 times = 1)
    {
        for (S32 i = 0; i < times; ++i)
            press(keyFor(BindingName::Diagnostics));
    }

    /// Whether anything between the header and the footer reaches a side of the canvas.
    static bool touchesASide(const Vorn::Test::Picture& picture)
    {
        // Looks at the outermost columns of a canvas 800 wide, since a text that is too long
        // lights one of them.
        return picture.countLit(Rect(Point(0, 35), Point(1, 565))) > 0 ||
               picture.countLit(Rect(Point(798, 35), Point(799, 565))) > 0;
    }
};

TEST_F(DiagnosticScreenTest, ItsKeyOpensItPagesThroughItAndLeavesIt)
{
    for (S32 page = 0; page < 3; ++page) {
        pressDiagnosticsKey();
        // The lobby key must have no effect here: the screen and its page stay as they were.
        press(keyFor(BindingName::OutOfGameChat));
        ASSERT_TRUE(isCurrent<DiagnosticUserInterface>());
        EXPECT_EQ(screen<DiagnosticUserInterface>().getPage(), page);
        EXPECT_FALSE(touchesASide(screenshot("diagnostics_" + std::to_string(page + 1))));
    }

    // The fourth press leaves the screen and also sets the page back to the first.
    pressDiagnosticsKey();
    EXPECT_TRUE(isCurrent<MainMenuUserInterface>());
    // It can still be drawn, as the backdrop of a message box.
    EXPECT_EQ(screen<DiagnosticUserInterface>().getPage(), 0);
}

TEST_F(DiagnosticScreenTest, ShowsNeitherAPasswordNorItsLength)
{
    pressDiagnosticsKey(3);
    const auto pictureWith = [this](const std::string& password) {
        settings().setLevelChangePassword(password, false);
        settings().setAdminPassword(password, false);
        settings().setServerPassword(password, false);
        return render();
    };

    // Passwords of nine letters and of one give the same picture, so the length is hidden. An
    // empty one gives another, so the page still tells whether any is set.
    EXPECT_TRUE(pictureWith("swordfish") == pictureWith("x"));
    EXPECT_FALSE(pictureWith("swordfish") == pictureWith(""));
}

TEST_F(DiagnosticScreenTest, LongValuesAndABusyJoystickStayOnTheCanvas)
{
    const std::string longName = "LevelName \"A level with a name that goes on and on\"\n";
    Vector<std::string> levels;
    while (levels.size() < 30)
        levels.push_back(Vorn::Test::OpenArena + longName);
    hostLevels(levels);
    playAsHost();
    settings().setHostDescr(std::string(254, 'd'), false);
    settings().setAdminPassword("secret", false);
    settings().getFolderManager()->musicDir = std::string(80, 'm');
    settings().getInputCodeManager()->setInputMode(InputMode::Joystick);
    // The joystick's state is filled in by hand, so the test needs no device. The mask 0b1001
    // holds down the first and the fourth button.
    Joystick::detectedJoystickNames = {"A wireless game controller with a very long product name"};
    Joystick::rawAxesValues = {0.1f, -0.8f, 0.5f};
    Joystick::buttonMask = 0b1001;

    pressDiagnosticsKey();
    keyDown(InputCode::Shift);
    keyDown(InputCode::A);
    for (const char* name : {"diagnostics_joystick", "diagnostics_long_folders", "diagnostics_hosting"}) {
        EXPECT_FALSE(touchesASide(screenshot(name))) << name;
        // Lets go of Shift and A before the next key press, so they are held only in the first
        // picture.
        InputCodeManager::resetStates();
        pressDiagnosticsKey();
    }
}

}  // namespace
}  // namespace Vorn
