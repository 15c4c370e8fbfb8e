/*
 * Counts the disk space of one folder's files in whole blocks, as a total and for each level. The
 * public questions about space first go through measureOnce, which scans the folder and then
 * replays the record over what it found; from then on the totals are kept in memory. A caller sets
 * the level, asks check before a write and calls noteWritten after it with the same arguments,
 * since only noteWritten changes the totals. The record is a log in which a file's last line wins,
 * and it holds no sizes, because the scan measures those.
 */
#include "vorn/core/script_limits/script_files_room.h"

#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/string_utils.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <utility>

namespace Vorn {
namespace {

/// The game saves its pictures beside the scripts' files.
constexpr std::string_view PictureExtension = "png";

/// The record is written anew when it holds more than this many lines besides one for each file.
constexpr std::size_t OldLinesBeforeRewrite = 64;

/// A line of the record: the lengths of the level's name and of the file's, then both, since either may hold any
/// character.
std::string recordLine(const std::string& fileName, const std::string& level)
{
    return formatString("%zu %zu ", level.size(), fileName.size()) + level + fileName + "\n";
}

// Takes a decimal number and the space after it off the front of the text: "12 7 ab" gives 12 and
// leaves "7 ab". On failure the text is left as it was.
std::optional<std::size_t> readLength(std::string_view& text)
{
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for the type is an error too. The end must be compared before it is read,
    // since the view may stop right after the digits.
    if (error != std::errc() || end == text.data() + text.size() || *end != ' ')
        return std::nullopt;
    text.remove_prefix(end - text.data() + 1);
    return value;
}

}  // namespace

ScriptFilesRoom::ScriptFilesRoom(std::string folder, std::string recordPath)
    : mFolder(std::move(folder)), mRecordPath(std::move(recordPath))
{}

void ScriptFilesRoom::setRoom(std::uintmax_t room, std::uintmax_t levelPart)
{
    // Only the limits change: files that already take more than the new ones stay, and the next
    // check judges by them.
    mRoom = room;
    mLevelPart = levelPart;
}

std::uintmax_t ScriptFilesRoom::diskTaken(std::uintmax_t fileSize)
{
    // Rounds up: 1 and 4096 bytes take 4096, 4097 take 8192, and 0 is raised to one block.
    return std::max((fileSize + DiskBlock - 1) / DiskBlock, std::uintmax_t{1}) * DiskBlock;
}

bool ScriptFilesRoom::isGamesFile(std::string_view fileName)
{
    return stringsEqualNoCase(extractExtension(std::string(fileName)), PictureExtension);
}

ScriptFilesRoom::Verdict ScriptFilesRoom::check(const std::string& fileName, std::uintmax_t length, bool append)
{
    measureOnce();
    const auto entry = mFiles.find(fileName);
    const File* file = entry == mFiles.end() ? nullptr : &entry->second;
    const std::uintmax_t oldTaken = file ? diskTaken(file->size) : 0;
    // Appending 200 bytes to a file of 4000 goes from one block to two, while a replacement counts
    // the new length alone. An append to an unknown file starts from zero.
    const std::uintmax_t newTaken = diskTaken((append && file ? file->size : 0) + length);

    const std::uintmax_t levelTaken = mTakenByLevel[mLevel];
    // The old blocks come off the level's sum only if they are in it, so the unsigned subtraction
    // cannot wrap. Writing to another level's file costs this level the whole new size.
    const bool isLevels = file && file->hasLevel && file->level == mLevel;
    const std::uintmax_t levelAfter = levelTaken - (isLevels ? oldTaken : 0) + newTaken;
    // The second condition lets a level that is already past its part shrink its files or keep
    // their size: with a part of 16 MiB, going from 20 to 18 MiB still fits.
    if (levelAfter > mLevelPart && levelAfter > levelTaken)
        return Verdict::PastLevelPart;
    const std::uintmax_t after = mTaken - oldTaken + newTaken;
    if (after > mRoom && after > mTaken)
        return Verdict::PastRoom;
    return Verdict::Fits;
}

void ScriptFilesRoom::noteWritten(const std::string& fileName, std::uintmax_t length, bool append)
{
    measureOnce();
    const auto [entry, isNew] = mFiles.try_emplace(fileName);
    File& file = entry->second;
    // A new entry has added nothing to the totals yet. Its size of 0 would still count as one
    // block, so subtracting it would take away space that was never added.
    if (!isNew) {
        const std::uintmax_t oldTaken = diskTaken(file.size);
        mTaken -= oldTaken;
        if (file.hasLevel)
            mTakenByLevel[file.level] -= oldTaken;
    }

    file.size = (append ? file.size : 0) + length;
    // Must be worked out before the next two lines overwrite the old level.
    const bool changesLevel = !file.hasLevel || file.level != mLevel;
    file.level = mLevel;
    file.hasLevel = true;
    mTakenByLevel[mLevel] += diskTaken(file.size);
    mTaken += diskTaken(file.size);
    if (changesLevel)
        record(fileName, mLevel);
}

std::uintmax_t ScriptFilesRoom::getTakenBy(const std::string& level)
{
    measureOnce();
    // Looked up with find, so that asking about an unknown level adds no entry.
    const auto entry = mTakenByLevel.find(level);
    return entry == mTakenByLevel.end() ? 0 : entry->second;
}

std::uintmax_t ScriptFilesRoom::getTaken()
{
    measureOnce();
    return mTaken;
}

void ScriptFilesRoom::measureOnce()
{
    // The flag is set before the scan, so a folder that cannot be opened counts as empty and is
    // not tried again.
    if (std::exchange(mIsMeasured, true))
        return;

    namespace fs = std::filesystem;
    std::error_code error;
    for (fs::directory_iterator entry(mFolder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename();
        std::error_code sizeError;
        if (isGamesFile(name) || !entry->is_regular_file(sizeError))
            continue;
        const std::uintmax_t size = entry->file_size(sizeError);
        // A file whose size cannot be read still counts as one block.
        mFiles[name].size = sizeError ? 0 : size;
        mTaken += diskTaken(mFiles[name].size);
    }
    // Comes after the scan, because lines for names that the scan did not find are passed over.
    readRecord();
}

void ScriptFilesRoom::readRecord()
{
    if (mRecordPath.empty())
        return;
    const std::string text = readFileBytes(mRecordPath).value_or("");
    std::size_t lines = 0;
    for (std::string_view rest = text; !rest.empty(); ++lines) {
        const std::optional<std::size_t> levelLength = readLength(rest);
        // The name must leave one byte over for the line's end: after "5 3 " the text "abcdex.y"
        // and its line end are 9 bytes, and 3 is less than 9 - 5. Subtracting once the level's
        // length is known to fit avoids a sum that could overflow.
        const std::optional<std::size_t> nameLength = levelLength ? readLength(rest) : std::nullopt;
        // A record cut short by a full disk ends there, and so does one whose lengths were spoiled, however large.
        if (!nameLength || *levelLength > rest.size() || *nameLength >= rest.size() - *levelLength)
            break;
        const std::string level(rest.substr(0, *levelLength));
        const std::string name(rest.substr(*levelLength, *nameLength));
        rest.remove_prefix(*levelLength + *nameLength + 1);

        // A line for a file that is gone still adds to the line count, and so brings the rewrite
        // nearer.
        const auto entry = mFiles.find(name);
        if (entry == mFiles.end())
            continue;  // gone since
        File& file = entry->second;
        // An earlier line gave the file to a level; its blocks move to the later one, so that they
        // count in one level only.
        if (file.hasLevel)
            mTakenByLevel[file.level] -= diskTaken(file.size);
        file.level = level;
        file.hasLevel = true;
        mTakenByLevel[level] += diskTaken(file.size);
    }
    mRecordLines = lines;
    if (mRecordLines > mFiles.size() + OldLinesBeforeRewrite)
        writeRecordAnew();
}

void ScriptFilesRoom::writeRecordAnew()
{
    std::string text;
    std::size_t lines = 0;
    for (const auto& [name, file] : mFiles)
        if (file.hasLevel) {
            text += recordLine(name, file.level);
            ++lines;
        }
    // After a failed replacement the old count stays, so the next change of level tries the
    // rewrite again.
    if (replaceFile(mRecordPath, text))
        mRecordLines = lines;
}

void ScriptFilesRoom::record(const std::string& fileName, const std::string& level)
{
    if (mRecordPath.empty())
        return;
    if (mRecordLines + 1 > mFiles.size() + OldLinesBeforeRewrite) {
        writeRecordAnew();
        return;
    }
    if (writeFile(mRecordPath, recordLine(fileName, level), true))
        ++mRecordLines;
}

}  // namespace Vorn
