/*
 * Moves lists between sections of the file object and the settings: loadout presets, editor
 * plugins, servers, skipped levels and bans. Most of them are stored as one value per key, where
 * the key names carry no meaning, so loading takes the values alone and writing hands out new
 * names under a common prefix. Presets differ, as their key gives the slot, and the always-ping
 * list is a single value separated by commas. A writer first sets the section's comment and then
 * its values; where old entries could linger, it removes them beforehand.
 */
#include "vorn/core/config/list_sections.h"

#include "qor/base/log.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/ban_list.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/core/config/ini_file.h"

#include <optional>

namespace Vorn {

namespace {

constexpr const char* PresetsSection = "LoadoutPresets";
constexpr const char* PluginsSection = "EditorPlugins";
constexpr const char* ConnectionsSection = "Connections";
constexpr const char* RecentServersSection = "RecentForeignServers";
constexpr const char* SkipListSection = "LevelSkipList";
constexpr const char* BanListSection = "ServerBanList";

constexpr const char* AlwaysPingKey = "AlwaysPingList";
constexpr const char* DefaultAlwaysPingList = "IP:Broadcast:28000";

// The key names are dropped here, so names that a user chose are not known when the list is
// written again.
Vector<std::string> readList(const IniFile* ini, const char* section)
{
    Vector<std::string> values;
    ini->getAllValues(section, values);
    return values;
}

// The result is a separate list of names, so callers can delete keys from the section while they
// go through it.
Vector<std::string> listKeys(const IniFile* ini, const char* section)
{
    Vector<std::string> keys;
    ini->getKeyNames(section, keys);
    return keys;
}

std::string getPresetKey(S32 index)
{
    // Slots count from 0 and keys from 1: slot 0 is stored as Preset1.
    return "Preset" + intToString(index + 1);
}

/// "key|script|help"
std::optional<PluginBinding> parsePluginBinding(const std::string& line)
{
    constexpr S32 HelpField = 2;
    Vector<std::string> fields;
    splitString(trim(line), fields, '|');
    // At least three fields are needed. "Ctrl+K|tool.lua" has two and is refused, while
    // "Ctrl+K|tool.lua|Draws a curve" is accepted.
    if (fields.size() <= HelpField)
        return std::nullopt;
    // Everything from the third field on goes into the help, so a further '|' in the help text
    // does not make the line invalid.
    return PluginBinding{fields[0], fields[1], concatenateWords(fields, HelpField)};
}

}  // namespace

// Loadout presets

void loadLoadoutPresets(const IniFile* ini, GameSettings* settings)
{
    for (S32 i = 0; i < GameSettings::LoadoutPresetCount; ++i) {
        const LoadoutTracker preset(ini->getValue(PresetsSection, getPresetKey(i)));
        // Without this test, a missing or misspelt entry would replace a preset that the settings
        // already hold.
        if (preset.isValid())
            settings->setLoadoutPreset(preset, i);
    }
}

void writeLoadoutPresets(IniFile* ini, const GameSettings* settings)
{
    const Vector<std::string> comment = {
        " Loadout presets are stored here.  You can manage these manually if you like, but it is usually easier",
        " to let the game do it for you.  Pressing Ctrl-1 will copy your current loadout into the first preset, etc.",
        " If you do choose to modify these, it is important to note that the modules come first, then the weapons.",
        " The order is the same as you would enter them when defining a loadout in-game.",
    };
    ini->describeSection(PresetsSection, comment);

    for (S32 i = 0; i < GameSettings::LoadoutPresetCount; ++i) {
        const LoadoutTracker preset = settings->getLoadoutPreset(i);
        // A slot without a valid preset writes nothing and deletes nothing, so an entry that the
        // file has under its key stays there.
        if (preset.isValid())
            ini->setValue(PresetsSection, getPresetKey(i), preset.toString(true));
    }
}

// Editor plugins

void loadPluginBindings(const IniFile* ini, IniSettings* settings, bool isReload)
{
    // The loop below only appends, so without this a reload would add every binding a second time.
    settings->pluginBindings.clear();
    for (const std::string& line : readList(ini, PluginsSection)) {
        // A line with too few fields is logged and skipped, and the lines after it are still read.
        // Both branches log the same text; they differ in whether this call limits the output,
        // which on the first load is left to others.
        if (const std::optional<PluginBinding> binding = parsePluginBinding(line))
            settings->pluginBindings.push_back(*binding);
        else if (isReload)
            Qor::logMessage(Qor::LogError, "Error parsing EditorPlugin defnition in INI: too few values (read: %s)",
                            line.c_str());
        else
            Qor::logBoundedElsewhere(
                Qor::LogError, "Error parsing EditorPlugin defnition in INI: too few values (read: %s)", line.c_str());
    }
    // The defaults come in only when no line at all was usable, be it that the section is empty or
    // that every line is malformed. One good line is enough to keep them out, so they are not
    // mixed with the user's own bindings.
    if (settings->pluginBindings.empty())
        settings->pluginBindings = getDefaultPluginBindings();
}

void writeEditorPlugins(IniFile* ini, const IniSettings* settings)
{
    const Vector<std::string> comment = {
        " Editor plugins are lua scripts that can add extra functionality to the editor.  You can specify",
        " here using the following format:",
        " Plugin1=Key1|ScriptName.lua|Script help string",
        " ... etc ...",
        " The names of the presets are not important, and can be changed. Key combos follow the general form of",
        " Ctrl+Alt+Shift+Meta+Super+key (omit unneeded modifiers, you can get correct Input Strings from the",
        " diagnostics screen).  Scripts should be stored in the plugins folder in the install directory. Please",
        " see the Quarkblitz wiki for details.",
    };
    ini->describeSection(PluginsSection, comment);

    // Malformed lines stay, for the user to mend.
    for (const std::string& key : listKeys(ini, PluginsSection))
        if (parsePluginBinding(ini->getValue(PluginsSection, key)))
            ini->deleteKey(PluginsSection, key);

    Vector<std::string> lines;
    // Puts the fields together in the order in which parsePluginBinding takes them apart. The
    // well-formed lines were deleted above, so a binding that is no longer in the settings does
    // not come back at the next load.
    for (const PluginBinding& binding : settings->pluginBindings)
        lines.push_back(binding.key + "|" + binding.script + "|" + binding.help);
    ini->setAllValues(PluginsSection, "Plugin", lines);
}

// Servers to contact

void loadConnectionSettings(const IniFile* ini, IniSettings* settings)
{
    // The default stands in for an absent key only. As the list then holds it, writeConnections
    // will put it into the file, where the user can see and change it.
    splitString(ini->getValue(ConnectionsSection, AlwaysPingKey, DefaultAlwaysPingList), settings->alwaysPingList, ',');
    settings->recentForeignServers = readList(ini, RecentServersSection);
}

void writeConnections(IniFile* ini, const IniSettings* settings)
{
    const Vector<std::string> comment = {
        " AlwaysPingList - Always try to contact these servers (comma separated list); Format: IP:IPAddress:Port",
        "                  Include 'IP:Broadcast:28000' to search LAN for local servers on default port",
    };
    ini->describeSection(ConnectionsSection, comment);
    // The separator has to be the one at which loadConnectionSettings splits the value.
    ini->setValue(ConnectionsSection, AlwaysPingKey, joinStrings(settings->alwaysPingList, ","));
}

void writeRecentForeignServers(IniFile* ini, const IniSettings* settings)
{
    const Vector<std::string> comment = {
        " This section contains a list of the most recent servers seen; used as a fallback if we can't reach the "
        "master",
        " Please be aware that this section will be automatically regenerated, and any changes you make will be "
        "overwritten",
    };
    ini->describeSection(RecentServersSection, comment);

    // Every old key goes first, whatever its name. Otherwise a server that has dropped out of the
    // list could be read back by the next load.
    for (const std::string& key : listKeys(ini, RecentServersSection))
        ini->deleteKey(RecentServersSection, key);
    ini->setAllValues(RecentServersSection, "Server", settings->recentForeignServers);
}

// Levels

void writeLevels(IniFile* ini)
{
    const Vector<std::string> comment = {
        " All levels in this section will be loaded when you host a game in Server mode.",
        " You can call the level keys anything you want (within reason), and the levels will be sorted",
        " by key name and will appear in that order, regardless of the order the items are listed in.",
        " Example:",
        " Level1=ctf.level",
        " Level2=zonecontrol.level",
        " ... etc ...",
        "This list can be overidden on the command line with the -leveldir, -rootdatadir, or -levels parameters.",
    };
    // No key is set or deleted here: the levels are for the host to list by hand.
    ini->describeSection("Levels", comment);
}

std::string toSkipListName(const std::string& levelName)
{
    // Lower case comes first so that an extension typed in capitals is found as well. With the
    // extension .level, both "CTF" and "CTF.LEVEL" become "ctf.level". A name already in this form
    // comes out unchanged, so it can pass through here repeatedly.
    const std::string name = toLowerCase(levelName);
    return name.find(LevelFileExtension) == std::string::npos ? name + LevelFileExtension : name;
}

// The names are taken as the file has them. They are brought into the stored form by
// writeLevelSkipList, not here, so a comparison has to pass them through toSkipListName.
void loadLevelSkipList(const IniFile* ini, GameSettings* settings)
{
    *settings->getLevelSkipList() = readList(ini, SkipListSection);
}

void writeLevelSkipList(IniFile* ini, const Vector<std::string>& levels)
{
    const Vector<std::string> comment = {
        " Levels listed here will be skipped and will NOT be loaded, even when they are specified in",
        " on the command line.  You can edit this section, but it is really intended for remote",
        " server management.  You will experience slightly better load times if you clean this section",
        " out from time to time.  The names of the keys are not important, and may be changed.",
        " Example:",
        " SkipLevel1=skip_me.level",
        " SkipLevel2=dont_load_me_either.level",
        " ... etc ...",
    };
    // Must come before the other steps, as it clears the whole section. Entries that are no longer
    // in the given list vanish with it, under whatever key they stood.
    ini->deleteSection(SkipListSection);
    ini->describeSection(SkipListSection, comment);

    Vector<std::string> names;
    for (const std::string& level : levels)
        names.push_back(toSkipListName(level));
    ini->setAllValues(SkipListSection, "SkipLevel", names);
}

// Bans

void loadBanListFromIni(const IniFile* ini, BanList* banList, bool isReload)
{
    // The lines go over unparsed: the ban list itself reads them, and is told whether this is a
    // reload.
    banList->loadBanList(readList(ini, BanListSection), isReload);
}

void saveBanListToIni(IniFile* ini, const BanList* banList)
{
    const std::string any = BanList::getWildcard();
    // Joins the parts of an example with the ban list's own delimiter. With the wildcard fetched
    // above, this keeps the help in step with the format if either is changed in BanList.
    const auto fields = [](const Vector<std::string>& texts) { return joinStrings(texts, BanList::getDelimiter()); };
    const Vector<std::string> comment = {
        " This section contains a list of bans that this dedicated server has enacted",
        " ",
        " Bans are in the following format:",
        fields({"   IP Address ", " nickname ", " Start time (ISO time format) ", " Duration in minutes "}),
        " ",
        " Examples:",
        "   BanItem0=" + fields({"192.0.2.10", "Flimbo", "20110131T123000", "30"}),
        "   BanItem1=" + fields({any, "Flimbo", "20110131T123000", "120"}),
        "   BanItem2=" + fields({"192.0.2.10", any, "20110131T123000", "30"}),
        " ",
        " Note: Wildcards (" + any + ") may be used for IP address and nickname",
        " ",
        " Note: ISO time format is in the following format: YYYYMMDDTHH24MISS",
        "   YYYY = four digit year, (e.g. 2011)",
        "     MM = month (01 - 12), (e.g. 01)",
        "     DD = day of the month, (e.g. 31)",
        "      T = Just a one character divider between date and time, (will always be T)",
        "   HH24 = hour of the day (0-23), (e.g. 12)",
        "     MI = minute of the hour, (e.g. 30)",
        "     SS = seconds of the minute, (e.g. 00) (we don't really care about these... yet)",
    };
    // The section is rebuilt from the ban list, so a line typed by hand survives only if the list
    // took it over when it was loaded. The deletion has to come first, or it would remove the new
    // entries.
    ini->deleteSection(BanListSection);
    ini->describeSection(BanListSection, comment);
    ini->setAllValues(BanListSection, "BanItem", banList->banListToStringList());
}

}  // namespace Vorn
