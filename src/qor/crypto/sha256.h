#pragma once

#include "qor/base/types.h"

#include <array>
#include <initializer_list>
#include <span>

namespace Qor {

using Sha256Digest = std::array<U8, 32>;

/// The SHA-256 digest of the pieces, taken one after the other.
Sha256Digest computeSha256(std::initializer_list<std::span<const U8>> pieces);

}  // namespace Qor
