#include "vorn/core/config/key_sections.h"

#include "qor/base/log.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/core/config/ini_file.h"
#include "vorn/core/config/ini_keys.h"
#include "vorn/core/config/line_width.h"
#include "vorn/core/config/password_vault.h"

#include <algorithm>

namespace Vorn {

namespace {

constexpr const char* LineWidthSection = "Settings";
constexpr const char* LineWidthKey = "LineWidth";
constexpr F32 MinStoredLineWidth = 0.5f;
constexpr F32 MaxStoredLineWidth = 5;

// Passwords

/// What is held in place of a password that cannot be decrypted.
std::string getStandIn(const IniKey& key, PasswordVault& vault)
{
    return key.secrecy == IniKey::Secrecy::HostPassword ? vault.getLockoutPassword() : "";
}

std::string revealPassword(const IniKey& key, const std::string& stored, GameSettings* settings)
{
    PasswordVault& vault = *settings->getPasswordVault();
    if (const std::optional<std::string> password = vault.reveal(stored))
        return *password;

    // A lost host password is also added to the configuration errors; for the other passwords the
    // log line is all.
    const bool locksOut = key.secrecy == IniKey::Secrecy::HostPassword;
    const std::string message =
        formatString("%s in %s cannot be decrypted; %s", key.name.c_str(), MainIniFileName,
                     locksOut ? "nobody is admitted until it is set again" : "please enter it again");
    Qor::logMessage(Qor::LogConfigurationError, "%s", message.c_str());
    if (locksOut)
        settings->addConfigurationError(message);
    return getStandIn(key, vault);
}

/// A value that cannot be decrypted stays until it is set anew: its key file may yet be restored.
void writePassword(IniFile* ini, const IniSection& section, const IniKey& key, GameSettings* settings)
{
    PasswordVault& vault = *settings->getPasswordVault();
    const std::string password = key.write(*settings->getIniSettings());
    const bool isIntact = vault.reveal(ini->getValue(section.name, key.name)).has_value();
    const bool isStandIn = password == getStandIn(key, vault) && !(isIntact && password.empty());
    if (!isStandIn)
        vault.store(ini, section.name, key.name, password);
}

// Comment blocks

/// Further lines of the help start under its first.
void addHelp(Vector<std::string>& lines, const std::string& name, std::string_view help)
{
    // For the name Port and two lines of help, the first line starts with " Port - " and the
    // second with eight spaces. Empty help adds no line, and a line break at its end adds no blank
    // one.
    std::string lead = " " + name + " - ";
    while (!help.empty()) {
        const std::size_t end = std::min(help.find('\n'), help.size());
        lines.push_back(lead + std::string(help.substr(0, end)));
        lead.assign(lead.size(), ' ');
        help.remove_prefix(std::min(end + 1, help.size()));
    }
}

Vector<std::string> makeCommentBlock(const IniSection& section, const Vector<AbstractSetting*>& typedSettings)
{
    Vector<std::string> lines = section.introduction;
    for (const AbstractSetting* setting : typedSettings)
        addHelp(lines, setting->getIniKey(), setting->getComment());

    // An entry that equals a key's name is replaced by that key's help. Other entries are copied
    // as they stand, so headings can be put between keys.
    for (const std::string& entry : section.commentLayout) {
        const IniKey* key = std::ranges::find(section.keys, entry, &IniKey::name);
        if (key != section.keys.end())
            addHelp(lines, key->name, key->help);
        else
            lines.push_back(entry);
    }

    // Keys that the layout leaves out follow at the end, so a new key shows its help even if
    // nobody adds it there.
    for (const IniKey& key : section.keys)
        if (!section.commentLayout.contains(key.name))
            addHelp(lines, key.name, key.help);
    return lines;
}

// Loading

void loadSection(const IniFile* ini, const IniSection& section, GameSettings* settings)
{
    IniSettings& values = *settings->getIniSettings();
    for (AbstractSetting* setting : values.settings.getSettingsInSection(section.name))
        setting->setValueFromString(
            ini->getValue(section.name, setting->getIniKey(), setting->getDefaultValueString()));

    for (const IniKey& key : section.keys) {
        if (!ini->hasKey(section.name, key.name))
            continue;
        const std::string text = ini->getValue(section.name, key.name);
        key.read(values, key.secrecy == IniKey::Secrecy::None ? text : revealPassword(key, text, settings));
    }
}

void loadLineWidth(const IniFile* ini)
{
    const F32 width = ini->getValueFloat(LineWidthSection, LineWidthKey);
    // Zero, negative numbers and NaN fail the test and give the initial width. There is no upper
    // limit here: 8 is accepted, though writeLineWidth would not store it.
    LineWidth::setStandard(width > 0 ? width : LineWidth::Initial);
}

}  // namespace

void loadKeySections(const IniFile* ini, GameSettings* settings)
{
    for (const IniSection& section : getIniSections())
        loadSection(ini, section, settings);
    loadLineWidth(ini);

    IniSettings& values = *settings->getIniSettings();
    // Has to follow the loop above, which puts the file's mode into WindowMode.
    values.previousDisplayMode = values.settings.getValue<DisplayMode>("WindowMode");
    values.musicDisabledByCommandLine = settings->isCmdLineParamSpecified(ParamId::NoMusic);
}

void writeKeySection(IniFile* ini, GameSettings* settings, std::string_view name)
{
    const IniSection& section = getIniSection(name);
    const IniSettings& values = *settings->getIniSettings();
    const Vector<AbstractSetting*> typedSettings = values.settings.getSettingsInSection(name);

    ini->describeSection(name, makeCommentBlock(section, typedSettings));
    for (const AbstractSetting* setting : typedSettings)
        ini->setValue(name, setting->getIniKey(), setting->getValueString());

    for (const IniKey& key : section.keys) {
        if (key.secrecy == IniKey::Secrecy::None)
            ini->setValue(name, key.name, key.write(values));
        else
            writePassword(ini, section, key, settings);
    }
}

void writeLineWidth(IniFile* ini)
{
    const F32 width = LineWidth::standard();
    // Both limits are included. Outside them nothing is written, so the file keeps the width it
    // had.
    if (width >= MinStoredLineWidth && width <= MaxStoredLineWidth)
        ini->setValueFloat(LineWidthSection, LineWidthKey, width);
}

}  // namespace Vorn
