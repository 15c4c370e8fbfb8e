#pragma once

#include "vorn/game/server/recording_format.h"

#include <optional>
#include <span>
#include <string>

namespace Vorn {

/// The file of a recorded game, in memory. Of a file that was cut off it holds the records that are whole.
class Recording
{
public:
    struct Record
    {
        U32 time;  ///< Since the recording began.
        size_t offset;
        U32 size;
    };

    /// Nothing for a file that cannot be read, is no recording, or was made by a program with more classes.
    static std::optional<Recording> load(const std::string& path);

    const RecordingHeader& getHeader() const { return mHeader; }
    const Vector<Record>& getRecords() const { return mRecords; }
    std::span<U8> getPayload(const Record& record);
    U32 getTotalTime() const { return mRecords.empty() ? 0 : mRecords.back().time; }

private:
    explicit Recording(std::string bytes);

    bool isCompatible() const;

    std::string mBytes;
    RecordingHeader mHeader;
    Vector<Record> mRecords;
};

/// The recordings in the folder: those without a leading number first, and then the newest.
Vector<std::string> findRecordings(const std::string& folder);

}  // namespace Vorn
