// The input mode and the key bindings.
#include "vorn/core/config/input_code_manager.h"

#include "vorn/core/base/string_utils.h"

#include <optional>

namespace Vorn {

namespace {

// One value for the whole process, so every manager names and uses the same joystick.
S32 gJoystickIndex = 0;

/// The main-keyboard twin of each keypad key, indexed from Keypad0. The asterisk is typed as Shift+8.
constexpr auto KeypadTwins = [] {
    using enum InputCode;
    // Entries follow the order of the keypad codes, because convertNumPadToNormal() uses a code's
    // distance from Keypad0 as the index. KeypadMultiply is 223 and Keypad0 is 211, so it reads
    // entry 12, Digit8.
    return std::array{Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8,
                      Digit9, Period, Slash,  Digit8, Minus,  Plus,   Enter,  Equals};
}();
// 227 - 211 + 1 makes 17 entries. This catches a missing or extra twin, but not two that are
// swapped.
static_assert(KeypadTwins.size() == InputCode::KeypadEquals - InputCode::Keypad0 + 1);

// Tries the names one by one, which requires the enumerators of Name to run from 0 to Set::Count -
// 1 without gaps.
template <typename Name, typename Set>
std::optional<Name> findBinding(std::string_view name)
{
    for (U32 i = 0; i < Set::Count; i++)
        if (const auto binding = static_cast<Name>(i); stringsEqualNoCase(Set::getName(binding), name))
            return binding;
    // An empty optional is needed because 0 is itself a valid binding.
    return std::nullopt;
}

}  // namespace

S32 InputCodeManager::getJoystickIndex()
{
    return gJoystickIndex;
}

void InputCodeManager::setJoystickIndex(S32 index)
{
    gJoystickIndex = index;
}

void InputCodeManager::setInputMode(InputMode mode)
{
    mInputMode = mode;
    // Bindings may have changed the answer, so the cached flag is taken afresh from the keyboard
    // set, whichever mode was chosen.
    mKeepsKeypadCodes = bindingsUseKeypad();
}

std::string InputCodeManager::getInputModeString() const
{
    return mInputMode == InputMode::Keyboard ? "Keyboard" : "Joystick " + std::to_string(gJoystickIndex + 1);
}

InputCode InputCodeManager::convertNumPadToNormal(InputCode code) const
{
    // With the flag off, Keypad7 (218) gives entry 7, Digit7; with it on, the code comes back as
    // it went in. isKeypad() has to be asked first, as it keeps the index inside the table.
    return isKeypad(code) && !mKeepsKeypadCodes ? KeypadTwins[code - InputCode::Keypad0] : code;
}

bool InputCodeManager::bindingsUseKeypad() const
{
    return mBindingSets[static_cast<U32>(InputMode::Keyboard)].hasKeypad();
}

const char* InputCodeManager::getBindingName(BindingName binding)
{
    return BindingSet::getName(binding);
}

InputCode InputCodeManager::getBinding(BindingName binding) const
{
    return getBinding(binding, mInputMode);
}

InputCode InputCodeManager::getBinding(BindingName binding, InputMode mode) const
{
    return mBindingSets[static_cast<U32>(mode)].getBinding(binding);
}

InputCode InputCodeManager::getBindingByName(std::string_view name) const
{
    const auto binding = findBinding<BindingName, BindingSet>(name);
    // Unknown can mean two things here: no action has this name, or the action has no key.
    return binding ? getBinding(*binding) : InputCode::Unknown;
}

void InputCodeManager::setBinding(BindingName binding, InputCode code)
{
    setBinding(binding, mInputMode, code);
}

void InputCodeManager::setBinding(BindingName binding, InputMode mode, InputCode code)
{
    mBindingSets[static_cast<U32>(mode)].setBinding(binding, code);
    mKeepsKeypadCodes = isKeypad(code) || bindingsUseKeypad();
}

bool InputCodeManager::matchesBinding(BindingName binding, InputCode pressed) const
{
    const InputCode bound = getBinding(binding);
    // A combined code is never reported as a press, so it is taken apart: Ctrl1 matches when
    // Digit1 is pressed while Ctrl, and no other modifier, is held.
    if (isModifiedKeyCombo(bound))
        return pressed == getBaseKeyOfCombo(bound) && checkModifier(getModifierOfCombo(bound));
    // An unmapped key arrives as Unknown too, so without the first test it would trigger every
    // unbound action. Held modifiers play no part for a plain key.
    return bound != InputCode::Unknown && bound == convertNumPadToNormal(pressed);
}

const char* InputCodeManager::getEditorBindingName(EditorBindingName binding)
{
    return EditorBindingSet::getName(binding);
}

const std::string& InputCodeManager::getEditorBinding(EditorBindingName binding) const
{
    return mEditorBindings.getBinding(binding);
}

std::string InputCodeManager::getEditorBindingByName(std::string_view name) const
{
    const auto binding = findBinding<EditorBindingName, EditorBindingSet>(name);
    // Returns a copy rather than a reference, since the empty string for an unknown name is a
    // temporary.
    return binding ? getEditorBinding(*binding) : "";
}

void InputCodeManager::setEditorBinding(EditorBindingName binding, const std::string& keyString)
{
    // The text is passed on unchecked; loadEditorKeyBindings() hands over either a normalized
    // string or the default.
    mEditorBindings.setBinding(binding, keyString);
}

const char* InputCodeManager::getSpecialBindingName(SpecialBindingName binding)
{
    return SpecialBindingSet::getName(binding);
}

const std::string& InputCodeManager::getSpecialBinding(SpecialBindingName binding) const
{
    return mSpecialBindings.getBinding(binding);
}

std::string InputCodeManager::getSpecialBindingByName(std::string_view name) const
{
    const auto binding = findBinding<SpecialBindingName, SpecialBindingSet>(name);
    return binding ? getSpecialBinding(*binding) : "";
}

void InputCodeManager::setSpecialBinding(SpecialBindingName binding, const std::string& keyString)
{
    mSpecialBindings.setBinding(binding, keyString);
}

}  // namespace Vorn
