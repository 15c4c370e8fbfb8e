#pragma once

#include "qor/base/vector.h"
#include "vorn/core/base/color.h"
#include "vorn/core/base/types.h"
#include "vorn/core/config/input_code_manager.h"
#include "vorn/media/input/button_style.h"

#include <array>
#include <string>
#include <string_view>

namespace Vorn {

class GameSettings;

/// Opens the player's game controller and describes it with a preset: which of its raw axes steer and aim, which raw
/// buttons are the game's controller buttons, and how those are drawn.
///
/// The device to open is InputCodeManager::getJoystickIndex(). There is always at least one preset, the generic one,
/// and it is the last. Main thread only.
class Joystick
{
public:
    using ButtonShape = Vorn::ButtonShape;
    using ButtonSymbol = Vorn::ButtonSymbol;

    /// Buttons 1 to 12, Start, Back and the four directions of the D-pad.
    static constexpr U32 ButtonCount = 18;
    static constexpr U32 NoButton = InputCodeManager::UnknownControllerButton;
    /// In place of a raw button or axis number.
    static constexpr U8 Unmapped = 254;
    static constexpr U32 RawAxisCount = 32;

    /// A steering axis does nothing below the first of these, and is at full strength above the second.
    static constexpr S32 lowerSensitivityThreshold = 4900;
    static constexpr S32 upperSensitivityThreshold = 30000;

    static constexpr const char* NoJoystick = "NoJoystick";
    static constexpr const char* GenericJoystick = "GenericJoystick";

    struct ButtonInfo
    {
        U8 sdlButton = Unmapped;
        U8 rawAxis = Unmapped;  ///< An axis, such as a trigger, that presses the button while it is positive.
        std::string label;
        Color color;
        ButtonShape buttonShape = ButtonShape::Round;
        ButtonSymbol buttonSymbol = ButtonSymbol::None;
    };

    /// One preset.
    struct JoystickInfo
    {
        std::string identifier;  ///< Its section in the presets file, and the value of the JoystickType setting.
        std::string name;        ///< Shown to the player.
        std::string searchString;
        /// Whether the device's name need only contain the search string, in any case, and not equal it.
        bool isSearchStringSubstring = false;
        S32 moveAxesLeftRightIndex = 0;
        S32 moveAxesUpDownIndex = 1;
        S32 shootAxesLeftRightIndex = 2;
        S32 shootAxesUpDownIndex = 3;
        std::array<ButtonInfo, ButtonCount> buttonMappings;
    };

    // Devices

    /// Looks for devices and returns whether there is one.
    static bool initJoystick(GameSettings* settings);

    /// Opens the chosen device. The first time it also selects the device's preset and switches to joystick mode.
    /// In keyboard mode nothing is opened, except the first time for a player who does not insist on the keyboard.
    static bool enableJoystick(GameSettings* settings, bool hasBeenOpenedBefore);
    static void shutdownJoystick();

    /// The identifier of the best preset for the chosen device, or NoJoystick.
    static std::string autodetectJoystick(GameSettings* settings);

    // Presets

    /// Reads joystick_presets.ini and selects the preset that the settings name. Faulty sections and entries are left
    /// out and become configuration errors.
    static void loadPresets(GameSettings* settings);
    static JoystickInfo getGenericJoystickInfo();

    /// An unknown identifier stands for the generic preset.
    static S32 getJoystickIndex(std::string_view identifier);
    static const JoystickInfo& getJoystickInfo(std::string_view identifier);
    static void getAllJoystickPrettyNames(Vector<std::string>& names);

    static void setSelectedPresetIndex(U32 index);
    static const JoystickInfo& getSelectedPreset() { return presets[selectedPresetIndex]; }

    /// The controller button that the selected preset gives to a raw button or axis, or NoButton.
    static U32 remapSdlButtonToJoystickButton(U8 rawButton);
    static U32 remapSdlAxisToJoystickButton(U8 rawAxis);

    static bool isButtonDefined(U32 presetIndex, U32 button);
    /// The preset's entry for the code of a controller button; null when it leaves that button undefined.
    static const ButtonInfo* findButton(U32 presetIndex, InputCode code);

    // The words of the presets file. An unknown one gives NoButton, Round, None and white.

    static U32 stringToJoystickButton(std::string_view name);
    static ButtonShape buttonShapeStringToEnum(std::string_view name);
    static ButtonSymbol buttonSymbolStringToEnum(std::string_view name);
    static Color stringToColor(std::string_view name);

    static Vector<JoystickInfo> presets;
    static inline U32 selectedPresetIndex = 0;
    static inline Vector<std::string> detectedJoystickNames;

    // What the device is doing, as the event dispatch last saw it

    static inline std::array<F32, RawAxisCount> rawAxesValues{};  ///< Each -1 to 1.
    static inline U32 buttonMask = 0;                             ///< A bit for each raw button that is down.
    static inline U32 axesKeyMask = 0;       ///< A bit for each stick direction that is beyond half deflection.
    static inline U32 hatInputCodeMask = 0;  ///< The hat's direction bits.
};

}  // namespace Vorn
