#include "qor/stream/bit_stream.h"

#include "support/qor/hex.h"

#include <gtest/gtest.h>
#include <random>

namespace Qor {
namespace {

using Vorn::Test::hexOf;

TEST(BitStream, KnownBytes)
{
    struct Case
    {
        void (*write)(BitStream&);
        U32 bitCount;
        const char* bytes;
    };
    const Case cases[] = {
        {[](BitStream& s) { s.writeInt(0x1234, 16); }, 16, "3412"},
        {[](BitStream& s) { s.writeInt(0, 4), s.writeInt(0x1234, 16); }, 20, "402301"},
        {[](BitStream& s) { s.writeFlag(true), s.writeU16(0x8001), s.zeroToByteBoundary(); }, 24, "030001"},
        {[](BitStream& s) { s.writeInt64(0xFF0102030405, 41); }, 41, "050403020101"},
        {[](BitStream& s) { s.writeSignedInt(-2, 4); }, 4, "0e"},
        {[](BitStream& s) { s.writeRangedU32(7, 7, 7); }, 0, ""},
        {[](BitStream& s) { s.writeRangedU32(14, 10, 14); }, 3, "04"},
        {[](BitStream& s) { s.writeEnum(20, 19); }, 5, "14"},
        {[](BitStream& s) { s.writeEnum(0, 0); }, 0, ""},
        {[](BitStream& s) { s.writeF32(1.5f); }, 32, "0000c03f"},
        {[](BitStream& s) { s.writeFloat(0.5f, 8), s.writeFloat(1, 32); }, 40, "80ffffffff"},
        {[](BitStream& s) { s.writeSignedFloat(-1, 8), s.writeSignedFloat(0.5f, 8); }, 16, "813f"},
        {[](BitStream& s) { s.writeSignedFloat(2, 8); }, 8, "fe"},
        {[](BitStream& s) { s.writeByteBuffer(ByteBuffer::copyOf("\xFF", 1)); }, 18, "01fc03"},
        {[](BitStream& s) { s.writeInt(0xFFFF, 16), s.writeIntAt(0, 6, 5); }, 16, "1ff8"},
    };

    for (const auto& [write, bitCount, bytes] : cases) {
        PacketStream stream;
        write(stream);
        EXPECT_EQ(hexOf(stream), bytes);
        EXPECT_EQ(stream.getBitPosition(), bitCount) << bytes;
    }
}

TEST(BitStream, ReadsKnownBytes)
{
    U8 bytes[] = {0x7F, 0x80, 0x81};
    BitStream stream(bytes, sizeof bytes);

    EXPECT_EQ(stream.readSignedInt(4), -1);
    EXPECT_EQ(stream.readRangedU32(10, 14), 17u) << "ranged values are not clamped";
    EXPECT_FALSE(stream.readFlag());
    EXPECT_EQ(stream.readFloat(8), 128.0f / 255);
    EXPECT_EQ(stream.readSignedFloat(8), -1.0f);
    EXPECT_TRUE(stream.isValid());
}

TEST(BitStream, FieldsOfEveryWidthAndAlignmentSurviveGrowth)
{
    std::mt19937_64 random(1);
    std::vector<std::pair<U64, U8>> fields;
    BitStream stream;
    while (fields.size() < 5000) {
        const U8 width = random() % 64 + 1;
        const U64 value = random() >> (64 - width);
        fields.emplace_back(value, width);
        if (width <= 32)
            stream.writeInt(U32(value), width);
        else
            stream.writeInt64(value, width);
    }

    stream.setBitPosition(0);
    for (const auto& [value, width] : fields)
        ASSERT_EQ(stream.readInt64(width), value);
    EXPECT_TRUE(stream.isValid());
}

TEST(BitStream, ReadingPastTheEndFailsAndConsumesNothing)
{
    U8 byte = 0xFF;
    BitStream stream(&byte, 1);

    EXPECT_EQ(stream.readInt(9), 0u);
    EXPECT_FALSE(stream.isValid());

    stream.clearError();
    EXPECT_EQ(stream.readInt(8), 0xFFu);
    EXPECT_FALSE(stream.readFlag());
    EXPECT_FALSE(stream.isValid());
}

TEST(BitStream, ByteBufferFieldHoldsAtMost1023Bytes)
{
    BitStream stream;
    EXPECT_FALSE(stream.writeByteBuffer(makeRef<ByteBuffer>(1024)));
    EXPECT_TRUE(stream.writeByteBuffer(makeRef<ByteBuffer>(1023)));
    EXPECT_EQ(stream.getBitPosition(), 10u + 8184);

    ByteBuffer received;
    EXPECT_TRUE(BitStream(stream.getBuffer(), 1025).readByteBuffer(&received));
    EXPECT_EQ(received.getBufferSize(), 1023u);
    EXPECT_FALSE(BitStream(stream.getBuffer(), 1024).readByteBuffer(&received));
    EXPECT_FALSE(BitStream(stream.getBuffer(), 1).readByteBuffer(&received));
}

TEST(PacketStream, IsFullPastItsTargetAndFailsPastADatagram)
{
    PacketStream stream(10);

    stream.setBytePosition(10);
    EXPECT_FALSE(stream.isFull());
    stream.writeFlag(true);
    EXPECT_TRUE(stream.isFull());

    stream.setBitPosition(11999);
    EXPECT_TRUE(stream.writeFlag(true));
    EXPECT_FALSE(stream.writeFlag(true));
    EXPECT_FALSE(stream.isValid());
}

TEST(PacketStream, GapsHoldZerosWhateverTheMemoryHeld)
{
    alignas(PacketStream) std::array<U8, sizeof(PacketStream)> memory;
    memory.fill(0xAA);
    auto* stream = new (memory.data()) PacketStream;

    stream->setBytePosition(MaxPacketDataSize);

    EXPECT_EQ(hexOf(*stream), std::string(2 * MaxPacketDataSize, '0'));
    std::destroy_at(stream);
}

TEST(BitStream, CompressedPointsUseTheSmallestFieldsThatHoldThem)
{
    constexpr F32 Scale = 0.5f;
    const std::pair<F32, U32> fieldBitsByOffset[] = {{-32767, 16}, {32768, 18}, {131072, 20}, {524288, 32}};
    for (const auto& [offset, fieldBits] : fieldBitsByOffset) {
        const Point3F point{10, 20 + offset * Scale, 30};
        PacketStream stream;
        stream.setPointCompression({10, 20, 30});
        stream.writeCompressedPoint(point, Scale);
        EXPECT_EQ(stream.getBitPosition(), 2 + 3 * fieldBits);

        Point3F received;
        stream.setBitPosition(0);
        stream.readCompressedPoint(&received, Scale);
        EXPECT_EQ(std::tie(received.x, received.y, received.z), std::tie(point.x, point.y, point.z));
    }
}

TEST(BitStream, NormalVectorsKeepTheirDirection)
{
    for (const Point3F& vector : {Point3F{0.48f, -0.6f, 0.64f}, Point3F{-1, 0, 0}, Point3F{0, 0, -1}}) {
        PacketStream stream;
        stream.writeNormalVectorZ(vector, 12, 12);
        stream.reset();
        Point3F byHeight;
        stream.readNormalVectorZ(&byHeight, 12, 12);

        for (const Point3F& result : {byHeight, quantizeNormalVector(vector, 12)})
            EXPECT_LT(std::hypot(result.x - vector.x, result.y - vector.y, result.z - vector.z), 0.01f);
    }
}

TEST(BitStreamDeathTest, ValuesThatDoNotFitAreFatal)
{
    PacketStream stream;
    EXPECT_DEATH(stream.writeRangedU32(9, 1, 4), R"(Out of bounds value! \[val=9, start=1, end=4\])");
    EXPECT_DEATH(stream.writeFloat(1.5f, 8), "between 0.0 and 1.0");
}

}  // namespace
}  // namespace Qor
