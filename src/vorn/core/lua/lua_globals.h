#pragma once

// The functions that every script can call and that belong to no object: printing, random numbers, the clock,
// small files and the version.

namespace Vorn {

struct FolderManager;

namespace LuaGlobals {

/// Tells the file functions where to work. Until then they find and write nothing.
void setFolders(const FolderManager& folders);

}  // namespace LuaGlobals
}  // namespace Vorn
