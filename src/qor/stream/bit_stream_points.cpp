// Three-dimensional points and unit vectors.

#include "qor/stream/bit_stream.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Qor {

namespace {

constexpr F32 Pi = std::numbers::pi_v<F32>;

/// A compressed point names its size class: one of these field widths, or raw floats.
constexpr std::array<U8, 3> OffsetBits = {16, 18, 20};
constexpr U32 RawSizeClass = OffsetBits.size();
// Two bits hold exactly the values 0 to 3, which are the three widths and the raw class, so no
// value read from a peer can index past OffsetBits.
constexpr U8 SizeClassBits = 2;

// The order of this list is the order of the coordinates in the stream.
constexpr std::array Coordinates = {&Point3F::x, &Point3F::y, &Point3F::z};

// Picks the narrowest width whose signed range exceeds the length of the offset, which bounds each
// coordinate as well. A length of 40000 is too much for 16 bits (32768) but fits 18 (131072),
// giving class 1. When no width fits, or the length is NaN, the search ends at index 3, which is
// RawSizeClass.
U32 sizeClassFor(const Point3F& offset)
{
    const F32 distance = std::hypot(offset.x, offset.y, offset.z);
    const auto holdsDistance = [distance](U8 bitCount) { return distance < F32(1u << (bitCount - 1)); };
    return U32(std::ranges::find_if(OffsetBits, holdsDistance) - OffsetBits.begin());
}

}  // namespace

// The reference itself is not written to the stream, so the reader has to set the same one before
// it reads offsets.
void BitStream::setPointCompression(const Point3F& reference)
{
    mCompressionPointSet = true;
    mCompressionPoint = reference;
}

void BitStream::writeCompressedPoint(const Point3F& point, F32 scale)
{
    Point3F offset;
    // Offsets are counted in units of scale. Conversion to S32 later drops the fraction, so a
    // coordinate loses less than one scale unit: 12.7 units arrive as 12.
    for (const auto axis : Coordinates)
        offset.*axis = (point.*axis - mCompressionPoint.*axis) / scale;

    const U32 sizeClass = mCompressionPointSet ? sizeClassFor(offset) : RawSizeClass;
    writeInt(sizeClass, SizeClassBits);
    for (const auto axis : Coordinates) {
        if (sizeClass == RawSizeClass)
            writeF32(point.*axis);
        else
            writeSignedInt(S32(offset.*axis), OffsetBits[sizeClass]);
    }
}

void BitStream::readCompressedPoint(Point3F* point, F32 scale)
{
    // The size class alone decides how to read on; whether a reference is set is not consulted.
    // Scale must equal the writer's.
    const U32 sizeClass = readInt(SizeClassBits);
    for (const auto axis : Coordinates) {
        if (sizeClass == RawSizeClass)
            readF32(&(point->*axis));
        else
            point->*axis = F32(readSignedInt(OffsetBits[sizeClass])) * scale + mCompressionPoint.*axis;
    }
}

void BitStream::writeNormalVector(const Point3F& vector, U8 bitCount)
{
    // The azimuth is measured from the y axis and covers a full turn, the elevation only half of
    // one. The extra bit gives both about the same angular step. The vector (1, 0, 0) is written
    // as 0.5 and 0.
    writeSignedFloat(std::atan2(vector.x, vector.y) / Pi, bitCount + 1);
    writeSignedFloat(std::atan2(vector.z, std::hypot(vector.x, vector.y)) / (Pi / 2), bitCount);
}

void BitStream::readNormalVector(Point3F* vector, U8 bitCount)
{
    const F32 azimuth = readSignedFloat(bitCount + 1) * Pi;
    const F32 elevation = readSignedFloat(bitCount) * Pi / 2;
    *vector = {std::sin(azimuth) * std::cos(elevation), std::cos(azimuth) * std::cos(elevation), std::sin(elevation)};
}

void BitStream::writeNormalVectorZ(const Point3F& vector, U8 angleBitCount, U8 zBitCount)
{
    // Vectors near a pole take just two flags and come back as exactly (0, 0, 1) or (0, 0, -1).
    // With a zBitCount of 8 the limit is 0.875.
    const bool isNearPole = std::abs(vector.z) >= 1 - 1 / F32(zBitCount);
    if (writeFlag(isNearPole)) {
        writeFlag(vector.z < 0);
        return;
    }

    writeSignedFloat(vector.z, zBitCount);
    // The angle runs from -Pi to Pi, so the written value stays between -0.5 and 0.5; the reader
    // multiplies by the same 2 * Pi.
    writeSignedFloat(std::atan2(vector.x, vector.y) / (2 * Pi), angleBitCount);
}

void BitStream::readNormalVectorZ(Point3F* vector, U8 angleBitCount, U8 zBitCount)
{
    if (readFlag()) {
        *vector = {0, 0, readFlag() ? -1.0f : 1.0f};
        return;
    }

    // The most negative field lies just below -1.
    const F32 z = std::max(readSignedFloat(zBitCount), -1.0f);
    const F32 angle = readSignedFloat(angleBitCount) * 2 * Pi;
    // Restores unit length: a z of 0.6 gives a radius of 0.8. Without the clamp on z, the root
    // could be taken of a negative number and yield NaN.
    const F32 radius = std::sqrt(1 - z * z);
    *vector = {radius * std::sin(angle), radius * std::cos(angle), z};
}

Point3F quantizeNormalVector(const Point3F& vector, U8 bitCount)
{
    // Running the real writer and reader over a scratch buffer keeps this result in step with any
    // change to the encoding.
    std::array<U8, 128> memory{};
    BitStream stream(memory.data(), memory.size());
    stream.writeNormalVector(vector, bitCount);
    stream.setBitPosition(0);

    Point3F quantized;
    stream.readNormalVector(&quantized, bitCount);
    return quantized;
}

}  // namespace Qor
