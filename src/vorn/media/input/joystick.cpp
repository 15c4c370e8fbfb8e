// Finding and opening the device, and looking things up in the presets.

#include "vorn/media/input/joystick.h"

#include "qor/base/log.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"

#include <SDL.h>

#include <algorithm>

namespace Vorn {

namespace {

constexpr const char* OldLinuxDevice = "/dev/input/js0";

// The one device that is open, or null.
SDL_Joystick* gOpenDevice = nullptr;

void closeDevice()
{
    if (gOpenDevice)
        SDL_JoystickClose(gOpenDevice);
    gOpenDevice = nullptr;
}

/// Null when the player has chosen a number that no detected device has.
const std::string* findChosenDeviceName()
{
    const S32 index = InputCodeManager::getJoystickIndex();
    return Joystick::detectedJoystickNames.isValidIndex(index) ? &Joystick::detectedJoystickNames[index] : nullptr;
}

bool openChosenDevice()
{
    const S32 index = InputCodeManager::getJoystickIndex();
    // Players count from 1, so index 2 is shown as 3. Adding in unsigned arithmetic keeps even the
    // largest index from overflowing a signed value.
    const S32 displayNumber = static_cast<U32>(index) + 1;
    const std::string* name = findChosenDeviceName();

    // Makes SDL queue the device's changes as events, so it need not be polled.
    SDL_JoystickEventState(SDL_ENABLE);
    gOpenDevice = name ? SDL_JoystickOpen(index) : nullptr;
    if (!gOpenDevice) {
        Qor::logMessageAll("Error opening joystick %d [%s]", displayNumber, name ? name->c_str() : "");
        return false;
    }

    Qor::logMessageAll("Using joystick %d - %s", displayNumber, name->c_str());
    return true;
}

// The member pointer says whether to search by raw button or by raw axis. The position of the
// first match is the controller button: if entry 2 has sdlButton 7, raw button 7 gives 2.
U32 findMappedButton(U8 Joystick::ButtonInfo::*source, U8 rawNumber)
{
    const auto& buttons = Joystick::getSelectedPreset().buttonMappings;
    const auto found = std::ranges::find(buttons, rawNumber, source);
    // Entries without a source hold Unmapped themselves, so a raw number of that value would
    // otherwise match the first of them.
    if (rawNumber == Joystick::Unmapped || found == buttons.end())
        return Joystick::NoButton;
    return static_cast<U32>(found - buttons.begin());
}

}  // namespace

bool Joystick::initJoystick(GameSettings* settings)
{
    // A repeated call must not list the devices twice.
    detectedJoystickNames.clear();

    // Both give way to values that the player has put into the environment.
    SDL_setenv(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1", false);
    // SDL reads this hint while the joystick subsystem starts, so it has to be set before that.
    if (settings->getIniSettings()->joystickLinuxUseOldDeviceSystem)
        SDL_SetHint(SDL_HINT_JOYSTICK_DEVICE, OldLinuxDevice);

    // SDL counts initializations. Starting only when needed lets the single quit in
    // shutdownJoystick() match.
    if (!SDL_WasInit(SDL_INIT_JOYSTICK) && SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        Qor::logMessageAll("Unable to initialize the joystick subsystem");
        return false;
    }

    const S32 count = SDL_NumJoysticks();
    if (count <= 0)
        return false;

    Qor::logMessageAll("%d joystick(s) detected:", count);
    for (S32 i = 0; i < count; i++) {
        const char* name = SDL_JoystickNameForIndex(i);
        // A nameless device still gets an entry, because positions in this list must equal SDL's
        // device indices: openChosenDevice() uses one number for both.
        detectedJoystickNames.push_back(name ? name : "");
        Qor::logMessageAll("%d.) Autodetect string = \"%s\"", i + 1, detectedJoystickNames.back().c_str());
    }
    return true;
}

// The old device is closed first in every case. A result of true does not mean that a device is
// open, since keyboard mode also returns true.
bool Joystick::enableJoystick(GameSettings* settings, bool hasBeenOpenedBefore)
{
    closeDevice();
    if (SDL_NumJoysticks() <= 0)
        return false;

    // On the first call, keyboard mode counts as a choice only if the player always wants to start
    // in it. Otherwise the device is opened and the mode changes to joystick below.
    const bool keyboardWasChosen = hasBeenOpenedBefore || settings->getIniSettings()->alwaysStartInKeyboardMode;
    if (settings->getInputMode() == InputMode::Keyboard && keyboardWasChosen)
        return true;

    if (!openChosenDevice())
        return false;

    // Later calls leave the preset and input mode alone, so that reopening a device does not undo
    // the player's choices.
    if (!hasBeenOpenedBefore) {
        const std::string type = autodetectJoystick(settings);
        settings->getIniSettings()->settings.setValue("JoystickType", type);
        setSelectedPresetIndex(getJoystickIndex(type));
        settings->getInputCodeManager()->setInputMode(InputMode::Joystick);
    }
    return true;
}

void Joystick::shutdownJoystick()
{
    // The device has to be closed while its subsystem is still running.
    closeDevice();
    if (SDL_WasInit(SDL_INIT_JOYSTICK))
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

std::string Joystick::autodetectJoystick(GameSettings* settings)
{
    const std::string* name = findChosenDeviceName();
    if (!name)
        return NoJoystick;

    // Exact names are tried over all presets first, so that a precise preset wins even when a
    // looser one stands before it. A nameless device is kept from matching an empty search string.
    for (const JoystickInfo& preset : presets)
        if (!preset.isSearchStringSubstring && !name->empty() && preset.searchString == *name)
            return preset.identifier;

    // Both sides are lowered, so "USB Gamepad" matches the search string "gamepad". The first
    // matching preset wins.
    const std::string lowerCaseName = toLowerCase(*name);
    for (const JoystickInfo& preset : presets)
        if (preset.isSearchStringSubstring && lowerCaseName.find(toLowerCase(preset.searchString)) != std::string::npos)
            return preset.identifier;

    // With no match the player's current setting stands, and the lookup turns an unknown value
    // into the generic identifier.
    return getJoystickInfo(settings->getIniSettings()->settings.getValue<std::string>("JoystickType")).identifier;
}

S32 Joystick::getJoystickIndex(std::string_view identifier)
{
    const JoystickInfo* found = std::ranges::find(presets, identifier, &JoystickInfo::identifier);
    // Relies on the generic preset being last: with 5 presets, an unknown identifier gives 4.
    const S32 genericIndex = presets.size() - 1;
    return found == presets.end() ? genericIndex : static_cast<S32>(found - presets.begin());
}

// The reference points into the preset list, so it should not be kept across a reload.
const Joystick::JoystickInfo& Joystick::getJoystickInfo(std::string_view identifier)
{
    return presets[getJoystickIndex(identifier)];
}

// Appends in preset order without clearing, so positions equal preset indices only if the list was
// empty before.
void Joystick::getAllJoystickPrettyNames(Vector<std::string>& names)
{
    for (const JoystickInfo& preset : presets)
        names.push_back(preset.name);
}

void Joystick::setSelectedPresetIndex(U32 index)
{
    // No range check is made here, and getSelectedPreset() indexes with this value directly.
    selectedPresetIndex = index;
}

U32 Joystick::remapSdlButtonToJoystickButton(U8 rawButton)
{
    return findMappedButton(&ButtonInfo::sdlButton, rawButton);
}

U32 Joystick::remapSdlAxisToJoystickButton(U8 rawAxis)
{
    return findMappedButton(&ButtonInfo::rawAxis, rawAxis);
}

bool Joystick::isButtonDefined(U32 presetIndex, U32 button)
{
    QOR_ASSERT(button < ButtonCount, "Button index out of range!");
    const ButtonInfo& info = presets[presetIndex].buttonMappings[button];
    // Either source is enough. An entry with only a label or a shape counts as undefined.
    return info.sdlButton != Unmapped || info.rawAxis != Unmapped;
}

const Joystick::ButtonInfo* Joystick::findButton(U32 presetIndex, InputCode code)
{
    // The code must be that of a controller button, since isButtonDefined() asserts that the
    // resulting number is in range.
    const U32 button = InputCodeManager::inputCodeToControllerButton(code);
    return isButtonDefined(presetIndex, button) ? &presets[presetIndex].buttonMappings[button] : nullptr;
}

}  // namespace Vorn
