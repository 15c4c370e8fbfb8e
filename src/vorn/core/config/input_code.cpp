// Names, classes and controller conversions of input codes.
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/input_code_manager.h"

#include <algorithm>
#include <initializer_list>

namespace Vorn {

namespace {

using enum InputCode;

/// The names of consecutive codes.
struct NameRun
{
    // The code of the first name; the others belong to the codes right after it.
    InputCode first;
    std::initializer_list<const char*> names;
};

// Worked out at compile time, with the code's index as the position: "7" lands seven places after
// Digit0. Names within a run must keep the order of the enum, and a name too many would overwrite
// the start of whatever follows. A run reaching past the end of the array does not compile.
constexpr auto Names = [] {
    const NameRun runs[] = {
        {Digit0, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {A, {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M"}},
        {N, {"N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"}},
        {Tilde, {"~", "-", "=", "[", "]", "\\", ";", "'", ",", ".", "/"}},
        {PageUp, {"Page Up", "Page Down", "Home", "End"}},
        {Left, {"Left Arrow", "Right Arrow", "Up Arrow", "Down Arrow", "Insert", "Del"}},
        {F1, {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"}},
        {Backspace, {"Backspace", "Tab", "Enter", "Esc", "Space"}},
        {ScrollLock, {"ScrollLock"}},
        {Shift, {"Shift", "Ctrl", "Alt", "Meta", "Super"}},
        {Pause, {"Pause"}},
        {Plus, {"+"}},
        {Less, {"Less"}},
        {BackQuote, {"`"}},
        {PrintScreen, {"PrntScrn"}},
        {Menu, {"Menu"}},
        {Keypad0, {"Keypad 0", "Keypad 1", "Keypad 2", "Keypad 3", "Keypad 4"}},
        {Keypad5, {"Keypad 5", "Keypad 6", "Keypad 7", "Keypad 8", "Keypad 9"}},
        {KeypadPeriod, {"Keypad .", "Keypad /", "Keypad *", "Keypad -", "Keypad +", "Keypad Enter"}},
        {MouseLeft, {"Left-mouse", "Middle-mouse", "Right-mouse", "Mouse Wheel Up", "Mouse Wheel Down"}},
        {Button1, {"Button 1", "Button 2", "Button 3", "Button 4", "Button 5", "Button 6"}},
        {Button7, {"Button 7", "Button 8", "Button 9", "Button 10", "Button 11", "Button 12"}},
        {ButtonBack, {"Back", "Start"}},
        {DPadUp, {"DPad Up", "DPad Down", "DPad Left", "DPad Right"}},
        {Stick1Left, {"Stick 1 Left", "Stick 1 Right", "Stick 1 Up", "Stick 1 Down"}},
        {Stick2Left, {"Stick 2 Left", "Stick 2 Right", "Stick 2 Up", "Stick 2 Down"}},
        {Mouse, {"Mouse", "Left joystick", "Right joystick"}},
        {CtrlM, {"Ctrl+M", "Ctrl+Q", "Ctrl+S", "Ctrl+1", "Ctrl+2", "Ctrl+3"}},
        {Alt1, {"Alt+1", "Alt+2", "Alt+3", "Alt+9"}},
    };

    std::array<const char*, NamedInputCodeCount> names;
    // Codes that no run covers keep this text, so no entry is null when stringToInputCode()
    // compares them.
    names.fill("Unknown Key");
    for (const NameRun& run : runs)
        std::ranges::copy(run.names, names.begin() + toIndex(run.first));
    return names;
}();

/// Indexed from CtrlM.
constexpr InputCode ComboBaseKeys[] = {M, Q, S, Digit1, Digit2, Digit3, Digit1, Digit2, Digit3, Digit9};
// Guards the number of entries only; their order has to be kept by hand.
static_assert(std::size(ComboBaseKeys) == Alt9 - CtrlM + 1);

/// Indexed by controller button; Start and Back are the other way round than among the codes.
constexpr InputCode ControllerButtons[] = {Button1,     Button2,    Button3, Button4,  Button5,  Button6,
                                           Button7,     Button8,    Button9, Button10, Button11, Button12,
                                           ButtonStart, ButtonBack, DPadUp,  DPadDown, DPadLeft, DPadRight};

// One bit for each direction, so a diagonal is a sum: up and right give 1 + 2 = 3.
enum HatDirection : U32
{
    HatUp = 1,
    HatRight = 2,
    HatDown = 4,
    HatLeft = 8
};

}  // namespace

const char* InputCodeManager::inputCodeToString(InputCode code)
{
    // A code beyond the table gives an empty text, whereas one inside it without a name gives
    // "Unknown Key".
    return toIndex(code) < Names.size() ? Names[toIndex(code)] : "";
}

InputCode InputCodeManager::stringToInputCode(std::string_view name)
{
    // The case is ignored, and the lowest code wins if two names are equal.
    for (U32 i = 0; i < Names.size(); i++)
        if (stringsEqualNoCase(Names[i], name))
            return static_cast<InputCode>(i);
    return Unknown;
}

const char* InputCodeManager::inputCodeToPrintableString(InputCode code)
{
    // Space lies outside the range from the digits to the slash and is asked for separately.
    // Letters come back as capitals, as the table has them.
    return isBetween(code, Digit0, Slash) || code == Space ? inputCodeToString(code) : "";
}

const Vector<std::string>& InputCodeManager::getModifierNames()
{
    // Built on the first call, in the order of Modifiers.
    static const Vector<std::string> modifierNames = [] {
        Vector<std::string> names;
        for (InputCode modifier : Modifiers)
            names.push_back(inputCodeToString(modifier));
        return names;
    }();
    return modifierNames;
}

bool InputCodeManager::isKeyboardKey(InputCode code)
{
    // Like the other class checks below, this depends on the order of the enum: a code inserted
    // between the two ends joins the class.
    return isBetween(code, Digit0, KeypadEquals);
}

bool InputCodeManager::isModifier(InputCode code)
{
    return isBetween(code, Shift, Super);
}

bool InputCodeManager::isKeypad(InputCode code)
{
    return isBetween(code, Keypad0, KeypadEquals);
}

bool InputCodeManager::isMouseButton(InputCode code)
{
    return isBetween(code, MouseLeft, MouseWheelDown);
}

bool InputCodeManager::isControllerButton(InputCode code)
{
    return isBetween(code, Button1, ButtonStart);
}

bool InputCodeManager::isCtrlKeyCombo(InputCode code)
{
    return isBetween(code, CtrlM, Ctrl3);
}

bool InputCodeManager::isAltKeyCombo(InputCode code)
{
    return isBetween(code, Alt1, Alt9);
}

bool InputCodeManager::isModifiedKeyCombo(InputCode code)
{
    return isCtrlKeyCombo(code) || isAltKeyCombo(code);
}

// Returns None for a code that is no combination, so it can be asked about any code, unlike
// getBaseKeyOfCombo().
InputCode InputCodeManager::getModifierOfCombo(InputCode code)
{
    if (isCtrlKeyCombo(code))
        return Ctrl;
    return isAltKeyCombo(code) ? Alt : None;
}

const char* InputCodeManager::getModifierNameOfCombo(InputCode code)
{
    return inputCodeToString(getModifierOfCombo(code));
}

InputCode InputCodeManager::getBaseKeyOfCombo(InputCode code)
{
    QOR_ASSERT(isModifiedKeyCombo(code), "Unknown input code!");
    // Ctrl+S is the third combination, so index 2 gives S; Alt+1 follows the six Ctrl
    // combinations, so index 6 gives Digit1.
    return ComboBaseKeys[code - CtrlM];
}

const char* InputCodeManager::getBaseKeyNameOfCombo(InputCode code)
{
    return inputCodeToString(getBaseKeyOfCombo(code));
}

InputCode InputCodeManager::controllerButtonToInputCode(U32 button)
{
    // Button 12 gives ButtonStart and 13 gives ButtonBack; from 18 on the number is outside the
    // table.
    return button < std::size(ControllerButtons) ? ControllerButtons[button] : InvalidControllerInput;
}

U32 InputCodeManager::inputCodeToControllerButton(InputCode code)
{
    // Searches the same table backwards, so the two conversions cannot drift apart. Codes that are
    // not in it, the stick directions among them, give UnknownControllerButton.
    const InputCode* found = std::ranges::find(ControllerButtons, code);
    return found == std::end(ControllerButtons) ? UnknownControllerButton : static_cast<U32>(found - ControllerButtons);
}

InputCode InputCodeManager::dPadToInputCode(U32 hat)
{
    switch (hat) {
    case HatUp:
        return DPadUp;
    case HatRight:
        return DPadRight;
    case HatDown:
        return DPadDown;
    case HatLeft:
        return DPadLeft;
    // Reached by the centered hat, 0, and by diagonals such as 3, since only single directions
    // have a code.
    default:
        return InvalidControllerInput;
    }
}

// Lets a controller work menus that know only keys: the pad and both sticks act as arrows, Button1
// and Start as Enter, Back as Escape.
InputCode InputCodeManager::convertJoystickToKeyboard(InputCode code)
{
    switch (code) {
    case Button1:
    case ButtonStart:
        return Enter;
    case ButtonBack:
        return Escape;
    case DPadUp:
    case Stick1Up:
    case Stick2Up:
        return Up;
    case DPadDown:
    case Stick1Down:
    case Stick2Down:
        return Down;
    case DPadLeft:
    case Stick1Left:
    case Stick2Left:
        return Left;
    case DPadRight:
    case Stick1Right:
    case Stick2Right:
        return Right;
    default:
        // Other codes pass through unchanged, so keyboard input can take this way too, and
        // converting twice does no harm.
        return code;
    }
}

}  // namespace Vorn
