/*
 * Checks that UTF-8 sequences of one to four bytes decode to their code points, and that decoding
 * ends at the first malformed one.
 */
#include "vorn/media/text/utf8.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

std::u32string decodeAll(std::string_view text)
{
    std::u32string codePoints;
    // Each call takes the bytes it has read off the front of the text, which is what ends the
    // loop.
    while (const auto codePoint = decodeUtf8(text))
        codePoints += *codePoint;
    return codePoints;
}

TEST(Utf8Test, DecodesSequencesOfEveryLength)
{
    EXPECT_EQ(decodeAll("a\xC3\xA9\xEF\x80\x8B\xF4\x8F\xBF\xBF"), U"a\u00E9\uF00B\U0010FFFF");
}

TEST(Utf8Test, StopsAtAnythingMalformed)
{
    // Among these are overlong forms such as C0 AF, the surrogate ED A0 80, and F4 90 80 80, which
    // is beyond U+10FFFF.
    for (const std::string bad : {"\xE9", "\x80", "\xC0\xAF", "\xE0\x9F\xBF", "\xF0\x8F\xBF\xBF", "\xED\xA0\x80",
                                  "\xF4\x90\x80\x80", "\xF8\x88\x80\x80\x80", "\xFF"}) {
        EXPECT_EQ(decodeAll("a" + bad), U"a");
        EXPECT_EQ(decodeAll("a" + bad + "xyz"), U"a");
    }
}

}  // namespace
}  // namespace Vorn
