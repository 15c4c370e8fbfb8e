#include "vorn/game/protocol/player_name.h"

#include "vorn/core/base/string_utils.h"
#include "vorn/game/rules/game.h"

namespace Vorn {

namespace {

std::string_view textOf(const StringTableEntry& name)
{
    return name.getString();
}

std::string_view textOf(const std::string& name)
{
    return name;
}

template <typename Name>
Vector<Name> cleanEach(const Vector<Name>& names)
{
    Vector<Name> cleaned;
    for (const Name& name : names)
        cleaned.push_back(Name(cleanPlayerName(textOf(name))));
    return cleaned;
}

}  // namespace

std::string cleanPlayerName(std::string_view name)
{
    std::string cleaned = trim(name.substr(0, Game::MaxPlayerNameLength), " ");
    for (char& c : cleaned) {
        if (!isPrintable(c) || c == '"')
            c = 'X';
    }
    return cleaned;
}

Vector<StringTableEntry> cleanPlayerNames(const Vector<StringTableEntry>& names)
{
    return cleanEach(names);
}

Vector<std::string> cleanPlayerNames(const Vector<std::string>& names)
{
    return cleanEach(names);
}

}  // namespace Vorn
