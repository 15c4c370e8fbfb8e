#include "vorn/game/protocol/file_transfer.h"

#include "vorn/core/base/file_utils.h"

#include <filesystem>

namespace Vorn {
namespace {

constexpr std::string_view ScriptKeyword = "Script ";

bool endsLine(char c)
{
    return static_cast<U8>(c) < ' ';
}

size_t findScriptLine(std::string_view level)
{
    size_t at = level.find(ScriptKeyword);
    while (at != 0 && at != level.npos && !endsLine(level[at - 1]))
        at = level.find(ScriptKeyword, at + 1);
    return at;
}

/// The position after the word that starts at `at`, or after the blanks there.
size_t skipWord(std::string_view level, size_t at)
{
    at = std::min(level.find_first_not_of(' ', at), level.size());
    for (bool quoted = false; at < level.size() && !endsLine(level[at]) && (quoted || level[at] != ' '); at++)
        quoted ^= level[at] == '"';
    return at;
}

}  // namespace

std::string& IncomingFiles::fileFor(U8 kind)
{
    if (kind & RecordingPart)
        return recording;
    if (kind & LevelgenPart && !levelgen)
        levelgen.emplace();
    return kind & LevelgenPart ? *levelgen : level;
}

void IncomingFiles::addPart(U8 kind, std::string_view bytes)
{
    std::string& file = fileFor(kind);
    const size_t limit = kind & RecordingPart ? MaxRecordingSize : MaxLevelSize;
    overflowed = overflowed || file.size() + bytes.size() > limit;
    if (!overflowed)
        file += bytes;
}

std::optional<std::string> readRegularFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? readFileBytes(path) : std::nullopt;
}

std::string renameLevelScript(std::string_view level, std::string_view scriptName)
{
    std::string renamed(level);
    if (const size_t line = findScriptLine(level); line != level.npos) {
        const size_t nameStart = line + ScriptKeyword.size();
        renamed.replace(nameStart, skipWord(level, nameStart) - nameStart, scriptName);
    }
    return renamed;
}

}  // namespace Vorn
