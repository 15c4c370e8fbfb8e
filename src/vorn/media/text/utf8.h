#pragma once

#include <optional>
#include <string_view>

namespace Vorn {

/// Takes the first code point off the text. Gives nothing at the end of the text and at anything
/// that is not well-formed UTF-8, such as an overlong form, a surrogate or a truncated sequence.
std::optional<char32_t> decodeUtf8(std::string_view& text);

}  // namespace Vorn
