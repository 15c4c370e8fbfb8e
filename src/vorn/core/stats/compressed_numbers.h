/// The variable-length numbers of stored statistics: zero takes 1 bit, a small number 10 and any other 34.
#pragma once

#include "vorn/core/base/types.h"

namespace Vorn {

/// Small is 1 to 255.
void writeCompressedU32(BitStream& stream, U32 value);
U32 readCompressedU32(BitStream& stream);

/// Small is -128 to 128.
void writeCompressedS32(BitStream& stream, S32 value);
S32 readCompressedS32(BitStream& stream);

}  // namespace Vorn
