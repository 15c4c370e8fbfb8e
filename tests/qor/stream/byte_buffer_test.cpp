/*
 * Checks who owns a byte buffer's memory, its Base64 and Base16 codings and its checksums, all
 * against fixed values. Results are compared whole, zero bytes included, so a terminator counts as
 * part of them.
 */
#include "qor/stream/byte_buffer.h"

#include "support/qor/hex.h"

#include <gtest/gtest.h>

namespace Qor {
namespace {

using namespace std::string_literals;
using Vorn::Test::hexOf;

RefPtr<ByteBuffer> bufferOf(const std::string& text)
{
    return ByteBuffer::copyOf(text.data(), text.size());
}

std::string textOf(const RefPtr<ByteBuffer>& buffer)
{
    return {buffer->getBytes().begin(), buffer->getBytes().end()};
}

TEST(ByteBuffer, BorrowedMemoryShrinksButGrowsOnlyOnceOwned)
{
    U8 memory[] = {1, 2, 3};
    ByteBuffer buffer(memory, 3);

    EXPECT_FALSE(buffer.appendBuffer(memory, 1));
    EXPECT_TRUE(buffer.grow(2));
    buffer.takeOwnership();
    // Written once the buffer has memory of its own, so the 9 must not show in the result.
    memory[0] = 9;
    // Appended to itself, 01 02 becomes 01 02 01 02; growing to five bytes then adds a zero.
    EXPECT_TRUE(buffer.appendBuffer(buffer));
    EXPECT_TRUE(buffer.grow(5));

    EXPECT_EQ(hexOf(buffer.getBytes()), "0102010200");
}

TEST(ByteBuffer, Base64)
{
    const std::pair<std::string, std::string> cases[] = {{"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}};
    for (const auto& [bytes, text] : cases) {
        const RefPtr<ByteBuffer> encoded = bufferOf(bytes)->encodeBase64();
        EXPECT_EQ(textOf(encoded), text + '\0');
        EXPECT_EQ(textOf(encoded->decodeBase64()), bytes);
    }
    EXPECT_EQ(textOf(bufferOf("")->decodeBase64()), "");
    // One Base64 character carries six bits, too few for a byte.
    EXPECT_EQ(textOf(bufferOf("Y")->decodeBase64()), "");
}

TEST(ByteBuffer, Base16)
{
    EXPECT_EQ(textOf(bufferOf("\x00\xAB\xFF"s)->encodeBase16()), "00abff\0"s);
    // The z counts as zero, so "z1" gives 01, and the odd F at the end is dropped.
    EXPECT_EQ(textOf(bufferOf("aBz1F")->decodeBase16()), "\xAB\x01");
}

TEST(ByteBuffer, Checksums)
{
    const std::string md5OfAbc = "900150983cd24fb0d6963f7d28e17f72";
    EXPECT_EQ(hexOf(bufferOf("abcdef")->computeMD5(3)->getBytes()), md5OfAbc);
    EXPECT_EQ(hexOf(bufferOf("abc")->computeMD5(100)->getBytes()), md5OfAbc);
    EXPECT_EQ(hexOf(ByteBuffer().computeMD5()->getBytes()), "d41d8cd98f00b204e9800998ecf8427e");

    EXPECT_EQ(bufferOf("123456789")->calculateCRC(), 0x340BC6D9u);
    // The second argument is an end offset, not a length: 1 to 10 covers the nine digits.
    EXPECT_EQ(bufferOf("x123456789x")->calculateCRC(1, 10), 0x340BC6D9u);
    EXPECT_EQ(bufferOf("123456789")->calculateCRC(9), 0u);
}

}  // namespace
}  // namespace Qor
