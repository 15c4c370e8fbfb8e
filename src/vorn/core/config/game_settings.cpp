/*
 * Holds the live configuration and keeps it in step with the INI files. Many values exist twice,
 * as the live member that the getters answer and as the copy in mIniSettings meant for the file,
 * so a setter decides whether a change lasts beyond this run. The skip list, the bans and the
 * saved passwords take a shorter path: they are put into mIniFile directly, and
 * writeSettingsFile() then writes it. Folders must be resolved before load(), which looks for both
 * files in iniDir.
 */
#include "vorn/core/config/game_settings.h"

#include "qor/base/log.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/ban_list.h"
#include "vorn/core/config/ini_file.h"
#include "vorn/core/config/input_code_manager.h"
#include "vorn/core/config/list_sections.h"
#include "vorn/core/config/password_vault.h"
#include "vorn/core/config/saved_passwords.h"
#include "vorn/core/config/settings_file.h"

namespace Vorn {

namespace {

using PasswordKind = SavedPasswords::Kind;

// Without `updateIni` the two values drift apart on purpose: the program uses the new one, and the
// INI copy keeps the old one for the file.
void setHostValue(std::string& live, std::string& iniCopy, const std::string& value, bool updateIni)
{
    live = value;
    if (updateIni)
        iniCopy = value;
}

// Accepts 0 to 2. The check comes before the cast, which would turn -1 into a huge index.
std::size_t checkPresetIndex(S32 index)
{
    QOR_ASSERT(index >= 0 && index < GameSettings::LoadoutPresetCount, "Preset index out of range!");
    return static_cast<std::size_t>(index);
}

}  // namespace

GameSettings::GameSettings()
    : mIniFile(std::make_unique<IniFile>()), mUserSettingsFile(std::make_unique<IniFile>()),
      mPasswordVault(std::make_unique<PasswordVault>()), mInputCodeManager(std::make_unique<InputCodeManager>()),
      mBanList(std::make_unique<BanList>())
{
    // Gives the folders a place beside the program until resolveDirs() applies the command line.
    mFolderManager.resolveDirsFromRoot(getExecutableDir());
}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs their full definitions.
GameSettings::~GameSettings() = default;

bool GameSettings::load()
{
    // The path is set on each load, so a changed iniDir takes effect, and later saves go to the
    // same file.
    mIniFile->setPath(joinDir(mFolderManager.iniDir, MainIniFileName));
    const bool wasRead = loadSettingsFromIni(mIniFile.get(), this);

    *mUserSettingsFile = IniFile(joinDir(mFolderManager.iniDir, UserSettingsFileName));
    // The object was just replaced by a new one, so nothing read by an earlier load() remains in
    // it. The outcome of this read does not affect the result, which speaks for the main file
    // alone.
    mUserSettingsFile->readFile();
    readUserSettings(mUserSettingsFile.get(), this);
    return wasRead;
}

bool GameSettings::save()
{
    return saveSettingsToIni(mIniFile.get(), this);
}

InputMode GameSettings::getInputMode() const
{
    return mInputCodeManager->getInputMode();
}

// Hosting

void GameSettings::setHostName(const std::string& name, bool updateIni)
{
    setHostValue(mHostName, mIniSettings.serverName, name, updateIni);
}

void GameSettings::setHostDescr(const std::string& description, bool updateIni)
{
    setHostValue(mHostDescr, mIniSettings.serverDescription, description, updateIni);
}

void GameSettings::setServerPassword(const std::string& password, bool updateIni)
{
    setHostValue(mServerPassword, mIniSettings.serverPassword, password, updateIni);
}

void GameSettings::setOwnerPassword(const std::string& password, bool updateIni)
{
    setHostValue(mOwnerPassword, mIniSettings.ownerPassword, password, updateIni);
}

void GameSettings::setAdminPassword(const std::string& password, bool updateIni)
{
    setHostValue(mAdminPassword, mIniSettings.adminPassword, password, updateIni);
}

void GameSettings::setLevelChangePassword(const std::string& password, bool updateIni)
{
    setHostValue(mLevelChangePassword, mIniSettings.levelChangePassword, password, updateIni);
}

void GameSettings::saveBanList()
{
    // The bans go into the IniFile first, since the next call is handed nothing but that object.
    saveBanListToIni(mIniFile.get(), mBanList.get());
    writeSettingsFile(mIniFile.get());
}

// The player

void GameSettings::updatePlayerName(const std::string& name)
{
    // The live name changes in either case; the test below only decides whether "LastName"
    // follows.
    mPlayerName = name;
    if (isPlayerNameFromCmdLine())
        return;
    mIniSettings.settings.setValue("LastName", name);
    save();
}

void GameSettings::setLoginCredentials(const std::string& name, const std::string& password, bool remember)
{
    // Set before the early return, so that this run uses the new login even when nothing is
    // remembered.
    mPlayerName = name;
    mPlayerPassword = password;

    // The command line's name is for this run only, and so is its password, unless the player saves them.
    if (!remember && isPlayerNameFromCmdLine() && name == getString(ParamId::Name))
        return;

    // The remembered password always belongs to the remembered name.
    mIniSettings.settings.setValue("LastName", name);
    // If Ann's password was remembered and Bob logs in without `remember`, "LastName" becomes Bob
    // and the password is emptied, so Ann's is not offered for Bob.
    mIniSettings.lastPassword = remember ? password : "";
    save();
}

// Copies what setLoginCredentials() remembered, so call that first. Switching off empties both
// copies but leaves the remembered name and password alone. Nothing is written here; that takes a
// save().
void GameSettings::setAutologin(bool autologin)
{
    mIniSettings.nickname = autologin ? mIniSettings.settings.getValue<std::string>("LastName") : "";
    mIniSettings.password = autologin ? mIniSettings.lastPassword : "";
}

// Levels

void GameSettings::resolveDirs()
{
    // The folder manager calls back for the folder options, so the command line must have been
    // read by now. The levels folder is not set here; that is left to resolveLevelDir().
    mFolderManager.resolveDirs(this);
}

Vector<std::string> GameSettings::getLevelList() const
{
    // Relies on resolveLevelDir() having set the folder, unless the command line names the levels.
    return getLevelList(mFolderManager.levelDir);
}

Vector<std::string> GameSettings::getLevelList(const std::string& folder) const
{
    // Levels named on the command line replace the folder's, and `folder` is then not read at all.
    // They still pass through the skip list below.
    const Vector<std::string> candidates =
        isCmdLineParamSpecified(ParamId::Levels) ? mCmdLine[ParamId::Levels] : findAllLevelFilesInFolder(folder);

    Vector<std::string> levels;
    for (const std::string& level : candidates) {
        // One line for each of the host's own skipped levels, written whole as the levels are listed.
        if (isLevelOnSkipList(level))
            Qor::logBoundedElsewhere(Qor::ServerFilter,
                                     "Loader skipping level %s listed in LevelSkipList (see INI file)", level.c_str());
        else
            levels.push_back(level);
    }
    return levels;
}

// Gives the index of the first match, or -1. Both sides are normalized at comparison time, so the
// list keeps its entries as they were written: "Arena" finds an entry "arena.level".
S32 GameSettings::findOnSkipList(const std::string& fileName) const
{
    const std::string wanted = toSkipListName(fileName);
    for (S32 i = 0; i < mLevelSkipList.size(); ++i)
        if (toSkipListName(mLevelSkipList[i]) == wanted)
            return i;
    return -1;
}

bool GameSettings::isLevelOnSkipList(const std::string& fileName) const
{
    return findOnSkipList(fileName) >= 0;
}

void GameSettings::addLevelToSkipList(const std::string& fileName)
{
    mLevelSkipList.push_back(fileName);
    saveLevelSkipList();
}

void GameSettings::removeLevelFromSkipList(const std::string& fileName)
{
    // A name that is not listed returns early and causes no write.
    const S32 index = findOnSkipList(fileName);
    if (index < 0)
        return;
    mLevelSkipList.erase(index);
    saveLevelSkipList();
}

// Public because getLevelSkipList() hands out the list itself; whoever edits it that way has to
// call this to store the change.
void GameSettings::saveLevelSkipList()
{
    writeLevelSkipList(mIniFile.get(), mLevelSkipList);
    writeSettingsFile(mIniFile.get());
}

// Passwords for other servers

SavedPasswords GameSettings::getSavedPasswords() const
{
    // Built anew for each call from pointers that this object owns, so the result must not outlive
    // it.
    return {mIniFile.get(), mPasswordVault.get()};
}

std::string GameSettings::getSavedServerPassword(const std::string& serverName) const
{
    return getSavedPasswords().get(PasswordKind::Server, serverName);
}

std::string GameSettings::getSavedOwnerPassword(const std::string& serverName) const
{
    return getSavedPasswords().get(PasswordKind::Owner, serverName);
}

std::string GameSettings::getSavedAdminPassword(const std::string& serverName) const
{
    return getSavedPasswords().get(PasswordKind::Admin, serverName);
}

std::string GameSettings::getSavedLevelChangePassword(const std::string& serverName) const
{
    return getSavedPasswords().get(PasswordKind::LevelChange, serverName);
}

void GameSettings::saveServerPassword(const std::string& serverName, const std::string& password)
{
    // Not followed by a write, unlike the role passwords. The entry waits in mIniFile until a
    // save(), a ban list change or the like writes that file.
    getSavedPasswords().save(PasswordKind::Server, serverName, password);
}

void GameSettings::saveOwnerPassword(const std::string& serverName, const std::string& password)
{
    // Store first, then write: the other way round, the file would lack the new password until the
    // next write.
    getSavedPasswords().save(PasswordKind::Owner, serverName, password);
    writeSettingsFile(mIniFile.get());
}

void GameSettings::saveAdminPassword(const std::string& serverName, const std::string& password)
{
    getSavedPasswords().save(PasswordKind::Admin, serverName, password);
    writeSettingsFile(mIniFile.get());
}

void GameSettings::saveLevelChangePassword(const std::string& serverName, const std::string& password)
{
    getSavedPasswords().save(PasswordKind::LevelChange, serverName, password);
    writeSettingsFile(mIniFile.get());
}

void GameSettings::forgetServerPassword(const std::string& serverName)
{
    // Until the next write the file on disk still has the old entry.
    getSavedPasswords().forget(PasswordKind::Server, serverName);
}

void GameSettings::forgetOwnerPassword(const std::string& serverName)
{
    getSavedPasswords().forget(PasswordKind::Owner, serverName);
    writeSettingsFile(mIniFile.get());
}

void GameSettings::forgetAdminPassword(const std::string& serverName)
{
    getSavedPasswords().forget(PasswordKind::Admin, serverName);
    writeSettingsFile(mIniFile.get());
}

void GameSettings::forgetLevelChangePassword(const std::string& serverName)
{
    getSavedPasswords().forget(PasswordKind::LevelChange, serverName);
    writeSettingsFile(mIniFile.get());
}

// Preferences

LoadoutTracker GameSettings::getLoadoutPreset(S32 index) const
{
    // Answers a copy, so a changed preset must be handed back through setLoadoutPreset().
    return mLoadoutPresets[checkPresetIndex(index)];
}

void GameSettings::setLoadoutPreset(const LoadoutTracker& loadout, S32 index)
{
    mLoadoutPresets[checkPresetIndex(index)] = loadout;
}

bool GameSettings::getShowInGameHelp() const
{
    return mIniSettings.settings.getValue<YesNo>("ShowInGameHelp") == YesNo::Yes;
}

void GameSettings::setShowInGameHelp(bool show)
{
    // Changes the setting in memory only; the file follows at the next save().
    mIniSettings.settings.setValue("ShowInGameHelp", show ? YesNo::Yes : YesNo::No);
}

void GameSettings::setQueryServerSortColumn(S32 column, bool ascending)
{
    mIniSettings.queryServerSortColumn = column;
    mIniSettings.queryServerSortAscending = ascending;
}

UserSettings* GameSettings::getUserSettings(const std::string& name)
{
    // All fields but the name start with their defaults, and they are dropped if the name already
    // has a record.
    return addUserSettings({.name = name});
}

UserSettings* GameSettings::addUserSettings(const UserSettings& userSettings)
{
    // try_emplace() leaves an existing record untouched and ignores the argument, so change a
    // stored record through the returned pointer. Adding further names does not invalidate that
    // pointer, because a std::map does not move its elements.
    return &mUserSettings.try_emplace(userSettings.name, userSettings).first->second;
}

void GameSettings::addConfigurationError(const std::string& message)
{
    // Messages are kept in order of arrival, repeated ones included.
    mConfigurationErrors.push_back(message);
}

}  // namespace Vorn
