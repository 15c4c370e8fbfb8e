/*
 * Fills nonces from random bytes, a stream or a list and turns them back into stream data, a list
 * or text. Whatever fills one also settles isSet, without which no comparison succeeds.
 */
#include "qor/crypto/nonce.h"

#include "qor/crypto/random.h"
#include "qor/stream/bit_stream.h"

#include <algorithm>

namespace Qor {

Nonce::Nonce(const U8* bytes) : isSet(true)
{
    std::copy_n(bytes, Size, data.begin());
}

Nonce::Nonce(const Vector<U8>& bytes) : Nonce(bytes.size() == Size ? Nonce(bytes.data()) : Nonce()) {}

void Nonce::getRandom()
{
    Random::read(data.data(), Size);
    isSet = true;
}

void Nonce::read(BitStream* stream)
{
    // The flag does not travel; it records here whether the bytes could be read.
    isSet = stream->readBytes(Size, data.data());
}

void Nonce::write(BitStream* stream) const
{
    stream->writeBytes(Size, data.data());
}

Vector<U8> Nonce::toVector() const
{
    return Vector<U8>(data.begin(), data.end());
}

std::string Nonce::toString() const
{
    const RefPtr<ByteBuffer> text = ByteBuffer::copyOf(data.data(), Size)->encodeBase64();
    return reinterpret_cast<const char*>(text->getBuffer());
}

}  // namespace Qor
