#pragma once

// Bytes as hexadecimal text, for pinning wire forms.

#include "qor/stream/bit_stream.h"

#include <span>
#include <string>

namespace Vorn::Test {

inline std::string hexOf(std::span<const Qor::U8> bytes)
{
    const auto text = Qor::ByteBuffer::copyOf(bytes.data(), bytes.size())->encodeBase16();
    return reinterpret_cast<const char*>(text->getBuffer());
}

/// The bytes up to the stream's position.
inline std::string hexOf(const Qor::BitStream& stream)
{
    return hexOf({stream.getBuffer(), stream.getBytePosition()});
}

}  // namespace Vorn::Test
