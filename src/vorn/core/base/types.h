#pragma once

#include "qor/base/types.h"
#include "qor/base/vector.h"

namespace Qor {
class BitStream;
class StringTableEntry;
template <typename T>
class RefPtr;
template <typename T>
class SafePtr;
}  // namespace Qor

/// The networking library's everyday types, which the game uses without qualification.
namespace Vorn {

using Qor::F32, Qor::F64, Qor::S16, Qor::S32, Qor::S64, Qor::S8, Qor::U16, Qor::U32, Qor::U64, Qor::U8;
using Qor::F32Max, Qor::S32Max, Qor::S32Min, Qor::U16Max, Qor::U32Max, Qor::U8Max;

using Qor::BitStream;
using Qor::RefPtr;
using Qor::SafePtr;
using Qor::StringTableEntry;
using Qor::Vector;

}  // namespace Vorn
