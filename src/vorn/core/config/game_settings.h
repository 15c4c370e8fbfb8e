#pragma once

#include "vorn/core/base/types.h"
#include "vorn/core/catalog/loadout_tracker.h"
#include "vorn/core/config/cmd_line_params.h"
#include "vorn/core/config/folder_manager.h"
#include "vorn/core/config/ini_settings.h"
#include "vorn/core/config/input_code.h"
#include "vorn/core/config/user_settings.h"

#include <map>
#include <memory>
#include <string>

namespace Vorn {

class BanList;
class IniFile;
class InputCodeManager;
class PasswordVault;
class SavedPasswords;

inline constexpr const char* MainIniFileName = "quarkblitz.ini";
inline constexpr const char* UserSettingsFileName = "usersettings.ini";

enum class SettingSource
{
    Ini,
    CmdLine
};

/// All configuration of the running program. A value comes from the command line if that gives one, else from the
/// INI file, else from its default.
///
/// Start-up calls readCmdLineParams(), resolveDirs() and load(), in this order. Until load() the settings hold their
/// defaults and belong to no file, so that saving does nothing.
class GameSettings
{
public:
    static constexpr S32 LoadoutPresetCount = 3;
    static constexpr U32 MaxPlayers = 127;
    static constexpr U16 DefaultGamePort = 28000;

    GameSettings();
    ~GameSettings();
    GameSettings(const GameSettings&) = delete;
    GameSettings& operator=(const GameSettings&) = delete;

    // The files

    /// Reads the main and the per-user file from the INI folder. Call it again to take in an edited file.
    /// False, and logged, when the main file exists but cannot be read.
    bool load();
    /// Writes every setting to the main file. Logs a failure.
    bool save();

    IniFile* getIniFile() { return mIniFile.get(); }
    IniFile* getUserSettingsFile() { return mUserSettingsFile.get(); }
    PasswordVault* getPasswordVault() { return mPasswordVault.get(); }

    // The parts; never null

    IniSettings* getIniSettings() { return &mIniSettings; }
    const IniSettings* getIniSettings() const { return &mIniSettings; }
    FolderManager* getFolderManager() { return &mFolderManager; }
    const FolderManager* getFolderManager() const { return &mFolderManager; }
    InputCodeManager* getInputCodeManager() const { return mInputCodeManager.get(); }
    BanList* getBanList() const { return mBanList.get(); }
    InputMode getInputMode() const;

    // The command line

    CmdLineValues& getCmdLineValues() { return mCmdLine; }
    const CmdLineValues& getCmdLineValues() const { return mCmdLine; }
    bool isCmdLineParamSpecified(ParamId id) const { return !mCmdLine[id].empty(); }
    /// The option's first value; "" or 0 when it is absent or no 32-bit number.
    std::string getString(ParamId id) const;
    U32 getU32(ParamId id) const;
    F32 getF32(ParamId id) const;

    /// Lays the command line over the INI values; loading ends with this.
    void applyCmdLineValues();

    bool isDedicated() const { return isCmdLineParamSpecified(ParamId::Dedicated); }
    bool isForceUpdate() const { return isCmdLineParamSpecified(ParamId::ForceUpdate); }
    /// DISPLAY_MODE_UNKNOWN when no option names one.
    DisplayMode getCmdLineDisplayMode() const;
    F32 getSimulatedLoss() const;
    U32 getSimulatedLag() const;
    U32 getSimulatedStutter() const;

    // Hosting. With `updateIni` the value also reaches the file, at the next save().

    std::string getHostName() const { return mHostName; }
    std::string getHostDescr() const { return mHostDescr; }
    std::string getServerPassword() const { return mServerPassword; }
    std::string getOwnerPassword() const { return mOwnerPassword; }
    std::string getAdminPassword() const { return mAdminPassword; }
    std::string getLevelChangePassword() const { return mLevelChangePassword; }
    void setHostName(const std::string& name, bool updateIni);
    void setHostDescr(const std::string& description, bool updateIni);
    void setServerPassword(const std::string& password, bool updateIni);
    void setOwnerPassword(const std::string& password, bool updateIni);
    void setAdminPassword(const std::string& password, bool updateIni);
    void setLevelChangePassword(const std::string& password, bool updateIni);

    std::string getHostAddress() const;
    U32 getMaxPlayers() const;

    // The player

    std::string getPlayerName() const { return mPlayerName; }
    std::string getPlayerPassword() const { return mPlayerPassword; }
    std::string getDefaultName() const { return mIniSettings.defaultName; }
    /// Whether the player has to be asked for a name.
    bool isPlayerNameUnset() const;
    /// Also remembers the name for the next run, unless this run's name came from the command line.
    void updatePlayerName(const std::string& name);
    /// Unless the name is the command line's, remembers it for the next run, with the password when asked to and with
    /// none otherwise.
    void setLoginCredentials(const std::string& name, const std::string& password, bool remember);
    /// Whether the next run logs in with the remembered name and password without asking.
    void setAutologin(bool autologin);

    // Master servers

    Vector<std::string>* getMasterServerList() { return &mMasterServerList; }
    /// Remembers the list's present order, unless it came from the command line.
    void saveMasterAddressListInIni();

    // Folders and levels

    void resolveDirs();
    /// The folder options as given; "" where there is none.
    FolderManager getCmdLineFolderManager() const;
    std::string getLevelDir(SettingSource source) const;

    std::string getPlaylistFile() const { return getString(ParamId::Playlist); }
    bool isUsingPlaylist() const { return !getPlaylistFile().empty(); }
    /// The levels named on the command line, or else those in the levels folder, less the skip list.
    Vector<std::string> getLevelList() const;
    Vector<std::string> getLevelList(const std::string& folder) const;

    /// Names on the skip list match in any case, with or without ".level". Adding and removing write the file.
    Vector<std::string>* getLevelSkipList() { return &mLevelSkipList; }
    bool isLevelOnSkipList(const std::string& fileName) const;
    void addLevelToSkipList(const std::string& fileName);
    void removeLevelFromSkipList(const std::string& fileName);
    void saveLevelSkipList();

    /// Writes the bans to the file.
    void saveBanList();

    // Passwords that the player has used on other servers; "" when there is none. Those of the roles are written to
    // the file at once, the one for joining with the next write.

    std::string getSavedServerPassword(const std::string& serverName) const;
    std::string getSavedOwnerPassword(const std::string& serverName) const;
    std::string getSavedAdminPassword(const std::string& serverName) const;
    std::string getSavedLevelChangePassword(const std::string& serverName) const;
    void saveServerPassword(const std::string& serverName, const std::string& password);
    void saveOwnerPassword(const std::string& serverName, const std::string& password);
    void saveAdminPassword(const std::string& serverName, const std::string& password);
    void saveLevelChangePassword(const std::string& serverName, const std::string& password);
    void forgetServerPassword(const std::string& serverName);
    void forgetOwnerPassword(const std::string& serverName);
    void forgetAdminPassword(const std::string& serverName);
    void forgetLevelChangePassword(const std::string& serverName);

    // Preferences

    LoadoutTracker getLoadoutPreset(S32 index) const;
    void setLoadoutPreset(const LoadoutTracker& loadout, S32 index);

    bool getShowInGameHelp() const;
    void setShowInGameHelp(bool show);

    S32 getQueryServerSortColumn() const { return mIniSettings.queryServerSortColumn; }
    bool getQueryServerSortAscending() const { return mIniSettings.queryServerSortAscending; }
    void setQueryServerSortColumn(S32 column, bool ascending);

    const Color& getWallFillColor() const { return mIniSettings.wallFillColor; }
    const Color& getWallOutlineColor() const { return mIniSettings.wallOutlineColor; }

    /// Makes an empty record for a name that has none.
    UserSettings* getUserSettings(const std::string& name);
    /// A name that has a record keeps it. Answers the stored record.
    UserSettings* addUserSettings(const UserSettings& userSettings);

    // Problems to show the player once the window is up

    void addConfigurationError(const std::string& message);
    const Vector<std::string>& getConfigurationErrors() const { return mConfigurationErrors; }

private:
    void applyHostOptions();
    void applyPlayerOptions();
    void applyWindowOptions();
    bool isPlayerNameFromCmdLine() const;
    S32 findOnSkipList(const std::string& fileName) const;
    SavedPasswords getSavedPasswords() const;

    std::string mHostName;
    std::string mHostDescr;
    std::string mServerPassword;
    std::string mOwnerPassword;
    std::string mAdminPassword;
    std::string mLevelChangePassword;
    std::string mPlayerName;
    std::string mPlayerPassword;

    CmdLineValues mCmdLine;
    IniSettings mIniSettings;
    FolderManager mFolderManager;
    std::unique_ptr<IniFile> mIniFile;
    std::unique_ptr<IniFile> mUserSettingsFile;
    std::unique_ptr<PasswordVault> mPasswordVault;
    std::unique_ptr<InputCodeManager> mInputCodeManager;
    std::unique_ptr<BanList> mBanList;

    Vector<std::string> mMasterServerList;
    Vector<std::string> mLevelSkipList;
    std::array<LoadoutTracker, LoadoutPresetCount> mLoadoutPresets;
    std::map<std::string, UserSettings> mUserSettings;
    Vector<std::string> mConfigurationErrors;
};

using GameSettingsPtr = std::shared_ptr<GameSettings>;

}  // namespace Vorn
