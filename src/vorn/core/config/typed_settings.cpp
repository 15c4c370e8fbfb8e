/*
 * Converts settings between typed values and INI text, and keeps them in a collection that finds
 * them by name. Setting<T> leaves the conversion to the parse() and toText() overloads, which are
 * chosen by the type of the value. The collection holds the settings in a list, with a map from
 * name to list position, and its text getters all go through getSetting().
 */
#include "vorn/core/config/typed_settings.h"

#include "vorn/core/base/string_utils.h"

#include <initializer_list>

namespace Vorn {

namespace {

/// The choice that the text spells, in any case.
template <typename Enum>
Enum parseChoice(const std::string& text, std::initializer_list<Enum> choices, Enum otherwise)
{
    // The fallback needs no place in the list: its own spelling matches nothing here and ends up
    // at it anyway, as do empty and unknown texts.
    for (const Enum choice : choices)
        if (stringsEqualNoCase(text, toString(choice)))
            return choice;
    return otherwise;
}

void parse(const std::string& text, std::string& value)
{
    value = text;
}

void parse(const std::string& text, S32& value)
{
    value = stringToInt(text);
}

void parse(const std::string& text, U32& value)
{
    // Goes through the signed value: "-1" becomes 4294967295, which toText() writes as "-1" again.
    value = static_cast<U32>(stringToInt(text));
}

void parse(const std::string& text, DisplayMode& value)
{
    value = parseChoice(text, {DISPLAY_MODE_FULL_SCREEN_STRETCHED, DISPLAY_MODE_FULL_SCREEN_UNSTRETCHED},
                        DISPLAY_MODE_WINDOWED);
}

void parse(const std::string& text, YesNo& value)
{
    // Anything that does not spell Yes, an empty text included, is No.
    value = parseChoice(text, {YesNo::Yes}, YesNo::No);
}

void parse(const std::string& text, RelAbs& value)
{
    value = parseChoice(text, {RelAbs::Relative}, RelAbs::Absolute);
}

void parse(const std::string& text, ColorEntryMode& value)
{
    value = parseChoice(text, {ColorEntryMode::RGB255, ColorEntryMode::RGBHEX}, ColorEntryMode::RGB100);
}

template <typename T>
std::string toText(const T& value)
{
    return toString(value);
}

/// Written as signed, the way it is read, so that every value comes back.
std::string toText(U32 value)
{
    return toString(static_cast<S32>(value));
}

}  // namespace

AbstractSetting::AbstractSetting(std::string name, std::string iniKey, std::string iniSection, std::string comment)
    : mName(std::move(name)), mIniKey(std::move(iniKey)), mIniSection(std::move(iniSection)),
      mComment(std::move(comment))
{}

// The value is copied from the stored default, not from the parameter, which has been moved from
// by then. This needs mDefaultValue to be declared ahead of mValue.
template <typename T>
Setting<T>::Setting(std::string name, T defaultValue, std::string iniKey, std::string iniSection, std::string comment)
    : AbstractSetting(std::move(name), std::move(iniKey), std::move(iniSection), std::move(comment)),
      mDefaultValue(std::move(defaultValue)), mValue(mDefaultValue)
{}

template <typename T>
void Setting<T>::setValueFromString(const std::string& text)
{
    parse(text, mValue);
}

template <typename T>
std::string Setting<T>::getValueString() const
{
    return toText(mValue);
}

template <typename T>
std::string Setting<T>::getDefaultValueString() const
{
    return toText(mDefaultValue);
}

// The member templates are defined in this file, so other files can link against these types
// alone. A new type needs a line here, a parse() overload and a toString().
template class Setting<std::string>;
template class Setting<S32>;
template class Setting<U32>;
template class Setting<DisplayMode>;
template class Setting<YesNo>;
template class Setting<RelAbs>;
template class Setting<ColorEntryMode>;

// The size before the append is the new setting's position, and the name is read before the
// pointer is moved away. If a name is added again, lookups find the later setting, while the
// section list holds both.
void SettingsCollection::add(std::unique_ptr<AbstractSetting> setting)
{
    mIndexByName[setting->getName()] = mSettings.size();
    mSettings.push_back(std::move(setting));
}

// The collection keeps ownership. The pointer survives later additions, since growing the list
// moves the owning pointers and not the settings.
AbstractSetting* SettingsCollection::getSetting(std::string_view name) const
{
    const auto found = mIndexByName.find(name);
    QOR_ASSERT(found != mIndexByName.end(), "Setting with specified name not found!");
    return mSettings[found->second].get();
}

// Walks the whole list, so the result is in the order of adding. The section name must match in
// case; an unknown one gives an empty list.
Vector<AbstractSetting*> SettingsCollection::getSettingsInSection(std::string_view section) const
{
    Vector<AbstractSetting*> found;
    for (const auto& setting : mSettings)
        if (setting->getIniSection() == section)
            found.push_back(setting.get());
    return found;
}

std::string SettingsCollection::getValueString(std::string_view name) const
{
    return getSetting(name)->getValueString();
}

std::string SettingsCollection::getDefaultValueString(std::string_view name) const
{
    return getSetting(name)->getDefaultValueString();
}

std::string SettingsCollection::getIniKey(std::string_view name) const
{
    return getSetting(name)->getIniKey();
}

std::string SettingsCollection::getIniSection(std::string_view name) const
{
    return getSetting(name)->getIniSection();
}

}  // namespace Vorn
