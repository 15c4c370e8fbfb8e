#pragma once

#include "vorn/core/base/types.h"

#include <map>
#include <string>
#include <string_view>

namespace Vorn {

/// The texts to fill in, under the letter of their placeholders.
using MessageArguments = std::map<char, Vector<std::string>>;

/// Replaces each placeholder, a percent sign with a letter of `arguments` and a digit, by that text of the letter's
/// list, or by nothing when the list is too short. The result is cut to 255 characters.
std::string fillMessageTemplate(std::string_view format, const MessageArguments& arguments);

}  // namespace Vorn
