// The position and limits of a stream, and its bits, numbers, buffers and class ids.

#include "qor/stream/bit_stream.h"

#include "qor/base/assert.h"
#include "qor/base/class_registry.h"

#include <algorithm>
#include <cmath>

namespace Qor {

namespace {

constexpr U8 IntBits = 32;
constexpr U8 Int64Bits = 64;
constexpr U8 ByteBufferSizeBits = getNextBinLog2(BitStream::MaxByteBufferSize + 1);
constexpr U32 GrowthBytes = 1500;

/// A number with that many low bits set; at most 32.
constexpr U64 lowBits(U32 bitCount)
{
    // Shifting in 64 bits keeps a count of 32 defined and gives all 32 bits set.
    return (U64(1) << bitCount) - 1;
}

/// Stores up to 32 bits and keeps the bits around them.
void storeBits(U8* data, U32 position, U32 value, U32 bitCount)
{
    const U32 shift = position % BitsPerByte;
    // Six bits of value 45 at position 13 have shift 5: the mask is 0x7E0 and the bits 0x5A0, so
    // byte 1 takes 0xA0 and byte 2 takes 0x05. Value bits above bitCount are masked off, which
    // writeSignedInt() relies on.
    U64 mask = lowBits(bitCount) << shift;
    U64 bits = U64(value) << shift & mask;
    for (U32 index = position / BitsPerByte; mask != 0; ++index, mask >>= BitsPerByte, bits >>= BitsPerByte)
        data[index] = U8((data[index] & ~mask) | bits);
}

/// Loads 1 to 32 bits, touching only the bytes that hold them.
U32 loadBits(const U8* data, U32 position, U32 bitCount)
{
    const U32 shift = position % BitsPerByte;
    const U8* byte = data + position / BitsPerByte;
    U64 bits = 0;
    for (U32 loaded = 0; loaded < shift + bitCount; loaded += BitsPerByte)
        bits |= U64(*byte++) << loaded;
    return U32(bits >> shift & lowBits(bitCount));
}

void copyBits(const U8* source, U32 sourceBit, U8* destination, U32 destinationBit, U32 bitCount)
{
    U32 copied = 0;
    // When both sides are byte aligned, whole bytes go at once and the loop below moves the last 0
    // to 7 bits. Otherwise 70 bits go as 32, 32 and 6.
    if (sourceBit % BitsPerByte == 0 && destinationBit % BitsPerByte == 0) {
        const U32 wholeBytes = bitCount / BitsPerByte;
        std::copy_n(source + sourceBit / BitsPerByte, wholeBytes, destination + destinationBit / BitsPerByte);
        copied = wholeBytes * BitsPerByte;
    }

    for (; copied < bitCount; copied += IntBits) {
        const U32 count = std::min<U32>(bitCount - copied, IntBits);
        storeBits(destination, destinationBit + copied, loadBits(source, sourceBit + copied, count), count);
    }
}

U8 bitsForRange(U32 rangeStart, U32 rangeEnd)
{
    const U32 valueCount = rangeEnd - rangeStart + 1;
    QOR_ASSERT(valueCount != 0, "A range of all 32-bit values needs writeInt and readInt.");
    return U8(getNextBinLog2(valueCount));
}

}  // namespace

BitStream::BitStream() : ByteBuffer(GrowthBytes)
{
    setMaxSizes(GrowthBytes, GrowthBytes);
}

BitStream::BitStream(U8* data, U32 size) : BitStream(data, size, size) {}

BitStream::BitStream(U8* data, U32 size, U32 writeSize) : ByteBuffer(data, size)
{
    setMaxSizes(size, writeSize);
}

void BitStream::setMaxSizes(U32 readBytes, U32 writeBytes)
{
    setMaxBitSizes(readBytes * BitsPerByte, writeBytes * BitsPerByte);
}

void BitStream::setMaxBitSizes(U32 readBits, U32 writeBits)
{
    mMaxReadBitNum = readBits;
    mMaxWriteBitNum = writeBits;
}

// Leaves the size limits and the bytes themselves as they were.
void BitStream::reset()
{
    mBitNum = 0;
    mError = false;
    mCompressionPointSet = false;
    mStringBuffer[0] = '\0';
    mStringTable = nullptr;
}

// Goes back to the checkpoint and clears the error state. Bits already written stay in memory
// until later writes replace them; the string table and limits are not restored.
void BitStream::rewind(const Checkpoint& checkpoint)
{
    mBitNum = checkpoint.bitPosition;
    mStringBuffer = checkpoint.lastString;
    clearError();
}

// From bit 13, with a byte position of 2, this writes 3 zero bits. On a boundary the width is 0.
void BitStream::zeroToByteBoundary()
{
    writeInt(0, U8(getBytePosition() * BitsPerByte - mBitNum));
}

bool BitStream::resizeBits(U64 endBit)
{
    if (!ownsData()) {
        setError();
        return false;
    }

    // The extra bytes spare the next small writes another growth. Both limits then follow the new
    // size, replacing narrower ones set before.
    grow(std::max(getBufferSize(), bytesForBits(U32(endBit)) + GrowthBytes));
    setMaxSizes(getBufferSize(), getBufferSize());
    return true;
}

bool BitStream::canRead(U32 bitCount)
{
    // Added in 64 bits so that a huge count cannot wrap round and pass.
    if (U64(mBitNum) + bitCount <= mMaxReadBitNum)
        return true;
    setError();
    return false;
}

bool BitStream::writeBits(U32 bitCount, const void* source)
{
    if (bitCount == 0)
        return true;
    if (!reserveBits(U64(mBitNum) + bitCount))
        return false;

    copyBits(static_cast<const U8*>(source), 0, getBuffer(), mBitNum, bitCount);
    mBitNum += bitCount;
    return true;
}

bool BitStream::readBits(U32 bitCount, void* destination)
{
    if (bitCount == 0)
        return true;
    if (!canRead(bitCount))
        return false;

    copyBits(getBuffer(), mBitNum, static_cast<U8*>(destination), 0, bitCount);
    mBitNum += bitCount;
    return true;
}

// Returns the flag and not success, so a caller can branch on what it wrote; with no room the
// result is false as well.
bool BitStream::writeFlag(bool flag)
{
    if (!setBit(mBitNum, flag))
        return false;
    ++mBitNum;
    return flag;
}

bool BitStream::readFlag()
{
    // The position moves only if the bit is there; a failed read looks like a false flag until
    // isValid() is asked.
    return canRead(1) && testBit(mBitNum++);
}

bool BitStream::writeBool(bool value)
{
    writeFlag(value);
    return isValid();
}

bool BitStream::readBool(bool* value)
{
    *value = readFlag();
    return isValid();
}

bool BitStream::setBit(U32 bitIndex, bool value)
{
    if (!reserveBits(U64(bitIndex) + 1))
        return false;
    storeBits(getBuffer(), bitIndex, value, 1);
    return true;
}

void BitStream::writeInt(U32 value, U8 bitCount)
{
    QOR_ASSERT(bitCount <= IntBits, "bitCount must be less then 32, for 64 bit, use writeInt64");
    if (bitCount == 0 || !reserveBits(U64(mBitNum) + bitCount))
        return;

    storeBits(getBuffer(), mBitNum, value, bitCount);
    mBitNum += bitCount;
}

// Gives 0 on failure too, leaving the position alone, so only isValid() tells a failed read from a
// real zero.
U32 BitStream::readInt(U8 bitCount)
{
    QOR_ASSERT(bitCount <= IntBits, "bitCount must be less then 32, for 64 bit, use readInt64");
    if (bitCount == 0 || !canRead(bitCount))
        return 0;

    const U32 value = loadBits(getBuffer(), mBitNum, bitCount);
    mBitNum += bitCount;
    return value;
}

void BitStream::writeInt64(U64 value, U8 bitCount)
{
    QOR_ASSERT(bitCount <= Int64Bits, "bitCount must be at most 64");
    // The bits come from memory in address order, so sending the low bits of value first relies on
    // a little-endian machine.
    writeBits(bitCount, &value);
}

U64 BitStream::readInt64(U8 bitCount)
{
    QOR_ASSERT(bitCount <= Int64Bits, "bitCount must be at most 64");
    U64 value = 0;
    readBits(bitCount, &value);
    return value;
}

void BitStream::writeSignedInt(S32 value, U8 bitCount)
{
    writeInt(U32(value), bitCount);
}

S32 BitStream::readSignedInt(U8 bitCount)
{
    if (bitCount == 0)
        return 0;

    const U32 field = readInt(bitCount);
    // Moving the field's top bit to bit 31 and shifting back extends the sign. In 4 bits, -3
    // travels as 13; shifted left by 28 and back it is -3 again. Width 0 returned earlier because
    // a shift by 32 is undefined.
    const U32 unusedBits = IntBits - bitCount;
    return S32(field << unusedBits) >> unusedBits;
}

// Overwrites the bits at another position, then returns to the current one even when the write
// fails.
void BitStream::writeIntAt(U32 value, U8 bitCount, U32 bitPosition)
{
    const U32 position = std::exchange(mBitNum, bitPosition);
    writeInt(value, bitCount);
    mBitNum = position;
}

void BitStream::writeRangedU32(U32 value, U32 rangeStart, U32 rangeEnd)
{
    QOR_ASSERT(rangeEnd >= rangeStart, "error, end of range less than start in writeRangedU32()");
    QOR_ASSERT(value >= rangeStart && value <= rangeEnd,
               formatToStaticBuffer("Out of bounds value! [val=%d, start=%d, end=%d]", value, rangeStart, rangeEnd));
    // Only the offset travels: 12 in the range 10 to 14 goes out as 2 in 3 bits.
    writeInt(value - rangeStart, bitsForRange(rangeStart, rangeEnd));
}

U32 BitStream::readRangedU32(U32 rangeStart, U32 rangeEnd)
{
    QOR_ASSERT(rangeEnd >= rangeStart, "error, end of range less than start in readRangedU32()");
    return readInt(bitsForRange(rangeStart, rangeEnd)) + rangeStart;
}

void BitStream::writeFloat(F32 value, U8 bitCount)
{
    QOR_ASSERT(value >= 0 && value <= 1, "writeFloat Must be between 0.0 and 1.0");

    // In a wide field single precision rounds the largest value up to one that no longer fits.
    const U64 largest = lowBits(bitCount);
    // In 8 bits, 0.5 becomes 127.5 + 0.5 = 128, which readFloat() returns as 128 / 255, about
    // 0.502.
    writeInt(U32(std::min(U64(value * F32(largest) + 0.5), largest)), bitCount);
}

F32 BitStream::readFloat(U8 bitCount)
{
    return F32(readInt(bitCount)) / F32(lowBits(bitCount));
}

// One bit is for the sign, so 8 bits scale by 127. The conversion cuts toward zero: -0.5 gives
// -63.5, then -63, sent as 193 and read back as about -0.496. Infinite or NaN input is sent as 0.
void BitStream::writeSignedFloat(F32 value, U8 bitCount)
{
    // Only the low bits are kept, so reducing first changes nothing but keeps the conversion defined.
    const F32 scaled = value * F32(lowBits(bitCount - 1));
    const F32 reduced = std::isfinite(scaled) ? std::fmod(scaled, F32(U64(1) << IntBits)) : 0;
    writeInt(U32(S64(reduced)), bitCount);
}

F32 BitStream::readSignedFloat(U8 bitCount)
{
    return F32(readSignedInt(bitCount)) / F32(lowBits(bitCount - 1));
}

bool BitStream::writeByteBuffer(const ByteBuffer* buffer)
{
    const U32 size = buffer->getBufferSize();
    // Nothing has been written yet and no error is set here, so the caller must act on the false
    // result, as writeArgument() does for buffers.
    if (size > MaxByteBufferSize)
        return false;

    writeInt(size, ByteBufferSizeBits);
    return writeBytes(size, buffer->getBuffer()) && isValid();
}

bool BitStream::readByteBuffer(ByteBuffer* buffer)
{
    const U32 size = readInt(ByteBufferSizeBits);
    // If the size could not be read it is 0, so the buffer ends up empty and isValid() makes the
    // result false.
    buffer->resize(size);
    return readBytes(size, buffer->getBuffer()) && isValid();
}

void BitStream::writeClassId(U32 classId, U32 classType, U32 classGroup)
{
    QOR_ASSERT(classId < NetClassRep::getNetClassCount(classGroup, classType), "Out of range class id.");
    writeInt(classId, U8(NetClassRep::getNetClassBitSize(classGroup, classType)));
}

U32 BitStream::readClassId(U32 classType, U32 classGroup)
{
    const U32 classId = readInt(U8(NetClassRep::getNetClassBitSize(classGroup, classType)));
    // The field can hold ids past the last class: with five classes in 3 bits, 5 to 7 give
    // InvalidClassId. A failed read gives 0, which can pass as a class, so isValid() matters too.
    return classId < NetClassRep::getNetClassCount(classGroup, classType) ? classId : InvalidClassId;
}

}  // namespace Qor
