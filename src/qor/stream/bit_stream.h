#pragma once

// The one serialisation primitive: every datagram, event, ghost update and recording is a BitStream.

#include "qor/base/bits.h"
#include "qor/base/string_table.h"
#include "qor/net/net_error.h"
#include "qor/stream/byte_buffer.h"

#include <array>
#include <string>

namespace Qor {

class Address;
class ConnectionStringTable;
class Socket;
class SymmetricCipher;

/// The largest datagram that is ever sent or received.
constexpr U32 MaxPacketDataSize = 1500;

struct Point3F
{
    F32 x = 0;
    F32 y = 0;
    F32 z = 0;
};

/// Packs fields of any width, least significant bit first and without alignment.
///
/// Running past the end is never fatal: the stream's error is set, reads yield 0 or false, and the caller tests
/// isValid() once it has read or written a whole unit. Writing a value that its field cannot hold is fatal.
class BitStream : public ByteBuffer
{
public:
    static constexpr U32 MaxStringLength = 255;
    static constexpr U32 MaxByteBufferSize = 1023;
    static constexpr U32 InvalidClassId = 0xFFFFFFFF;

    /// Room for the longest string and its terminator.
    using StringBuffer = std::array<char, MaxStringLength + 1>;

    /// All that rewind() needs to take back what was written since.
    struct Checkpoint
    {
        U32 bitPosition;
        StringBuffer lastString;
    };

    /// Owns its memory and grows as it is written.
    BitStream();

    /// Runs over the caller's memory and never grows.
    BitStream(U8* data, U32 size);
    BitStream(U8* data, U32 size, U32 writeSize);

    // Position, limits and errors

    U32 getBitPosition() const { return mBitNum; }
    void setBitPosition(U32 bits) { mBitNum = bits; }

    /// The number of bytes touched so far.
    U32 getBytePosition() const { return bytesForBits(mBitNum); }
    void setBytePosition(U32 bytes) { mBitNum = bytes * BitsPerByte; }
    U8* getBytePtr() { return getBuffer() + getBytePosition(); }

    void setMaxSizes(U32 readBytes, U32 writeBytes = 0);
    void setMaxBitSizes(U32 readBits, U32 writeBits = 0);
    U32 getMaxReadBitPosition() const { return mMaxReadBitNum; }
    /// Where writing runs out of room, unless the stream owns its memory and grows.
    U32 getMaxWriteBitPosition() const { return mMaxWriteBitNum; }

    /// Back to the start, with no error, point compression, last string or string table.
    void reset();

    bool isValid() const { return !mError; }
    void setError() { mError = true; }
    void clearError() { mError = false; }

    /// True once the position has passed the buffer size, which for a PacketStream is its target size.
    bool isFull() const { return mBitNum > U64(getBufferSize()) * BitsPerByte; }

    Checkpoint getCheckpoint() const { return {mBitNum, mStringBuffer}; }

    /// Restores the position and the string that the next one may share a prefix with, and clears the error.
    void rewind(const Checkpoint& checkpoint);

    /// Makes string-table entries travel through a connection's table, until the next reset().
    void setStringTable(ConnectionStringTable* table) { mStringTable = table; }

    void zeroToByteBoundary();

    // Raw bits

    bool writeBits(U32 bitCount, const void* source);
    bool readBits(U32 bitCount, void* destination);
    bool writeBytes(U32 byteCount, const void* source) { return writeBits(byteCount * BitsPerByte, source); }
    bool readBytes(U32 byteCount, void* destination) { return readBits(byteCount * BitsPerByte, destination); }

    /// Returns the flag (false when it did not fit), so that it can guard the fields that follow it.
    bool writeFlag(bool flag);
    bool readFlag();

    /// As the flag operations, but returning isValid().
    bool writeBool(bool value);
    bool readBool(bool* value);

    bool setBit(U32 bitIndex, bool value);

    /// Reads a bit anywhere, without regard to the read limit.
    bool testBit(U32 bitIndex) const { return getBuffer()[bitIndex / BitsPerByte] >> bitIndex % BitsPerByte & 1; }

    // Integers

    void writeInt(U32 value, U8 bitCount);
    U32 readInt(U8 bitCount);
    void writeInt64(U64 value, U8 bitCount);
    U64 readInt64(U8 bitCount);
    void writeSignedInt(S32 value, U8 bitCount);
    S32 readSignedInt(U8 bitCount);

    /// Fills in a field that was left open earlier; the position stays where it is.
    void writeIntAt(U32 value, U8 bitCount, U32 bitPosition);

    void writeRangedU32(U32 value, U32 rangeStart, U32 rangeEnd);

    /// A peer can make the result exceed rangeEnd: check it before indexing with it or writing it again.
    U32 readRangedU32(U32 rangeStart, U32 rangeEnd);

    /// Neither direction checks the value against the count.
    void writeEnum(U32 value, U32 count) { writeInt(value, U8(getNextBinLog2(count))); }
    U32 readEnum(U32 count) { return readInt(U8(getNextBinLog2(count))); }

    // Fixed-width values, little-endian. A read that fails stores 0.

    bool writeU8(U8 value) { return writeRaw(value); }
    bool readU8(U8* value) { return readRaw(value); }
    bool writeU16(U16 value) { return writeRaw(value); }
    bool readU16(U16* value) { return readRaw(value); }
    bool writeU32(U32 value) { return writeRaw(value); }
    bool readU32(U32* value) { return readRaw(value); }
    bool writeS32(S32 value) { return writeRaw(value); }
    bool readS32(S32* value) { return readRaw(value); }
    bool writeU64(U64 value) { return writeRaw(value); }
    bool readU64(U64* value) { return readRaw(value); }
    bool writeF32(F32 value) { return writeRaw(value); }
    bool readF32(F32* value) { return readRaw(value); }
    bool writeF64(F64 value) { return writeRaw(value); }
    bool readF64(F64* value) { return readRaw(value); }

    // Quantised floats

    /// A value in [0, 1], rounded to the nearest step.
    void writeFloat(F32 value, U8 bitCount);
    F32 readFloat(U8 bitCount);

    /// A value in [-1, 1], truncated toward zero; one outside wraps around.
    void writeSignedFloat(F32 value, U8 bitCount);
    F32 readSignedFloat(U8 bitCount);

    // Strings and buffers

    /// Writes at most maxLength characters, Huffman-coded and sharing a prefix with the stream's previous string.
    void writeString(const char* text, U8 maxLength = MaxStringLength);
    void writeString(const std::string& text, U8 maxLength = MaxStringLength) { writeString(text.c_str(), maxLength); }

    /// Yields the empty string, and sets the error, when the field is cut short or malformed.
    std::string readString();

    void writeStringTableEntry(const StringTableEntry& entry);
    void readStringTableEntry(StringTableEntry* entry);

    /// Refuses, writing nothing, a buffer of more than MaxByteBufferSize bytes.
    bool writeByteBuffer(const ByteBuffer* buffer);
    bool readByteBuffer(ByteBuffer* buffer);

    // Class ids

    void writeClassId(U32 classId, U32 classType, U32 classGroup);

    /// InvalidClassId when the field names no class.
    U32 readClassId(U32 classType, U32 classGroup);

    // Three-dimensional points and unit vectors

    /// Points near this one are written as small offsets from it.
    void setPointCompression(const Point3F& reference);
    void clearPointCompression() { mCompressionPointSet = false; }
    void writeCompressedPoint(const Point3F& point, F32 scale);
    void readCompressedPoint(Point3F* point, F32 scale);

    void writeNormalVector(const Point3F& vector, U8 bitCount);
    void readNormalVector(Point3F* vector, U8 bitCount);
    void writeNormalVectorZ(const Point3F& vector, U8 angleBitCount, U8 zBitCount);
    void readNormalVectorZ(Point3F* vector, U8 angleBitCount, U8 zBitCount);

    // Sealing

    /// Appends the start of the SHA-256 of all written so far, then encrypts from the offset on.
    void hashAndEncrypt(U32 hashDigestSize, U32 encryptStartOffset, SymmetricCipher* cipher);

    /// Decrypts the whole buffer from the offset on. When the digest matches it is cut off and the result is true.
    bool decryptAndCheckHash(U32 hashDigestSize, U32 decryptStartOffset, SymmetricCipher* cipher);

private:
    template <class T>
    bool writeRaw(T value)
    {
        return writeBytes(sizeof value, &value);
    }

    template <class T>
    bool readRaw(T* value)
    {
        *value = 0;
        return readBytes(sizeof *value, value);
    }

    bool reserveBits(U64 endBit) { return endBit <= mMaxWriteBitNum || resizeBits(endBit); }
    bool resizeBits(U64 endBit);
    bool canRead(U32 bitCount);

    U32 mBitNum = 0;
    bool mError = false;
    bool mCompressionPointSet = false;
    Point3F mCompressionPoint;
    U32 mMaxReadBitNum = 0;
    U32 mMaxWriteBitNum = 0;
    ConnectionStringTable* mStringTable = nullptr;
    StringBuffer mStringBuffer{};  ///< The last string read or written.
};

/// What a unit vector becomes on its way through writeNormalVector() and readNormalVector().
Point3F quantizeNormalVector(const Point3F& vector, U8 bitCount);

/// A BitStream that carries the memory for one datagram inside itself.
class PacketStream : public BitStream
{
public:
    /// The stream isFull() beyond the target size, but accepts writes up to MaxPacketDataSize.
    explicit PacketStream(U32 targetSize = MaxPacketDataSize);
    PacketStream(const PacketStream&) = delete;

    /// Sends the bytes up to the position.
    NetError sendto(Socket& socket, const Address& destination);

    /// Receives one datagram and stands at its start, ready to be read.
    NetError recvfrom(Socket& socket, Address* sender);

private:
    std::array<U8, MaxPacketDataSize> mPacket{};
};

}  // namespace Qor
