/*
 * Sorts SDL events by type and turns them into input codes, typed characters and pointer
 * positions. Keys, mouse buttons, the wheel, triggers, sticks and hats are passed on through
 * inputCodeDown and inputCodeUp, which record the state first and then tell the current screen.
 * Sticks and hats are remembered as bit masks, so that a screen hears of changes only. A window
 * resized by hand goes through onResize, which snaps it and remembers the size it came from until
 * the next report. What must last between events lives in globals and in static members of
 * Joystick, with no lock here.
 */
#include "vorn/client/session/event.h"

#include "vorn/client/screens/options_menu_screen.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/client/session/console.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/core/config/ini_file.h"
#include "vorn/core/config/input_code_manager.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/video_system.h"
#include "vorn/media/input/joystick.h"

#include <SDL.h>

namespace Vorn {
namespace {

// SDL reports an axis as -32768 to 32767, and dividing by this brings it to about -1 to 1.
constexpr F32 FullDeflection = SDL_JOYSTICK_AXIS_MAX;
/// A stick pushed further than this also counts as a key.
constexpr F32 StickKeyThreshold = 0.5f;
constexpr U32 ButtonMaskBits = 32;

/// SDL follows a key with the character that it types, which is dropped when the screen has used the key.
bool gAllowTextInput = false;

/// The size from which the window was last asked to snap. To hear of it again is to have been refused.
SDL_Point gSnappedFrom{};

// Null while no screen is current, so callers test it or pass it to functions that do.
UserInterface* getScreen(ClientGame& game)
{
    return game.getUIManager()->getCurrentUI();
}

// Read from the settings at each call, because toggleDisplayMode can change it between two events.
DisplayMode getDisplayMode(ClientGame& game)
{
    return game.getSettings()->getIniSettings()->settings.getValue<DisplayMode>("WindowMode");
}

/// The editor's screens have no bands.
DisplayMode getPointerMode(const UserInterface* ui, DisplayMode mode)
{
    const bool inEditor = ui && ui->getUIManager()->isInEditorScreenMode();
    return inEditor && mode == DISPLAY_MODE_FULL_SCREEN_UNSTRETCHED ? DISPLAY_MODE_FULL_SCREEN_STRETCHED : mode;
}

/// The others stand for keys and buttons that the game does not know, and for actions that are not bound.
bool canBePressed(InputCode code)
{
    // The codes that a screen may receive have the lowest indexes, so a single comparison is
    // enough.
    return toIndex(code) < PressableInputCodeCount;
}

// The screen is looked up anew for each code, since the handler of the previous one may have
// switched to another screen.
void setPressed(ClientGame& game, InputCode code, bool isDown)
{
    if (isDown)
        Event::inputCodeDown(getScreen(game), code);
    else
        Event::inputCodeUp(getScreen(game), code);
}

// The window

void onWindowEvent(ClientGame& game, const SDL_WindowEvent& event)
{
    // Keys released while another window has the focus are not reported here, so without the reset
    // they would stay down.
    if (event.event == SDL_WINDOWEVENT_FOCUS_LOST)
        InputCodeManager::resetStates();
    else if (event.event == SDL_WINDOWEVENT_RESIZED && !VideoSystem::isFullScreen())
        Event::onResize(&game, event.data1, event.data2);
}

/// The side that has grown least decides.
F32 getScalingFactor(S32 width, S32 height)
{
    // Growth is compared in pixels. With a canvas of 800 by 600 and a window of 1000 by 700, the
    // height has grown by 100 and the width by 200, so the factor is 700 / 600, about 1.17, and
    // the picture fits both ways.
    const bool followsHeight = height - getCanvasHeight() < width - getCanvasWidth();
    const F32 ratio = followsHeight ? F32(height) / F32(getCanvasHeight()) : F32(width) / F32(getCanvasWidth());
    return std::max(ratio, ScreenInfo::getMinScalingFactor());
}

// Brings the screen information, the projection and the console to the given size. It does not ask
// SDL to resize the window, which onResize does itself.
void useWindowSize(S32 width, S32 height)
{
    DisplayManager::getScreenInfo()->setWindowSize(width, height);
    VideoSystem::applyProjection(DISPLAY_MODE_WINDOWED);
    Console::get().onScreenResized();
}

/// The pointer stays over the same point of the canvas.
void toggleDisplayMode(ClientGame& game)
{
    ScreenInfo& screen = *DisplayManager::getScreenInfo();
    // A copy in canvas coordinates, taken before the step, because the same canvas point may lie
    // under another window pixel afterwards.
    const Point pointer = screen.getMousePos();

    game.getUIManager()->getUI<OptionsMenuUserInterface>()->stepDisplayMode();

    // The mode is read again here, so the point is converted with the mode that the step has just
    // chosen.
    screen.setCanvasMousePos(std::trunc(pointer.x), std::trunc(pointer.y),
                             getPointerMode(getScreen(game), getDisplayMode(game)));
    SDL_WarpMouseInWindow(screen.getWindow(), S32(screen.getWindowMousePos().x), S32(screen.getWindowMousePos().y));
}

// Keyboard and mouse

void onKeyDown(ClientGame& game, const SDL_KeyboardEvent& event)
{
    // Cleared first, so that Alt+Return, which never reaches the screen as a key, lets no
    // character through either.
    gAllowTextInput = false;
    if (event.keysym.sym != SDLK_RETURN || !(event.keysym.mod & KMOD_ALT))
        gAllowTextInput = !Event::inputCodeDown(getScreen(game), InputCodeManager::sdlKeyToInputCode(event.keysym.sym));
    else
        toggleDisplayMode(game);
}

void onTextInput(UserInterface* ui, const SDL_TextInputEvent& event)
{
    // Anything else is only the first byte of a longer character.
    const bool isAscii = static_cast<U8>(event.text[0]) < 0x80;
    // Text that follows a key is passed on only if inputCodeDown returned false for it. A key that
    // opens a screen is thus not also typed into it, provided the old screen reported the key as
    // used.
    if (ui && gAllowTextInput && isAscii)
        ui->onTextInput(event.text[0]);
}

void onMouseMoved(ClientGame& game, const SDL_MouseMotionEvent& event)
{
    // The position is stored before the screen is told, so its handler already sees the new one.
    // Without a screen the position is still kept.
    UserInterface* ui = getScreen(game);
    Event::setMousePos(ui, event.x, event.y, getDisplayMode(game));
    if (ui)
        ui->onMouseMoved();
}

void onMouseButton(ClientGame& game, const SDL_MouseButtonEvent& event)
{
    // SDL numbers left, middle and right as 1, 2 and 3, which become offsets 0 to 2 from
    // MouseLeft. Further buttons would run past the codes meant here.
    if (event.button < SDL_BUTTON_LEFT || event.button > SDL_BUTTON_RIGHT)
        return;

    // The event carries its own position, which is applied before the press so that the screen
    // handles the click where it happened.
    Event::setMousePos(getScreen(game), event.x, event.y, getDisplayMode(game));
    setPressed(game, InputCode::MouseLeft + (event.button - SDL_BUTTON_LEFT), event.type == SDL_MOUSEBUTTONDOWN);
}

void onMouseWheel(ClientGame& game, const SDL_MouseWheelEvent& event)
{
    const InputCode code = event.y > 0 ? InputCode::MouseWheelUp : InputCode::MouseWheelDown;
    // A wheel has no release of its own, so both are sent at once; otherwise the code would stay
    // down.
    setPressed(game, code, true);
    setPressed(game, code, false);
}

// Joysticks

/// Presses and releases the code of every bit in which the masks differ, and stores the new one.
void updateKeyMask(ClientGame& game, U32& mask, U32 newMask, InputCode (*codeOfBit)(U32 bit))
{
    // The new mask is stored before any screen is told. Going from binary 0011 to 0110 gives
    // changed = 0101: bit 0 is released, bit 2 is pressed, and bit 1, which is held in both, is
    // not reported again.
    const U32 changed = std::exchange(mask, newMask) ^ newMask;
    for (U32 bit = 0; changed >> bit != 0; ++bit)
        if (changed >> bit & 1)
            setPressed(game, codeOfBit(bit), newMask >> bit & 1);
}

F32 getSteeringStrength(S32 deflection)
{
    constexpr F32 Range = Joystick::upperSensitivityThreshold - Joystick::lowerSensitivityThreshold;
    // Zero up to the lower threshold, then rising evenly to 1 at the upper one. Halfway between
    // the two the result is 0.5.
    return std::clamp(F32(deflection - Joystick::lowerSensitivityThreshold) / Range, 0.0f, 1.0f);
}

/// `negative` is the first of the two directions that the axis feeds.
void updateJoyAxesDirections(ClientGame& game, InputCode negative, S32 value)
{
    // Only the first stick gets the dead zone and the early full strength of getSteeringStrength.
    // The second one keeps its plain deflection.
    const bool steers = negative < InputCode::Stick2Left;
    const F32 strength = steers ? getSteeringStrength(std::abs(value)) : F32(std::abs(value)) / FullDeflection;

    JoystickAxes& axes = game.getJoystickAxes();
    const S32 index = negative - InputCode::Stick1Left;
    // One axis feeds two neighbouring entries, and the side it does not point to is set to 0. A
    // stick that jumps from left to right therefore leaves nothing behind on the left.
    axes[index] = value < 0 ? strength : 0;
    axes[index + 1] = value < 0 ? 0 : strength;

    U32 pushed = 0;
    // The mask is rebuilt from all directions, not just these two, because updateKeyMask takes a
    // missing bit for a release.
    for (U32 i = 0; i < axes.size(); ++i)
        pushed |= U32(axes[i] > StickKeyThreshold) << i;
    updateKeyMask(game, Joystick::axesKeyMask, pushed, [](U32 bit) { return InputCode::Stick1Left + bit; });
}

/// A trigger is a button that is down while its axis is positive.
void updateAxisButton(ClientGame& game, U8 axis, S32 value)
{
    // The old value is fetched and replaced in one step. Only crossing zero counts: going from 0.2
    // to 0.8 sends nothing, while going from 0.8 to 0 sends a release.
    const bool wasDown = std::exchange(Joystick::rawAxesValues[axis], F32(value) / FullDeflection) > 0;
    const U32 button = Joystick::remapSdlAxisToJoystickButton(axis);
    if (wasDown != (value > 0) && button != Joystick::NoButton)
        setPressed(game, InputCodeManager::controllerButtonToInputCode(button), value > 0);
}

void onJoyAxis(ClientGame& game, const SDL_JoyAxisEvent& event)
{
    // The bound protects rawAxesValues, which is indexed by the axis. Higher axes can still serve
    // as stick axes below.
    if (event.axis < Joystick::RawAxisCount)
        updateAxisButton(game, event.axis, event.value);

    const Joystick::JoystickInfo& preset = Joystick::getSelectedPreset();
    const std::pair<S32, InputCode> stickAxes[] = {
        {preset.moveAxesLeftRightIndex, InputCode::Stick1Left},
        {preset.moveAxesUpDownIndex, InputCode::Stick1Up},
        {preset.shootAxesLeftRightIndex, InputCode::Stick2Left},
        {preset.shootAxesUpDownIndex, InputCode::Stick2Up},
    };
    // There is no early exit, so an axis that the preset names twice feeds both pairs of
    // directions.
    for (const auto& [axis, negative] : stickAxes)
        if (axis == event.axis)
            updateJoyAxesDirections(game, negative, event.value);
}

void onJoyButton(ClientGame& game, const SDL_JoyButtonEvent& event)
{
    const bool isDown = event.type == SDL_JOYBUTTONDOWN;
    const U32 button = Joystick::remapSdlButtonToJoystickButton(event.button);
    setPressed(game, InputCodeManager::controllerButtonToInputCode(button), isDown);

    // The remainder is taken before the shift, which keeps the shift below 32. Button 33 therefore
    // shares bit 1 with button 1. The mask uses SDL's number, not the remapped one.
    const U32 bit = 1u << event.button % ButtonMaskBits;
    Joystick::buttonMask = isDown ? Joystick::buttonMask | bit : Joystick::buttonMask & ~bit;
}

void onJoyHat(ClientGame& game, const SDL_JoyHatEvent& event)
{
    // SDL gives each of the four hat directions a bit of its own and sets two for a diagonal.
    // Rolling from up to up-right thus presses right and leaves up held.
    updateKeyMask(game, Joystick::hatInputCodeMask, event.value,
                  [](U32 bit) { return InputCodeManager::dPadToInputCode(1u << bit); });
}

}  // namespace

// The type decides which member of the union may be read. Types that are not listed are ignored.
void Event::onEvent(ClientGame* game, const SDL_Event* event)
{
    switch (event->type) {
    case SDL_WINDOWEVENT:
        return onWindowEvent(*game, event->window);
    case SDL_KEYDOWN:
        return onKeyDown(*game, event->key);
    case SDL_KEYUP:
        return inputCodeUp(getScreen(*game), InputCodeManager::sdlKeyToInputCode(event->key.keysym.sym));
    case SDL_TEXTINPUT:
        return onTextInput(getScreen(*game), event->text);
    case SDL_MOUSEMOTION:
        return onMouseMoved(*game, event->motion);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return onMouseButton(*game, event->button);
    case SDL_MOUSEWHEEL:
        return onMouseWheel(*game, event->wheel);
    case SDL_JOYAXISMOTION:
        return onJoyAxis(*game, event->jaxis);
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        return onJoyButton(*game, event->jbutton);
    case SDL_JOYHATMOTION:
        return onJoyHat(*game, event->jhat);
    }
}

bool Event::inputCodeDown(UserInterface* ui, InputCode code)
{
    // Recorded even without a screen or for a code that no screen receives, and before the screen
    // is told, so its handler finds the key down.
    InputCodeManager::setState(code, true);
    return ui && canBePressed(code) && ui->onKeyDown(code);
}

void Event::inputCodeUp(UserInterface* ui, InputCode code)
{
    InputCodeManager::setState(code, false);
    if (!ui || !canBePressed(code))
        return;

    ui->onKeyUp(code);
    // A copy of the list, so a screen that changes the manager's own list while handling the
    // release does not disturb the loop.
    const Vector<UserInterface*> screensBelow = ui->getUIManager()->getPrevUIs();
    for (UserInterface* screen : screensBelow)
        screen->onKeyUp(code);
}

void Event::setMousePos(UserInterface* ui, S32 x, S32 y, DisplayMode mode)
{
    // The mode is adjusted for the editor first, so that pointer positions are converted for a
    // picture without bands there.
    DisplayManager::getScreenInfo()->setMousePos(x, y, getPointerMode(ui, mode));
}

void Event::onResize(ClientGame* game, S32 width, S32 height)
{
    const ScreenInfo& screen = *DisplayManager::getScreenInfo();
    // Taken and cleared at once, so a remembered size counts for the next report only. Dragging to
    // that same size later is an ordinary resize again.
    const SDL_Point snappedFrom = std::exchange(gSnappedFrom, {});

    // The program's own changes are reported too, and some of them late.
    if (width == screen.getWindowWidth() && height == screen.getWindowHeight())
        return;
    // A window manager that insists on its size gets a stretched picture.
    if (width == snappedFrom.x && height == snappedFrom.y)
        return useWindowSize(width, height);

    GameSettings* settings = game->getSettings();
    const F32 factor = getScalingFactor(width, height);
    // Kept both in the settings in use, from which the snapped size is worked out below, and in
    // the INI data.
    settings->getIniSettings()->windowScalingFactor = factor;
    settings->getIniFile()->setValueFloat("Settings", "WindowScalingFactor", factor);

    const WindowParameters snapped = VideoSystem::getWindowParameters(settings, DISPLAY_MODE_WINDOWED);
    // If a window dragged to 1000 by 700 snaps to 933 by 700, a report of 933 by 700 matches the
    // stored size and is ignored. A report of 1000 by 700 instead means that the snap was refused,
    // and that size is then accepted, which ends the exchange.
    gSnappedFrom = {width, height};
    // Sizes still queued from the drag are dropped, as each would start another snap. This comes
    // before the resize, so that the reports it causes are kept.
    SDL_FlushEvent(SDL_WINDOWEVENT);
    SDL_SetWindowSize(screen.getWindow(), snapped.width, snapped.height);
    useWindowSize(snapped.width, snapped.height);
}

}  // namespace Vorn
