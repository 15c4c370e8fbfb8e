// Settings that know their own place in the INI file and their text form, and are looked up by name.
#pragma once

#include "vorn/core/base/setting_enums.h"
#include "vorn/core/base/types.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace Vorn {

class AbstractSetting
{
public:
    AbstractSetting(std::string name, std::string iniKey, std::string iniSection, std::string comment);
    virtual ~AbstractSetting() = default;

    /// Never fails: every text stands for some value.
    virtual void setValueFromString(const std::string& text) = 0;
    virtual std::string getValueString() const = 0;
    virtual std::string getDefaultValueString() const = 0;

    const std::string& getName() const { return mName; }
    const std::string& getIniKey() const { return mIniKey; }
    const std::string& getIniSection() const { return mIniSection; }
    const std::string& getComment() const { return mComment; }

private:
    std::string mName;
    std::string mIniKey;
    std::string mIniSection;
    std::string mComment;
};

/// Exists for std::string, S32, U32, DisplayMode, YesNo, RelAbs and ColorEntryMode.
template <typename T>
class Setting final : public AbstractSetting
{
public:
    Setting(std::string name, T defaultValue, std::string iniKey, std::string iniSection, std::string comment);

    const T& getValue() const { return mValue; }
    void setValue(T value) { mValue = std::move(value); }

    void setValueFromString(const std::string& text) override;
    std::string getValueString() const override;
    std::string getDefaultValueString() const override;

private:
    const T mDefaultValue;
    T mValue;
};

/// Owns settings in the order added. Asking for an unknown name, or with the wrong type, is a fatal check.
class SettingsCollection
{
public:
    void add(std::unique_ptr<AbstractSetting> setting);

    AbstractSetting* getSetting(std::string_view name) const;
    Vector<AbstractSetting*> getSettingsInSection(std::string_view section) const;

    std::string getValueString(std::string_view name) const;
    std::string getDefaultValueString(std::string_view name) const;
    std::string getIniKey(std::string_view name) const;
    std::string getIniSection(std::string_view name) const;

    template <typename T>
    T getValue(std::string_view name) const
    {
        return getTypedSetting<T>(name).getValue();
    }

    template <typename T>
    void setValue(std::string_view name, T value)
    {
        getTypedSetting<T>(name).setValue(std::move(value));
    }

    void setValue(std::string_view name, const char* value) { setValue(name, std::string(value)); }

private:
    template <typename T>
    Setting<T>& getTypedSetting(std::string_view name) const
    {
        auto* setting = dynamic_cast<Setting<T>*>(getSetting(name));
        QOR_ASSERT(setting, "Expected setting!");
        return *setting;
    }

    std::map<std::string, S32, std::less<>> mIndexByName;
    Vector<std::unique_ptr<AbstractSetting>> mSettings;
};

}  // namespace Vorn
