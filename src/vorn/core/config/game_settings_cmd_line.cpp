// Where the command line takes precedence over the INI file.

#include "vorn/core/config/game_settings.h"

#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/input_code_manager.h"

#include <algorithm>
#include <initializer_list>

namespace Vorn {

namespace {

// The ceiling for getSimulatedLag(): a request for 5000 comes out as 1000.
constexpr U32 MaxSimulatedLagMs = 1000;
constexpr F32 CanvasWidth = 800;  // the window's width at a scaling factor of 1
// At a canvas width of 800 this is a window 120 pixels wide.
constexpr F32 MinWindowScalingFactor = 0.15f;

// The order of the texts is the order of precedence. An option given with an empty value counts as
// not given, and the result is empty when all of them are.
std::string firstNonEmpty(std::initializer_list<std::string> texts)
{
    for (const std::string& text : texts)
        if (!text.empty())
            return text;
    return {};
}

/// 0, which leaves the INI value in force, for what is no 32-bit number.
S32 readNumber(const std::string& text)
{
    // Read as 64 bits so that the range can be tested before narrowing: 4294967297 cut down to 32
    // bits would be 1, but gives 0 here.
    const S64 number = stringToS64(text);
    return number >= S32Min && number <= S32Max ? static_cast<S32>(number) : 0;
}

}  // namespace

std::string GameSettings::getString(ParamId id) const
{
    // The test comes first because front() needs at least one argument. Absence turns into empty
    // text, which firstNonEmpty() passes over and readNumber() turns into 0.
    return isCmdLineParamSpecified(id) ? mCmdLine[id].front() : "";
}

U32 GameSettings::getU32(ParamId id) const
{
    // A negative number wraps to a large unsigned one: -1 becomes 4294967295, which the caps in
    // getSimulatedLag() and getMaxPlayers() bring down again.
    return static_cast<U32>(readNumber(getString(id)));
}

F32 GameSettings::getF32(ParamId id) const
{
    return stringToFloat(getString(id));
}

void GameSettings::applyCmdLineValues()
{
    applyHostOptions();
    applyPlayerOptions();
    applyWindowOptions();

    // A list on the command line replaces the INI list as a whole; the two are not merged.
    splitString(firstNonEmpty({getString(ParamId::Master), mIniSettings.masterServerAddressList}), mMasterServerList,
                ',');
    // An empty setting, or a stray comma, names no master to be looked for.
    mMasterServerList.eraseIf([](const std::string& address) { return address.empty(); });

    mFolderManager.resolveLevelDir(this);
    // Must follow resolveLevelDir(), since it reads the folder manager's result. A folder set in
    // the INI file stays there, even if another one is in use.
    if (mIniSettings.levelDir.empty())
        mIniSettings.levelDir = mFolderManager.levelDir;
}

void GameSettings::applyHostOptions()
{
    // For each of these, an empty option cannot blank out an INI value, which is why the passwords
    // have separate options to remove them.
    mHostName = firstNonEmpty({getString(ParamId::HostName), mIniSettings.serverName});
    mHostDescr = firstNonEmpty({getString(ParamId::HostDescr), mIniSettings.serverDescription});
    mServerPassword = firstNonEmpty({getString(ParamId::ServerPassword), mIniSettings.serverPassword});
    mOwnerPassword = firstNonEmpty({getString(ParamId::OwnerPassword), mIniSettings.ownerPassword});
    mAdminPassword = firstNonEmpty({getString(ParamId::AdminPassword), mIniSettings.adminPassword});
    mLevelChangePassword = firstNonEmpty({getString(ParamId::LevelChangePassword), mIniSettings.levelChangePassword});

    // Has to come after the assignments above, which would otherwise put the password back. So
    // removal wins even when a password is given as well.
    if (isCmdLineParamSpecified(ParamId::NoAdminPassword))
        mAdminPassword.clear();
    if (isCmdLineParamSpecified(ParamId::NoLevelChangePassword))
        mLevelChangePassword.clear();
}

void GameSettings::applyPlayerOptions()
{
    const auto lastName = mIniSettings.settings.getValue<std::string>("LastName");
    // The last name used is only a fallback here, and isPlayerNameUnset() leaves it out of
    // account.
    mPlayerName = firstNonEmpty({getString(ParamId::Name), mIniSettings.nickname, lastName});
    mPlayerPassword = firstNonEmpty({getString(ParamId::Password), mIniSettings.password, mIniSettings.lastPassword});

    // Sticks count from 1 on the command line and from 0 inside: 2 selects index 1. Without a
    // positive number the present choice stays.
    if (const S32 stick = readNumber(getString(ParamId::UseStick)); stick > 0)
        InputCodeManager::setJoystickIndex(stick - 1);
}

void GameSettings::applyWindowOptions()
{
    if (const DisplayMode mode = getCmdLineDisplayMode(); mode != DISPLAY_MODE_UNKNOWN)
        mIniSettings.settings.setValue("WindowMode", mode);

    if (isCmdLineParamSpecified(ParamId::WindowPos)) {
        // Relies on the option carrying two arguments, x and then y. Unlike the width below, 0 is
        // taken as a real position.
        mIniSettings.windowXPos = readNumber(mCmdLine[ParamId::WindowPos][0]);
        mIniSettings.windowYPos = readNumber(mCmdLine[ParamId::WindowPos][1]);
    }

    // A width of 400 gives a factor of 0.5, while 100 would give 0.125 and is raised to 0.15. With
    // 0 the INI factor stays.
    if (const S32 width = readNumber(getString(ParamId::WindowWidth)); width != 0)
        mIniSettings.windowScalingFactor = std::max(MinWindowScalingFactor, static_cast<F32>(width) / CanvasWidth);
}

DisplayMode GameSettings::getCmdLineDisplayMode() const
{
    // When several modes are given, the first one tested here wins, whatever their order on the
    // command line.
    if (isCmdLineParamSpecified(ParamId::Window))
        return DISPLAY_MODE_WINDOWED;
    if (isCmdLineParamSpecified(ParamId::Fullscreen))
        return DISPLAY_MODE_FULL_SCREEN_UNSTRETCHED;
    if (isCmdLineParamSpecified(ParamId::FullscreenStretch))
        return DISPLAY_MODE_FULL_SCREEN_STRETCHED;
    return DISPLAY_MODE_UNKNOWN;
}

F32 GameSettings::getSimulatedLoss() const
{
    return getF32(ParamId::Loss);
}

U32 GameSettings::getSimulatedLag() const
{
    return std::min(getU32(ParamId::Lag), MaxSimulatedLagMs);
}

U32 GameSettings::getSimulatedStutter() const
{
    return getU32(ParamId::Stutter);
}

std::string GameSettings::getHostAddress() const
{
    // The last entry is never empty, so callers get an address even when nothing is configured.
    return firstNonEmpty(
        {getString(ParamId::HostAddress), mIniSettings.serverAddress, "IP:Any:" + intToString(DefaultGamePort)});
}

U32 GameSettings::getMaxPlayers() const
{
    // 0 stands for "not given" and hands over to the INI value. The cap applies to whichever of
    // the two is used.
    const U32 fromCmdLine = getU32(ParamId::MaxPlayers);
    return std::min(fromCmdLine != 0 ? fromCmdLine : static_cast<U32>(mIniSettings.maxPlayers), MaxPlayers);
}

bool GameSettings::isPlayerNameFromCmdLine() const
{
    return !getString(ParamId::Name).empty();
}

bool GameSettings::isPlayerNameUnset() const
{
    // True even if applyPlayerOptions() has filled the name from the last one used, so this can
    // hold while mPlayerName is not empty.
    return !isPlayerNameFromCmdLine() && mIniSettings.nickname.empty();
}

void GameSettings::saveMasterAddressListInIni()
{
    // A list from the command line holds for this run and must not overwrite the INI one. A list
    // of one address or none is not saved either.
    if (getString(ParamId::Master).empty() && mMasterServerList.size() > 1)
        mIniSettings.masterServerAddressList = joinStrings(mMasterServerList, ",");
}

FolderManager GameSettings::getCmdLineFolderManager() const
{
    // Folders not named on the command line stay empty; INI values are not mixed in.
    FolderManager folders;
    folders.levelDir = getString(ParamId::LevelDir);
    folders.robotDir = getString(ParamId::RobotDir);
    folders.sfxDir = getString(ParamId::SfxDir);
    folders.musicDir = getString(ParamId::MusicDir);
    folders.logDir = getString(ParamId::LogDir);
    folders.screenshotDir = getString(ParamId::ScreenshotDir);
    folders.scriptsDir = getString(ParamId::ScriptsDir);
    folders.rootDataDir = getString(ParamId::RootDataDir);
    folders.pluginDir = getString(ParamId::PluginDir);
    folders.fontsDir = getString(ParamId::FontsDir);
    folders.recordDir = getString(ParamId::RecordDir);
    return folders;
}

std::string GameSettings::getLevelDir(SettingSource source) const
{
    // After applyCmdLineValues() the INI value may be the resolved folder rather than one read
    // from the file.
    return source == SettingSource::CmdLine ? getString(ParamId::LevelDir) : mIniSettings.levelDir;
}

}  // namespace Vorn
