/// The actions that a player can bind, and the sets that hold a key for each of them.
/// An enumerator is spelled as the action's key in the settings file.
#pragma once

#include "vorn/core/config/input_code.h"

#include <array>
#include <string>

namespace Vorn {

enum class BindingName : U8
{
    SelWeapon1,
    SelWeapon2,
    SelWeapon3,
    SelNextWeapon,
    SelNextWeapon2,
    SelPrevWeapon,
    ShowCmdrMap,
    TeamChat,
    GlobalChat,
    QuickChat,
    Command,
    ShowLoadoutMenu,
    ActivateModule1,
    ActivateModule2,
    Fire,
    DropItem,
    VoiceChat,
    ShipUp,
    ShipDown,
    ShipLeft,
    ShipRight,
    ShowScoreboard,
    Mission,
    ToggleRating,
    Help,
    OutOfGameChat,
    FPS,
    Diagnostics,
    LoadLoadoutPreset1,
    LoadLoadoutPreset2,
    LoadLoadoutPreset3,
    SaveLoadoutPreset1,
    SaveLoadoutPreset2,
    SaveLoadoutPreset3,
};

enum class EditorBindingName : U8
{
    FlipItemHorizontal,
    PasteSelection,
    FlipItemVertical,
    ReloadLevel,
    RedoAction,
    UndoAction,
    ResetView,
    RunLevelgenScript,
    RotateCentroid,
    RotateOrigin,
    RotateSpinCCW,
    RotateSpinCW,
    RotateCCWOrigin,
    RotateCWOrigin,
    InsertGenItems,
    SaveLevel,
    ZoomIn,
    ZoomOut,
    JoinSelection,
    SelectEverything,
    ResizeSelection,
    CutSelection,
    CopySelection,
    GameParameterEditor,
    TeamEditor,
    PlaceNewTeleporter,
    PlaceNewSpeedZone,
    PlaceNewSpawn,
    PlaceNewSpybug,
    PlaceNewRepair,
    PlaceNewTurret,
    PlaceNewMine,
    PlaceNewForcefield,
    NoSnapping,
    NoGridSnapping,
    PreviewMode,
    DockmodeItems,
};

enum class SpecialBindingName : U8
{
    Screenshot_1,
    Screenshot_2
};

/// The game's actions for one input mode, each bound to one input code.
class BindingSet
{
public:
    static constexpr U32 Count = static_cast<U32>(BindingName::SaveLoadoutPreset3) + 1;

    static const char* getName(BindingName binding);
    static InputCode getDefault(BindingName binding, InputMode mode);

    /// Starts with the keyboard defaults.
    BindingSet();

    InputCode getBinding(BindingName binding) const;
    void setBinding(BindingName binding, InputCode code);
    bool hasKeypad() const;

private:
    std::array<InputCode, Count> mCodes;
};

/// Actions bound to key strings such as "Ctrl+Shift+Z"; starts with the defaults.
template <typename Name, U32 BindingCount>
class KeyStringBindingSet
{
public:
    static constexpr U32 Count = BindingCount;

    static const char* getName(Name binding);
    static const char* getDefault(Name binding);

    KeyStringBindingSet();

    const std::string& getBinding(Name binding) const;
    void setBinding(Name binding, const std::string& keyString);

private:
    std::array<std::string, Count> mKeyStrings;
};

using EditorBindingSet = KeyStringBindingSet<EditorBindingName, static_cast<U32>(EditorBindingName::DockmodeItems) + 1>;

/// Keys that work on every screen.
using SpecialBindingSet =
    KeyStringBindingSet<SpecialBindingName, static_cast<U32>(SpecialBindingName::Screenshot_2) + 1>;

}  // namespace Vorn
