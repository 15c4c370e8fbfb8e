/// One number for every key, mouse button, controller button, stick direction and ready-made key combination.
/// Settings files depend on the numbers and on the names that go with them, so the gaps stay as they are.
#pragma once

#include "vorn/core/base/types.h"

namespace Vorn {

// clang-format off
enum class InputCode : U32
{
    NoKey = 0,

    Digit0 = 1, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    A = 11, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Tilde = 37, Minus, Equals, OpenBracket, CloseBracket, Backslash, Semicolon, Apostrophe, Comma, Period, Slash,
    PageUp = 48, PageDown, Home, End, Left, Right, Up, Down, Insert, Delete,
    F1 = 58, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15,
    Backspace = 73, Tab, Enter, Escape, Space, NumLock, CapsLock, ScrollLock,
    Shift = 81, Ctrl, Alt, Meta, Super,
    Clear = 86, Pause,
    Exclamation = 88, DoubleQuote, Hash, Dollar, Ampersand, OpenParen, CloseParen, Asterisk,
    Plus = 96, Colon, Less, Greater, Question, At, Caret, Underscore, BackQuote,
    Mode = 105, Application, Help, PrintScreen, SysReq,
    Menu = 111, Power,
    Undo = 114,

    Keypad0 = 211, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod = 221, KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter, KeypadEquals,

    MouseLeft = 228, MouseMiddle, MouseRight, MouseWheelUp, MouseWheelDown,

    Button1 = 233, Button2, Button3, Button4, Button5, Button6,
    Button7, Button8, Button9, Button10, Button11, Button12,
    ButtonBack = 245, ButtonStart,
    DPadUp = 247, DPadDown, DPadLeft, DPadRight,
    Stick1Left = 251, Stick1Right, Stick1Up, Stick1Down,
    Stick2Left = 255, Stick2Right, Stick2Up, Stick2Down,

    // Never pressed: help texts draw them as pictures.
    Mouse = 260, LeftJoystick, RightJoystick,

    CtrlM = 263, CtrlQ, CtrlS, Ctrl1, Ctrl2, Ctrl3,
    Alt1 = 269, Alt2, Alt3, Alt9,

    Unknown = 274,                 ///< A failed look-up, an unmapped key, an unbound action, no shortcut.
    None = 275,                    ///< No modifier, or no key, as an argument or a result.
    InvalidControllerInput = 276,
};
// clang-format on

/// Codes below this number can be held down.
constexpr U32 PressableInputCodeCount = 259;

/// Codes below this number have an entry in the name table.
constexpr U32 NamedInputCodeCount = 273;

constexpr U32 toIndex(InputCode code)
{
    return static_cast<U32>(code);
}

/// Steps through a run of codes: `InputCode::Digit0 + 3` is `InputCode::Digit3`.
constexpr InputCode operator+(InputCode first, U32 offset)
{
    return static_cast<InputCode>(toIndex(first) + offset);
}

/// How far a code lies behind the first of its run.
constexpr S32 operator-(InputCode code, InputCode first)
{
    return static_cast<S32>(code) - static_cast<S32>(first);
}

constexpr bool isBetween(InputCode code, InputCode first, InputCode last)
{
    return code >= first && code <= last;
}

/// Which of the two sets of game bindings is in force.
enum class InputMode : U8
{
    Keyboard,
    Joystick
};

constexpr U32 InputModeCount = 2;

}  // namespace Vorn
