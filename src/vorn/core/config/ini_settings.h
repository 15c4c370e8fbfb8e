#pragma once

#include "vorn/core/base/color.h"
#include "vorn/core/base/types.h"
#include "vorn/core/config/typed_settings.h"

#include <string>

namespace Vorn {

/// No master server comes with the game, so none is contacted until the player or the host names one.
inline constexpr const char* DefaultMasterServerList = "";

enum SfxSet
{
    SfxClassic,
    SfxModern
};

/// A key combination that runs a script in the level editor.
struct PluginBinding
{
    std::string key;
    std::string script;
    std::string help;

    bool operator==(const PluginBinding&) const = default;
};

const Vector<PluginBinding>& getDefaultPluginBindings();

/// Limits a volume to 0..1.
F32 clampVolume(F32 volume);

/// The values of the main settings file. ini_keys.cpp gives each its key, default, limits and explanation.
///
/// Passwords are held as typed and protected only on their way to the file. For what the command line can override
/// (names, passwords, the player limit) ask GameSettings instead.
struct IniSettings
{
    /// Every value starts at its default.
    IniSettings();

    /// 0 while the command line has switched music off.
    F32 getMusicVolume() const { return musicDisabledByCommandLine ? 0 : musicVolume; }
    F32 getRawMusicVolume() const { return musicVolume; }
    void setMusicVolume(F32 volume) { musicVolume = volume; }

    /// LastName, JoystickType and HelpItemsAlreadySeenList (std::string); WindowMode (DisplayMode); UseFakeFullscreen,
    /// VoiceEcho, VerboseHelpMessages, ShowInGameHelp and LineSmoothing (YesNo); ControlMode (RelAbs); EditorGridSize
    /// (U32); ColorEntryMode.
    SettingsCollection settings;

    // [Settings]
    S32 windowXPos{};
    S32 windowYPos{};
    F32 windowScalingFactor{};
    bool joystickLinuxUseOldDeviceSystem{};
    bool alwaysStartInKeyboardMode{};
    std::string masterServerAddressList;
    std::string defaultName;
    std::string nickname;  ///< logs in automatically unless empty
    std::string password;
    std::string lastPassword;
    std::string lastEditorName;
    S32 maxFPS{};
    S32 connectionSpeed{};  ///< -2 (slowest) to 2
    U32 version{};          ///< the build that wrote the file before this run
    S32 queryServerSortColumn{};
    bool queryServerSortAscending{};
    std::string levelDatabaseHost;        ///< host or host:port
    std::string levelDatabaseWebAddress;  ///< only shown

    // [Sounds]; volumes are 0..1
    F32 effectsVolume{};
    F32 musicVolume{};  ///< play at getMusicVolume()
    F32 voiceChatVolume{};
    SfxSet sfxSet{};

    // [Host]
    std::string serverName;
    std::string serverAddress;
    std::string serverDescription;
    std::string serverPassword;
    std::string ownerPassword;
    std::string adminPassword;
    std::string levelChangePassword;
    std::string levelDir;
    S32 maxPlayers{};
    S32 maxBots{};
    bool addRobots{};
    S32 minBalancedPlayers{};
    bool enableServerVoiceChat{};
    bool allowTeamChanging{};
    F32 alertsVolume{};
    bool allowGetMap{};
    bool allowDataConnections{};
    S32 hostMaxFPS{};
    bool logStats{};
    bool randomLevels{};
    bool skipUploads{};
    bool allowMapUpload{};
    bool allowAdminMapUpload{};
    bool allowLevelgenUpload{};
    bool voteEnable{};
    S32 voteLength{};  ///< seconds, like the next two
    S32 voteLengthToChangeTeam{};
    S32 voteRetryLength{};
    S32 voteYesStrength{};
    S32 voteNoStrength{};
    S32 voteNothingStrength{};
    std::string defaultRobotScript;
    std::string globalLevelScript;
    bool gameRecording{};

    // [Updater]
    bool useUpdater{};

    // [Diagnostics]
    bool dumpKeys{};
    bool logConnectionProtocol{};
    bool logNetConnection{};
    bool logEventConnection{};
    bool logGhostConnection{};
    bool logNetInterface{};
    bool logPlatform{};
    bool logNetBase{};
    bool logUDP{};
    bool logFatalError{};
    bool logError{};
    bool logWarning{};
    bool logConfigurationError{};
    bool logConnection{};
    bool logLevelLoaded{};
    bool logLevelError{};
    bool logLuaObjectLifecycle{};
    bool luaLevelGenerator{};
    bool luaBotMessage{};
    bool serverFilter{};

    // [Testing]
    bool neverConnectDirect{};
    Color wallFillColor;
    Color wallOutlineColor;
    bool oldGoalFlash{};
    U16 clientPortNumber{};
    bool disableScreenSaver{};

    // Lists, empty until the file has been loaded
    Vector<PluginBinding> pluginBindings;
    Vector<std::string> alwaysPingList;
    Vector<std::string> recentForeignServers;

    // For this run only
    DisplayMode previousDisplayMode = DISPLAY_MODE_UNKNOWN;
    bool musicDisabledByCommandLine = false;
};

}  // namespace Vorn
