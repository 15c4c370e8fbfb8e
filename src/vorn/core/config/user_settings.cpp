/*
 * Carries each player's flags between the settings and an INI file that has one section per player
 * name, packing them into a string with one letter per flag.
 */
#include "vorn/core/config/user_settings.h"

#include "vorn/core/config/game_settings.h"
#include "vorn/core/config/ini_file.h"

#include <algorithm>

namespace Vorn {

namespace {

constexpr const char* LevelupItemsKey = "LevelupItemsAlreadySeenList";

}  // namespace

void readUserSettings(const IniFile* ini, GameSettings* settings)
{
    // Every section becomes a user, whatever its name, so a section for anything else would turn
    // up as a player.
    for (S32 section = 0; section < ini->getSectionCount(); ++section) {
        UserSettings user{.name = ini->getSectionName(section)};
        yesNoStringToBoolArray(ini->getValueByIndex(section, LevelupItemsKey), user.levelupItemsAlreadySeen);
        settings->addUserSettings(user);
    }
}

bool saveUserSettings(const std::string& name, IniFile* ini, GameSettings* settings)
{
    const UserSettings* user = settings->getUserSettings(name);
    ini->setValue(name, LevelupItemsKey, boolArrayToYesNoString(user->levelupItemsAlreadySeen));
    return ini->writeFile();
}

void clearFlagArray(std::span<bool> flags)
{
    std::ranges::fill(flags, false);
}

std::string boolArrayToYesNoString(std::span<const bool> flags)
{
    std::string text;
    for (const bool flag : flags)
        text += flag ? 'Y' : 'N';
    return text;
}

void yesNoStringToBoolArray(std::string_view text, std::span<bool> flags)
{
    // The flags set the length, not the text: for nine flags, "YNY" sets the first and third and
    // clears the other seven, while letters past the ninth are ignored.
    for (std::size_t i = 0; i < flags.size(); ++i)
        flags[i] = i < text.size() && text[i] == 'Y';
}

}  // namespace Vorn
