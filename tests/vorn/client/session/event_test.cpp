/*
 * Sends SDL events to the client and checks what becomes of them on the way to the screens. A
 * listening screen writes down key presses as "+", releases as "-" and characters in brackets, so
 * one string shows which of them arrived and in what order. heardAfter() sends a group of events
 * and takes what was heard, including anything left from before. Window events are judged by the
 * size the display ends up with.
 */
#include "vorn/client/session/event.h"

#include "support/client/client_fixture.h"
#include "vorn/core/config/input_code_manager.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/input/joystick.h"

#include <SDL.h>

namespace Vorn::Test {
namespace {

using enum InputCode;

/// Writes down what it is sent, and uses the key U.
class ListeningScreen : public UserInterface
{
public:
    using UserInterface::UserInterface;

    bool onKeyDown(InputCode code) override
    {
        mHeard += std::string("+") + InputCodeManager::inputCodeToString(code);
        // Claiming the key keeps its character from being typed, which shows the difference
        // between U and other keys.
        return code == U;
    }

    void onKeyUp(InputCode code) override { mHeard += std::string("-") + InputCodeManager::inputCodeToString(code); }
    void onTextInput(char character) override { mHeard += {'(', character, ')'}; }

    // Empties the record as it is read, so the next check starts from nothing.
    std::string takeHeard() { return std::exchange(mHeard, ""); }

private:
    std::string mHeard;
};

class EventTest : public ClientTest
{
protected:
    std::string heardAfter(std::initializer_list<SDL_Event> events)
    {
        for (const SDL_Event& event : events)
            send(event);
        return listener.takeHeard();
    }

    /// Tells of a new size, and returns the one at which the game then draws.
    Point resize(S32 width, S32 height)
    {
        send(windowEvent(SDL_WINDOWEVENT_RESIZED, width, height));
        return {display.getWindowWidth(), display.getWindowHeight()};
    }

    static SDL_Event windowEvent(U8 kind, S32 width = 0, S32 height = 0)
    {
        // The values follow the order of SDL's own structure, with zeros for the time, the window
        // and the padding; the same goes for the events below.
        return {.window = {SDL_WINDOWEVENT, 0, 0, kind, 0, 0, 0, width, height}};
    }

    static SDL_Event axis(U8 number, S16 value)
    {
        return {.jaxis = {SDL_JOYAXISMOTION, 0, 0, number, 0, 0, 0, value, 0}};
    }
    static SDL_Event hat(U8 value) { return {.jhat = {SDL_JOYHATMOTION, 0, 0, 0, value, 0, 0}}; }
    static SDL_Event button(U32 type, U8 number) { return {.jbutton = {type, 0, 0, number, 0, 0, 0}}; }

    ListeningScreen& listener = open<ListeningScreen>();
    ScreenInfo& display = *DisplayManager::getScreenInfo();
};

TEST_F(EventTest, OnlyAnUnusedKeyTypesAndOnlyAscii)
{
    type("au");
    // A is not claimed, so its character follows; U is claimed, so there is a press and a release
    // but no "(u)".
    EXPECT_EQ(listener.takeHeard(), "+A(a)-A+U-U");

    SDL_Event foreignKey{.type = SDL_KEYDOWN};
    // A key outside ASCII is not heard as a press, and its two-byte character is dropped. The same
    // key may still type an ASCII character, as the "2" shows.
    foreignKey.key.keysym.sym = 0xE9;
    EXPECT_EQ(heardAfter({foreignKey, {.text = {SDL_TEXTINPUT, 0, 0, "\xC3\xA9"}}}), "");
    EXPECT_EQ(heardAfter({foreignKey, {.text = {SDL_TEXTINPUT, 0, 0, "2"}}}), "(2)");
}

TEST_F(EventTest, ReleaseReachesTheScreensBelowButALostFocusDoesNot)
{
    keyDown(Left);
    keyDown(Right);
    listener.takeHeard();
    // The box now covers the listener, which still has to hear the release of a key pressed
    // before.
    ui().displayMessageBox("Title", "", "Text");

    keyUp(Left);
    // Right is let go without a word to the screens, so the release of Left is all that is heard.
    EXPECT_EQ(heardAfter({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}), "-Left Arrow");
    EXPECT_FALSE(InputCodeManager::getState(Right));
}

TEST_F(EventTest, SticksAndHatsActAsKeys)
{
    // 4899 still counts as rest. 17450 is read as half of the way, yet is not far enough to act as
    // a key.
    EXPECT_EQ(heardAfter({axis(0, 4899)}), "");
    EXPECT_EQ(client().getJoystickAxes()[1], 0);
    EXPECT_EQ(heardAfter({axis(0, 17450)}), "");
    EXPECT_EQ(client().getJoystickAxes()[1], 0.5f);
    // Going straight from one side to the other releases the first key before it presses the
    // second.
    EXPECT_EQ(heardAfter({axis(0, -20000), axis(0, 20000), axis(0, 0)}),
              "+Stick 1 Left-Stick 1 Left+Stick 1 Right-Stick 1 Right");
    // The second stick acts as a key from 16384 and lets go at 16383. An axis number far out of
    // range is ignored.
    EXPECT_EQ(heardAfter({axis(3, 16384), axis(3, 16383), axis(200, 30000)}), "+Stick 2 Down-Stick 2 Down");

    // The hat reports all its directions at once, so going from right-up to right releases just
    // Up.
    EXPECT_EQ(heardAfter({hat(SDL_HAT_RIGHTUP), hat(SDL_HAT_RIGHT), hat(0)}), "+DPad Up+DPad Right-DPad Up-DPad Right");
}

TEST_F(EventTest, ButtonsAndTriggersGoThroughThePreset)
{
    Joystick::JoystickInfo& preset = Joystick::presets[Joystick::selectedPresetIndex];
    // Clears the preset, so the two mappings below are the ones in force: SDL button 7 is Button 1
    // and axis 5 is Button 2.
    preset.buttonMappings = {};
    preset.buttonMappings[0].sdlButton = 7;
    preset.buttonMappings[1].rawAxis = 5;
    Joystick::buttonMask = 0;  // as another test may have left it

    EXPECT_EQ(heardAfter({button(SDL_JOYBUTTONDOWN, 7), button(SDL_JOYBUTTONDOWN, 33)}), "+Button 1");
    // 0x82 has bits 7 and 1 set: button 33 lands on bit 33 - 32 = 1. It has no mapping, so no key
    // is heard for it.
    EXPECT_EQ(Joystick::buttonMask, 0x82u);
    EXPECT_EQ(heardAfter({button(SDL_JOYBUTTONUP, 7), button(SDL_JOYBUTTONUP, 33)}), "-Button 1");
    // A trigger's axis also acts as a button: 10 is too little, 9000 presses it and -1 releases
    // it.
    EXPECT_EQ(heardAfter({axis(5, 10), axis(5, 9000), axis(5, -1)}), "+Button 2-Button 2");
}

TEST_F(EventTest, DraggedWindowSnapsToTheCanvasShapeUnlessThatIsRefused)
{
    // Too small a window grows to 120 by 90. Otherwise the height decides the width: 650 * 800 /
    // 600 is 866.7, hence 867.
    EXPECT_EQ(resize(100, 60), Point(120, 90));
    EXPECT_EQ(resize(1000, 650), Point(867, 650));
    EXPECT_EQ(resize(867, 650), Point(867, 650));
    EXPECT_FLOAT_EQ(ini().windowScalingFactor, 650.0f / 600);

    // The first request for this size is snapped. When the same size comes straight back, the snap
    // was not accepted, and the window keeps the size it was given.
    EXPECT_EQ(resize(1000, 650), Point(867, 650));
    EXPECT_EQ(resize(1000, 650), Point(1000, 650));
}

TEST_F(EventTest, AltEnterSwitchesTheDisplayModeUnderAStillPointer)
{
    moveMouse({200, 150});
    press({Alt, Enter});

    EXPECT_NE(ini().settings.getValue<DisplayMode>("WindowMode"), DISPLAY_MODE_WINDOWED);
    // The Enter that switched the mode must not reach the screen as well.
    EXPECT_EQ(listener.takeHeard().find("+Enter"), std::string::npos);
    EXPECT_EQ(display.getMousePos(), Point(200, 150));
    // Outside windowed mode the told size is disregarded and the whole physical screen stays in
    // use.
    EXPECT_EQ(resize(500, 500), Point(display.getPhysicalScreenWidth(), display.getPhysicalScreenHeight()));

    // Held down, it goes on to the next mode with each repeat of the key.
    const DisplayMode before = ini().settings.getValue<DisplayMode>("WindowMode");
    SDL_Event repeat{};
    // The 1 after SDL_PRESSED marks the event as a repeat, and Alt is given by the modifier in the
    // key itself.
    repeat.key = {SDL_KEYDOWN, 0, 0, SDL_PRESSED, 1, 0, 0, {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, 0}};
    send(repeat);
    EXPECT_NE(ini().settings.getValue<DisplayMode>("WindowMode"), before);
}

}  // namespace
}  // namespace Vorn::Test
