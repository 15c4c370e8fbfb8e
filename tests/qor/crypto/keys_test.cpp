/*
 * Checks that keys and certificates survive export and transport, and that cut or altered ones are
 * refused. The fixture builds new keys and a payload for each test, and the certificates vouch for
 * ann's key with bob as the issuer. To be judged as a peer would judge them, they pass through a
 * packet stream and are rebuilt from its bytes. Being well formed (isValid) and being vouched for
 * by a given key (validate) are two separate answers.
 */
#include "qor/crypto/certificate.h"

#include "support/qor/hex.h"

#include <gtest/gtest.h>

namespace Qor {
namespace {

using Vorn::Test::hexOf;

class KeysTest : public testing::Test
{
protected:
    static constexpr U32 KeySize = 20;

    /// The certificate that a peer sees when it is sent these bytes.
    static RefPtr<Certificate> transmit(const ByteBuffer& bytes)
    {
        // Writing leaves the position at the end of the stream, so it is put back before the
        // certificate reads from it.
        PacketStream stream;
        stream.writeByteBuffer(&bytes);
        stream.reset();
        return makeRef<Certificate>(&stream);
    }

    void expectCertifiesAnn(const Certificate& certificate) const
    {
        EXPECT_EQ(hexOf(certificate.getPayload()->getBytes()), hexOf(payload->getBytes()));
        EXPECT_EQ(hexOf(certificate.getPublicKey()->getPublicKey()->getBytes()),
                  hexOf(ann->getPublicKey()->getBytes()));
    }

    RefPtr<AsymmetricKey> ann = makeRef<AsymmetricKey>(KeySize);
    RefPtr<AsymmetricKey> bob = makeRef<AsymmetricKey>(KeySize);
    RefPtr<ByteBuffer> payload = ByteBuffer::copyOf("Ann", 3);
};

TEST_F(KeysTest, ExportsStartWithTypeAndSizeAndLoadAgain)
{
    // One type byte, 00 for private or 01 for public, stands before the size in four bytes,
    // highest first: 20 is 00000014.
    EXPECT_EQ(hexOf(ann->getPrivateKey()->getBytes().first(5)), "0000000014");
    EXPECT_EQ(hexOf(ann->getPublicKey()->getBytes().first(5)), "0100000014");

    const AsymmetricKey restored(*ann->getPrivateKey());
    ASSERT_TRUE(restored.hasPrivateKey());
    EXPECT_EQ(hexOf(restored.getPublicKey()->getBytes()), hexOf(ann->getPublicKey()->getBytes()));
    EXPECT_FALSE(AsymmetricKey(*ann->getPublicKey()).hasPrivateKey());
}

TEST_F(KeysTest, BothSidesDeriveTheSameSecret)
{
    const AsymmetricKey annPublic(*ann->getPublicKey());
    const AsymmetricKey bobPublic(*bob->getPublicKey());

    const auto secret = ann->computeSharedSecretKey(bobPublic);
    ASSERT_TRUE(secret);
    EXPECT_EQ(secret->getBufferSize(), 32u);
    EXPECT_EQ(hexOf(bob->computeSharedSecretKey(annPublic)->getBytes()), hexOf(secret->getBytes()));

    // A secret needs a private key on the calling side, equal sizes (20 against 32 fails) and a
    // valid partner. Each of these lines breaks one of the three.
    EXPECT_FALSE(annPublic.computeSharedSecretKey(bobPublic));
    EXPECT_FALSE(ann->computeSharedSecretKey(AsymmetricKey(32)));
    EXPECT_FALSE(ann->computeSharedSecretKey(AsymmetricKey(ByteBuffer())));
}

TEST_F(KeysTest, BadSizesAndDamagedExportsGiveInvalidKeys)
{
    for (const U32 size : {0u, 1000u, U32Max})
        EXPECT_FALSE(AsymmetricKey(size).isValid()) << size;

    const auto exported = ann->getPublicKey();
    // Runs from no bytes at all to one byte short of the full export.
    for (U32 size = 0; size < exported->getBufferSize(); ++size)
        EXPECT_FALSE(AsymmetricKey(*ByteBuffer::copyOf(exported->getBuffer(), size)).isValid()) << size;

    exported->getBuffer()[0] = 0;
    EXPECT_FALSE(AsymmetricKey(*exported).isValid()) << "a public key that claims to be private";
}

TEST_F(KeysTest, CertificateIsTrustedOnlyUnchangedAndForItsIssuer)
{
    Certificate issued(payload, ann, bob);

    const auto received = transmit(issued);
    ASSERT_TRUE(received->isValid());
    EXPECT_TRUE(received->validate(makeRef<AsymmetricKey>(*bob->getPublicKey())));
    EXPECT_FALSE(received->validate(ann));
    expectCertifiesAnn(*received);

    // This flip leaves a certificate that can still be read, but its signature no longer fits its
    // contents.
    issued.getBuffer()[2] ^= 1;
    EXPECT_TRUE(transmit(issued)->isValid());
    EXPECT_FALSE(transmit(issued)->validate(bob));
}

TEST_F(KeysTest, DamageNeverChangesWhatATrustedCertificateSays)
{
    const Certificate issued(payload, ann, bob);

    for (U32 i = 0; i < issued.getBufferSize(); ++i) {
        for (const U8 damage : {0x01, 0x08, 0x80, 0xFF}) {
            const auto damaged = ByteBuffer::copyOf(issued.getBuffer(), issued.getBufferSize());
            damaged->getBuffer()[i] ^= damage;

            // A few bits of the signature's framing mean nothing, so some damage goes unnoticed.
            const auto received = transmit(*damaged);
            if (received->validate(bob))
                expectCertifiesAnn(*received);
        }
    }
}

TEST_F(KeysTest, MalformedCertificatesAreInvalid)
{
    Certificate issued(payload, ann, bob);
    // From n bytes the size goes to n + 1 and then to n - 1, so a surplus byte and a missing one
    // are both tried.
    issued.grow(issued.getBufferSize() + 1);
    EXPECT_FALSE(transmit(issued)->isValid());
    issued.grow(issued.getBufferSize() - 2);
    EXPECT_FALSE(transmit(issued)->isValid());
    EXPECT_FALSE(transmit(ByteBuffer())->validate(bob));

    // A certificate that can't be issued is left empty, here for a payload of 513 bytes and for an
    // issuer without its private half.
    EXPECT_EQ(Certificate(makeRef<ByteBuffer>(513), ann, bob).getBufferSize(), 0u);
    EXPECT_EQ(Certificate(payload, ann, makeRef<AsymmetricKey>(*bob->getPublicKey())).getBufferSize(), 0u);
}

}  // namespace
}  // namespace Qor
