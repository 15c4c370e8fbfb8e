#include "qor/rpc/marshal.h"

#include "qor/net/test_network.h"
#include "qor/rpc/rpc_implement.h"

namespace Qor::NetTest {
namespace {

static_assert(RPCDetail::areNamesInOrder("(RangedU32<0, 4> a, const Vector<U8>& ab)", "(a, ab)"));
static_assert(!RPCDetail::areNamesInOrder("(U32 ab, U32 a)", "(a, ab)"));

template <class T>
Bytes encode(const T& value)
{
    BitStream stream;
    writeArgument(&stream, value);
    return getWrittenBytes(stream);
}

/// The value has this coding, and what is read from that coding has it too.
template <class T>
void expectCoding(const T& value, const std::vector<Field>& fields)
{
    Bytes bytes = packBits(fields);
    EXPECT_EQ(encode(value), bytes);

    BitStream stream(bytes.data(), U32(bytes.size()), 0);
    T decoded{};
    readArgument(&stream, decoded);
    EXPECT_EQ(encode(decoded), bytes);

    U32 bitCount = 0;
    for (const Field& field : fields)
        bitCount += field.bitCount;
    EXPECT_EQ(stream.getBitPosition(), bitCount);
}

TEST(MarshalTest, ArgumentsHaveKnownCodings)
{
    expectCoding(true, {{1, 1}});
    expectCoding(S8(-2), {{0xFE, 8}});
    expectCoding(U16(0x1234), {{0x1234, 16}});
    expectCoding(S32(-2), {{0xFFFFFFFE, 32}});
    expectCoding(1.0f, {{0x3F800000, 32}});
    expectCoding(Int<32>(0x80000001), {{0x80000001, 32}});
    expectCoding(SignedInt<18>(-1), {{0x3FFFF, 18}});
    expectCoding(SignedFloat<8>(-1), {{0x81, 8}});
    expectCoding(RangedU32<0, 3>(3), {{3, 2}});
    expectCoding(RangedU32<10, 14>(14), {{4, 3}});
    expectCoding(StringPtr(), {{0, 10}});
    expectCoding(IPAddress{0x7F000001, 28000}, {{0x7F000001, 32}, {28000, 16}});
    expectCoding(ByteBuffer::copyOf("ab", 2), {{2, 10}, {'a', 8}, {'b', 8}});
    expectCoding(Vector<Vector<bool>>{{true, false}, {}}, {{2, 8}, {2, 8}, {0b01, 2}, {0, 8}});
}

TEST(MarshalTest, LongVectorCountsCarryTheirExcess)
{
    for (const auto& [count, coding] : std::vector<std::pair<S32, Bytes>>{
             {254, {254}}, {255, {255, 0, 0}}, {256, {255, 1, 0}}, {65790, {255, 255, 255}}}) {
        BitStream stream;
        writeVectorCount(&stream, count);
        EXPECT_EQ(getWrittenBytes(stream), coding);
        stream.reset();
        EXPECT_EQ(readVectorCount(&stream), count);
    }
}

TEST(MarshalTest, VectorGrowsNoFurtherThanTheStreamLasts)
{
    Bytes bytes{255, 255, 255, 1, 2};
    BitStream stream(bytes.data(), U32(bytes.size()), 0);
    Vector<U8> elements;
    readArgument(&stream, elements);

    EXPECT_FALSE(stream.isValid());
    EXPECT_LE(elements.size(), 3);
}

}  // namespace
}  // namespace Qor::NetTest
