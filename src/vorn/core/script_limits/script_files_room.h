#pragma once

// The room on the disk of the files that scripts write. They outlive their scripts and levels, and a full disk would
// leave the host unable to save its settings, logs and statistics; so all of them together have a room, and so that
// one level's scripts cannot fill it for every later level, each level's scripts have a part of it of their own.
//
// A file is counted in whole blocks, and at least one, so that empty files cannot fill the disk either. It belongs to
// the level whose scripts last wrote it, and counts in that level's part; a file that was there before its level was
// recorded counts in the whole room only, until a level writes it. The folder is measured once, at the first write;
// from then on the count follows the writes, so a write costs the same however many files the folder holds. Which
// level wrote which file is kept in a record beside the settings, one line a change, which is written anew once it
// holds more old lines than current ones.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Vorn {

class ScriptFilesRoom
{
public:
    /// All the files of scripts together, and each level's part of them.
    static constexpr std::uintmax_t DefaultRoom = std::uintmax_t{256} << 20;
    static constexpr std::uintmax_t DefaultLevelPart = std::uintmax_t{16} << 20;
    static constexpr std::uintmax_t DiskBlock = 4096;

    enum class Verdict
    {
        Fits,
        PastLevelPart,
        PastRoom,
    };

    /// The record may be empty, for a room that remembers nothing of its levels from one run to the next.
    ScriptFilesRoom(std::string folder, std::string recordPath);

    /// The level whose scripts write from now on, by its file name.
    void setLevel(std::string level) { mLevel = std::move(level); }
    const std::string& getLevel() const { return mLevel; }
    void setRoom(std::uintmax_t room, std::uintmax_t levelPart);
    std::uintmax_t getRoom() const { return mRoom; }
    std::uintmax_t getLevelPart() const { return mLevelPart; }

    /// Whether the level may write that many bytes to the file, appended or in its place: when what the level's files
    /// take, and what all files take, stays within its room, or becomes less than it was.
    Verdict check(const std::string& fileName, std::uintmax_t length, bool append);
    /// Counts a write that has been made.
    void noteWritten(const std::string& fileName, std::uintmax_t length, bool append);

    /// What the files of the level take, and what all of them take.
    std::uintmax_t getTakenBy(const std::string& level);
    std::uintmax_t getTaken();

    static std::uintmax_t diskTaken(std::uintmax_t fileSize);
    /// Whether a file of that name is the game's, and neither counted nor the scripts' to write: a picture.
    static bool isGamesFile(std::string_view fileName);

private:
    struct File
    {
        std::uintmax_t size = 0;
        std::string level;
        bool hasLevel = false;  ///< False for a file that was there before any record of it
    };

    void measureOnce();
    void readRecord();
    void writeRecordAnew();
    void record(const std::string& fileName, const std::string& level);

    std::string mFolder;
    std::string mRecordPath;
    std::string mLevel;
    std::uintmax_t mRoom = DefaultRoom;
    std::uintmax_t mLevelPart = DefaultLevelPart;

    bool mIsMeasured = false;
    std::unordered_map<std::string, File> mFiles;
    std::unordered_map<std::string, std::uintmax_t> mTakenByLevel;
    std::uintmax_t mTaken = 0;
    std::size_t mRecordLines = 0;
};

}  // namespace Vorn
