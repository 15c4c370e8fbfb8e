/*
 * Makes, loads and uses elliptic-curve keys through LibTomCrypt. A key comes from the library's
 * generator or from exported bytes, and both ways end in adopt(), which writes the exported forms
 * once and sets mKey last, so a null mKey marks a failure. Signing and the shared secret need the
 * private half, while checking a signature needs only the public one. SHA-256 stands on both
 * paths: data is hashed before it is signed, and a raw secret is hashed before it is handed out.
 */
#include "qor/crypto/asymmetric_key.h"

#include "qor/base/log.h"
#include "qor/base/platform.h"
#include "qor/crypto/random.h"
#include "qor/crypto/sha256.h"
#include "qor/stream/bit_stream.h"

#define LTM_DESC  // Declares the big-number provider.
#include <tomcrypt.h>

namespace Qor {

namespace {

/// The first byte of an exported key. The cryptography library numbers the two the other way round.
enum class KeyType : U8
{
    Private,
    Public
};

constexpr U32 KeySizeOffset = 1;
constexpr U32 ExportHeaderSize = KeySizeOffset + sizeof(U32);

/// Room for any export, secret or signature, and how much of it the library has filled.
struct Scratch
{
    std::array<U8, 2048> bytes;
    // The library reads this as the room available and overwrites it with the length written, so
    // each call needs a fresh Scratch.
    unsigned long size = bytes.size();
};

int libraryType(KeyType type)
{
    return type == KeyType::Private ? PK_PRIVATE : PK_PUBLIC;
}

/// Gives the library its big-number arithmetic and our generator, and returns the generator's number.
int prepareLibrary()
{
    // A static initialiser runs once even when threads race here, so the generator is registered a
    // single time and later calls only return its number.
    static const int generatorIndex = [] {
        ltc_mp = ltm_desc;
        return register_prng(&yarrow_desc);
    }();
    return generatorIndex;
}

prng_state* generatorState()
{
    return static_cast<prng_state*>(Random::getGeneratorState());
}

RefPtr<ByteBuffer> exportKey(ecc_key& key, U32 keySize, KeyType type)
{
    Scratch body;
    if (ecc_export(body.bytes.data(), &body.size, libraryType(type), &key) != CRYPT_OK)
        return nullptr;

    auto exported = makeRef<ByteBuffer>(ExportHeaderSize);
    exported->getBuffer()[0] = U8(type);
    storeBigEndianU32(keySize, exported->getBuffer() + KeySizeOffset);
    exported->appendBuffer(body.bytes.data(), U32(body.size));
    return exported;
}

}  // namespace

/// Takes over a key that the library has made or imported.
struct AsymmetricKey::CurveKey
{
    // Copies the struct but not the big numbers that it points to, so the caller must not free its
    // own copy as well.
    explicit CurveKey(const ecc_key& madeKey) : key(madeKey) {}
    ~CurveKey() { ecc_free(&key); }
    CurveKey(const CurveKey&) = delete;
    CurveKey& operator=(const CurveKey&) = delete;

    ecc_key key;
};

AsymmetricKey::AsymmetricKey(U32 keySize)
{
    // The size can be a peer's choice.
    if (keySize == 0 || keySize > ECC_MAXSIZE)
        return;

    ecc_key key{};
    if (ecc_make_key(generatorState(), prepareLibrary(), int(keySize), &key) == CRYPT_OK)
        adopt(std::make_unique<CurveKey>(key), keySize);
}

AsymmetricKey::AsymmetricKey(const ByteBuffer& exported)
{
    load(exported);
}

AsymmetricKey::AsymmetricKey(BitStream* stream)
{
    ByteBuffer exported;
    if (stream->readByteBuffer(&exported))
        load(exported);
}

AsymmetricKey::~AsymmetricKey() = default;

void AsymmetricKey::load(const ByteBuffer& exported)
{
    mKey.reset();
    // An export of 5 bytes is a header alone, and with fewer the body length computed below would
    // wrap round to a huge number.
    if (exported.getBufferSize() <= ExportHeaderSize)
        return;

    // Importing needs the big-number arithmetic in place, and this may be the first use of the
    // library.
    prepareLibrary();
    const U8* bytes = exported.getBuffer();
    ecc_key key{};
    if (ecc_import(bytes + ExportHeaderSize, exported.getBufferSize() - ExportHeaderSize, &key) != CRYPT_OK)
        return;

    // Owned before the type is compared, so that a key whose header contradicts its body is freed
    // on return.
    auto imported = std::make_unique<CurveKey>(key);
    const KeyType statedType = bytes[0] == U8(KeyType::Private) ? KeyType::Private : KeyType::Public;
    if (key.type == libraryType(statedType))
        adopt(std::move(imported), loadBigEndianU32(bytes + KeySizeOffset));
}

void AsymmetricKey::adopt(std::unique_ptr<CurveKey> curveKey, U32 keySize)
{
    ecc_key& key = curveKey->key;
    mKeySize = keySize;
    mPublicKeyBuffer = exportKey(key, keySize, KeyType::Public);
    mPrivateKeyBuffer = key.type == PK_PRIVATE ? exportKey(key, keySize, KeyType::Private) : nullptr;
    // A valid key thus has its public export. If only the private export fails, the key still
    // works as a public one.
    if (mPublicKeyBuffer)
        mKey = std::move(curveKey);
}

RefPtr<ByteBuffer> AsymmetricKey::computeSharedSecretKey(const AsymmetricKey& peer) const
{
    if (!hasPrivateKey() || !peer.isValid() || peer.mKeySize != mKeySize)
        return nullptr;

    const U64 startTime = getHighPrecisionTimerValue();
    Scratch secret;
    if (ecc_shared_secret(&mKey->key, &peer.mKey->key, secret.bytes.data(), &secret.size) != CRYPT_OK)
        return nullptr;
    logMessageAll("Timer: %s Elapsed: %g ms", "secretSubKeyGen",
                  getHighPrecisionMilliseconds(getHighPrecisionTimerValue() - startTime));

    const Sha256Digest digest = computeSha256({{secret.bytes.data(), secret.size}});
    return ByteBuffer::copyOf(digest.data(), digest.size());
}

RefPtr<ByteBuffer> AsymmetricKey::hashAndSign(const ByteBuffer& data) const
{
    if (!hasPrivateKey())
        return nullptr;

    const Sha256Digest digest = computeSha256({data.getBytes()});
    Scratch signature;
    if (ecc_sign_hash(digest.data(), digest.size(), signature.bytes.data(), &signature.size, generatorState(),
                      prepareLibrary(), &mKey->key) != CRYPT_OK)
        return nullptr;
    return ByteBuffer::copyOf(signature.bytes.data(), U32(signature.size));
}

bool AsymmetricKey::verifySignature(const ByteBuffer& data, const ByteBuffer& signature) const
{
    if (!isValid() || signature.getBufferSize() == 0)
        return false;

    const Sha256Digest digest = computeSha256({data.getBytes()});
    int isGenuine = 0;
    const int result = ecc_verify_hash(signature.getBuffer(), signature.getBufferSize(), digest.data(), digest.size(),
                                       &isGenuine, &mKey->key);
    // The library reports a well-formed signature that does not match as CRYPT_OK with a zero
    // flag, so both must be tested.
    return result == CRYPT_OK && isGenuine != 0;
}

}  // namespace Qor
