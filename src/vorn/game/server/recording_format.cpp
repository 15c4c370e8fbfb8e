/*
 * Turns the headers of a recording into bytes and back, and puts a record's header before its
 * payload. The bytes are built by shifts, low byte first, so the layout does not depend on the
 * machine. Each pack and its unpack must change together.
 */
#include "vorn/game/server/recording_format.h"

#include "vorn/core/catalog/version.h"

#include <algorithm>

namespace Vorn {
namespace {

constexpr U32 EventClassCountMask = 0x0FFF;
constexpr U32 FullShipUpdatesFlag = 0x1000;

// The middle byte of a record's header holds the high bits of both its numbers.
constexpr U32 SizeHighBits = RecordHeader::PayloadSizeBits - 8;
constexpr U32 SizeHighMask = (1 << SizeHighBits) - 1;

}  // namespace

std::string getGameRecordingExtension()
{
    // Releases that differ only in their closing letter play each other's recordings.
    std::string release = ReleaseName;
    // A closing letter is dropped: "020b" gives "020", while "020" stays as it is.
    if (release.find_first_not_of("0123456789") != std::string::npos)
        release.pop_back();
    return "qb" + release;
}

RecordingHeader::Bytes RecordingHeader::pack() const
{
    const U32 events = (eventClassCount & EventClassCountMask) | (fullShipUpdates ? FullShipUpdatesFlag : 0);
    return {U8(protocolVersion), U8(ghostClassCount), U8(events), U8(events >> 8)};
}

RecordingHeader RecordingHeader::unpack(const Bytes& bytes)
{
    const U32 events = bytes[2] | bytes[3] << 8;
    return {bytes[0], bytes[1], events & EventClassCountMask, (events & FullShipUpdatesFlag) != 0};
}

RecordHeader::Bytes RecordHeader::pack() const
{
    // Size 1000 and time 600 have the high parts 3 and 2, so the middle byte is 3 + 2 * 64 = 131
    // and the record starts 232, 131, 88.
    const U32 highBits = (payloadSize >> 8 & SizeHighMask) | (elapsedTime >> 8) << SizeHighBits;
    return {U8(payloadSize), U8(highBits), U8(elapsedTime)};
}

RecordHeader RecordHeader::unpack(const Bytes& bytes)
{
    const U32 highBits = bytes[1];
    return {bytes[0] | (highBits & SizeHighMask) << 8, bytes[2] | (highBits >> SizeHighBits) << 8};
}

std::span<const U8> RecordBuffer::frame(const RecordHeader& header)
{
    // The payload must be in place already, and its size at most MaxPayloadSize.
    std::ranges::copy(header.pack(), mBytes.begin());
    return std::span(mBytes).first(HeaderSize + header.payloadSize);
}

}  // namespace Vorn
