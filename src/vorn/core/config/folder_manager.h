#pragma once

#include "vorn/core/base/types.h"

#include <string>

namespace Vorn {

class GameSettings;

inline constexpr const char* LevelFileExtension = ".level";

/// The data folders, and the search for files by their short names. An empty folder is the working folder.
///
/// Every search gives the path found, or "". A name with a dot is tried only as given, and a name without one only
/// with the extensions of its kind.
struct FolderManager
{
    std::string levelDir;  ///< empty until resolveLevelDir() has run, and when there is none
    std::string robotDir;
    std::string sfxDir;
    std::string musicDir;
    std::string iniDir;
    std::string logDir;
    std::string screenshotDir;
    std::string scriptsDir;
    std::string rootDataDir;
    std::string pluginDir;
    std::string fontsDir;
    std::string recordDir;
    std::string statsDatabasePath;  ///< without the extension

    /// Sets every folder but the levels folder from the command line.
    void resolveDirs(const GameSettings* settings);
    /// Puts the same folders under the root, except sounds and fonts, which stay with the program.
    void resolveDirsFromRoot(const std::string& root);
    /// Sets the levels folder from the command line, the root or the INI file, whichever first names one that exists.
    void resolveLevelDir(const GameSettings* settings);
    /// The text itself, or that name under the root's levels folder or under the root; "" when none of them exists.
    std::string resolveLevelFolder(const std::string& folder) const;

    std::string findLevelFile(const std::string& name) const;
    static std::string findLevelFileInFolder(const std::string& folder, const std::string& name);
    std::string findPlugin(const std::string& name) const;

    // Levels and scripts choose these names, so one that is absolute or climbs out through ".." is never found.
    std::string findLevelGenScript(const std::string& name) const;
    std::string findScriptFile(const std::string& name) const;
    std::string findBotFile(const std::string& name) const;

    Vector<std::string> getLevelGenFolderList() const;
    Vector<std::string> getScriptFolderList() const;
    Vector<std::string> getPluginFolderList() const;

    /// Tries the first extension in every folder before the second in any.
    static std::string findFileInFolders(const std::string& name, const Vector<std::string>& folders,
                                         const Vector<std::string>& extensions);
};

/// False for a name that is absolute or climbs out through "..".
bool staysInsideFolder(const std::string& name);

/// The names of the folder's level files, sorted without regard to case. Logs a folder that cannot be read.
Vector<std::string> findAllLevelFilesInFolder(const std::string& folder);

}  // namespace Vorn
