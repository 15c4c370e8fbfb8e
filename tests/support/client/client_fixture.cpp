/*
 * Runs the real client in an offscreen window and works it through the events that SDL would send.
 * The constructor prepares environment and settings, opens the window and steps past the
 * introduction; the destructor ends the games before the window closes. Keys, buttons and typed
 * text pass through sendKey, which picks the kind of event from the range of the input code.
 * Button events happen where moveMouse last put the pointer. The menu helpers look up rows by
 * prompt and reach them with the same key presses.
 */
#include "support/client/client_fixture.h"

#include "support/core/installation.h"
#include "vorn/client/screens/splash_screen.h"
#include "vorn/client/session/client_startup.h"
#include "vorn/client/session/event.h"
#include "vorn/core/config/input_code_manager.h"
#include "vorn/game/protocol/game_net_interface.h"
#include "vorn/game/rules/game_manager.h"
#include "vorn/game/server/hosting.h"
#include "vorn/media/gfx/opengl.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/video_system.h"
#include "vorn/media/input/joystick.h"

#include <SDL.h>

namespace Vorn::Test {
namespace {

/// 127.0.1.1, clear of the windowless players.
constexpr U32 ClientAddress = 0x7F000101;
constexpr U32 MenuFadeMs = 400;
constexpr S32 DragSteps = 4;

// The keys of a US keyboard that type something, and what they type with Shift
constexpr std::string_view PlainKeys = "abcdefghijklmnopqrstuvwxyz`1234567890-=[]\\;',./ ";
// Must keep the order of PlainKeys, as both are used with one index: '1' and '!' are both at 27.
// The space is in both, so it types the same with Shift.
constexpr std::string_view ShiftedKeys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ~!@#$%^&*()_+{}|:\"<>? ";

bool isHeld(InputCode code)
{
    return InputCodeManager::getState(code);
}

SDL_Keycode toSdlKey(InputCode code)
{
    // Indexed by the distance from Shift, so the order must be that of the input codes from Shift
    // to Meta.
    constexpr SDL_Keycode Modifiers[] = {SDLK_LSHIFT, SDLK_LCTRL, SDLK_LALT, SDLK_LGUI};
    return isBetween(code, InputCode::Shift, InputCode::Meta) ? Modifiers[code - InputCode::Shift]
                                                              : InputCodeManager::inputCodeToSDLKey(code);
}

/// 0 for a key that types nothing, with the modifiers held now.
char getTypedCharacter(SDL_Keycode key)
{
    // Keys that type have their ASCII code as key code. Without the limit, the cast would cut
    // larger codes down to a character: Caps Lock, 0x40000039, would pass for '9'.
    const size_t index = key < 0x80 ? PlainKeys.find(static_cast<char>(key)) : std::string_view::npos;
    if (index == std::string_view::npos || isHeld(InputCode::Ctrl) || isHeld(InputCode::Alt))
        return 0;
    return (isHeld(InputCode::Shift) ? ShiftedKeys : PlainKeys)[index];
}

S32 getGLValue(GLenum name)
{
    S32 value = 0;
    glGetIntegerv(name, &value);
    return value;
}

}  // namespace

ClientFixture::ClientFixture()
{
    // SDL reads both variables as it starts, so they must be set before the window opens. The
    // second keeps SDL from turning an interrupt of the test run into a quit event.
    setenv("SDL_VIDEODRIVER", "offscreen", true);
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", true);

    settings().getFolderManager()->fontsDir = installedPath("fonts");
    settings().getFolderManager()->pluginDir = installedPath("editor_plugins");
    // Takes the path of a real command line: the value is stored first and takes effect with
    // applyCmdLineValues.
    settings().getCmdLineValues()[ParamId::Name] = {PlayerName};
    settings().applyCmdLineValues();
    settings().getMasterServerList()->clear();
    ini().alwaysStartInKeyboardMode = true;

    if (!openClientWindow(&settings()))
        throw std::runtime_error("Cannot open an offscreen window");

    // Hosting loads in steps and a shutdown counts down, so both have to be driven on each tick.
    // This is set up before the first step, so a game hosted from the menus advances too.
    onEachTick([] {
        hostingLoadStep();
        handleServerShutdown(TickMs);
    });

    restartClient();
    stepUntil([this] { return !isCurrent<SplashUserInterface>(); });
    step(MenuFadeMs);
}

ClientFixture::~ClientFixture()
{
    // The games include the client, which has to go while its window still exists.
    endGames();
    closeClientWindow(&settings());
}

void ClientFixture::restartClient()
{
    // Ends the old client as well, so mClient and references to its screens or rows are invalid
    // from here on; mClient is set again below.
    endGames();
    // The key states are static and outlive the client: a key that a test left down would still
    // count as held.
    InputCodeManager::resetStates();
    // Tests make up devices; the next client starts, as a real one would here, with none plugged in.
    Joystick::detectedJoystickNames.clear();
    Joystick::rawAxesValues = {};
    Joystick::buttonMask = Joystick::axesKeyMask = Joystick::hatInputCodeMask = 0;
    // Port 0 leaves the choice of the port to the system, so a new client cannot clash with one
    // still in use.
    mClient = &startClientGame(sharedSettings(), Qor::Address(Qor::IPAddress{ClientAddress, 0}));
}

bool ClientFixture::hasAskedToQuit() const
{
    const bool asked = SDL_HasEvent(SDL_QUIT);
    // Removes all waiting quit events, so several requests count as one and the next call reports
    // only new ones. The queue belongs to SDL, so the method can be const and still change the
    // answer of the next call.
    SDL_FlushEvent(SDL_QUIT);
    return asked;
}

// Games

void ClientFixture::hostAndPlay(const std::string& level)
{
    host(level);
    playAsHost();
}

void ClientFixture::playAsHost()
{
    mClient->joinLocalGame(server().getNetInterface());
    waitUntilFlying();
}

void ClientFixture::playAsGuest()
{
    mClient->joinRemoteGame(serverAddress(), false);
    waitUntilFlying();
}

void ClientFixture::waitUntilFlying()
{
    // Steps until the client is connected and has its ship. If that never happens, the exception
    // carries the log, where the reason may be found.
    if (!stepUntil([this] { return mClient->isConnectedToServer() && isFlying(*mClient); }))
        throw std::runtime_error("The player got no ship:\n" + log().text());

    // This is the server's ship, so the change is made there, and settling comes after it.
    ship(*mClient).endSpawnShield();
    settle();
}

// Keys

void ClientFixture::send(const SDL_Event& event)
{
    Event::onEvent(mClient, &event);
}

void ClientFixture::sendKey(InputCode code, bool isDown)
{
    // The ranges rely on the order of the input codes: keyboard keys lie below MouseLeft, the
    // mouse buttons follow, and the wheel and controllers are the rest.
    SDL_Event event{};
    if (isBetween(code, InputCode::MouseLeft, InputCode::MouseRight)) {
        event.type = isDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        // SDL numbers left, middle and right 1 to 3, so the input codes must be in that order too:
        // MouseLeft + 2 gives 3, the right button.
        event.button.button = static_cast<U8>(SDL_BUTTON_LEFT + (code - InputCode::MouseLeft));
        event.button.x = static_cast<S32>(mPointer.x);
        event.button.y = static_cast<S32>(mPointer.y);
        send(event);
    } else if (code < InputCode::MouseLeft) {
        event.type = isDown ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.sym = toSdlKey(code);
        event.key.keysym.mod = isHeld(InputCode::Alt) ? KMOD_LALT : KMOD_NONE;
        send(event);
        // The text follows its key event, as it does in SDL, and a release types nothing. Pressing
        // 1 while Shift is held sends the key 1 and then the text "!".
        if (const char character = getTypedCharacter(event.key.keysym.sym); character && isDown)
            sendText(character);
    } else if (isDown) {
        // The wheel and the controllers, whose raw events depend on a preset
        Event::inputCodeDown(ui().getCurrentUI(), code);
    } else {
        Event::inputCodeUp(ui().getCurrentUI(), code);
    }
}

void ClientFixture::sendText(char character)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // One byte is enough, since the characters come from the two ASCII key tables.
    event.text.text[0] = character;
    send(event);
}

void ClientFixture::keyDown(InputCode code)
{
    sendKey(code, true);
}

void ClientFixture::keyUp(InputCode code)
{
    sendKey(code, false);
}

void ClientFixture::press(InputCode code)
{
    // Some input codes stand for a key together with its modifier. They are split here, so the
    // client sees two keys, as from a keyboard.
    if (InputCodeManager::isModifiedKeyCombo(code))
        press({InputCodeManager::getModifierOfCombo(code), InputCodeManager::getBaseKeyOfCombo(code)});
    else
        hold(code, 0);
}

void ClientFixture::press(std::initializer_list<InputCode> codes)
{
    for (const InputCode code : codes)
        keyDown(code);
    // Releases in reverse order, so the modifier outlasts its key: Ctrl down, Z down, Z up, Ctrl
    // up. No time passes in between.
    for (auto code = std::rbegin(codes); code != std::rend(codes); ++code)
        keyUp(*code);
}

void ClientFixture::hold(InputCode code, U32 ms)
{
    keyDown(code);
    step(ms);
    keyUp(code);
}

void ClientFixture::type(std::string_view text)
{
    // A shifted character is traced back to its key by position: 'A' is at 0, where PlainKeys has
    // 'a', so Shift and A are pressed. For a character in neither table, `at` throws
    // std::out_of_range.
    for (const char character : text) {
        if (character == '\n')
            press(InputCode::Enter);
        else if (PlainKeys.find(character) != std::string_view::npos)
            press(InputCodeManager::sdlKeyToInputCode(character));
        else
            press({InputCode::Shift, InputCodeManager::sdlKeyToInputCode(PlainKeys.at(ShiftedKeys.find(character)))});
    }
}

InputCode ClientFixture::keyFor(BindingName binding)
{
    return settings().getInputCodeManager()->getBinding(binding);
}

// The mouse

void ClientFixture::moveMouse(const Point& position)
{
    // In full screen the canvas may not fill the window, and the set mode tells how it is fitted.
    // In a window or on an editor screen the plain windowed conversion applies.
    const bool hasBands = VideoSystem::isFullScreen() && !ui().isInEditorScreenMode();
    const DisplayMode mode = hasBands ? ini().settings.getValue<DisplayMode>("WindowMode") : DISPLAY_MODE_WINDOWED;
    const Point pixel = DisplayManager::getScreenInfo()->convertCanvasToWindowCoord(position.x, position.y, mode);
    // SDL reports whole pixels. The rounded place is kept because later button events carry it
    // too.
    mPointer = {std::round(pixel.x), std::round(pixel.y)};

    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = static_cast<S32>(mPointer.x);
    event.motion.y = static_cast<S32>(mPointer.y);
    send(event);
}

void ClientFixture::click(const Point& position, InputCode button)
{
    moveMouse(position);
    press(button);
}

void ClientFixture::drag(const Point& from, const Point& to, InputCode button)
{
    moveMouse(from);
    keyDown(button);
    // Moves in equal parts and ends exactly on the target: from 0 to 100 the pointer stops at 25,
    // 50, 75 and 100. The button goes up only after the last move.
    for (S32 i = 1; i <= DragSteps; ++i)
        moveMouse(from + (to - from) * (F32(i) / DragSteps));
    keyUp(button);
}

// The current menu

MenuUserInterface& ClientFixture::menu() const
{
    auto* current = dynamic_cast<MenuUserInterface*>(ui().getCurrentUI());
    if (!current)
        throw std::runtime_error("The current screen is no menu");
    return *current;
}

Vector<std::string> ClientFixture::rowPrompts() const
{
    Vector<std::string> prompts;
    for (S32 i = 0; i < menu().getMenuItemCount(); ++i)
        prompts.push_back(menu().getMenuItem(i)->getPromptText());
    return prompts;
}

S32 ClientFixture::findRow(std::string_view prompt) const
{
    const Vector<std::string> prompts = rowPrompts();
    // The prompt must match in full; of several equal ones the first is taken.
    const auto found = std::ranges::find(prompts, prompt);
    if (found == prompts.end())
        throw std::runtime_error("No row " + std::string(prompt) + " among " + testing::PrintToString(prompts));
    return static_cast<S32>(found - prompts.begin());
}

MenuItem& ClientFixture::row(std::string_view prompt) const
{
    return *menu().getMenuItem(findRow(prompt));
}

MenuItem& ClientFixture::selectRow(std::string_view prompt)
{
    const S32 index = findRow(prompt);
    // Goes only downwards, so a row above is reached by wrapping round at the end. A menu of five
    // rows gets at most six presses before this gives up, which keeps an unreachable row from
    // looping forever.
    for (S32 presses = 0; menu().getChosenIndex() != index; ++presses) {
        if (presses > menu().getMenuItemCount())
            throw std::runtime_error("The arrow keys do not reach the row " + std::string(prompt));
        press(InputCode::Down);
    }
    return row(prompt);
}

void ClientFixture::chooseRow(std::string_view prompt)
{
    selectRow(prompt);
    press(InputCode::Enter);
}

// Pictures

Picture ClientFixture::render()
{
    VideoSystem::clearFrame();
    ui().renderCurrentUI();

    // Also catches an error left by OpenGL calls before this frame, as the flag stays set until it
    // is read.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // A balanced stack holds one matrix; a greater depth means a push without its pop.
    EXPECT_EQ(getGLValue(GL_MODELVIEW_STACK_DEPTH), 1);
    return Picture::ofWindow();
}

Picture ClientFixture::screenshot(const std::string& name)
{
    Picture picture = render();
    // Saved even when a check in render has failed, as EXPECT lets the test go on.
    picture.save(name);
    return picture;
}

}  // namespace Vorn::Test
