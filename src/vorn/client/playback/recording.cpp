/*
 * Reads a recorded game into memory and indexes its records. `load` fetches the whole file, the
 * constructor unpacks the file header and walks the records behind it, and `isCompatible` then
 * decides whether this program can play them. Payloads are not copied: each index entry holds an
 * offset into the bytes that the recording owns.
 */
#include "vorn/client/playback/recording.h"

#include "qor/base/class_registry.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/catalog/version.h"

namespace Vorn {
namespace {

constexpr size_t FileHeaderSize = std::tuple_size_v<RecordingHeader::Bytes>;
constexpr size_t RecordHeaderSize = std::tuple_size_v<RecordHeader::Bytes>;

// The caller makes sure that a whole header lies at `offset`; the copy does not check it.
template <typename Header>
Header readHeader(const std::string& file, size_t offset)
{
    typename Header::Bytes bytes;
    std::copy_n(file.begin() + offset, bytes.size(), bytes.begin());
    return Header::unpack(bytes);
}

}  // namespace

std::optional<Recording> Recording::load(const std::string& path)
{
    std::optional<std::string> bytes = readFileBytes(path);
    if (!bytes || bytes->size() < FileHeaderSize)
        return std::nullopt;

    Recording recording(std::move(*bytes));
    if (!recording.isCompatible())
        return std::nullopt;
    return recording;
}

Recording::Recording(std::string bytes) : mBytes(std::move(bytes)), mHeader(readHeader<RecordingHeader>(mBytes, 0))
{
    size_t offset = FileHeaderSize;
    while (offset + RecordHeaderSize <= mBytes.size()) {
        const auto [size, elapsedTime] = readHeader<RecordHeader>(mBytes, offset);
        offset += RecordHeaderSize;
        // The records found before this point are kept.
        if (size == 0 || offset + size > mBytes.size())
            break;

        // `getTotalTime` is the time of the record added last, so elapsed times of 30, 20 and 50
        // are stored as 30, 50 and 100.
        mRecords.push_back({getTotalTime() + elapsedTime, offset, size});
        offset += size;
    }
}

bool Recording::isCompatible() const
{
    using namespace Qor;
    return mHeader.protocolVersion == GameProtocolVersion &&
           mHeader.eventClassCount <= NetClassRep::getNetClassCount(NetClassGroupGame, NetClassTypeEvent) &&
           mHeader.ghostClassCount <= NetClassRep::getNetClassCount(NetClassGroupGame, NetClassTypeObject);
}

std::span<U8> Recording::getPayload(const Record& record)
{
    return {reinterpret_cast<U8*>(mBytes.data()) + record.offset, record.size};
}

Vector<std::string> findRecordings(const std::string& folder)
{
    const std::string extension = getGameRecordingExtension();
    Vector<std::string> names;
    getFilesFromFolder(folder, names, &extension, 1);

    // The names come in alphabetical order, which breaks the ties.
    std::ranges::stable_sort(names, std::greater(), [](const std::string& name) {
        // In descending order true comes before false: "12 a", "7 b" and "intro" end up as
        // "intro", "12 a", "7 b".
        const S64 number = stringToS64(name);
        return std::pair(number == 0, number);
    });
    return names;
}

}  // namespace Vorn
