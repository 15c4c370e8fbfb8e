#pragma once

// The functions that every script can call and that belong to no object: printing, random numbers, the clock,
// small files and the version.

#include <string>

namespace Vorn {

struct FolderManager;
class ScriptFilesRoom;

namespace LuaGlobals {

/// Tells the file functions where to work. Until then they find and write nothing.
void setFolders(const FolderManager& folders);

/// The level whose scripts run from now on, by its file name: what they write counts in that level's part of the
/// room of the scripts' files.
void setLevelOfScripts(const std::string& levelFileName);

/// The room of the scripts' files; null until the folders are known.
ScriptFilesRoom* getFilesRoom();

}  // namespace LuaGlobals
}  // namespace Vorn
