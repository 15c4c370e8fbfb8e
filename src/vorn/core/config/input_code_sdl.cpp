// Conversions between input codes and SDL's key codes. Only SDL's constants are used, so nothing links against it.
#include "qor/base/log.h"
#include "vorn/core/config/input_code_manager.h"

#include <SDL2/SDL_keycode.h>

#include <algorithm>

namespace Vorn {

namespace {

using enum InputCode;

/// Keys that are numbered consecutively on both sides.
struct KeyRun
{
    S32 firstKey;
    InputCode firstCode;
    // Most rows describe a single key and leave this out.
    S32 count = 1;
};

// A run may only join keys that are adjacent in both numberings. SDL leaves a gap between F12 and
// F13, and puts the keypad's 0 after its 9, so these need rows of their own. No two rows share an
// SDL key, so their order does not matter when converting from SDL. The left and right modifier
// keys share one code, which is why the way back must leave modifiers out.
constexpr KeyRun KeyRuns[] = {
    {SDLK_0, Digit0, 10},
    {SDLK_a, A, 26},
    {SDLK_F1, F1, 12},
    {SDLK_F13, F13, 3},
    {SDLK_KP_1, Keypad1, 9},
    {SDLK_BACKSPACE, Backspace},
    {SDLK_TAB, Tab},
    {SDLK_RETURN, Enter},
    {SDLK_ESCAPE, Escape},
    {SDLK_SPACE, Space},
    {SDLK_MINUS, Minus},
    {SDLK_EQUALS, Equals},
    {SDLK_LEFTBRACKET, OpenBracket},
    {SDLK_RIGHTBRACKET, CloseBracket},
    {SDLK_BACKSLASH, Backslash},
    {SDLK_SEMICOLON, Semicolon},
    {SDLK_QUOTE, Apostrophe},
    {SDLK_COMMA, Comma},
    {SDLK_PERIOD, Period},
    {SDLK_SLASH, Slash},
    {SDLK_BACKQUOTE, BackQuote},
    {SDLK_EXCLAIM, Exclamation},
    {SDLK_QUOTEDBL, DoubleQuote},
    {SDLK_HASH, Hash},
    {SDLK_DOLLAR, Dollar},
    {SDLK_AMPERSAND, Ampersand},
    {SDLK_LEFTPAREN, OpenParen},
    {SDLK_RIGHTPAREN, CloseParen},
    {SDLK_ASTERISK, Asterisk},
    {SDLK_PLUS, Plus},
    {SDLK_COLON, Colon},
    {SDLK_LESS, Less},
    {SDLK_GREATER, Greater},
    {SDLK_QUESTION, Question},
    {SDLK_AT, At},
    {SDLK_CARET, Caret},
    {SDLK_UNDERSCORE, Underscore},
    {SDLK_PAGEUP, PageUp},
    {SDLK_PAGEDOWN, PageDown},
    {SDLK_HOME, Home},
    {SDLK_END, End},
    {SDLK_LEFT, Left},
    {SDLK_RIGHT, Right},
    {SDLK_UP, Up},
    {SDLK_DOWN, Down},
    {SDLK_INSERT, Insert},
    {SDLK_DELETE, Delete},
    {SDLK_NUMLOCKCLEAR, NumLock},
    {SDLK_CAPSLOCK, CapsLock},
    {SDLK_SCROLLLOCK, ScrollLock},
    {SDLK_CLEAR, Clear},
    {SDLK_PAUSE, Pause},
    {SDLK_MODE, Mode},
    {SDLK_APPLICATION, Application},
    {SDLK_HELP, Help},
    {SDLK_PRINTSCREEN, PrintScreen},
    {SDLK_SYSREQ, SysReq},
    {SDLK_MENU, Menu},
    {SDLK_POWER, Power},
    {SDLK_UNDO, Undo},
    {SDLK_KP_0, Keypad0},
    {SDLK_KP_PERIOD, KeypadPeriod},
    {SDLK_KP_DIVIDE, KeypadDivide},
    {SDLK_KP_MULTIPLY, KeypadMultiply},
    {SDLK_KP_MINUS, KeypadMinus},
    {SDLK_KP_PLUS, KeypadPlus},
    {SDLK_KP_ENTER, KeypadEnter},
    {SDLK_KP_EQUALS, KeypadEquals},
    {SDLK_LSHIFT, Shift},
    {SDLK_RSHIFT, Shift},
    {SDLK_LCTRL, Ctrl},
    {SDLK_RCTRL, Ctrl},
    {SDLK_LALT, Alt},
    {SDLK_RALT, Alt},
    {SDLK_LGUI, Meta},
    {SDLK_RGUI, Meta},
};

/// Meant for the desktop and not for us, so pressing one is not worth a warning.
constexpr S32 MediaKeys[] = {SDLK_MUTE,      SDLK_AUDIOMUTE, SDLK_VOLUMEUP,  SDLK_VOLUMEDOWN,
                             SDLK_AUDIONEXT, SDLK_AUDIOPREV, SDLK_AUDIOSTOP, SDLK_AUDIOPLAY};

}  // namespace

// Finds the run that holds the key and carries the key's distance from the start over to the
// codes. SDLK_c lies 2 behind SDLK_a, so it becomes A + 2, which is C (13).
InputCode InputCodeManager::sdlKeyToInputCode(S32 sdlKey)
{
    for (const KeyRun& run : KeyRuns)
        if (sdlKey >= run.firstKey && sdlKey < run.firstKey + run.count)
            return run.firstCode + (sdlKey - run.firstKey);

    // Media keys end up as Unknown like any other unmapped key; they only skip the warning.
    if (std::ranges::find(MediaKeys, sdlKey) == std::end(MediaKeys))
        Qor::logMessage(Qor::LogWarning, "Unknown key detected: %d", sdlKey);
    return Unknown;
}

// The same search with the two sides exchanged. F14 (71) is past the first function key run, which
// ends at 69, and lies 1 behind F13 (70), so the result is SDLK_F13 + 1.
S32 InputCodeManager::inputCodeToSDLKey(InputCode code)
{
    // A modifier stands for a left and a right key, so it has no way back.
    if (!isModifier(code))
        for (const KeyRun& run : KeyRuns)
            if (code >= run.firstCode && code < run.firstCode + run.count)
                return run.firstKey + (code - run.firstCode);

    // Modifiers and codes without a row, such as mouse buttons, both arrive here, so asking for
    // them writes a warning each time.
    Qor::logMessage(Qor::LogWarning, "Unknown inputCode detected: %d", static_cast<S32>(code));
    return SDLK_UNKNOWN;
}

}  // namespace Vorn
