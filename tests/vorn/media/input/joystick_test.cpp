/*
 * Loads controller presets, from text written by a test or from the installed files, and follows
 * input from an SDL device to a game input code. Virtual controllers stand in for hardware, so
 * events pass through SDL's real queue. Joystick and InputCodeManager keep their state in statics,
 * which is why the fixture resets them. The last tests draw buttons from a preset and probe the
 * pixels.
 */
#include "vorn/media/input/joystick.h"

#include "support/core/installation.h"
#include "support/core/scratch_folder.h"
#include "support/media/canvas_test.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/media/input/joystick_render.h"

#include <SDL.h>

namespace Vorn::Test {
namespace {

// A preset lacking one of these numbers is rejected, so each usable test preset includes them.
const std::string Axes = "MoveAxisLeftRight=0\nMoveAxisUpDown=1\nShootAxisLeftRight=3\nShootAxisUpDown=4\n";

class JoystickTest : public CanvasTest
{
protected:
    // The chosen device number would otherwise carry over into the next test.
    ~JoystickTest() override
    {
        Joystick::shutdownJoystick();
        InputCodeManager::setJoystickIndex(0);
    }

    // The file is written first and the folder then redirected, so that loading finds this text
    // and not the installed presets.
    void loadPresets(const std::string& text)
    {
        folder.write("joystick_presets.ini", text);
        settings.getFolderManager()->iniDir = folder.path();
        Joystick::loadPresets(&settings);
    }

    void loadShippedPresets()
    {
        settings.getFolderManager()->iniDir = installedPath("");
        Joystick::loadPresets(&settings);
    }

    /// Plugs in a virtual controller and chooses it, whatever real ones the machine has. Returns its number.
    S32 plugIn(const char* name)
    {
        // The first call starts SDL's joystick support, without which no virtual device can be
        // attached. The second one, below, runs when the new device exists and has been chosen.
        Joystick::initJoystick(&settings);
        SDL_VirtualJoystickDesc device{};
        device.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        // The controller test uses axis 5 and button 7, so the device needs at least six axes and
        // eight buttons.
        device.naxes = 6;
        device.nbuttons = 11;
        device.name = name;
        const S32 index = SDL_JoystickAttachVirtualEx(&device);

        InputCodeManager::setJoystickIndex(index);
        EXPECT_TRUE(Joystick::initJoystick(&settings));
        return index;
    }

    std::string detect(const std::string& deviceName)
    {
        // Replaces the list of found devices by a single name, so matching can be tested without
        // attaching anything.
        Joystick::detectedJoystickNames = {deviceName};
        return Joystick::autodetectJoystick(&settings);
    }

    SettingsCollection& storedSettings() { return settings.getIniSettings()->settings; }

    ScratchFolder folder;
    GameSettings settings;
};

// Takes one event of the given type and leaves other types queued, so a button and an axis event
// can be fetched in either order. If there is none, the expectation fails and a zeroed event is
// returned.
SDL_Event takeEvent(U32 type)
{
    SDL_Event event{};
    SDL_PumpEvents();
    EXPECT_EQ(SDL_PeepEvents(&event, 1, SDL_GETEVENT, type, type), 1);
    return event;
}

TEST_F(JoystickTest, AVirtualControllerDrivesAShippedPreset)
{
    loadShippedPresets();
    const S32 index = plugIn("Generic X-Box pad");

    ASSERT_TRUE(Joystick::enableJoystick(&settings, false));
    EXPECT_EQ(settings.getInputMode(), InputMode::Joystick);
    EXPECT_EQ(storedSettings().getValue<std::string>("JoystickType"), "XboxCompatiblePad");

    // SDL finds a device by instance number only while it is open, so this relies on
    // enableJoystick having opened it.
    SDL_Joystick* device = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    SDL_PumpEvents();
    // Attaching and opening queue events of their own. They are dropped here so that the ones
    // taken below come from the two changes that follow.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_JoystickSetVirtualButton(device, 7, SDL_PRESSED);
    // Virtual values take effect when SDL next updates its joysticks, which happens when takeEvent
    // pumps the queue.
    SDL_JoystickSetVirtualAxis(device, 5, 30000);

    const U32 pressed = Joystick::remapSdlButtonToJoystickButton(takeEvent(SDL_JOYBUTTONDOWN).jbutton.button);
    // An axis can act as a button: this preset turns axis 5 into Button8, just as raw button 7
    // becomes ButtonStart.
    const U32 pulled = Joystick::remapSdlAxisToJoystickButton(takeEvent(SDL_JOYAXISMOTION).jaxis.axis);
    EXPECT_EQ(InputCodeManager::controllerButtonToInputCode(pressed), InputCode::ButtonStart);
    EXPECT_EQ(InputCodeManager::controllerButtonToInputCode(pulled), InputCode::Button8);
}

TEST_F(JoystickTest, APlayerWhoInsistsOnTheKeyboardKeepsIt)
{
    settings.getIniSettings()->alwaysStartInKeyboardMode = true;
    const S32 index = plugIn("Pad");

    // Success here doesn't mean that a joystick is in use. The input mode stays on the keyboard
    // and the device is never opened, which the null result below shows.
    EXPECT_TRUE(Joystick::enableJoystick(&settings, false));
    EXPECT_EQ(settings.getInputMode(), InputMode::Keyboard);
    EXPECT_EQ(SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index)), nullptr);
}

TEST_F(JoystickTest, ANumberThatNoDeviceHasOpensNothing)
{
    // One number lies beyond the attached devices and one is negative. Both must be caught before
    // they are used as an index.
    for (const S32 number : {plugIn("Pad") + 20, -1}) {
        InputCodeManager::setJoystickIndex(number);
        EXPECT_FALSE(Joystick::enableJoystick(&settings, false));
        EXPECT_EQ(Joystick::autodetectJoystick(&settings), "NoJoystick");
        EXPECT_EQ(settings.getInputMode(), InputMode::Keyboard);
    }
}

TEST_F(JoystickTest, AnExactNameBeatsASubstringWhichBeatsTheSetting)
{
    // The loose preset comes first in the file, so the exact one can't win by order alone.
    loadPresets("[Loose]\nSearchString=pad\nSearchStringIsSubstring=YES\n" + Axes + "[Exact]\nSearchString=My Pad\n" +
                Axes);

    EXPECT_EQ(detect("My Pad"), "Exact");
    // Exact matching respects case, so this name fails it, but the substring search ignores case
    // and finds \"pad\".
    EXPECT_EQ(detect("MY PAD"), "Loose");
    EXPECT_EQ(detect("Wheel"), "GenericJoystick");

    // The stored type is used only when no preset matches the name, and then replaces the generic
    // fallback. An empty name counts as no match.
    storedSettings().setValue("JoystickType", "Exact");
    EXPECT_EQ(detect("Wheel"), "Exact");
    EXPECT_EQ(detect(""), "Exact");
    EXPECT_EQ(Joystick::getJoystickInfo("NoJoystick").identifier, "GenericJoystick");
}

TEST_F(JoystickTest, FaultyPresetsAndEntriesAreReportedAndLeftOut)
{
    // A preset without its axes is dropped whole, but a bad button costs only that button. \"4x\"
    // isn't entirely a number and 300 is out of range, so both are reported. Button4 names neither
    // a raw button nor an axis and is left out without a message.
    loadPresets("[NoAxes]\nName=x\n"
                "[Pad]\n" +
                Axes +
                "Button1=Raw:4;Label:A;Color:PALEBLUE;Shape:RoundedRect\nButton2=Raw:4x\n"
                "Button3=Axis:300\nButton4=Label:B\nButton13=Raw:1\nButtonStart=Axis:2;Label:PSCROSS\n");

    EXPECT_EQ(settings.getConfigurationErrors(),
              (Vector<std::string>{"Joystick preset NoAxes needs a number for MoveAxisLeftRight",
                                   "Joystick preset Pad needs a number for Button2 Raw",
                                   "Joystick preset Pad needs a number for Button3 Axis",
                                   "Joystick preset button not found: Button13"}));
    // The two are Pad, at index 0, and the built-in generic preset.
    ASSERT_EQ(Joystick::presets.size(), 2);
    EXPECT_EQ(Joystick::presets[0].shootAxesUpDownIndex, 4);
    EXPECT_EQ(Joystick::findButton(0, InputCode::Button1)->color, Colors::PaleBlue);
    EXPECT_EQ(Joystick::findButton(0, InputCode::ButtonStart)->buttonSymbol, ButtonSymbol::Cross);
    for (const InputCode code : {InputCode::Button2, InputCode::Button3, InputCode::Button4})
        EXPECT_EQ(Joystick::findButton(0, code), nullptr);
}

TEST_F(JoystickTest, WithoutAFileTheGenericPresetRemains)
{
    settings.getFolderManager()->iniDir = folder.path();
    // The scratch folder is empty, so there is no file to read.
    Joystick::loadPresets(&settings);

    ASSERT_EQ(Joystick::presets.size(), 1);
    // Follows the same two steps as a real press, from raw number to controller button to input
    // code. A raw number the preset doesn't list, such as 8, ends as invalid input.
    const auto codeOf = [](U8 raw) {
        return InputCodeManager::controllerButtonToInputCode(Joystick::remapSdlButtonToJoystickButton(raw));
    };
    EXPECT_EQ(codeOf(0), InputCode::Button1);
    EXPECT_EQ(codeOf(9), InputCode::ButtonBack);
    EXPECT_EQ(codeOf(10), InputCode::ButtonStart);
    EXPECT_EQ(codeOf(8), InputCode::InvalidControllerInput);
    EXPECT_EQ(codeOf(Joystick::Unmapped), InputCode::InvalidControllerInput);
}

TEST_F(JoystickTest, EveryShippedPresetIsSoundAndCanBeDetected)
{
    loadShippedPresets();

    EXPECT_TRUE(settings.getConfigurationErrors().empty());
    ASSERT_GT(Joystick::presets.size(), 1);
    // Each preset must be found by its own search string, which fails if another preset's looser
    // string claims the name first.
    for (const Joystick::JoystickInfo& preset : Joystick::presets)
        EXPECT_EQ(detect(preset.searchString), preset.identifier);
}

TEST_F(JoystickTest, ButtonsAreDrawnAsThePresetDescribesThem)
{
    storedSettings().setValue("JoystickType", "Pad");
    loadPresets("[Pad]\n" + Axes +
                "Button1=Raw:0;Label:A;Color:green;Shape:RoundedRect\nButton2=Raw:1;Label:PSCROSS\n"
                "Button3=Raw:2;Label:E;Color:blue;Shape:HorizEllipse\n");
    const auto drawButton = [this](InputCode code, const Color* color = nullptr) {
        return draw([&] { JoystickRender::renderControllerButton(100, 100, 0, code, color); });
    };

    const Picture labelled = drawButton(InputCode::Button1);
    EXPECT_EQ(labelled.brightestNear({88, 109}), Colors::White);
    EXPECT_GT(labelled.count(Colors::Green), 0);
    EXPECT_EQ(JoystickRender::getControllerButtonRenderedSize(InputCode::Button1), 30);

    const Picture cross = drawButton(InputCode::Button2, &Colors::Yellow);
    // A colour from the caller shows at the button's side, while the cross in the middle keeps its
    // own pale blue.
    EXPECT_EQ(cross.brightestNear({91, 109}), Colors::Yellow);
    EXPECT_TRUE(looksLike(cross.brightestNear({100, 109}), Colors::PaleBlue));

    EXPECT_EQ(drawButton(InputCode::Button3).brightestNear({100, 109}, 3), Colors::White);
    // The preset has no Button4, so nothing may appear. A keyboard code such as Q is still drawn,
    // although no preset describes it.
    EXPECT_EQ(drawButton(InputCode::Button4).countLit(), 0);
    EXPECT_NEAR(drawButton(InputCode::Q).litBounds().max.y, 120, 1);
}

TEST_F(JoystickTest, TheDPadLightsThePressedDirections)
{
    // The four flags stand for up, down, left and right, so up and left are pressed here. The
    // probes lie 70 units from the centre, at the tips of the arms.
    const Picture picture = draw([] { JoystickRender::renderDPad({200, 200}, 70, true, false, true, false, "", ""); });

    EXPECT_EQ(picture.brightestNear({200, 130}, 2), Colors::Red);
    EXPECT_EQ(picture.brightestNear({130, 200}, 2), Colors::Red);
    EXPECT_EQ(picture.brightestNear({200, 270}, 2), Colors::White);
    EXPECT_EQ(picture.brightestNear({270, 200}, 2), Colors::White);
}

}  // namespace
}  // namespace Vorn::Test
