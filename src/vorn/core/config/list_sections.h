// The sections of the main settings file that hold lists. Loading replaces the list; writing changes the file
// object only.
#pragma once

#include "vorn/core/base/types.h"

#include <string>

namespace Vorn {

class BanList;
class GameSettings;
class IniFile;
struct IniSettings;

/// A preset that is absent or bad stays as it was.
void loadLoadoutPresets(const IniFile* ini, GameSettings* settings);
void writeLoadoutPresets(IniFile* ini, const GameSettings* settings);

/// What is wrong in the host's lists is told whole at its start, and bounded when the settings are read again.
void loadPluginBindings(const IniFile* ini, IniSettings* settings, bool isReload = false);
void writeEditorPlugins(IniFile* ini, const IniSettings* settings);

/// Reads both the always-ping list and the recent servers.
void loadConnectionSettings(const IniFile* ini, IniSettings* settings);
void writeConnections(IniFile* ini, const IniSettings* settings);
void writeRecentForeignServers(IniFile* ini, const IniSettings* settings);

/// Only a comment: nothing is read from this section.
void writeLevels(IniFile* ini);

/// The form in which skipped levels are stored and compared: lower case, with the extension.
std::string toSkipListName(const std::string& levelName);
void loadLevelSkipList(const IniFile* ini, GameSettings* settings);
void writeLevelSkipList(IniFile* ini, const Vector<std::string>& levels);

void loadBanListFromIni(const IniFile* ini, BanList* banList, bool isReload = false);
void saveBanListToIni(IniFile* ini, const BanList* banList);

}  // namespace Vorn
