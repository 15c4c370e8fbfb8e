// A stream as a whole datagram: sealing it, sending it and receiving it.

#include "qor/stream/bit_stream.h"

#include "qor/base/assert.h"
#include "qor/crypto/sha256.h"
#include "qor/crypto/symmetric_cipher.h"
#include "qor/net/socket.h"

#include <algorithm>

namespace Qor {

namespace {

// The result is always the full digest; usedDigestSize says only how many of its bytes the caller
// will take.
Sha256Digest digestOf(const U8* data, U32 size, U32 usedDigestSize)
{
    // Both callers go on to take usedDigestSize bytes out of the returned array, so a larger size
    // would run past its end.
    QOR_ASSERT(usedDigestSize <= sizeof(Sha256Digest), "Digest size too large.");
    return computeSha256({{data, size}});
}

}  // namespace

void BitStream::hashAndEncrypt(U32 hashDigestSize, U32 encryptStartOffset, SymmetricCipher* cipher)
{
    // Rounds the position up to a whole byte, so 13 bits become 16. The digest then covers the
    // last partial byte and starts on a byte boundary.
    setBytePosition(getBytePosition());
    writeBytes(hashDigestSize, digestOf(getBuffer(), getBytePosition(), hashDigestSize).data());

    QOR_ASSERT(encryptStartOffset <= getBytePosition(), "Encryption starts past the end of the stream.");
    U8* secretPart = getBuffer() + encryptStartOffset;
    // The position already lies behind the digest, so the digest is encrypted together with the
    // data.
    cipher->encrypt(secretPart, secretPart, getBytePosition() - encryptStartOffset);
}

bool BitStream::decryptAndCheckHash(U32 hashDigestSize, U32 decryptStartOffset, SymmetricCipher* cipher)
{
    // Without this test, the subtractions below could wrap around for a short datagram.
    if (getBufferSize() < hashDigestSize + decryptStartOffset)
        return false;

    U8* secretPart = getBuffer() + decryptStartOffset;
    // Decryption is done in place, so after a failed check the buffer no longer holds the bytes
    // that arrived.
    cipher->decrypt(secretPart, secretPart, getBufferSize() - decryptStartOffset);

    // The digest also covers the unencrypted bytes before decryptStartOffset. Of 100 bytes with a
    // digest of 5, the first 95 are hashed.
    const U32 dataSize = getBufferSize() - hashDigestSize;
    const Sha256Digest digest = digestOf(getBuffer(), dataSize, hashDigestSize);
    if (!std::equal(digest.begin(), digest.begin() + hashDigestSize, getBuffer() + dataSize))
        return false;

    // This only ever shrinks the buffer, which borrowed memory allows too. The limits must follow,
    // or reads could run on into the digest.
    grow(dataSize);
    mMaxReadBitNum = std::min(mMaxReadBitNum, dataSize * BitsPerByte);
    mMaxWriteBitNum = std::min(mMaxWriteBitNum, dataSize * BitsPerByte);
    return true;
}

PacketStream::PacketStream(U32 targetSize) : BitStream(nullptr, 0)
{
    // The base class is constructed before mPacket, so the memory can only be attached here. With
    // a target of 500 bytes, isFull() turns true past bit 4000, while writing may go on to bit
    // 12000.
    setBuffer(mPacket.data(), std::min(targetSize, MaxPacketDataSize));
    setMaxSizes(getBufferSize(), MaxPacketDataSize);
}

NetError PacketStream::sendto(Socket& socket, const Address& destination)
{
    return socket.sendto(destination, getBuffer(), S32(getBytePosition()));
}

NetError PacketStream::recvfrom(Socket& socket, Address* sender)
{
    S32 size = 0;
    const NetError result = socket.recvfrom(*sender, mPacket.data(), MaxPacketDataSize, &size);
    // The buffer size becomes the length of the datagram, because decryptAndCheckHash() finds the
    // digest by counting back from the end of the buffer.
    setBuffer(mPacket.data(), U32(size));
    setMaxSizes(U32(size), 0);
    reset();
    return result;
}

}  // namespace Qor
