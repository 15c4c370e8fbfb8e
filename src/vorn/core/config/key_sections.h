// Reads and writes the sections that ini_keys.h describes.
#pragma once

#include <string_view>

namespace Vorn {

class GameSettings;
class IniFile;

/// Reads all of them. A plain key that is absent keeps its value; a typed setting goes back to its default.
void loadKeySections(const IniFile* ini, GameSettings* settings);

void writeKeySection(IniFile* ini, GameSettings* settings, std::string_view name);

/// Only a width that is likely to be meant to last is stored.
void writeLineWidth(IniFile* ini);

}  // namespace Vorn
