#pragma once

#include "qor/base/types.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace Qor {

/// The longest start of `text` of at most `maxBytes` that ends where a character ends: a text cut for its length never
/// ends in part of a character of several bytes, so that whoever reads it reads whole characters. A text that is not
/// UTF-8 is cut at `maxBytes`, as a cut that looks back further than a character's length would find no character.
constexpr std::string_view cutAtCharacter(std::string_view text, std::size_t maxBytes)
{
    constexpr std::size_t LongestCharacter = 4;
    const auto isContinuation = [](char byte) { return (static_cast<U8>(byte) & 0xC0) == 0x80; };

    if (text.size() <= maxBytes)
        return text;
    std::size_t length = maxBytes;
    while (length > 0 && maxBytes - length < LongestCharacter - 1 && isContinuation(text[length]))
        --length;
    return text.substr(0, isContinuation(text[length]) ? maxBytes : length);
}

/// `text` without a character of several bytes that it ends in part of, as a text that another program cut at a byte
/// count may end. A last byte that starts no character of UTF-8 stays.
constexpr std::string_view dropCutCharacter(std::string_view text)
{
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto byte = static_cast<U8>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue;
        const std::size_t length = byte >= 0xF0 && byte <= 0xF4 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 1;
        return length > back && byte < 0xF5 ? text.substr(0, text.size() - back) : text;
    }
    return text;
}

/// `text` without its last character, whole however many bytes it has: a text shortened byte by byte to fit a width
/// would end in part of one.
constexpr std::string_view dropLastCharacter(std::string_view text)
{
    return text.empty() ? text : dropCutCharacter(text.substr(0, text.size() - 1));
}

/// Where the character after the first `length` bytes of `text` ends, for a text lengthened a character at a time.
constexpr std::size_t nextCharacterEnd(std::string_view text, std::size_t length)
{
    do
        ++length;
    while (length < text.size() && (static_cast<U8>(text[length]) & 0xC0) == 0x80);
    return std::min(length, text.size());
}

}  // namespace Qor
