// Which inputs are held down, and the key strings that describe such combinations.
#include "qor/base/log.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/input_code_manager.h"

#include <algorithm>
#include <bitset>

namespace Vorn {

namespace {

constexpr char KeySeparator = '+';

// One bit per code from 0 to 258. Combined codes such as CtrlM (263) have no bit; they are
// recognized from their parts.
std::bitset<PressableInputCodeCount> gHeld;

// The result follows the order of Modifiers and names each held modifier once.
Vector<InputCode> getHeldModifiers()
{
    Vector<InputCode> held;
    for (InputCode modifier : InputCodeManager::Modifiers)
        if (InputCodeManager::getState(modifier))
            held.push_back(modifier);
    return held;
}

// Compares as sets of equal size: the order of the arguments is irrelevant, but an extra held
// modifier makes it fail. With Ctrl and Shift down, asking for Ctrl alone gives false. Naming the
// same modifier twice can never match.
bool holdsExactly(const Vector<InputCode>& modifiers)
{
    return std::ranges::is_permutation(getHeldModifiers(), modifiers);
}

// InputCode::None may be passed in, as getState() answers false for codes beyond the bit set.
bool isHeldPlainKey(InputCode code)
{
    return InputCodeManager::isKeyboardKey(code) && !InputCodeManager::isModifier(code) &&
           InputCodeManager::getState(code);
}

InputCode findHeldPlainKey(InputCode preferred)
{
    if (isHeldPlainKey(preferred))
        return preferred;

    // Counts down from 258 to 0; the decrement sits in the test because an unsigned index can't go
    // below 0. The highest held code wins, so F1 (58) is chosen over A (11).
    for (U32 i = PressableInputCodeCount; i-- > 0;)
        if (const auto code = static_cast<InputCode>(i); isHeldPlainKey(code))
            return code;
    return InputCode::None;
}

std::string makeKeyString(const Vector<InputCode>& modifiers, InputCode key)
{
    std::string text;
    // Walking the fixed list instead of the argument puts the names in canonical order and drops
    // repeats: Shift, Ctrl, Ctrl with Z gives "Ctrl+Shift+Z".
    for (InputCode modifier : InputCodeManager::Modifiers) {
        if (modifiers.contains(modifier)) {
            text += InputCodeManager::inputCodeToString(modifier);
            text += KeySeparator;
        }
    }
    return text + InputCodeManager::inputCodeToString(key);
}

struct KeyStringParts
{
    Vector<std::string> modifierNames;
    InputCode key = InputCode::Unknown;
};

KeyStringParts splitKeyString(std::string_view text)
{
    KeyStringParts parts;
    splitString(text, parts.modifierNames, KeySeparator);
    // The last part is the key and whatever precedes it is a modifier name, still unchecked.
    // back() and pop_back() need splitString() to deliver at least one part.
    parts.key = InputCodeManager::stringToInputCode(parts.modifierNames.back());
    parts.modifierNames.pop_back();
    return parts;
}

}  // namespace

void InputCodeManager::resetStates()
{
    gHeld.reset();
}

void InputCodeManager::setState(InputCode code, bool isDown)
{
    if (toIndex(code) < gHeld.size())
        gHeld[toIndex(code)] = isDown;
}

bool InputCodeManager::getState(InputCode code)
{
    return toIndex(code) < gHeld.size() && gHeld[toIndex(code)];
}

void InputCodeManager::dumpKeyStates()
{
    for (U32 i = 0; i < gHeld.size(); i++)
        if (gHeld[i])
            Qor::logMessageAll("Key %s down", inputCodeToString(static_cast<InputCode>(i)));
}

bool InputCodeManager::checkModifier(InputCode modifier)
{
    // None needs its own branch: as a list entry it could never equal a held modifier.
    return modifier == InputCode::None ? holdsExactly({}) : holdsExactly({modifier});
}

bool InputCodeManager::checkModifier(InputCode modifier1, InputCode modifier2)
{
    return holdsExactly({modifier1, modifier2});
}

bool InputCodeManager::checkModifier(InputCode modifier1, InputCode modifier2, InputCode modifier3)
{
    return holdsExactly({modifier1, modifier2, modifier3});
}

std::string InputCodeManager::normalizeInputString(std::string_view text)
{
    const KeyStringParts parts = splitKeyString(text);
    // A modifier can't be the key, so "Ctrl+Shift" alone is refused.
    if (parts.key == InputCode::Unknown || isModifier(parts.key))
        return "";

    Vector<InputCode> modifiers;
    for (const std::string& name : parts.modifierNames) {
        modifiers.push_back(stringToInputCode(name));
        // A misspelled name has become Unknown by now, which is no modifier either, so one bad
        // part rejects the whole text.
        if (!isModifier(modifiers.back()))
            return "";
    }
    return makeKeyString(modifiers, parts.key);
}

bool InputCodeManager::isValidInputString(std::string_view text)
{
    const KeyStringParts parts = splitKeyString(text);

    // Ranks must rise strictly, so a repeated name fails just like one out of order. Starting at
    // -1 lets the modifier of rank 0 come first. The key's own spelling is not compared, only
    // looked up.
    S32 previousRank = -1;
    for (const std::string& name : parts.modifierNames) {
        const S32 rank = getModifierNames().indexOf(name);
        if (rank <= previousRank)
            return false;
        previousRank = rank;
    }
    return parts.key != InputCode::Unknown;
}

std::string InputCodeManager::getCurrentInputString(InputCode code)
{
    const InputCode key = findHeldPlainKey(code);
    // Modifiers held without another key give an empty string.
    return key == InputCode::None ? "" : makeKeyString(getHeldModifiers(), key);
}

}  // namespace Vorn
