#pragma once

// Arithmetic on bit counts, and byte order.

#include "qor/base/types.h"

#include <bit>

namespace Qor {

constexpr U32 BitsPerByte = 8;

/// The bytes needed to hold that many bits.
constexpr U32 bytesForBits(U32 bitCount)
{
    return bitCount / BitsPerByte + (bitCount % BitsPerByte != 0);
}

/// floor(log2 n); -1 for 0.
constexpr S32 getBinLog2(U32 n)
{
    return static_cast<S32>(std::bit_width(n)) - 1;
}

/// True when at most one bit is set, so also for 0.
constexpr bool isPow2(U32 n)
{
    return (n & (n - 1)) == 0;
}

/// The bits needed to tell n values apart.
constexpr U32 getNextBinLog2(U32 n)
{
    return n == 0 ? 0 : static_cast<U32>(std::bit_width(n - 1));
}

/// n itself when isPow2(n), else the next power of two above it.
constexpr U32 getNextPow2(U32 n)
{
    return isPow2(n) ? n : std::bit_ceil(n);
}

constexpr U32 loadBigEndianU32(const U8* bytes)
{
    return U32(bytes[0]) << 24 | U32(bytes[1]) << 16 | U32(bytes[2]) << 8 | U32(bytes[3]);
}

constexpr void storeBigEndianU32(U32 value, U8* bytes)
{
    bytes[0] = U8(value >> 24);
    bytes[1] = U8(value >> 16);
    bytes[2] = U8(value >> 8);
    bytes[3] = U8(value);
}

static_assert(std::endian::native == std::endian::little, "Streams and ciphers copy integers as little-endian bytes");

}  // namespace Qor
