/*
 * Checks the conversions between input codes, their names, SDL keys and controller buttons, and
 * how held keys decide whether a binding matches. The held states are static and shared by all
 * tests, while the bindings belong to the manager that each test gets anew. A binding test
 * therefore sets up both: hold for the modifiers, setBinding for the keys, then matchesBinding
 * with the key that was pressed.
 */
#include "support/qor/log_capture.h"
#include "vorn/core/config/input_code_manager.h"

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

namespace Vorn {
namespace {

using enum InputCode;
using Input = InputCodeManager;

class InputCodeTest : public testing::Test
{
protected:
    // Held states outlive the manager, so a key left down here would change the modifiers that the
    // next test sees.
    ~InputCodeTest() override { Input::resetStates(); }

    // Releases everything first, so the list is the complete set of held inputs and not an
    // addition to the last call.
    static void hold(std::initializer_list<InputCode> codes)
    {
        Input::resetStates();
        for (InputCode code : codes)
            Input::setState(code, true);
    }

    InputCodeManager manager;
};

TEST_F(InputCodeTest, NumbersAndNamesAreThoseOfStoredFiles)
{
    // Each pair is checked in both directions, so a number must have one name and that name must
    // lead back to it. Inserting a code in the middle of the enumeration would shift the later
    // numbers and fail here.
    const std::pair<U32, std::string> named[] = {
        {0, "Unknown Key"},
        {10, "9"},
        {36, "Z"},
        {47, "/"},
        {57, "Del"},
        {69, "F12"},
        {77, "Space"},
        {80, "ScrollLock"},
        {85, "Super"},
        {96, "+"},
        {104, "`"},
        {108, "PrntScrn"},
        {111, "Menu"},
        {226, "Keypad Enter"},
        {232, "Mouse Wheel Down"},
        {246, "Start"},
        {258, "Stick 2 Down"},
        {262, "Right joystick"},
        {272, "Alt+9"},
        {274, ""},
    };
    for (const auto& [number, name] : named) {
        EXPECT_EQ(Input::inputCodeToString(InputCode(number)), name);
        EXPECT_EQ(toIndex(Input::stringToInputCode(name)), number);
    }

    // F13 has a code of its own but no name: it prints like code 0 and cannot be read back from
    // text.
    EXPECT_STREQ(Input::inputCodeToString(F13), "Unknown Key");
    EXPECT_EQ(Input::stringToInputCode("F13"), Unknown);
    EXPECT_EQ(Input::stringToInputCode("CTRL+q"), CtrlQ);
}

TEST_F(InputCodeTest, SdlKeysConvertBothWays)
{
    const std::pair<S32, InputCode> keys[] = {
        {SDLK_9, Digit9},
        {SDLK_z, Z},
        {SDLK_F12, F12},
        {SDLK_F15, F15},
        {SDLK_KP_0, Keypad0},
        {SDLK_KP_9, Keypad9},
        {SDLK_BACKQUOTE, BackQuote},
        {SDLK_RETURN, Enter},
    };
    for (const auto& [key, code] : keys) {
        EXPECT_EQ(Input::sdlKeyToInputCode(key), code);
        EXPECT_EQ(Input::inputCodeToSDLKey(code), key);
    }

    // The capture starts after the table, so the log holds the messages of the calls below only.
    // The volume key gives Unknown silently, while '%', character 37, is reported.
    const Vorn::Test::LogCapture log;
    EXPECT_EQ(Input::sdlKeyToInputCode(SDLK_RGUI), Meta);
    EXPECT_EQ(Input::sdlKeyToInputCode(SDLK_VOLUMEUP), Unknown);
    EXPECT_EQ(Input::sdlKeyToInputCode('%'), Unknown);
    EXPECT_EQ(Input::inputCodeToSDLKey(Ctrl), 0);
    EXPECT_EQ(log.text(), "Unknown key detected: 37\nUnknown inputCode detected: 82\n");
}

TEST_F(InputCodeTest, ControllerButtonsConvertBothWays)
{
    // Buttons 0 to 17 survive the round trip, and 18 is the first one refused. The way back also
    // numbers stick directions, which is why Stick1Left can give 19.
    for (U32 button = 0; button < 18; button++)
        EXPECT_EQ(Input::inputCodeToControllerButton(Input::controllerButtonToInputCode(button)), button);

    EXPECT_EQ(Input::controllerButtonToInputCode(12), ButtonStart);
    EXPECT_EQ(Input::controllerButtonToInputCode(18), InvalidControllerInput);
    EXPECT_EQ(Input::inputCodeToControllerButton(Stick1Left), 19u);
}

TEST_F(InputCodeTest, CodesThatCannotBeHeldAreNeverDown)
{
    for (InputCode code : {Mouse, Ctrl1, Unknown, InvalidControllerInput}) {
        // Setting such a code is allowed but has no effect. If Unknown could be held, a key
        // without a code would look like a pressed one.
        Input::setState(code, true);
        EXPECT_FALSE(Input::getState(code));
    }
}

TEST_F(InputCodeTest, ModifierChecksWantExactlyThoseModifiers)
{
    EXPECT_TRUE(Input::checkModifier(None));

    // Z is no modifier and does not count. Shift and Ctrl are both down, so asking for Ctrl alone
    // fails, as does any set that names Alt. The order of the arguments does not matter.
    hold({Shift, Ctrl, Z});
    EXPECT_FALSE(Input::checkModifier(None));
    EXPECT_FALSE(Input::checkModifier(Ctrl));
    EXPECT_TRUE(Input::checkModifier(Shift, Ctrl));
    EXPECT_FALSE(Input::checkModifier(Ctrl, Alt));
    EXPECT_FALSE(Input::checkModifier(Ctrl, Alt, Shift));
}

TEST_F(InputCodeTest, KeyStringsAreNormalisedOrRefused)
{
    // Modifiers are put in a fixed order, repeated ones are merged and blanks around + are
    // dropped. An empty result means refusal: there must be exactly one key that is no modifier,
    // and it must come last.
    const std::pair<const char*, const char*> cases[] = {
        {"shift + ctrl+z", "Ctrl+Shift+Z"},
        {"Alt+ctrl+alt+r", "Ctrl+Alt+R"},
        {"page up", "Page Up"},
        {"Ctrl+Shift", ""},
        {"Foo+Z", ""},
        {"z+ctrl", ""},
        {"Ctrl+", ""},
        {"", ""},
    };
    for (const auto& [text, normalized] : cases)
        EXPECT_EQ(Input::normalizeInputString(text), normalized) << text;

    // Valid means already normalised, except that the final key may differ in letter case: z
    // passes, ctrl does not.
    EXPECT_TRUE(Input::isValidInputString("Ctrl+Shift+z"));
    for (const char* text : {"Shift+Ctrl+Z", "Ctrl+Ctrl+Z", "ctrl+Z", ""})
        EXPECT_FALSE(Input::isValidInputString(text)) << text;
}

TEST_F(InputCodeTest, CurrentInputStringPrefersTheKeyJustPressed)
{
    hold({Shift, Ctrl, A, Z, MouseLeft});
    EXPECT_EQ(Input::getCurrentInputString(A), "Ctrl+Shift+A");
    // This compares with the default binding of the redo action, so changing that default breaks
    // the line.
    EXPECT_EQ(Input::getCurrentInputString(MouseLeft), manager.getEditorBindingByName("redoaction"));

    hold({Ctrl, MouseLeft});
    EXPECT_EQ(Input::getCurrentInputString(Ctrl), "");
}

TEST_F(InputCodeTest, KeypadMirrorsTheMainKeysUntilABindingUsesIt)
{
    EXPECT_TRUE(manager.matchesBinding(BindingName::SelWeapon1, Keypad1));
    EXPECT_EQ(manager.convertNumPadToNormal(KeypadMultiply), Digit8);

    manager.setBinding(BindingName::ShipUp, Keypad8);
    // A later binding to an ordinary key must not switch the mirroring back on while ShipUp still
    // uses the keypad.
    manager.setBinding(BindingName::ShipDown, X);
    EXPECT_FALSE(manager.matchesBinding(BindingName::SelWeapon1, Keypad1));
    EXPECT_TRUE(manager.matchesBinding(BindingName::ShipUp, Keypad8));

    manager.setBinding(BindingName::ShipUp, W);
    EXPECT_TRUE(manager.matchesBinding(BindingName::SelWeapon1, Keypad1));
}

TEST_F(InputCodeTest, ACombinedBindingNeedsItsModifierAlone)
{
    EXPECT_FALSE(manager.matchesBinding(BindingName::SaveLoadoutPreset1, Digit1));
    hold({Ctrl});
    EXPECT_TRUE(manager.matchesBinding(BindingName::SaveLoadoutPreset1, Digit1));
    hold({Ctrl, Shift});
    EXPECT_FALSE(manager.matchesBinding(BindingName::SaveLoadoutPreset1, Digit1));
}

TEST_F(InputCodeTest, AnUnmappedKeyDoesNotTriggerAnUnboundAction)
{
    // Both sides are Unknown now. A plain comparison of codes would fire the action on every key
    // that has no code.
    manager.setBinding(BindingName::Fire, Unknown);
    EXPECT_FALSE(manager.matchesBinding(BindingName::Fire, Input::sdlKeyToInputCode(SDLK_VOLUMEUP)));
}

}  // namespace
}  // namespace Vorn
