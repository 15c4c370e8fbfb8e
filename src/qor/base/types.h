#pragma once

#include <cstdint>
#include <limits>

/// Number types of a stated width. Wire forms and stored files are defined in these.
namespace Qor {

using U8 = std::uint8_t;
using S8 = std::int8_t;
using U16 = std::uint16_t;
using S16 = std::int16_t;
using U32 = std::uint32_t;
using S32 = std::int32_t;
using U64 = std::uint64_t;
using S64 = std::int64_t;
using F32 = float;
using F64 = double;

constexpr U8 U8Max = std::numeric_limits<U8>::max();
constexpr U16 U16Max = std::numeric_limits<U16>::max();
constexpr U32 U32Max = std::numeric_limits<U32>::max();
constexpr S32 S32Min = std::numeric_limits<S32>::min();
constexpr S32 S32Max = std::numeric_limits<S32>::max();
constexpr F32 F32Max = std::numeric_limits<F32>::max();

}  // namespace Qor
