/*
 * Builds, parses and checks signed certificates, laid out as payload, public key, padding to a
 * whole byte, then signature. The signature covers all that precedes it, so issuing and parsing
 * must arrive at the same mSignedLength.
 */
#include "qor/crypto/certificate.h"

#include "qor/stream/bit_stream.h"

namespace Qor {

Certificate::Certificate(BitStream* stream)
{
    if (stream->readByteBuffer(this))
        parse();
}

Certificate::Certificate(RefPtr<ByteBuffer> payload, RefPtr<AsymmetricKey> publicKey, RefPtr<AsymmetricKey> issuerKey)
{
    if (payload->getBufferSize() > MaxPayloadSize || !publicKey->isValid())
        return;

    BitStream stream;
    stream.writeByteBuffer(payload);
    stream.writeByteBuffer(publicKey->getPublicKey());
    stream.zeroToByteBoundary();

    mSignedLength = stream.getBytePosition();
    mSignature = issuerKey->hashAndSign(ByteBuffer(stream.getBuffer(), mSignedLength));
    if (mSignature && stream.writeByteBuffer(mSignature))
        appendBuffer(stream.getBuffer(), stream.getBytePosition());
}

void Certificate::parse()
{
    BitStream stream(getBuffer(), getBufferSize());

    mPayload = makeRef<ByteBuffer>();
    stream.readByteBuffer(mPayload);
    mPublicKey = makeRef<AsymmetricKey>(&stream);

    mSignedLength = stream.getBytePosition();
    // Steps over the padding bits, since the signature starts on a byte boundary.
    stream.setBytePosition(mSignedLength);
    mSignature = makeRef<ByteBuffer>();
    stream.readByteBuffer(mSignature);

    // Bytes left over after the signature also make the certificate invalid.
    mIsValid = stream.isValid() && stream.getBytePosition() == getBufferSize() && mPublicKey->isValid();
}

bool Certificate::validate(RefPtr<AsymmetricKey> issuerKey) const
{
    // mIsValid is tested first because mSignature may be null before a parse.
    return mIsValid && issuerKey && issuerKey->verifySignature(*copyOf(getBuffer(), mSignedLength), *mSignature);
}

}  // namespace Qor
