/*
 * Rounds points to a grid and turns them into text or bits and back, with x before y throughout.
 */
#include "vorn/core/base/point.h"

#include "qor/stream/bit_stream.h"
#include "vorn/core/base/string_utils.h"

namespace Vorn {

void Point::snapScaled(F32 scale, F32 factor)
{
    // Halves round upward, so -2.5 becomes -2. With scale 2 and factor 0.5, 1.3 goes through 2.6
    // and 3 to 1.5.
    const auto snap = [=](F32 value) { return static_cast<F32>(std::floor(value * scale + 0.5)) * factor; };
    set(snap(x), snap(y));
}

std::string Point::toString() const
{
    return floatToString(x) + ", " + floatToString(y);
}

std::string Point::toLevelCode() const
{
    return floatToString(x) + " " + floatToString(y);
}

void Point::setFromArgs(const char** argv)
{
    set(stringToFloat(argv[0]), stringToFloat(argv[1]));
}

void Point::write(BitStream* stream) const
{
    stream->writeF32(x);
    stream->writeF32(y);
}

void Point::read(BitStream* stream)
{
    stream->readF32(&x);
    stream->readF32(&y);
}

}  // namespace Vorn
