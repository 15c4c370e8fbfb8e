/*
 * Keeps a byte array in either its own vector or a caller's block, and reaches both through the
 * same pointer and size. Operations that change the vector finish with useStorage(), which points
 * the buffer at the vector again. Growing or resizing an owning buffer can therefore invalidate
 * pointers taken from it earlier. The encoders, decoders and MD5 leave their source alone and
 * return a new buffer that owns its bytes.
 */
#include "qor/stream/byte_buffer.h"

#include "qor/base/bits.h"

#include <algorithm>
#include <array>
#include <tomcrypt.h>

namespace Qor {

namespace {

constexpr U32 Md5DigestSize = 16;
constexpr U32 CrcPolynomial = 0xEDB88320;
constexpr char HexDigits[] = "0123456789abcdef";

// Each entry is the remainder of one byte after eight shifts, lowest bit first, so calculateCRC()
// needs a single lookup per byte.
constexpr auto CrcTable = [] {
    std::array<U32, 256> table{};
    for (U32 byte = 0; byte < table.size(); ++byte) {
        U32 remainder = byte;
        for (U32 bit = 0; bit < BitsPerByte; ++bit)
            remainder = remainder >> 1 ^ (remainder & 1 ? CrcPolynomial : 0);
        table[byte] = remainder;
    }
    return table;
}();

U8 hexDigitValue(U8 character)
{
    if (character >= '0' && character <= '9')
        return character - '0';
    if (character >= 'a' && character <= 'f')
        return character - 'a' + 10;
    if (character >= 'A' && character <= 'F')
        return character - 'A' + 10;
    return 0;
}

}  // namespace

// Even a size of 0 goes through resize(), which marks the buffer as owning, so an empty one can
// grow later.
ByteBuffer::ByteBuffer(U32 size)
{
    resize(size);
}

RefPtr<ByteBuffer> ByteBuffer::copyOf(const void* data, U32 size)
{
    auto copy = makeRef<ByteBuffer>(size);
    std::copy_n(static_cast<const U8*>(data), size, copy->mData);
    return copy;
}

void ByteBuffer::useStorage()
{
    // Resizing the vector may move its bytes, which would leave mData dangling if it were not
    // fetched again.
    mData = mStorage.data();
    mSize = U32(mStorage.size());
    mOwnsData = true;
}

void ByteBuffer::setBuffer(U8* data, U32 size)
{
    // Frees the owned bytes at once, so data must not point into them.
    mStorage = std::vector<U8>();
    mData = data;
    mSize = size;
    mOwnsData = false;
}

void ByteBuffer::resize(U32 size)
{
    mStorage = std::vector<U8>(size);
    useStorage();
}

bool ByteBuffer::grow(U32 newSize)
{
    if (mOwnsData) {
        // Bytes added at the end are zero.
        mStorage.resize(newSize);
        useStorage();
        return true;
    }

    if (newSize > mSize)
        return false;
    // Shrinking borrowed memory only lowers the count and is final: after going from 100 to 60,
    // growing to 80 fails.
    mSize = newSize;
    return true;
}

bool ByteBuffer::appendBuffer(const U8* data, U32 length)
{
    // The bytes may be this buffer's own, which growing would move.
    const std::vector<U8> tail(data, data + length);
    const U32 oldSize = mSize;
    if (!grow(oldSize + length))
        return false;

    std::ranges::copy(tail, mData + oldSize);
    return true;
}

void ByteBuffer::takeOwnership()
{
    if (mOwnsData)
        return;
    mStorage.assign(mData, mData + mSize);
    useStorage();
}

RefPtr<ByteBuffer> ByteBuffer::encodeBase64() const
{
    // Every 3 bytes begun make 4 characters, plus the terminator: 5 bytes need (5 + 2) / 3 * 4 + 1
    // = 9.
    unsigned long length = (mSize + 2) / 3 * 4 + 1;
    auto text = makeRef<ByteBuffer>(U32(length));
    if (mSize > 0)
        base64_encode(mData, mSize, text->mData, &length);
    return text;
}

RefPtr<ByteBuffer> ByteBuffer::decodeBase64() const
{
    auto bytes = makeRef<ByteBuffer>(mSize);
    // Passes the room available to the decoder, which replaces it with the number of bytes
    // produced. Decoded data is never longer than its text.
    unsigned long length = mSize;
    const bool isDecoded = mSize > 0 && base64_decode(mData, mSize, bytes->mData, &length) == CRYPT_OK;
    bytes->grow(isDecoded ? U32(length) : 0);
    return bytes;
}

RefPtr<ByteBuffer> ByteBuffer::encodeBase16() const
{
    // The last byte is not written below; it stays zero from the allocation and ends the text.
    auto text = makeRef<ByteBuffer>(2 * mSize + 1);
    for (U32 i = 0; i < mSize; ++i) {
        text->mData[2 * i] = HexDigits[mData[i] >> 4];
        text->mData[2 * i + 1] = HexDigits[mData[i] & 0xF];
    }
    return text;
}

RefPtr<ByteBuffer> ByteBuffer::decodeBase16() const
{
    // An odd last character is dropped, which also disposes of the terminator from encodeBase16():
    // 7 characters give 3 bytes.
    auto bytes = makeRef<ByteBuffer>(mSize / 2);
    for (U32 i = 0; i < bytes->mSize; ++i)
        bytes->mData[i] = U8(hexDigitValue(mData[2 * i]) << 4 | hexDigitValue(mData[2 * i + 1]));
    return bytes;
}

RefPtr<ByteBuffer> ByteBuffer::computeMD5(U32 length) const
{
    if (length == 0 || length > mSize)
        length = mSize;

    hash_state state;
    md5_init(&state);
    if (length > 0)
        md5_process(&state, mData, length);

    auto digest = makeRef<ByteBuffer>(Md5DigestSize);
    md5_done(&state, digest->mData);
    return digest;
}

U32 ByteBuffer::calculateCRC(U32 start, U32 end, U32 crc) const
{
    // With nothing to cover, the result is 0 and not the crc passed in.
    if (start >= mSize)
        return 0;

    // As no final inversion is applied, the result for one range can be passed as crc to continue
    // with the next.
    for (U32 i = start; i < std::min(end, mSize); ++i)
        crc = crc >> BitsPerByte ^ CrcTable[U8(crc ^ mData[i])];
    return crc;
}

}  // namespace Qor
