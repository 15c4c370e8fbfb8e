#include "vorn/client/screens/options_menu_screen.h"

#include "support/client/client_fixture.h"
#include "support/core/test_settings.h"
#include "vorn/client/helpers/help_item_manager.h"
#include "vorn/client/hud/game_screen.h"
#include "vorn/core/config/input_code_manager.h"
#include "vorn/media/input/joystick.h"

#include <SDL.h>

namespace Vorn {
namespace {

class OptionsMenuTest : public Test::ClientTest
{
protected:
    /// What the next run of the program would start with.
    GameSettingsPtr stored() { return Vorn::Test::makeSettings(folder()); }

    DisplayMode displayMode() { return ini().settings.getValue<DisplayMode>("WindowMode"); }
};

TEST_F(OptionsMenuTest, AutologinRemembersTheNameInUseAndOnlyWhenItIsSwitched)
{
    settings().getCmdLineValues()[ParamId::Name].clear();
    settings().setLoginCredentials("Ann", "", false);

    open<OptionsMenuUserInterface>();
    chooseRow("AUTOLOGIN:");
    screenshot("options_menu");
    press(InputCode::Escape);
    EXPECT_EQ(stored()->getIniSettings()->nickname, "Ann");

    ini().password = "Ann's own";
    settings().setLoginCredentials("Visitor", "another", true);
    open<OptionsMenuUserInterface>();
    press(InputCode::Escape);
    EXPECT_EQ(stored()->getPlayerName(), "Ann");
    EXPECT_EQ(stored()->getPlayerPassword(), "Ann's own");

    open<OptionsMenuUserInterface>();
    chooseRow("AUTOLOGIN:");
    press(InputCode::Escape);
    EXPECT_TRUE(stored()->isPlayerNameUnset());
}

TEST_F(OptionsMenuTest, AltEnterGoesRoundTheDisplayModesButTogglesInTheEditor)
{
    for (const DisplayMode expected :
         {DISPLAY_MODE_FULL_SCREEN_STRETCHED, DISPLAY_MODE_FULL_SCREEN_UNSTRETCHED, DISPLAY_MODE_WINDOWED}) {
        press({InputCode::Alt, InputCode::Enter});
        EXPECT_EQ(displayMode(), expected);
    }

    struct EditorScreen : UserInterface
    {
        using UserInterface::UserInterface;
        bool usesEditorScreenMode() const override { return true; }
    };
    open<EditorScreen>();
    for (const DisplayMode expected : {DISPLAY_MODE_FULL_SCREEN_UNSTRETCHED, DISPLAY_MODE_WINDOWED}) {
        press({InputCode::Alt, InputCode::Enter});
        EXPECT_EQ(displayMode(), expected);
    }
}

TEST_F(OptionsMenuTest, ChangesTakeEffectAtOnceAndSurviveARestart)
{
    ini().setMusicVolume(0.3f);
    open<OptionsMenuUserInterface>();

    chooseRow("SOUNDS & MUSIC");
    EXPECT_EQ(selectRow("MUSIC VOLUME:").getPrompt(), "3");
    press(InputCode::Right);
    EXPECT_FLOAT_EQ(ini().getMusicVolume(), 0.4f);
    screenshot("options_sound");
    press(InputCode::Escape);
    EXPECT_FLOAT_EQ(stored()->getIniSettings()->getMusicVolume(), 0.4f);

    chooseRow("INPUT");
    chooseRow("CONTROLS:");
    EXPECT_EQ(row("CONTROLS:").getPrompt(), "RELATIVE");
    screenshot("options_input");
    press(InputCode::Escape);
    EXPECT_EQ(stored()->getIniSettings()->settings.getValue<RelAbs>("ControlMode"), RelAbs::Relative);

    chooseRow("IN-GAME HELP");
    chooseRow("SHOW IN-GAME HELP:");
    chooseRow("RESET HELP MESSAGES");
    screenshot("options_help");
    press(InputCode::Escape);
    EXPECT_FALSE(screen<GameUserInterface>().getHelpItemManager().isEnabled());
    EXPECT_FALSE(stored()->getShowInGameHelp());

    chooseRow("DISPLAY MODE:");
    press(InputCode::Escape);
    EXPECT_EQ(stored()->getIniSettings()->settings.getValue<DisplayMode>("WindowMode"),
              DISPLAY_MODE_FULL_SCREEN_STRETCHED);
}

TEST_F(OptionsMenuTest, MusicThatTheCommandLineHasMutedHasNoVolumeRow)
{
    settings().getCmdLineValues()[ParamId::NoMusic] = {"true"};
    open<SoundOptionsMenuUserInterface>();

    EXPECT_EQ(rowPrompts()[1], "MUSIC MUTED FROM COMMAND LINE");
    EXPECT_EQ(rowPrompts().size(), 4);
}

TEST_F(OptionsMenuTest, TheServerLearnsWhenVoiceChatIsMutedAndUnmuted)
{
    ini().voiceChatVolume = 0.1f;
    hostAndPlay();
    open<SoundOptionsMenuUserInterface>();
    selectRow("VOICE CHAT VOLUME:");

    press(InputCode::Left);
    settle();
    EXPECT_FALSE(connection(client()).isVoiceChatEnabled());

    press(InputCode::Right);
    settle();
    EXPECT_TRUE(connection(client()).isVoiceChatEnabled());
}

TEST_F(OptionsMenuTest, ThePrimaryInputFollowsAJoystickThatIsPluggedInAndPulledOut)
{
    open<InputOptionsMenuUserInterface>();
    if (!Joystick::detectedJoystickNames.empty())
        GTEST_SKIP() << "This machine has a joystick of its own";

    const S32 device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 4, 10, 1);
    chooseRow("PRIMARY INPUT:");
    EXPECT_EQ(row("PRIMARY INPUT:").getPrompt(), "JOYSTICK 1");
    EXPECT_EQ(settings().getInputMode(), InputMode::Joystick);
    press(InputCode::Escape);

    SDL_JoystickDetachVirtual(device);
    open<InputOptionsMenuUserInterface>();
    EXPECT_EQ(row("PRIMARY INPUT:").getPrompt(), "KEYBOARD");
    EXPECT_EQ(settings().getInputMode(), InputMode::Keyboard);
}

}  // namespace
}  // namespace Vorn
