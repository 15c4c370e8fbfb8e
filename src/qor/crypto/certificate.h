#pragma once

#include "qor/crypto/asymmetric_key.h"

namespace Qor {

/// A payload and a public key, signed by an issuer. The buffer's own bytes are the certificate.
class Certificate : public ByteBuffer
{
public:
    static constexpr U32 MaxPayloadSize = 512;

    /// Reads the bytes and parses them.
    explicit Certificate(BitStream* stream);

    /// Issues a certificate, which is valid once parsed. It stays empty when it cannot be made.
    Certificate(RefPtr<ByteBuffer> payload, RefPtr<AsymmetricKey> publicKey, RefPtr<AsymmetricKey> issuerKey);

    void parse();

    /// True when the bytes are well-formed; validate() tells whether they can be trusted.
    bool isValid() const { return mIsValid; }
    bool validate(RefPtr<AsymmetricKey> issuerKey) const;

    RefPtr<AsymmetricKey> getPublicKey() const { return mPublicKey; }
    RefPtr<ByteBuffer> getPayload() const { return mPayload; }

private:
    RefPtr<AsymmetricKey> mPublicKey;
    RefPtr<ByteBuffer> mPayload;
    RefPtr<ByteBuffer> mSignature;
    bool mIsValid = false;
    U32 mSignedLength = 0;
};

}  // namespace Qor
