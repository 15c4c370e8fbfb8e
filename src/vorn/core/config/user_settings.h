// What is remembered for each player name, and the letter strings in which sets of flags are stored.
#pragma once

#include "vorn/core/base/types.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace Vorn {

class GameSettings;
class IniFile;

struct UserSettings
{
    static constexpr S32 LevelupItemCount = 9;

    std::string name;
    std::array<bool, LevelupItemCount> levelupItemsAlreadySeen{};
};

/// Hands the settings one record for each section of a file that has been read.
void readUserSettings(const IniFile* ini, GameSettings* settings);
/// Stores one user's record and writes the file.
bool saveUserSettings(const std::string& name, IniFile* ini, GameSettings* settings);

void clearFlagArray(std::span<bool> flags);
/// One "Y" or "N" for each flag.
std::string boolArrayToYesNoString(std::span<const bool> flags);
/// Only a capital "Y" sets a flag; flags beyond the end of the text are cleared.
void yesNoStringToBoolArray(std::string_view text, std::span<bool> flags);

}  // namespace Vorn
