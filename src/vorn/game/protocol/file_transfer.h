#pragma once

/// The pieces from which a game connection builds its transfers of levels and recordings.

#include "vorn/core/base/types.h"

#include <optional>
#include <string>
#include <string_view>

namespace Vorn {

/// The bits of a part's kind.
enum TransferPartKind : U8
{
    LevelPart = 0x1,
    LevelgenPart = 0x2,
    EndOfTransfer = 0x4,
    RecordingPart = 0x8,
};

/// What has arrived so far of one transfer.
struct IncomingFiles
{
    /// For a level, and for its generator.
    static constexpr size_t MaxLevelSize = 8 * 1024 * 1024;
    /// Some hours of a busy game. The server may send parts for as long as it likes, and the whole recording is held
    /// until its end, and again when it is played back.
    static constexpr size_t MaxRecordingSize = 256 * 1024 * 1024;

    void addPart(U8 kind, std::string_view bytes);
    size_t getSize() const { return level.size() + (levelgen ? levelgen->size() : 0) + recording.size(); }

    std::string level;
    std::optional<std::string> levelgen;
    std::string recording;
    bool overflowed = false;  ///< Parts were dropped, so nothing may be saved.

private:
    std::string& fileFor(U8 kind);
};

/// The file's bytes. Nothing for what is unreadable or no regular file, such as a folder or a pipe.
std::optional<std::string> readRegularFile(const std::string& path);

/// The level with another generator named in its "Script" line. The generator's arguments stay.
std::string renameLevelScript(std::string_view level, std::string_view scriptName);

}  // namespace Vorn
