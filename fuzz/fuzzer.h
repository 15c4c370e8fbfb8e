#pragma once

// Each program of this folder guards one door by which outside bytes come in. It defines these two functions.

#include "vorn/core/base/types.h"

#include <string>
#include <string_view>

namespace Vorn::Fuzz {

/// Sound inputs to start from, made by the game itself.
Vector<std::string> makeSeeds();

/// Hands the bytes to the game. Any crash, failed check, hang or sanitizer report is a finding.
void run(std::string_view input);

}  // namespace Vorn::Fuzz
