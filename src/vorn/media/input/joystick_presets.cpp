// Reading joystick_presets.ini.

#include "vorn/media/input/joystick.h"

#include "qor/base/log.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/core/config/ini_file.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>

namespace Vorn {

namespace {

using ButtonInfo = Joystick::ButtonInfo;
using JoystickInfo = Joystick::JoystickInfo;

// joinDir puts this after the settings' iniDir, so presets are read from the ini folder.
constexpr const char* PresetsFileName = "joystick_presets.ini";

// Each in the order of the values it names
constexpr std::string_view ButtonNames[Joystick::ButtonCount] = {
    "Button1",     "Button2",    "Button3",      "Button4",        "Button5",        "Button6",
    "Button7",     "Button8",    "Button9",      "Button10",       "Button11",       "Button12",
    "ButtonStart", "ButtonBack", "ButtonDPadUp", "ButtonDPadDown", "ButtonDPadLeft", "ButtonDPadRight",
};
// lookUp turns a position in this list into the enum value, so a name inserted in the middle
// shifts those after it: "Rect" stands at 1 and becomes ButtonShape value 1.
constexpr std::string_view ShapeNames[] = {
    "Round", "Rect", "SmallRect", "RoundedRect", "SmallRoundedRect", "HorizEllipse", "RightTriangle",
};
// Matched against a button's label rather than an entry of its own, so a preset asks for a drawn
// cross by labelling the button PSCROSS.
constexpr std::string_view SymbolNames[] = {
    "", "PSCIRCLE", "PSCROSS", "PSSQUARE", "PSTRIANGLE", "SMALLRIGHTTRIANGLE", "SMALLLEFTTRIANGLE",
};

constexpr std::pair<std::string_view, Color> NamedColors[] = {
    {"white", Colors::White},
    {"green", Colors::Green},
    {"blue", Colors::Blue},
    {"yellow", Colors::Yellow},
    {"cyan", Colors::Cyan},
    {"magenta", Colors::Magenta},
    {"black", Colors::Black},
    {"red", Colors::Red},
    {"paleRed", Colors::PaleRed},
    {"paleBlue", Colors::PaleBlue},
    {"palePurple", Colors::PalePurple},
    {"paleGreen", Color(0.5, 1, 0.5)},
};

constexpr std::pair<const char*, S32 JoystickInfo::*> AxisKeys[] = {
    {"MoveAxisLeftRight", &JoystickInfo::moveAxesLeftRightIndex},
    {"MoveAxisUpDown", &JoystickInfo::moveAxesUpDownIndex},
    {"ShootAxisLeftRight", &JoystickInfo::shootAxesLeftRightIndex},
    {"ShootAxisUpDown", &JoystickInfo::shootAxesUpDownIndex},
};

constexpr std::pair<const char*, U8 ButtonInfo::*> ButtonSources[] = {
    {"Raw", &ButtonInfo::sdlButton},
    {"Axis", &ButtonInfo::rawAxis},
};

constexpr U8 GenericNumberedButtons = 8;
constexpr U8 GenericBackButton = 9;
constexpr U8 GenericStartButton = 10;

// The match is exact, including case, and the result is the position cast to Value. The list must
// therefore follow the enum from 0 without gaps. A name that is not listed gives the fallback
// without a report.
template <typename Value>
Value lookUp(std::span<const std::string_view> names, std::string_view name, Value fallback)
{
    const auto found = std::ranges::find(names, name);
    return found == names.end() ? fallback : static_cast<Value>(found - names.begin());
}

/// Nothing unless the whole text is a decimal number that the type can hold.
template <typename Number>
std::optional<Number> parseNumber(std::string_view text)
{
    const std::string digits = trim(text);
    const char* const end = digits.data() + digits.size();
    Number value{};
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    // Both tests are needed: "12x" parses as 12 but stops before the end, while 300 is read to the
    // end but does not fit a U8. Empty text is an error too, so it never counts as zero.
    return error == std::errc() && stop == end ? std::optional(value) : std::nullopt;
}

/// Reads one section of the file, and reports what is wrong with it.
class PresetReader
{
public:
    PresetReader(const IniFile& file, S32 section, GameSettings& settings)
        : mFile(file), mSection(section), mSettings(settings)
    {}

    // A bad axis rejects the whole preset, while a bad button costs only that button, so a preset
    // with one faulty mapping is still offered.
    std::optional<JoystickInfo> read()
    {
        JoystickInfo preset;
        preset.identifier = mFile.getSectionName(mSection);
        preset.name = mFile.getValueByIndex(mSection, "Name");
        preset.searchString = mFile.getValueByIndex(mSection, "SearchString");
        preset.isSearchStringSubstring = mFile.getValueYNByIndex(mSection, "SearchStringIsSubstring");
        if (!readAxes(preset))
            return std::nullopt;

        // Only the prefix is tested here, so Name, SearchString and the axis keys pass by
        // silently, while an unknown key such as Button99 reaches readButton and is reported.
        for (S32 i = 0; i < mFile.getKeyCount(mSection); i++)
            if (const std::string key = mFile.getKeyName(mSection, i); key.starts_with("Button"))
                readButton(key, mFile.getValueByIndices(mSection, i), preset);
        return preset;
    }

private:
    bool readAxes(JoystickInfo& preset)
    {
        for (const auto& [key, axis] : AxisKeys) {
            const auto number = parseNumber<S32>(mFile.getValueByIndex(mSection, key));
            if (!number) {
                reportBadNumber(key);
                return false;
            }
            preset.*axis = *number;
        }
        return true;
    }

    // Fills a local ButtonInfo and stores it last, so that an early return leaves the preset's
    // mapping for this button as it was.
    void readButton(const std::string& key, std::string_view value, JoystickInfo& preset)
    {
        const U32 button = Joystick::stringToJoystickButton(key);
        if (button == Joystick::NoButton)
            return report("Joystick preset button not found: " + key);

        // Indexing the map yields an empty string for an entry that is not given. An unknown
        // colour or shape falls back to white or Round with no report.
        std::map<std::string, std::string> entries;
        parseKeyValuePairs(value, entries, ";", ":");

        ButtonInfo info;
        info.label = entries["Label"];
        info.color = Joystick::stringToColor(entries["Color"]);
        info.buttonShape = Joystick::buttonShapeStringToEnum(entries["Shape"]);
        info.buttonSymbol = Joystick::buttonSymbolStringToEnum(info.label);

        for (const auto& [entry, source] : ButtonSources) {
            // A blank source means Unmapped and is accepted. Text that is present must be a whole
            // number fitting a U8, or the button is dropped.
            const auto number = entries[entry].empty() ? Joystick::Unmapped : parseNumber<U8>(entries[entry]);
            if (!number)
                return reportBadNumber(key + " " + entry);
            info.*source = *number;
        }
        preset.buttonMappings[button] = info;
    }

    void reportBadNumber(const std::string& key)
    {
        report("Joystick preset " + mFile.getSectionName(mSection) + " needs a number for " + key);
    }

    void report(const std::string& message)
    {
        mSettings.addConfigurationError(message);
        // The message can hold text from the file, so it goes in as an argument: a percent sign in
        // a key would otherwise be read as a format.
        Qor::logMessage(Qor::LogConfigurationError, "%s", message.c_str());
    }

    const IniFile& mFile;
    S32 mSection;
    GameSettings& mSettings;
};

}  // namespace

Vector<JoystickInfo> Joystick::presets = {getGenericJoystickInfo()};

void Joystick::loadPresets(GameSettings* settings)
{
    IniFile file(joinDir(settings->getFolderManager()->iniDir, PresetsFileName));
    // A failure is only logged. The list is still rebuilt below and ends with the generic preset,
    // so there is one to select.
    if (!fileExists(file.getPath()) || !file.readFile())
        Qor::logMessage(Qor::LogWarning, "Cannot read the joystick presets in %s", file.getPath().c_str());

    presets.clear();
    for (S32 section = 0; section < file.getSectionCount(); section++)
        if (auto preset = PresetReader(file, section, *settings).read())
            presets.push_back(std::move(*preset));
    presets.push_back(getGenericJoystickInfo());

    // Looked up after the rebuild, since a rejected section shifts the index of every preset
    // behind it.
    setSelectedPresetIndex(
        getJoystickIndex(settings->getIniSettings()->settings.getValue<std::string>("JoystickType")));
}

JoystickInfo Joystick::getGenericJoystickInfo()
{
    JoystickInfo preset;
    preset.identifier = GenericJoystick;
    preset.name = "Generic Joystick";

    const auto map = [&preset](U32 button, U8 rawButton, S32 label) {
        preset.buttonMappings[button].sdlButton = rawButton;
        preset.buttonMappings[button].label = intToString(label);
    };
    for (U8 button = 0; button < GenericNumberedButtons; button++)
        map(button, button, button + 1);
    // These go by name because their positions differ from their raw numbers: ButtonBack is at 13
    // in ButtonNames but is raw button 9. Their labels are the raw numbers themselves, without the
    // 1 that the loop adds.
    map(stringToJoystickButton("ButtonBack"), GenericBackButton, GenericBackButton);
    map(stringToJoystickButton("ButtonStart"), GenericStartButton, GenericStartButton);
    return preset;
}

U32 Joystick::stringToJoystickButton(std::string_view name)
{
    return lookUp(ButtonNames, name, NoButton);
}

ButtonShape Joystick::buttonShapeStringToEnum(std::string_view name)
{
    return lookUp(ShapeNames, name, ButtonShape::Round);
}

// An ordinary label such as "A" gives None, which makes renderControllerButton write the label as
// text.
ButtonSymbol Joystick::buttonSymbolStringToEnum(std::string_view name)
{
    return lookUp(SymbolNames, name, ButtonSymbol::None);
}

// Unlike the other lookups this one ignores case, so "palered" finds paleRed.
Color Joystick::stringToColor(std::string_view name)
{
    for (const auto& [colorName, color] : NamedColors)
        if (stringsEqualNoCase(name, colorName))
            return color;
    return Colors::White;
}

}  // namespace Vorn
