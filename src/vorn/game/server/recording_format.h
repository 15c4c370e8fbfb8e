// The file of a recorded game: a RecordingHeader, then records to the end of the file. A record is a RecordHeader and
// one packet body, as GhostConnection::writeRecordedPacket makes it.
#pragma once

#include "vorn/core/base/types.h"

#include <array>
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

    /// One more, like 0, reads as the end of the recording.
    static constexpr U32 MaxPayloadSize = 16382;
    static constexpr U32 MaxElapsedTime = 1023;

    Bytes pack() const;
    static RecordHeader unpack(const Bytes& bytes);

    U32 payloadSize = 0;
    U32 elapsedTime = 0;  ///< Since the record before.
};

}  // namespace Vorn
