/*
 * Keeps the names and default keys of the bindable actions in constant tables, and the player's
 * current keys in arrays beside them. An enumerator's number is the index into both, so a table's
 * rows and its enumeration must keep the same order. The infoOf overloads read the tables and
 * slotOf reaches the current keys, both asserting the index first. Game actions hold one input
 * code, while editor and special actions hold a key string and share one class template.
 */
#include "vorn/core/config/binding_set.h"

#include "vorn/core/config/input_code_manager.h"

#include <algorithm>
#include <span>

namespace Vorn {

namespace {

// The joystick column may name keyboard keys as well: TeamChat is T in both modes.
struct GameBindingInfo
{
    const char* name;
    InputCode keyboardDefault;
    InputCode joystickDefault;
};

// These actions have one default, whatever the input mode.
struct KeyStringBindingInfo
{
    const char* name;
    const char* defaultKeys;
};

using enum InputCode;

// Each table is in the order of its enumeration.
constexpr GameBindingInfo GameBindings[] = {
    {"SelWeapon1", Digit1, Digit1},
    {"SelWeapon2", Digit2, Digit2},
    {"SelWeapon3", Digit3, Digit3},
    {"SelNextWeapon", E, Button1},
    {"SelNextWeapon2", MouseWheelUp, MouseWheelUp},
    {"SelPrevWeapon", MouseWheelDown, MouseWheelDown},
    {"ShowCmdrMap", C, Button2},
    {"TeamChat", T, T},
    {"GlobalChat", G, G},
    {"QuickChat", V, Button3},
    {"Command", Slash, Slash},
    {"ShowLoadoutMenu", Z, Button4},
    {"ActivateModule1", Space, Button7},
    {"ActivateModule2", MouseRight, Button6},
    {"Fire", MouseLeft, MouseLeft},
    {"DropItem", B, B},
    {"VoiceChat", R, R},
    {"ShipUp", W, Up},
    {"ShipDown", S, Down},
    {"ShipLeft", A, Left},
    {"ShipRight", D, Right},
    {"ShowScoreboard", Tab, Button5},
    {"Mission", F2, F2},
    {"ToggleRating", Equals, Equals},
    {"Help", F1, F1},
    {"OutOfGameChat", F5, F5},
    {"FPS", F6, F6},
    {"Diagnostics", F7, F7},
    {"LoadLoadoutPreset1", Alt1, Alt1},
    {"LoadLoadoutPreset2", Alt2, Alt2},
    {"LoadLoadoutPreset3", Alt3, Alt3},
    {"SaveLoadoutPreset1", Ctrl1, Ctrl1},
    {"SaveLoadoutPreset2", Ctrl2, Ctrl2},
    {"SaveLoadoutPreset3", Ctrl3, Ctrl3},
};

// The keys may repeat those of the game's table, since the two kinds of set are stored apart: E is
// ZoomIn here and SelNextWeapon there.
constexpr KeyStringBindingInfo EditorBindings[] = {
    {"FlipItemHorizontal", "H"},
    {"PasteSelection", "Ctrl+V"},
    {"FlipItemVertical", "V"},
    {"ReloadLevel", "Ctrl+Shift+L"},
    {"RedoAction", "Ctrl+Shift+Z"},
    {"UndoAction", "Ctrl+Z"},
    {"ResetView", "Z"},
    {"RunLevelgenScript", "Ctrl+K"},
    {"RotateCentroid", "Alt+R"},
    {"RotateOrigin", "Ctrl+Alt+R"},
    {"RotateSpinCCW", "R"},
    {"RotateSpinCW", "Shift+R"},
    {"RotateCCWOrigin", "Ctrl+R"},
    {"RotateCWOrigin", "Ctrl+Shift+R"},
    {"InsertGenItems", "Ctrl+I"},
    {"SaveLevel", "Ctrl+S"},
    {"ZoomIn", "E"},
    {"ZoomOut", "C"},
    {"JoinSelection", "J"},
    {"SelectEverything", "Ctrl+A"},
    {"ResizeSelection", "Ctrl+Shift+X"},
    {"CutSelection", "Ctrl+X"},
    {"CopySelection", "Ctrl+C"},
    {"GameParameterEditor", "F3"},
    {"TeamEditor", "F2"},
    {"PlaceNewTeleporter", "T"},
    {"PlaceNewSpeedZone", "P"},
    {"PlaceNewSpawn", "G"},
    {"PlaceNewSpybug", "Ctrl+Shift+B"},
    {"PlaceNewRepair", "B"},
    {"PlaceNewTurret", "Y"},
    {"PlaceNewMine", "M"},
    {"PlaceNewForcefield", "F"},
    {"NoSnapping", "Shift+Space"},
    {"NoGridSnapping", "Space"},
    {"PreviewMode", "Tab"},
    {"DockmodeItems", "F4"},
};

constexpr KeyStringBindingInfo SpecialBindings[] = {
    {"Screenshot_1", "PrntScrn"},
    {"Screenshot_2", "Ctrl+Q"},
};

// Count is the last enumerator's number plus one, so Screenshot_2, which is 1, gives 2. An action
// appended to an enumeration needs its Count in the header to name the new last one. Only the
// lengths are compared here: two swapped rows would still compile and give each action the other's
// name and keys.
static_assert(std::size(GameBindings) == BindingSet::Count);
static_assert(std::size(EditorBindings) == EditorBindingSet::Count);
static_assert(std::size(SpecialBindings) == SpecialBindingSet::Count);

const GameBindingInfo& infoOf(BindingName binding)
{
    const auto index = static_cast<U32>(binding);
    QOR_ASSERT(index < BindingSet::Count, "Invalid value for bindingName!");
    return GameBindings[index];
}

// The span carries the table's length, so tables of different sizes share this check. The index is
// unsigned and needs only an upper bound.
const KeyStringBindingInfo& entryOf(std::span<const KeyStringBindingInfo> table, U32 index)
{
    QOR_ASSERT(index < table.size(), "Invalid value for binding!");
    return table[index];
}

// The overloads let the class template write infoOf(binding) and get the right table from the
// enumeration's type.
const KeyStringBindingInfo& infoOf(EditorBindingName binding)
{
    return entryOf(EditorBindings, static_cast<U32>(binding));
}

const KeyStringBindingInfo& infoOf(SpecialBindingName binding)
{
    return entryOf(SpecialBindings, static_cast<U32>(binding));
}

// Serves the getters and the setters alike: with a const set the answer is a const reference,
// otherwise one that can be assigned through.
template <typename Slots, typename Name>
auto& slotOf(Slots& slots, Name binding)
{
    const auto index = static_cast<U32>(binding);
    QOR_ASSERT(index < slots.size(), "Invalid key binding!");
    return slots[index];
}

}  // namespace

const char* BindingSet::getName(BindingName binding)
{
    return infoOf(binding).name;
}

InputCode BindingSet::getDefault(BindingName binding, InputMode mode)
{
    const GameBindingInfo& info = infoOf(binding);
    // Any mode other than Keyboard gets the joystick's key.
    return mode == InputMode::Keyboard ? info.keyboardDefault : info.joystickDefault;
}

BindingSet::BindingSet()
{
    // Writes one code per table row without checking for room, which relies on the table's length
    // being equal to Count. A set meant for the joystick starts with these codes too, until
    // setBinding replaces them.
    std::ranges::transform(GameBindings, mCodes.begin(), &GameBindingInfo::keyboardDefault);
}

InputCode BindingSet::getBinding(BindingName binding) const
{
    return slotOf(mCodes, binding);
}

void BindingSet::setBinding(BindingName binding, InputCode code)
{
    // Other actions are not looked at, so two of them may hold the same code.
    slotOf(mCodes, binding) = code;
}

bool BindingSet::hasKeypad() const
{
    return std::ranges::any_of(mCodes, InputCodeManager::isKeypad);
}

template <typename Name, U32 BindingCount>
const char* KeyStringBindingSet<Name, BindingCount>::getName(Name binding)
{
    return infoOf(binding).name;
}

template <typename Name, U32 BindingCount>
const char* KeyStringBindingSet<Name, BindingCount>::getDefault(Name binding)
{
    return infoOf(binding).defaultKeys;
}

// Takes the defaults by index, so every slot has a key string before any settings are read.
template <typename Name, U32 BindingCount>
KeyStringBindingSet<Name, BindingCount>::KeyStringBindingSet()
{
    for (U32 i = 0; i < Count; i++)
        mKeyStrings[i] = getDefault(static_cast<Name>(i));
}

template <typename Name, U32 BindingCount>
const std::string& KeyStringBindingSet<Name, BindingCount>::getBinding(Name binding) const
{
    return slotOf(mKeyStrings, binding);
}

template <typename Name, U32 BindingCount>
void KeyStringBindingSet<Name, BindingCount>::setBinding(Name binding, const std::string& keyString)
{
    slotOf(mKeyStrings, binding) = keyString;
}

// The template's bodies are in this source file, so the versions other files link against have to
// be made here. A further enumeration needs its own infoOf overload above and a line here.
template class KeyStringBindingSet<EditorBindingName, EditorBindingSet::Count>;
template class KeyStringBindingSet<SpecialBindingName, SpecialBindingSet::Count>;

}  // namespace Vorn
