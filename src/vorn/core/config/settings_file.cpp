/*
 * Runs the loading and saving of all settings by calling the reader and writer of each group of
 * sections in a fixed order. A load replaces the file object's contents, hands the sections to
 * GameSettings, saves the completed file and then applies the command line. After a failed read
 * the file object is barred from writing, so that defaults can't replace a file that is merely
 * unreadable.
 */
#include "vorn/core/config/settings_file.h"

#include "qor/base/log.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/core/config/ini_file.h"
#include "vorn/core/config/key_binding_sections.h"
#include "vorn/core/config/key_sections.h"
#include "vorn/core/config/list_sections.h"
#include "vorn/core/config/password_vault.h"
#include "vorn/core/config/quick_chat.h"
#include "vorn/core/config/saved_passwords.h"

namespace Vorn {

namespace {

constexpr const char* KeyFileExtension = ".key";

constexpr const char* HeaderComment[] = {
    "Quarkblitz configuration file",
    "=============================",
    " This file is intended to be user-editable, but some settings here may be overwritten by the game.",
    " If you specify any cmd line parameters that conflict with these settings, the cmd line options will be used.",
    " First, some basic terminology:",
    " [section]",
    " key=value",
    "",
};

void writeHeaderComment(IniFile* ini)
{
    // A single existing line is enough to keep the standard header out, so repeated saves don't
    // pile up copies.
    if (ini->getHeaderCommentCount() > 0)
        return;
    for (const char* line : HeaderComment)
        ini->addHeaderComment(line);
}

/// Reading adds to what a file object holds, so each load starts from a new one.
bool readAfresh(IniFile* ini)
{
    // Takes over nothing but the path. The old contents are replaced after a successful read, so a
    // failure leaves them as they were.
    IniFile fresh(ini->getPath());
    if (fresh.readFile()) {
        *ini = std::move(fresh);
        return true;
    }

    Qor::logMessage(Qor::LogError, "Could not read %s; it is left as it is, and no settings will be saved",
                    ini->getPath().c_str());
    ini->forbidWriting();
    return false;
}

// Moves the sections into the settings. The default quick-chat groups don't enter the file object
// here; writeSections() adds them.
void loadSections(IniFile* ini, GameSettings* settings, bool isReload)
{
    loadKeySections(ini, settings);
    loadLoadoutPresets(ini, settings);
    loadPluginBindings(ini, settings->getIniSettings(), isReload);
    loadKeyBindings(ini, settings->getInputCodeManager());
    loadEditorKeyBindings(ini, settings->getInputCodeManager());
    loadSpecialKeyBindings(ini, settings->getInputCodeManager());
    loadConnectionSettings(ini, settings->getIniSettings());
    loadLevelSkipList(ini, settings);
    loadQuickChatMessages(ini);
    loadBanListFromIni(ini, settings->getBanList(), isReload);
}

/// In the order in which the sections stand in a new file.
void writeSections(IniFile* ini, GameSettings* settings)
{
    writeKeySection(ini, settings, "Host");
    writeRecentForeignServers(ini, settings->getIniSettings());
    writeLoadoutPresets(ini, settings);
    writeEditorPlugins(ini, settings->getIniSettings());
    writeConnections(ini, settings->getIniSettings());
    writeKeySection(ini, settings, "Effects");
    writeKeySection(ini, settings, "Sounds");
    writeKeySection(ini, settings, "Settings");
    writeLineWidth(ini);
    writeKeySection(ini, settings, "EditorSettings");
    writeKeySection(ini, settings, "Diagnostics");
    writeLevels(ini);
    writeLevelSkipList(ini, *settings->getLevelSkipList());
    writeKeySection(ini, settings, "Updater");
    writeKeySection(ini, settings, "Testing");
    // The passwords are in the file object already, not in the settings, so a temporary object is
    // enough to add the sections and protect plain entries.
    SavedPasswords(ini, settings->getPasswordVault()).writeSections();
    writeKeyBindings(ini, settings->getInputCodeManager());
    writeQuickChatMessages(ini);
    saveBanListToIni(ini, settings->getBanList());
}

}  // namespace

bool loadSettingsFromIni(IniFile* ini, GameSettings* settings)
{
    // Has to be found out before readAfresh(), which replaces the contents that are counted here.
    const bool isReload = ini->getSectionCount() > 0;
    const bool wasRead = readAfresh(ini);
    // The file object still holds the last save, which would undo every change made since.
    if (isReload && !wasRead)
        return false;

    // The key file stands beside the settings file: "game.ini" gives "game.key". The path must be
    // set before the save below, which uses the vault on the stored passwords.
    settings->getPasswordVault()->setKeyPath(stripExtension(ini->getPath()) + KeyFileExtension);
    loadSections(ini, settings, isReload);
    if (wasRead)
        saveSettingsToIni(ini, settings);
    // Comes after the save, so that values from the command line don't get into the file just
    // written.
    settings->applyCmdLineValues();
    return wasRead;
}

bool saveSettingsToIni(IniFile* ini, GameSettings* settings)
{
    writeHeaderComment(ini);
    writeSections(ini, settings);
    return writeSettingsFile(ini);
}

bool writeSettingsFile(const IniFile* ini)
{
    // An empty path counts as success and skips the write.
    if (ini->getPath().empty() || ini->writeFile())
        return true;
    Qor::logMessage(Qor::LogError, "Could not write %s; the settings were not saved", ini->getPath().c_str());
    return false;
}

}  // namespace Vorn
