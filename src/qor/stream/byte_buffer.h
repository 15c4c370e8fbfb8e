#pragma once

#include "qor/base/object.h"

#include <span>
#include <vector>

namespace Qor {

/// A counted array of bytes that either owns its memory or borrows someone else's.
/// Borrowed memory is never freed or enlarged; owned memory starts out zeroed.
class ByteBuffer : public Object
{
public:
    /// Owns that many bytes.
    explicit ByteBuffer(U32 size = 0);

    /// Borrows the memory.
    ByteBuffer(U8* data, U32 size) : mData(data), mSize(size) {}

    /// Borrows the other buffer's memory; follow with takeOwnership() for a real copy.
    explicit ByteBuffer(const ByteBuffer& other) : ByteBuffer(other.mData, other.mSize) {}

    ByteBuffer& operator=(const ByteBuffer&) = delete;

    /// A new buffer that owns a copy of the bytes.
    static RefPtr<ByteBuffer> copyOf(const void* data, U32 size);

    U8* getBuffer() { return mData; }
    const U8* getBuffer() const { return mData; }
    U32 getBufferSize() const { return mSize; }
    std::span<const U8> getBytes() const { return {mData, mSize}; }
    bool ownsData() const { return mOwnsData; }

    /// Drops the contents and borrows the memory.
    void setBuffer(U8* data, U32 size);

    /// Drops the contents and owns that many new bytes.
    void resize(U32 size);

    /// Changes the size and keeps the contents. False when borrowed memory would have to be enlarged.
    bool grow(U32 newSize);

    bool appendBuffer(const U8* data, U32 length);
    bool appendBuffer(const ByteBuffer& other) { return appendBuffer(other.mData, other.mSize); }

    /// Replaces borrowed memory with a copy of its own.
    void takeOwnership();

    /// Base64 text; the size counts its terminating zero.
    RefPtr<ByteBuffer> encodeBase64() const;

    /// The bytes that this Base64 text stands for; empty when it is malformed.
    RefPtr<ByteBuffer> decodeBase64() const;

    /// Lower-case hexadecimal text; the size counts its terminating zero.
    RefPtr<ByteBuffer> encodeBase16() const;

    /// One byte for each pair of characters; what is no hexadecimal digit counts as 0.
    RefPtr<ByteBuffer> decodeBase16() const;

    /// The digest of the first `length` bytes, or of all when `length` is 0.
    RefPtr<ByteBuffer> computeMD5(U32 length = 0) const;

    /// CRC-32 of the bytes from `start` up to `end`, without the customary final inversion.
    U32 calculateCRC(U32 start = 0, U32 end = 0xFFFFFFFF, U32 crc = 0xFFFFFFFF) const;

private:
    void useStorage();

    U8* mData = nullptr;
    U32 mSize = 0;
    bool mOwnsData = false;
    std::vector<U8> mStorage;  ///< Holds the bytes while they are owned.
};

}  // namespace Qor
