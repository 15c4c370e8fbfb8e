// The file of a recorded game: a RecordingHeader, then records to the end of the file. A record is a RecordHeader and
// one packet body, as GhostConnection::writeRecordedPacket makes it.
#pragma once

#include "vorn/core/base/types.h"

#include <array>
#include <span>
#include <string>

namespace Vorn {

/// Without the dot.
std::string getGameRecordingExtension();

struct RecordingHeader
{
    using Bytes = std::array<U8, 4>;

    Bytes pack() const;
    static RecordingHeader unpack(const Bytes& bytes);

    U32 protocolVersion = 0;
    U32 ghostClassCount = 0;  ///< At most 255.
    U32 eventClassCount = 0;  ///< At most 4095.
    bool fullShipUpdates = false;
};

struct RecordHeader
{
    using Bytes = std::array<U8, 3>;

    static constexpr U32 PayloadSizeBits = 14;
    /// The most that the header's size holds. A size of 0 reads as the end of the recording.
    static constexpr U32 MaxPayloadSize = (1 << PayloadSizeBits) - 1;
    static constexpr U32 MaxElapsedTime = 1023;

    Bytes pack() const;
    static RecordHeader unpack(const Bytes& bytes);

    U32 payloadSize = 0;
    U32 elapsedTime = 0;  ///< Since the record before.
};

/// Room for one record of any size, its header right in front of its payload, so that one write stores both.
class RecordBuffer
{
public:
    static constexpr size_t HeaderSize = std::tuple_size_v<RecordHeader::Bytes>;

    std::span<U8> getPayload() { return std::span(mBytes).subspan(HeaderSize); }
    /// Puts the header in front of the payload's first `header.payloadSize` bytes. Returns the whole record.
    std::span<const U8> frame(const RecordHeader& header);

private:
    std::array<U8, HeaderSize + RecordHeader::MaxPayloadSize> mBytes{};
};

}  // namespace Vorn
