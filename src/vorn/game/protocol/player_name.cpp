#include "vorn/game/protocol/player_name.h"

#include "qor/base/text_cut.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/rules/game.h"
#include "vorn/media/text/utf8.h"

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

/// What a terminal or a text's reader would take as an order rather than a letter: the control characters (which
/// start a terminal's escapes and end lines), the separators of lines and paragraphs, and the embeddings, overrides
/// and isolates that turn the rest of a line around.
bool isOrder(char32_t c)
{
    constexpr char32_t FirstPrintable = 0x20;
    constexpr char32_t Delete = 0x7F;
    constexpr char32_t LastControl = 0x9F;
    constexpr char32_t LineSeparator = 0x2028;
    constexpr char32_t LastEmbeddingOrOverride = 0x202E;
    constexpr char32_t FirstIsolate = 0x2066;
    constexpr char32_t LastIsolate = 0x2069;
    return c < FirstPrintable || (c >= Delete && c <= LastControl) ||
           (c >= LineSeparator && c <= LastEmbeddingOrOverride) || (c >= FirstIsolate && c <= LastIsolate);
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

std::string cleanRobotName(std::string_view name)
{
    constexpr auto MaxLength = std::size_t{Game::MaxPlayerNameLength};
    // What is left out is read too, so a name is read no further than this: far more than a fair name holds before
    // its letters, and little enough that a script's megabyte of escapes costs the server no more than a short name.
    constexpr std::size_t MostBytesRead = 4096;
    name = Qor::cutAtCharacter(name, MostBytesRead);
    std::string cleaned;
    // A name ends where its room is full: the rest of a long one is never looked at.
    while (!name.empty() && cleaned.size() < MaxLength) {
        std::string_view rest = name;
        const std::optional<char32_t> c = decodeUtf8(rest);
        const std::string_view character = c ? name.substr(0, name.size() - rest.size()) : "X";
        name = c ? rest : name.substr(1);
        if (c && isOrder(*c))
            continue;
        if (cleaned.size() + character.size() > MaxLength)
            break;
        cleaned += character;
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
