#pragma once

#include "qor/base/types.h"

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

}  // namespace Qor
