/*
 * Compares the cipher's output with known bytes, then uses it to seal and open whole packets. A
 * sealed packet is its data followed by a short digest, encrypted except for a few leading bytes.
 * Both ends must agree on the digest size, the number of clear bytes and the cipher's starting
 * state.
 */
#include "qor/crypto/symmetric_cipher.h"

#include "support/qor/hex.h"

#include <gtest/gtest.h>
#include <numeric>

namespace Qor {
namespace {

using Vorn::Test::hexOf;

/// A cipher whose key and init vector are the bytes 0, 1, 2 and so on.
RefPtr<SymmetricCipher> countingCipher(U32 secretSize = 32)
{
    ByteBuffer secret(secretSize);
    std::iota(secret.getBuffer(), secret.getBuffer() + secretSize, U8(0));
    return makeRef<SymmetricCipher>(&secret);
}

/// Encrypts in two calls, the second of which crosses into the next block.
std::string encryptSample(SymmetricCipher& cipher)
{
    const auto text = ByteBuffer::copyOf("twenty bytes of text", 20);
    U8* bytes = text->getBuffer();
    cipher.encrypt(bytes, bytes, 7);
    // The cipher has to carry its place in the block over from the first call, or bytes 7 to 19
    // would come out wrong.
    cipher.encrypt(bytes + 7, bytes + 7, 13);
    return hexOf(text->getBytes());
}

TEST(SymmetricCipher, MatchesStandardCipherFeedbackWithTheCounterAddedToTheVector)
{
    const auto cipher = countingCipher();
    EXPECT_EQ(encryptSample(*cipher), "73898a1a95ac230ce97a8b62aefbf4b30cf04940");

    // The words of the vector are not zero, so adding U32Max to one of them wraps past 32 bits.
    cipher->setupCounter(1, 0, U32Max, 0x100);
    EXPECT_EQ(encryptSample(*cipher), "6381c45c1780bb07cfebc36c1b719b81de29454f");
}

TEST(SymmetricCipher, SecretOfTheWrongSizeCountsAsZeros)
{
    const U8 zeros[16] = {};
    SymmetricCipher zeroCipher(zeros, zeros);
    EXPECT_EQ(encryptSample(*countingCipher(31)), encryptSample(zeroCipher));
}

class SealedPacketTest : public testing::Test
{
protected:
    static constexpr U32 DigestSize = 5;
    static constexpr U32 ClearBytes = 3;

    SealedPacketTest()
    {
        sent.writeBytes(6, "abcdef");
        sent.hashAndEncrypt(DigestSize, ClearBytes, countingCipher());
    }

    // A cipher moves on as it is used, so every packet is opened with a new one in the starting
    // state.
    static bool open(BitStream& packet) { return packet.decryptAndCheckHash(DigestSize, ClearBytes, countingCipher()); }

    PacketStream sent;
};

TEST_F(SealedPacketTest, OpensToItsDataWithoutTheDigest)
{
    // Six data bytes and five of digest make 11: "abc" is readable as 616263, and the other eight
    // are encrypted.
    EXPECT_EQ(hexOf(sent), "616263639b89ca14abc49b");
    BitStream received(sent.getBuffer(), sent.getBytePosition());

    ASSERT_TRUE(open(received));

    EXPECT_EQ(hexOf(received.getBytes()), "616263646566");
    // The six data bytes are 48 bits, so a read of 49 must fail instead of reaching into the
    // digest.
    received.readInt64(49);
    EXPECT_FALSE(received.isValid());
}

TEST_F(SealedPacketTest, AnyChangeOrCutIsNoticed)
{
    const U32 size = sent.getBytePosition();
    for (U32 i = 0; i < size; ++i) {
        const auto changed = ByteBuffer::copyOf(sent.getBuffer(), size);
        // The index also covers the clear bytes, which are not encrypted but still count in the
        // digest.
        changed->getBuffer()[i] ^= 1;
        BitStream changedPacket(changed->getBuffer(), size);
        EXPECT_FALSE(open(changedPacket)) << i;

        const auto cut = ByteBuffer::copyOf(sent.getBuffer(), i);
        BitStream cutPacket(cut->getBuffer(), i);
        EXPECT_FALSE(open(cutPacket)) << i;
    }
}

}  // namespace
}  // namespace Qor
