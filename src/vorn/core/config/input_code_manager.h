/// Everything that is known about input codes (names, classes, conversions, which are held down), and one player's
/// input mode and key bindings. The static part is shared by the whole process and belongs to the main thread.
#pragma once

#include "vorn/core/config/binding_set.h"
#include "vorn/core/config/input_code.h"

#include <array>
#include <string>
#include <string_view>

namespace Vorn {

class InputCodeManager
{
public:
    /// The modifiers, in the order in which key strings name them.
    static constexpr std::array<InputCode, 5> Modifiers = {InputCode::Ctrl, InputCode::Alt, InputCode::Shift,
                                                           InputCode::Meta, InputCode::Super};

    /// What inputCodeToControllerButton() answers for a code that is no controller button.
    static constexpr U32 UnknownControllerButton = 19;

    // Names, as shown to the player and stored in the settings file

    /// "Unknown Key" for a code without a name of its own; empty beyond the name table.
    static const char* inputCodeToString(InputCode code);
    /// Ignores case; InputCode::Unknown when no code has the name.
    static InputCode stringToInputCode(std::string_view name);
    /// The name of a digit, letter, punctuation key or the space bar; otherwise empty.
    static const char* inputCodeToPrintableString(InputCode code);
    static const Vector<std::string>& getModifierNames();

    // Classes of codes

    static bool isKeyboardKey(InputCode code);
    static bool isModifier(InputCode code);
    static bool isKeypad(InputCode code);
    static bool isMouseButton(InputCode code);
    /// The numbered buttons, Back and Start; not the D-pad.
    static bool isControllerButton(InputCode code);
    static bool isCtrlKeyCombo(InputCode code);
    static bool isAltKeyCombo(InputCode code);
    static bool isModifiedKeyCombo(InputCode code);

    // The halves of a combined code such as InputCode::Ctrl1

    /// InputCode::None for a code that is no combination.
    static InputCode getModifierOfCombo(InputCode code);
    static const char* getModifierNameOfCombo(InputCode code);
    static InputCode getBaseKeyOfCombo(InputCode code);
    static const char* getBaseKeyNameOfCombo(InputCode code);

    // What is held down. Codes that cannot be held are ignored, and never down.

    static void resetStates();
    static void setState(InputCode code, bool isDown);
    static bool getState(InputCode code);
    static void dumpKeyStates();

    /// Whether exactly the given modifiers are held; InputCode::None asks whether none is.
    static bool checkModifier(InputCode modifier);
    static bool checkModifier(InputCode modifier1, InputCode modifier2);
    static bool checkModifier(InputCode modifier1, InputCode modifier2, InputCode modifier3);

    // Key strings: modifiers and one key, joined by "+"

    /// The canonical spelling ("shift + ctrl+z" gives "Ctrl+Shift+Z"); empty when the text is no key string.
    static std::string normalizeInputString(std::string_view text);
    /// Whether the text is a key string with its modifiers in canonical spelling and order.
    static bool isValidInputString(std::string_view text);
    /// The key string of what is held now, preferring the given key when several are; empty without a held key.
    static std::string getCurrentInputString(InputCode code);

    // Devices

    static InputCode sdlKeyToInputCode(S32 sdlKey);
    static S32 inputCodeToSDLKey(InputCode code);
    static InputCode controllerButtonToInputCode(U32 button);
    static U32 inputCodeToControllerButton(InputCode code);
    /// Takes one direction bit of a joystick's hat.
    static InputCode dPadToInputCode(U32 hat);
    /// Lets a controller drive the menus: its directions become arrows, its main buttons Enter and Esc.
    static InputCode convertJoystickToKeyboard(InputCode code);

    /// The joystick in use, counted from 0.
    static S32 getJoystickIndex();
    static void setJoystickIndex(S32 index);

    // Input mode

    void setInputMode(InputMode mode);
    InputMode getInputMode() const { return mInputMode; }
    /// "Keyboard", or "Joystick 1" and so on.
    std::string getInputModeString() const;

    /// Makes the keypad a twin of the main keyboard, unless some binding needs to tell the two apart.
    InputCode convertNumPadToNormal(InputCode code) const;
    bool bindingsUseKeypad() const;

    // Bindings. The forms without a mode use the current one; look-ups by name ignore case.

    static const char* getBindingName(BindingName binding);
    InputCode getBinding(BindingName binding) const;
    InputCode getBinding(BindingName binding, InputMode mode) const;
    InputCode getBindingByName(std::string_view name) const;
    void setBinding(BindingName binding, InputCode code);
    void setBinding(BindingName binding, InputMode mode, InputCode code);

    /// Whether a press of the key, with the modifiers held now, means the action. An unbound action never matches.
    bool matchesBinding(BindingName binding, InputCode pressed) const;

    static const char* getEditorBindingName(EditorBindingName binding);
    const std::string& getEditorBinding(EditorBindingName binding) const;
    std::string getEditorBindingByName(std::string_view name) const;
    void setEditorBinding(EditorBindingName binding, const std::string& keyString);

    static const char* getSpecialBindingName(SpecialBindingName binding);
    const std::string& getSpecialBinding(SpecialBindingName binding) const;
    std::string getSpecialBindingByName(std::string_view name) const;
    void setSpecialBinding(SpecialBindingName binding, const std::string& keyString);

private:
    bool mKeepsKeypadCodes = false;
    InputMode mInputMode = InputMode::Keyboard;
    std::array<BindingSet, InputModeCount> mBindingSets;
    EditorBindingSet mEditorBindings;
    SpecialBindingSet mSpecialBindings;
};

}  // namespace Vorn
