#pragma once

/// Sealing appends a short digest of a packet and encrypts its tail, so that only a holder of the secret can read or
/// alter it.

#include "qor/crypto/symmetric_cipher.h"
#include "qor/stream/bit_stream.h"

namespace Qor {

constexpr U32 SealDigestSize = 5;

/// Pads to a byte boundary and returns that byte, from which seal() will encrypt.
inline U32 beginSealedPart(BitStream* stream)
{
    stream->zeroToByteBoundary();
    return stream->getBytePosition();
}

inline void seal(BitStream* stream, U32 sealedPartStart, const ByteBuffer* secret)
{
    SymmetricCipher cipher(secret);
    stream->zeroToByteBoundary();
    stream->hashAndEncrypt(SealDigestSize, sealedPartStart, &cipher);
}

/// Moves to the next byte boundary and decrypts from there, in place. False when the seal is not the secret's.
inline bool openSealedPart(BitStream* stream, const ByteBuffer* secret)
{
    SymmetricCipher cipher(secret);
    stream->setBytePosition(stream->getBytePosition());
    return stream->isValid() && stream->decryptAndCheckHash(SealDigestSize, stream->getBytePosition(), &cipher);
}

}  // namespace Qor
