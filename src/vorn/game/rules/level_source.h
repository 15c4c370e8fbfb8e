#pragma once

#include "qor/base/string_table.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/types.h"
#include "vorn/core/catalog/game_type_info.h"

#include <memory>
#include <string>
#include <string_view>

namespace Vorn {

class Game;
class GameSettings;
class GridDatabase;

/// One entry of a server's level list: where the level is, and what its header says.
struct LevelInfo
{
    LevelInfo() = default;
    LevelInfo(StringTableEntry name, GameTypeId type) : levelName(std::move(name)), levelType(type) {}
    LevelInfo(std::string file, std::string inFolder) : filename(std::move(file)), folder(std::move(inFolder)) {}

    const char* getLevelTypeName() const { return getGameTypeInfo(levelType).name; }
    /// A level without a name goes by that of its file.
    void ensureLevelInfoHasValidName();

    std::string filename;  ///< As listed, which may be without its extension.
    std::string folder;
    std::string scriptFileName;
    StringTableEntry levelName;
    GameTypeId levelType = GameTypeId::Quarkmatch;
    S32 minRecPlayers = 0;
    S32 maxRecPlayers = 0;
};

/// The levels that a server plays, in order, and the way to load each.
class LevelSource
{
public:
    virtual ~LevelSource() = default;

    /// The source that the settings ask for: their playlist if they name one, and else the levels of `folder`.
    static std::shared_ptr<LevelSource> chooseLevelSource(const GameSettings& settings, const std::string& folder);
    /// Fills in what the header at the start of a level's text says, without loading the level.
    static void getLevelInfoFromCodeChunk(std::string_view text, LevelInfo& levelInfo);
    /// The names of a playlist for which `levelFolder` has a level.
    static Vector<std::string> readPlaylistFile(const std::string& path, const std::string& levelFolder);

    S32 getLevelCount() const { return mLevelInfos.size(); }
    const LevelInfo& getLevelInfo(S32 index) const { return mLevelInfos[index]; }
    std::string getLevelName(S32 index) const { return mLevelInfos[index].levelName.getString(); }
    GameTypeId getLevelType(S32 index) const { return mLevelInfos[index].levelType; }
    /// Empty for an index outside the list.
    std::string getLevelFileName(S32 index) const;
    /// The level as log lines name it.
    virtual std::string getLevelFileDescriptor(S32 index) const = 0;
    virtual bool allowsEmptyLevelFolder() const = 0;

    /// The level's index, and whether it was new to the list.
    std::pair<S32, bool> addLevel(const LevelInfo& levelInfo);
    void remove(S32 index) { mLevelInfos.erase(index); }

    /// Reads the header of the level at `fullPath`. False, with a warning, when there is none to read.
    virtual bool loadLevelInfo(const std::string& fullPath, LevelInfo& levelInfo) const = 0;
    bool populateLevelInfoFromSource(const std::string& fullPath, S32 index);
    /// Drops the levels that cannot be read. False when none is left.
    virtual bool loadAllLevelHeaders() { return true; }

    /// Returns the hash of the level's text, or an empty string when it could not be loaded.
    virtual std::string loadLevel(S32 index, Game* game, GridDatabase* database) = 0;

protected:
    Vector<LevelInfo> mLevelInfos;
};

/// Levels that are files. Those that the host named may be pipes that he feeds, which are waited for as they are read;
/// those found in a folder are only ever files.
class MultiLevelSource : public LevelSource
{
public:
    MultiLevelSource(const Vector<std::string>& fileNames, const std::string& folder,
                     PipeOpening opening = PipeOpening::NeverWaits);

    std::string getLevelFileDescriptor(S32 index) const override;
    bool allowsEmptyLevelFolder() const override { return false; }
    bool loadLevelInfo(const std::string& fullPath, LevelInfo& levelInfo) const override;
    bool loadAllLevelHeaders() override;
    std::string loadLevel(S32 index, Game* game, GridDatabase* database) override;

private:
    virtual std::string getFolderToLoadFrom(const LevelInfo& levelInfo, const Game& game) const = 0;

    PipeOpening mOpening;
};

/// Levels that stay in the folder in which they were listed.
class FolderLevelSource : public MultiLevelSource
{
public:
    using MultiLevelSource::MultiLevelSource;

private:
    std::string getFolderToLoadFrom(const LevelInfo& levelInfo, const Game& game) const override;
};

/// The levels of a playlist, looked up in the game's current level folder.
class FileListLevelSource : public MultiLevelSource
{
public:
    using MultiLevelSource::MultiLevelSource;

private:
    std::string getFolderToLoadFrom(const LevelInfo& levelInfo, const Game& game) const override;
};

/// One level, held in memory.
class StringLevelSource : public LevelSource
{
public:
    explicit StringLevelSource(std::string levelCode);

    std::string getLevelFileDescriptor(S32 index) const override;
    bool allowsEmptyLevelFolder() const override { return true; }
    bool loadLevelInfo(const std::string& fullPath, LevelInfo& levelInfo) const override;
    std::string loadLevel(S32 index, Game* game, GridDatabase* database) override;

private:
    std::string mLevelCode;
};

using LevelSourcePtr = std::shared_ptr<LevelSource>;

}  // namespace Vorn
