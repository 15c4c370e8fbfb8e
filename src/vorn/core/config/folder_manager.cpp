/*
 * Works out which folder each kind of data lives in, and turns short names into paths by trying
 * folders and extensions in a fixed order. A table of member pointers drives the plain data
 * folders, while the levels folder is picked afterwards from a list of candidates, because it has
 * to exist. That search builds on rootDataDir, so resolveDirs() or resolveDirsFromRoot() has to
 * run before resolveLevelDir(). The finders then read the resolved members and meet in
 * findFileInFolders(), some of them passing the name through staysInsideFolder() first.
 */
#include "vorn/core/config/folder_manager.h"

#include "qor/base/log.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"

#include <initializer_list>

namespace Vorn {

namespace {

constexpr const char* LevelsFolder = "levels";

// The member pointer lets one loop read the chosen folder and set the resolved one through the
// same table row.
struct DataFolder
{
    std::string FolderManager::*member;
    const char* name;
    bool isUnderRoot;
};

// rootDataDir and levelDir have no row: the first is the base for the others, the second is
// searched for among existing folders.
constexpr DataFolder DataFolders[] = {
    {&FolderManager::robotDir, "robots", true},
    {&FolderManager::pluginDir, "editor_plugins", true},
    {&FolderManager::scriptsDir, "scripts", true},
    {&FolderManager::iniDir, "", true},
    {&FolderManager::logDir, "", true},
    {&FolderManager::screenshotDir, "screenshots", true},
    {&FolderManager::musicDir, "music", true},
    {&FolderManager::recordDir, "record", true},
    {&FolderManager::sfxDir, "sfx", false},
    {&FolderManager::fontsDir, "fonts", false},
};

/// A folder that was chosen is taken as it is, whether it exists or not; the others get their usual place.
void resolveDataFolders(FolderManager& folders, const FolderManager& chosen)
{
    // The root comes first because the usual places below are built on it. An empty choice is
    // copied too and replaces any earlier root.
    folders.rootDataDir = chosen.rootDataDir;
    for (const auto& [member, name, isUnderRoot] : DataFolders) {
        const std::string usual = isUnderRoot ? joinDir(folders.rootDataDir, name) : name;
        folders.*member = (chosen.*member).empty() ? usual : chosen.*member;
    }
    // Has to follow the loop, which sets logDir.
    folders.statsDatabasePath = joinDir(folders.logDir, "stats");
}

/// Empty unless there is both a parent and a name.
std::string subfolder(const std::string& parent, const std::string& name)
{
    // An empty result is skipped by firstExisting(). Without this check, a level folder that was
    // not given would lead to the levels folder itself.
    return parent.empty() || name.empty() ? "" : joinDirWithSlash(parent, name);
}

std::string firstExisting(std::initializer_list<std::string> paths)
{
    for (const std::string& path : paths)
        if (!path.empty() && fileExists(path))
            return path;
    return {};
}

std::string findInsideFolders(const std::string& name, const Vector<std::string>& folders,
                              const Vector<std::string>& extensions)
{
    return staysInsideFolder(name) ? FolderManager::findFileInFolders(name, folders, extensions) : "";
}

}  // namespace

bool staysInsideFolder(const std::string& name)
{
    // With one kind of separator, the test below also catches "..\maps".
    const std::string path = replaceString(name, "\\", "/");
    // The added slashes make ".." match only as a whole part: "maps/.." becomes "/maps/../" and is
    // refused, while "a..b" passes. A null character is refused because C file functions would end
    // the path there.
    return !path.starts_with('/') && ("/" + path + "/").find("/../") == std::string::npos &&
           path.find('\0') == std::string::npos;
}

void FolderManager::resolveDirs(const GameSettings* settings)
{
    resolveDataFolders(*this, settings->getCmdLineFolderManager());
}

void FolderManager::resolveDirsFromRoot(const std::string& root)
{
    // Only the root is filled in, so folders chosen earlier fall back to their usual places.
    FolderManager chosen;
    chosen.rootDataDir = root;
    resolveDataFolders(*this, chosen);
}

std::string FolderManager::resolveLevelFolder(const std::string& folder) const
{
    // For "duel" and the root "/data" this tries "duel", then "duel" in "/data/levels", then
    // "duel" in "/data".
    return firstExisting(
        {folder, subfolder(subfolder(rootDataDir, LevelsFolder), folder), subfolder(rootDataDir, folder)});
}

void FolderManager::resolveLevelDir(const GameSettings* settings)
{
    const std::string fromCmdLine = settings->getLevelDir(SettingSource::CmdLine);
    const std::string fromIni = settings->getLevelDir(SettingSource::Ini);
    // The order is the priority. The third candidate is empty unless both sources name a folder,
    // and the last is relative to the working folder.
    levelDir = firstExisting({resolveLevelFolder(fromCmdLine), subfolder(rootDataDir, LevelsFolder),
                              subfolder(fromIni, fromCmdLine), fromIni, LevelsFolder});
}

std::string FolderManager::findLevelFile(const std::string& name) const
{
    return findLevelFileInFolder(levelDir, name);
}

std::string FolderManager::findLevelFileInFolder(const std::string& folder, const std::string& name)
{
    return findFileInFolders(name, {folder}, {LevelFileExtension});
}

std::string FolderManager::findPlugin(const std::string& name) const
{
    return findFileInFolders(name, getPluginFolderList(), {".lua"});
}

std::string FolderManager::findLevelGenScript(const std::string& name) const
{
    // For "maze" the order is maze.levelgen in levelDir, the same in scriptsDir, then maze.lua in
    // each.
    return findInsideFolders(name, getLevelGenFolderList(), {".levelgen", ".lua"});
}

std::string FolderManager::findScriptFile(const std::string& name) const
{
    return findInsideFolders(name, getScriptFolderList(), {".lua"});
}

std::string FolderManager::findBotFile(const std::string& name) const
{
    return findInsideFolders(name, {robotDir}, {".bot", ".lua"});
}

Vector<std::string> FolderManager::getLevelGenFolderList() const
{
    return {levelDir, scriptsDir};
}

Vector<std::string> FolderManager::getScriptFolderList() const
{
    return {scriptsDir, levelDir, robotDir};
}

Vector<std::string> FolderManager::getPluginFolderList() const
{
    return {pluginDir};
}

std::string FolderManager::findFileInFolders(const std::string& name, const Vector<std::string>& folders,
                                             const Vector<std::string>& extensions)
{
    const bool hasExtension = name.find('.') != std::string::npos;
    // One empty extension makes the outer loop run once with the name unchanged.
    for (const std::string& extension : hasExtension ? Vector<std::string>{""} : extensions) {
        for (const std::string& folder : folders) {
            const std::string path = joinDirWithSlash(folder, name + extension);
            if (fileExists(path))
                return path;
        }
    }
    return {};
}

Vector<std::string> findAllLevelFilesInFolder(const std::string& folder)
{
    const std::string extension = LevelFileExtension;
    Vector<std::string> names;
    if (!getFilesFromFolder(folder, names, &extension, 1))
        Qor::logMessage(Qor::LogError, "Could not read any levels from the levels folder \"%s\".", folder.c_str());
    return names;
}

}  // namespace Vorn
