/*
 * Packs integers behind one or two flags, the first telling zero from the rest and the second
 * picking the 8-bit or the 32-bit form, so each reader must take the flags in exactly the order
 * its writer put them.
 */
#include "vorn/core/stats/compressed_numbers.h"

#include "qor/stream/bit_stream.h"

namespace Vorn {

namespace {

constexpr U8 SmallBits = 8;
constexpr U8 LargeBits = 32;
constexpr S32 SmallSignedLimit = 128;

}  // namespace

void writeCompressedU32(BitStream& stream, U32 value)
{
    if (stream.writeFlag(value != 0))
        stream.writeInt(value, stream.writeFlag(value <= U8Max) ? SmallBits : LargeBits);
}

U32 readCompressedU32(BitStream& stream)
{
    if (!stream.readFlag())
        return 0;
    return stream.readInt(stream.readFlag() ? SmallBits : LargeBits);
}

void writeCompressedS32(BitStream& stream, S32 value)
{
    if (!stream.writeFlag(value != 0))
        return;

    // Zero needs no small form, so the positive numbers move down into its place.
    if (stream.writeFlag(value >= -SmallSignedLimit && value <= SmallSignedLimit))
        stream.writeSignedInt(value > 0 ? value - 1 : value, SmallBits);
    else
        stream.writeSignedInt(value, LargeBits);
}

S32 readCompressedS32(BitStream& stream)
{
    if (!stream.readFlag())
        return 0;
    if (!stream.readFlag())
        return stream.readSignedInt(LargeBits);

    // A stored 0 stands for 1 and a stored 127 for 128, while negative numbers come back as they
    // are.
    const S32 stored = stream.readSignedInt(SmallBits);
    return stored >= 0 ? stored + 1 : stored;
}

}  // namespace Vorn
