/*
 * Lists the levels of a folder, a playlist or a string, and loads a chosen one into a game. Each
 * source keeps a list of LevelInfo entries, and a level is named by its index there. Listing takes
 * the start of a level's text and picks the header keys out of it, with one parser for all
 * sources. Loading hands the whole text to the game and returns its hash, or an empty string when
 * a level file cannot be found or has no text.
 */
#include "vorn/game/rules/level_source.h"
#include "qor/base/text_cut.h"

#include "qor/base/log.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/md5.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/rules/game_type.h"

#include <bitset>

namespace Vorn {
namespace {

constexpr size_t HeaderBytes = 4096;  // all that is read of a level to list it, however large it is
constexpr size_t ShortestHeaderLine = 6;
constexpr size_t MaxListedNameLength = 255;  // the longest text that a level list can send

// Positions in the bitset of keys found so far. HeaderKeyCount is its size and has to stay last. A
// key that readHeaderLine never returned would keep the search from stopping early.
enum HeaderKey
{
    GameTypeKey,
    NameKey,
    MinPlayersKey,
    MaxPlayersKey,
    ScriptKey,
    HeaderKeyCount,
};

bool endsHeaderLine(char c)
{
    return static_cast<S8>(c) < ' ';
}

GameTypeId gameTypeIdOf(const std::string& word)
{
    const std::string_view className = GameType::validateGameType(word.c_str());
    for (const GameTypeInfo& info : getGameTypeCatalog())
        if (className == info.className)
            return info.id;
    return GameTypeId::Quarkmatch;
}

/// Stores what the line says, and returns which key that was.
std::optional<HeaderKey> readHeaderLine(const Vector<std::string>& words, LevelInfo& levelInfo)
{
    // Tested before the word count, since this line may consist of a single word.
    if (!words.empty() && words[0].find("GameType") != std::string::npos) {
        levelInfo.levelType = gameTypeIdOf(words[0]);
        return GameTypeKey;
    }
    if (words.size() < 2)
        return {};

    if (words[0] == "LevelName") {
        levelInfo.levelName = std::string(Qor::cutAtCharacter(concatenateWords(words, 1), MaxListedNameLength));
        return NameKey;
    }
    if (words[0] == "MinPlayers") {
        levelInfo.minRecPlayers = stringToInt(words[1]);
        return MinPlayersKey;
    }
    if (words[0] == "MaxPlayers") {
        levelInfo.maxRecPlayers = stringToInt(words[1]);
        return MaxPlayersKey;
    }
    if (words[0] == "Script") {
        levelInfo.scriptFileName = words[1];
        return ScriptKey;
    }
    return {};
}

/// The level's path, or a logged complaint and an empty string.
std::string findLevelOrComplain(const std::string& folder, const std::string& name)
{
    std::string path = FolderManager::findLevelFileInFolder(folder, name);
    if (path.empty())
        Qor::logMessageAll("Unable to find level file \"%s\".  Skipping...", name.c_str());
    return path;
}

}  // namespace

void LevelInfo::ensureLevelInfoHasValidName()
{
    if (levelName.isEmpty())
        levelName = std::string(Qor::cutAtCharacter(filename, MaxListedNameLength));
}

LevelSourcePtr LevelSource::chooseLevelSource(const GameSettings& settings, const std::string& folder)
{
    // Levels that the host named, on the command line or in a playlist, are his to feed as he likes.
    if (!settings.isUsingPlaylist()) {
        const bool isNamed = settings.isCmdLineParamSpecified(ParamId::Levels);
        return std::make_shared<FolderLevelSource>(settings.getLevelList(folder), folder,
                                                   isNamed ? PipeOpening::WaitsForWriter : PipeOpening::NeverWaits);
    }

    std::fputs("isUsingPlaylist, and returned playlist object\n", stdout);
    return std::make_shared<FileListLevelSource>(readPlaylistFile(settings.getPlaylistFile(), folder), folder,
                                                 PipeOpening::WaitsForWriter);
}

void LevelSource::getLevelInfoFromCodeChunk(std::string_view text, LevelInfo& levelInfo)
{
    // A last line without its end is whole where the level ends, and may have been cut short where it goes on.
    const bool isCut = text.size() > HeaderBytes;
    // A file of 5000 bytes arrives here as 4097, so isCut is true and 4096 are searched. One of
    // exactly 4096 is whole, and its last line counts.
    text = text.substr(0, HeaderBytes);

    std::bitset<HeaderKeyCount> found;
    // Stops once all five keys have been seen. Until then, a repeated key overwrites the earlier
    // value.
    while (!found.all() && !text.empty()) {
        const std::string_view line(text.begin(), std::ranges::find_if(text, endsHeaderLine));
        if (line.size() == text.size() && isCut)
            break;
        // The end character goes with its line. A last line may have none, and then size + 1 would
        // pass the end of the text.
        text.remove_prefix(std::min(line.size() + 1, text.size()));

        // An empty line lies between the two characters of a CR LF end, and is dropped here with
        // the other short ones.
        if (line.size() >= ShortestHeaderLine)
            if (const std::optional<HeaderKey> key = readHeaderLine(splitLevelWords(line), levelInfo))
                found.set(*key);
    }
    // Comes after the search, so that the file name stands in only where no line gave a level
    // name.
    levelInfo.ensureLevelInfoHasValidName();
}

Vector<std::string> LevelSource::readPlaylistFile(const std::string& path, const std::string& levelFolder)
{
    // The host names the playlist, and may feed it through a pipe as he may feed a level.
    Vector<std::string> names;
    for (const std::string& word : splitLevelWords(readFile(path, PipeOpening::WaitsForWriter))) {
        const std::string name = trim(stripComment(word));
        // The empty test comes first, so that a word that was all comment is not reported as a
        // missing level.
        if (!name.empty() && !findLevelOrComplain(levelFolder, name).empty())
            names.push_back(name);
    }
    return names;
}

std::string LevelSource::getLevelFileName(S32 index) const
{
    return mLevelInfos.isValidIndex(index) ? mLevelInfos[index].filename : "";
}

// Returns the level's index and whether it is new. File name and folder must both match for a
// duplicate: with 3 levels listed, a new one gives {3, true}, and the same one again {3, false}.
std::pair<S32, bool> LevelSource::addLevel(const LevelInfo& levelInfo)
{
    for (S32 i = 0; i < mLevelInfos.size(); ++i)
        if (mLevelInfos[i].filename == levelInfo.filename && mLevelInfos[i].folder == levelInfo.folder)
            return {i, false};

    mLevelInfos.push_back(levelInfo);
    return {mLevelInfos.size() - 1, true};
}

bool LevelSource::populateLevelInfoFromSource(const std::string& fullPath, S32 index)
{
    // The entry is filled in place, and the index has to be valid, as it is not checked here.
    return loadLevelInfo(fullPath, mLevelInfos[index]);
}

MultiLevelSource::MultiLevelSource(const Vector<std::string>& fileNames, const std::string& folder, PipeOpening opening)
    : mOpening(opening)
{
    for (const std::string& fileName : fileNames)
        mLevelInfos.emplace_back(fileName, folder);
}

std::string MultiLevelSource::getLevelFileDescriptor(S32 index) const
{
    return "levelfile \"" + getLevelFileName(index) + "\"";
}

bool MultiLevelSource::loadLevelInfo(const std::string& fullPath, LevelInfo& levelInfo) const
{
    const std::optional<std::string> text =
        readFileStart(fullPath, HeaderBytes + 1, mOpening);  // one more tells whether the header was cut
    if (!text) {
        Qor::logMessage(Qor::LogWarning, "Could not load level %s [%s]... Skipping...", levelInfo.filename.c_str(),
                        fullPath.c_str());
        return false;
    }

    getLevelInfoFromCodeChunk(*text, levelInfo);
    return true;
}

bool MultiLevelSource::loadAllLevelHeaders()
{
    // A level whose header cannot be loaded leaves the list. The entries behind it move up, so an
    // index taken before this call may name another level afterwards.
    mLevelInfos.eraseIf([this](LevelInfo& level) {
        return !loadLevelInfo(FolderManager::findLevelFileInFolder(level.folder, level.filename), level);
    });
    return !mLevelInfos.empty();
}

std::string MultiLevelSource::loadLevel(S32 index, Game* game, GridDatabase* database)
{
    QOR_ASSERT(mLevelInfos.isValidIndex(index), "Index out of bounds!");
    const LevelInfo level = mLevelInfos[index];

    const std::string path = findLevelOrComplain(getFolderToLoadFrom(level, *game), level.filename);
    if (path.empty())
        return "";

    // Read once, so that the level's hash is that of the bytes played, and a pipe is not asked for them twice.
    const std::optional<std::string> bytes = readFileBytes(path, mOpening);
    const std::string text = withoutByteOrderMark(bytes.value_or(""));
    // A failed read, an empty file and one with nothing but a byte order mark all end here. Past
    // this point bytes holds a value, which the hash below relies on.
    if (text.empty()) {
        Qor::logMessageAll("Unable to process level file \"%s\".  Skipping...", level.filename.c_str());
        return "";
    }
    game->loadLevelFromString(text, database, path);
    return Md5Hasher::getHashFromString(*bytes);
}

std::string FolderLevelSource::getFolderToLoadFrom(const LevelInfo& levelInfo, const Game&) const
{
    return levelInfo.folder;
}

std::string FileListLevelSource::getFolderToLoadFrom(const LevelInfo&, const Game& game) const
{
    // The folder in the entry is passed over for the level folder in the game's settings, looked
    // up at each load.
    return game.getSettings()->getFolderManager()->levelDir;
}

StringLevelSource::StringLevelSource(std::string levelCode) : mLevelCode(std::move(levelCode))
{
    // One blank entry makes index 0 valid and gives the header values a place to go.
    mLevelInfos.emplace_back();
}

std::string StringLevelSource::getLevelFileDescriptor(S32) const
{
    return "string input (" + std::to_string(mLevelCode.size()) + " chars)";
}

bool StringLevelSource::loadLevelInfo(const std::string&, LevelInfo& levelInfo) const
{
    // No file is involved, so the path is ignored. The whole text goes in, and the parser itself
    // limits the search to the first 4096 bytes.
    getLevelInfoFromCodeChunk(mLevelCode, levelInfo);
    return true;
}

std::string StringLevelSource::loadLevel(S32, Game* game, GridDatabase* database)
{
    game->loadLevelFromString(mLevelCode, database);
    return Md5Hasher::getHashFromString(mLevelCode);
}

}  // namespace Vorn
