#pragma once

#include "qor/base/types.h"
#include "qor/base/vector.h"

#include <array>
#include <string>

namespace Qor {

class BitStream;

/// Eight random bytes that identify a handshake, a ping or a player. One that is not set equals no nonce at all.
struct Nonce
{
    static constexpr U32 Size = 8;

    Nonce() = default;

    /// Set to the Size bytes at that address.
    explicit Nonce(const U8* bytes);

    /// Set only when the list has exactly Size bytes.
    explicit Nonce(const Vector<U8>& bytes);

    /// Draws new bytes.
    void getRandom();

    void read(BitStream* stream);
    void write(BitStream* stream) const;

    /// The bytes, as remote calls carry them.
    Vector<U8> toVector() const;

    /// The bytes in Base64, for the log.
    std::string toString() const;

    bool operator==(const Nonce& other) const { return isSet && other.isSet && data == other.data; }

    bool isSet = false;
    std::array<U8, Size> data{};
};

}  // namespace Qor
