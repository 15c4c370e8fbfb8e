/*
 * Runs AES over mPad and XORs the result with the data byte by byte. Each ciphertext byte replaces
 * the pad byte it used, and a used-up pad is encrypted again for the next 16 bytes. Both ends must
 * therefore restart with the same counter values and process the same bytes in the same order.
 */
#include "qor/crypto/symmetric_cipher.h"

#include "qor/stream/byte_buffer.h"

#include <bit>
#include <cstring>
#include <tomcrypt.h>

namespace Qor {

namespace {

constexpr U32 SecretSize = SymmetricCipher::KeySize + SymmetricCipher::BlockSize;

const U8* secretBytes(const ByteBuffer* secret)
{
    static constexpr std::array<U8, SecretSize> Zeros{};
    return secret->getBufferSize() == SecretSize ? secret->getBuffer() : Zeros.data();
}

}  // namespace

struct SymmetricCipher::KeySchedule
{
    symmetric_key aes;
};

SymmetricCipher::SymmetricCipher(const U8 key[KeySize], const U8 initVector[BlockSize])
    : mKey(std::make_unique<KeySchedule>())
{
    constexpr int StandardRounds = 0;
    rijndael_setup(key, KeySize, StandardRounds, &mKey->aes);
    std::memcpy(mInitVector.data(), initVector, BlockSize);
    setupCounter(0, 0, 0, 0);
}

SymmetricCipher::SymmetricCipher(const ByteBuffer* secret)
    : SymmetricCipher(secretBytes(secret), secretBytes(secret) + KeySize)
{}

SymmetricCipher::~SymmetricCipher() = default;

void SymmetricCipher::setupCounter(U32 c0, U32 c1, U32 c2, U32 c3)
{
    // Each word wraps on its own, without a carry: 0xFFFFFFFF plus 2 gives 1.
    const std::array counter = {mInitVector[0] + c0, mInitVector[1] + c1, mInitVector[2] + c2, mInitVector[3] + c3};
    mPad = std::bit_cast<decltype(mPad)>(counter);
    encryptPad();
}

void SymmetricCipher::encrypt(const U8* source, U8* destination, U32 length)
{
    for (U32 i = 0; i < length; ++i) {
        U8& pad = nextPadByte();
        pad ^= source[i];
        destination[i] = pad;
    }
}

void SymmetricCipher::decrypt(const U8* source, U8* destination, U32 length)
{
    for (U32 i = 0; i < length; ++i) {
        // Copied first, since writing the destination may overwrite the source, and the pad needs
        // the ciphertext.
        const U8 encrypted = source[i];
        destination[i] = encrypted ^ std::exchange(nextPadByte(), encrypted);
    }
}

void SymmetricCipher::encryptPad()
{
    rijndael_ecb_encrypt(mPad.data(), mPad.data(), &mKey->aes);
    mPadLen = 0;
}

/// The next keystream byte. The caller replaces it with the encrypted byte, which so feeds the next block.
U8& SymmetricCipher::nextPadByte()
{
    // Encrypted only on demand: after 16 bytes the pad stays used up until a 17th is asked for.
    if (mPadLen == BlockSize)
        encryptPad();
    return mPad[mPadLen++];
}

}  // namespace Qor
