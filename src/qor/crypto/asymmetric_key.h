#pragma once

#include "qor/stream/byte_buffer.h"

#include <memory>

namespace Qor {

class BitStream;

/// An elliptic-curve key pair, or the public half of one. A key that could not be made or loaded is not valid, and
/// every operation on it fails in an orderly way.
class AsymmetricKey : public Object
{
public:
    /// Makes a new pair of that size in bytes.
    explicit AsymmetricKey(U32 keySize);

    /// Loads an exported key.
    explicit AsymmetricKey(const ByteBuffer& exported);
    explicit AsymmetricKey(BitStream* stream);

    ~AsymmetricKey() override;

    void load(const ByteBuffer& exported);

    bool isValid() const { return mKey != nullptr; }
    bool hasPrivateKey() const { return isValid() && mPrivateKeyBuffer.isValid(); }
    U32 getKeySize() const { return mKeySize; }

    /// The exported forms: a type byte, the key size, then the key itself.
    RefPtr<ByteBuffer> getPublicKey() const { return mPublicKeyBuffer; }
    RefPtr<ByteBuffer> getPrivateKey() const { return mPrivateKeyBuffer; }

    /// The 32 bytes that the peer also derives from our public key; null when the keys do not go together.
    RefPtr<ByteBuffer> computeSharedSecretKey(const AsymmetricKey& peer) const;

    /// Null without the private key.
    RefPtr<ByteBuffer> hashAndSign(const ByteBuffer& data) const;
    bool verifySignature(const ByteBuffer& data, const ByteBuffer& signature) const;

private:
    struct CurveKey;

    void adopt(std::unique_ptr<CurveKey> curveKey, U32 keySize);

    std::unique_ptr<CurveKey> mKey;
    U32 mKeySize = 0;
    RefPtr<ByteBuffer> mPublicKeyBuffer;
    RefPtr<ByteBuffer> mPrivateKeyBuffer;
};

}  // namespace Qor
