/*
 * Locates the installed files and the user's data folder, and sets the latter up. The two free
 * functions supply the initial values of Installation's folder fields, and its methods work from
 * those fields alone. prepareUserDataFolder() creates the folder first and copies the resources
 * only once it exists. A failed copy is printed and the rest carries on. addDefaultFolderArgs()
 * then makes the folders known to the program through its argument list.
 */
#include "vorn/core/config/installation.h"

#include "vorn/core/base/file_utils.h"
#include "vorn/core/config/game_settings.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace Vorn {
namespace {

constexpr const char* UserFolderName = "Quarkblitz";
constexpr const char* ResourceFolders[] = {"levels", "robots", "scripts", "editor_plugins", "music"};
constexpr const char* JoystickPresetsFileName = "joystick_presets.ini";

// Unset and empty variables give the same result, so getUserDataFolder() passes over both. A
// std::string must not be built from the null that getenv() returns for an unset name.
std::string getEnvironmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

void copyOrReport(const std::string& path, const std::string& shownName, const std::string& folder)
{
    if (!copyFileToDir(path, folder))
        std::printf("File copy failed.  File: %s to directory: %s\n", shownName.c_str(), folder.c_str());
}

void copyFolder(const std::string& source, const std::string& destination)
{
    if (!ensureFolderExists(destination)) {
        std::printf("Resource directory creation failed: %s\n", destination.c_str());
        // Gives up on this folder only; the caller goes on to the next one.
        return;
    }

    Vector<std::string> names;
    getFilesFromFolder(source, names);
    for (const std::string& name : names)
        copyOrReport(joinDir(source, name), name, destination);
}

}  // namespace

std::string getInstalledDataFolder()
{
    return getExecutableDir();
}

std::string getUserDataFolder()
{
    for (const char* variable : {"APPDATA", "XDG_DATA_HOME"})
        if (const std::string base = getEnvironmentValue(variable); !base.empty())
            return joinDir(base, UserFolderName);
    return joinDirWithSlash(getEnvironmentValue("HOME"), ".local/share", UserFolderName);
}

bool Installation::isStandaloneInstall() const
{
    // The settings file counts only if this process may write to it, so a read-only one does not
    // make the installation standalone. The two marker files merely have to exist.
    return access(joinDir(installedFolder, MainIniFileName).c_str(), W_OK) == 0 ||
           fileExists(joinDir(installedFolder, ".standalone")) ||
           fileExists(joinDir(installedFolder, "standalone.txt"));
}

void Installation::prepareUserDataFolder() const
{
    // The error code keeps create_directories() from throwing. Its return value is no use here,
    // being false for a folder that already exists, so the isFolder() test decides.
    std::error_code ignored;
    std::filesystem::create_directories(userFolder, ignored);

    if (isFolder(userFolder))
        copyResourcesToUserDataFolder();
    else
        std::printf("User data directory creation failed: %s\n", userFolder.c_str());
}

void Installation::copyResourcesToUserDataFolder() const
{
    std::printf("Copying resources\n");
    for (const char* name : ResourceFolders)
        copyFolder(joinDir(installedFolder, name), joinDir(userFolder, name));

    const std::string presets = joinDir(installedFolder, JoystickPresetsFileName);
    copyOrReport(presets, presets, userFolder);
}

void Installation::addDefaultFolderArgs(Vector<std::string>& args) const
{
    const std::pair<std::string, std::string> defaults[] = {
        {"-rootdatadir", userFolder},
        {"-sfxdir", joinDir(installedFolder, "sfx")},
        {"-fontsdir", joinDir(installedFolder, "fonts")},
    };

    // They go in front, because -levels and -playlist take all that follows them.
    Vector<std::string> completed;
    // An option that is already given keeps its value. With "-sfxdir x -levels a", only
    // -rootdatadir and -fontsdir are added, each followed by its folder, and the given arguments
    // come after them.
    for (const auto& [option, folder] : defaults)
        if (!args.contains(option))
            completed.append({option, folder});
    completed.append(args);
    args = std::move(completed);
}

}  // namespace Vorn
