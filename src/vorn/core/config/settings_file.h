// Moves all settings between GameSettings and the main INI file. Keys and sections that nobody knows are kept.
#pragma once

namespace Vorn {

class GameSettings;
class IniFile;

/// Reads the file afresh, writes it back complete, and lays the command line over it. May be repeated.
/// When the file exists but cannot be read, that is logged, the result is false and the file is left alone.
bool loadSettingsFromIni(IniFile* ini, GameSettings* settings);

/// Stores every section in the file object and writes the file. Logs a failure.
bool saveSettingsToIni(IniFile* ini, GameSettings* settings);

/// Writes the file object as it stands. Logs a failure. An object without a path has nothing to write.
bool writeSettingsFile(const IniFile* ini);

}  // namespace Vorn
