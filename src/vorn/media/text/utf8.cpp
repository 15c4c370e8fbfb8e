/*
 * Decodes one code point from the front of a view and advances the view only on success, so a
 * caller that wants to go on after a failure must skip bytes itself.
 */
#include "vorn/media/text/utf8.h"

#include <bit>

namespace Vorn {

namespace {

constexpr size_t LongestSequence = 4;
// Indexed by sequence length, to reject code points encoded with more bytes than they need.
constexpr char32_t SmallestOfLength[LongestSequence + 1] = {0, 0, 0x80, 0x800, 0x10000};
constexpr char32_t LargestCodePoint = 0x10FFFF;
constexpr char32_t FirstSurrogate = 0xD800;
constexpr char32_t LastSurrogate = 0xDFFF;
constexpr int BitsPerContinuation = 6;

/// 0 for ASCII, 1 for a continuation byte, and otherwise the length of the sequence the byte leads.
size_t leadingOnes(char byte)
{
    return std::countl_one(static_cast<unsigned char>(byte));
}

char32_t payload(char byte)
{
    // Masks off the length marker: 0xE2 has three leading ones, so 0xE2 & 0x0F leaves 2.
    return static_cast<unsigned char>(byte) & (0x7F >> leadingOnes(byte));
}

}  // namespace

std::optional<char32_t> decodeUtf8(std::string_view& text)
{
    if (text.empty())
        return std::nullopt;

    const size_t ones = leadingOnes(text[0]);
    const size_t length = ones == 0 ? 1 : ones;
    if (ones == 1 || length > LongestSequence || length > text.size())
        return std::nullopt;

    char32_t codePoint = payload(text[0]);
    for (const char byte : text.substr(1, length - 1)) {
        if (leadingOnes(byte) != 1)
            return std::nullopt;
        // For E2 82 AC the value grows from 0x2 to 0x82 to 0x20AC.
        codePoint = codePoint << BitsPerContinuation | payload(byte);
    }

    const bool isSurrogate = codePoint >= FirstSurrogate && codePoint <= LastSurrogate;
    if (codePoint < SmallestOfLength[length] || codePoint > LargestCodePoint || isSurrogate)
        return std::nullopt;

    text.remove_prefix(length);
    return codePoint;
}

}  // namespace Vorn
