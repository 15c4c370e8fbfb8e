/*
 * Starts the separate updater program and carries a user's settings over to a newer build. The
 * migration compares the build number in the loaded settings with that of the running program, so
 * the settings have to be loaded before it is called. It then runs those steps of a table that the
 * stored build predates, and saves the result. A launch that fails, or an old file that can't be
 * removed, does not stop the program.
 */
#include "vorn/core/config/updates.h"

#include "qor/base/log.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/catalog/version.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/core/config/ini_file.h"
#include "vorn/core/config/installation.h"

#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Vorn {
namespace {

// The updater

std::string describeLaunchError(int error, const std::string& folder, const std::string& program)
{
    // A missing working folder and a missing program both give ENOENT, so the folder is checked
    // afterwards to choose the message.
    switch (error) {
    case ENOENT:
        return isFolder(folder) ? "The specified file was not found (tried " + program + ")."
                                : "The specified path was not found (tried " + program + ").";
    case EACCES:
        return "The operating system denied access to the specified file (tried " + program + ").";
    case EAGAIN:
        return "The operating system is out of memory or resources.";
    case ENOMEM:
        return "There was not enough memory to complete the operation.";
    case ENOEXEC:
        return "The .exe file is invalid (non-Win32 .exe or error in .exe image --> tried " + program + ").";
    case ETXTBSY:
        return "A sharing violation occurred.";
    default:
        return std::strerror(error);
    }
}

/// Answers 0, or the system's error number.
int spawnDetached(std::string program, std::string argument, const std::string& workingFolder)
{
    // The change of folder takes place in the child, so the game's own working folder stays as it
    // is.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());

    // The argument list needs writable character pointers, which is why both strings are taken by
    // value. The null pointer marks its end.
    char* const argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // Returns the error number itself and does not report through errno.
    const int error = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);

    // Waiting for the child collects its exit status, so it does not remain as a zombie while the
    // game runs. The detached thread does this without holding up the caller, and it copies the
    // process id because the local variable is soon gone.
    if (error == 0)
        std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return error;
}

void runUpdaterProgram(const Installation& installation, bool forceUpdate)
{
    const std::string folder = joinDir(installation.installedFolder, "updater");
    const std::string program = joinDir(folder, "qbup.exe");
    // A forced update passes "0" to the updater in place of the real build number.
    const U32 installedBuild = forceUpdate ? 0 : BuildNumber;

    if (const int error = spawnDetached(program, intToString(installedBuild), folder))
        Qor::logMessage(Qor::LogError, "Could not launch updater, returned error: %s",
                        describeLaunchError(error, folder, program).c_str());
}

// The migration

/// False when the file is there and stays.
bool removeObsoleteFile(const std::string& path)
{
    return !fileExists(path) || std::remove(path.c_str()) == 0;
}

// The script name decides: if it is bound already, under whatever key, the user's binding stays
// and no second one is added.
void addPluginUnlessBound(GameSettings& settings, const PluginBinding& plugin)
{
    Vector<PluginBinding>& bindings = settings.getIniSettings()->pluginBindings;
    if (std::ranges::count(bindings, plugin.script, &PluginBinding::script) == 0)
        bindings.push_back(plugin);
}

// Changes the limit only where it still equals the old default: 127 becomes 10, while 126 counts
// as the user's choice and stays.
void lowerRobotLimit(GameSettings& settings)
{
    constexpr S32 OldDefault = 127;
    constexpr S32 NewDefault = 10;

    S32& maxBots = settings.getIniSettings()->maxBots;
    if (maxBots == OldDefault)
        maxBots = NewDefault;
}

void resetMastersAndAddArcPlugin(GameSettings& settings)
{
    settings.getIniSettings()->masterServerAddressList = DefaultMasterServerList;
    // The line above may have replaced a value given on the command line, so the command line is
    // applied once more.
    settings.applyCmdLineValues();
    addPluginUnlessBound(settings, {"Ctrl+;", "draw_arcs.lua", "Make curves!"});
}

void removeOldMusic(GameSettings& settings)
{
    if (!removeObsoleteFile(joinDir(settings.getFolderManager()->musicDir, "game.ogg")))
        Qor::logMessage(Qor::LogWarning, "Could not remove game.ogg from music folder during upgrade process.");
}

void resetConnectionSpeed(GameSettings& settings)
{
    settings.getIniSettings()->connectionSpeed = 0;
}

void resetDisplayAndAddStarPlugin(GameSettings& settings)
{
    settings.setShowInGameHelp(false);
    settings.getIniSettings()->settings.setValue("LineSmoothing", YesNo::Yes);
    addPluginUnlessBound(settings, {"Ctrl+'", "draw_stars.lua", "Create polygon/star"});
}

void renameBalancingKeyAndRemoveOldPlugin(GameSettings& settings)
{
    IniFile& file = *settings.getIniFile();
    bool& addRobots = settings.getIniSettings()->addRobots;

    // The current value serves as the default, so a file without the old key leaves the setting
    // unchanged.
    addRobots = file.getValueYN("Host", "BotsBalanceTeams", addRobots);
    // Keys that nobody reads are kept in the file, so the old ones have to be deleted here or they
    // would be saved again.
    file.deleteKey("Host", "BotsBalanceTeams");
    file.deleteKey("Host", "BotsAlwaysBalanceTeams");
    removeObsoleteFile(joinDir(settings.getFolderManager()->pluginDir, "item_select.lua"));
}

struct Migration
{
    U32 build;  ///< The first that has no need of it.
    void (*apply)(GameSettings&);
};

// Sorted by build, so that steps run from the oldest to the newest. A stored build of 6059 skips
// the first three, because the comparison is strict, and runs those for 6800, 8814 and 9459.
constexpr Migration Migrations[] = {
    {1840, lowerRobotLimit},      {3737, resetMastersAndAddArcPlugin},  {6059, removeOldMusic},
    {6800, resetConnectionSpeed}, {8814, resetDisplayAndAddStarPlugin}, {9459, renameBalancingKeyAndRemoveOldPlugin},
};

}  // namespace

void launchUpdaterIfEnabled(const GameSettings& settings, const Installation& installation)
{
    if (settings.getIniSettings()->useUpdater)
        runUpdaterProgram(installation, settings.isForceUpdate());
}

// Does nothing when the stored build is equal to or newer than the running one, so going back to
// an older program leaves the settings alone.
void migrateSettingsAfterUpdate(GameSettings& settings, const Installation& installation, bool standalone)
{
    const U32 storedBuild = settings.getIniSettings()->version;
    if (storedBuild >= BuildNumber)
        return;

    Qor::logMessageAll("Quarkblitz was recently updated.  Migrating user preferences...");

    // Saving adds this release's comments wherever there are none.
    settings.getIniFile()->deleteHeaderComments();
    // The deletions have to come before the save at the end, which fills in comments just where
    // they are missing.
    settings.getIniFile()->deleteAllSectionComments();

    for (const Migration& migration : Migrations)
        if (storedBuild < migration.build)
            migration.apply(settings);

    if (!standalone)
        installation.copyResourcesToUserDataFolder();
    // Comes last, so that the file receives the outcome of all the steps above.
    settings.save();
}

}  // namespace Vorn
