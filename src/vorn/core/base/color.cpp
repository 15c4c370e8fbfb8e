#include "vorn/core/base/color.h"

#include "vorn/core/base/math_utils.h"
#include "vorn/core/base/string_utils.h"

#include <cstdlib>

namespace Vorn {

namespace {

constexpr S32 ComponentCount = 3;
constexpr size_t HexDigitsPerComponent = 2;
constexpr S32 TextDecimals = 3;
constexpr F32 FullByte = 255;
constexpr U32 ByteMask = 0xFF;

F32 fromHexPair(const std::string& hex, size_t component)
{
    const std::string pair = hex.substr(component * HexDigitsPerComponent, HexDigitsPerComponent);
    return static_cast<F32>(std::strtol(pair.c_str(), nullptr, 16)) / FullByte;
}

U32 toByteScale(F32 component)
{
    return static_cast<U32>(saturatingCast<S32>(component * FullByte));
}

}  // namespace

Color::Color(U32 packed)
    : Color((packed & ByteMask) / FullByte, (packed >> 8 & ByteMask) / FullByte, (packed >> 16 & ByteMask) / FullByte)
{}

Color::Color(const std::string& hex) : Color(Colors::Black)
{
    if (hex.size() == ComponentCount * HexDigitsPerComponent)
        *this = {fromHexPair(hex, 0), fromHexPair(hex, 1), fromHexPair(hex, 2)};
}

void Color::set(const std::string& text)
{
    Vector<std::string> fields;
    splitString(text, fields, ' ');
    if (fields.size() < ComponentCount)
        splitString(text, fields, ',');

    if (fields.size() >= ComponentCount)
        *this = {stringToFloat(fields[0]), stringToFloat(fields[1]), stringToFloat(fields[2])};
}

void Color::setFromArgs(const char** argv)
{
    *this = {stringToFloat(argv[0]), stringToFloat(argv[1]), stringToFloat(argv[2])};
}

std::string Color::toRGBString() const
{
    return floatToString(r, TextDecimals) + " " + floatToString(g, TextDecimals) + " " + floatToString(b, TextDecimals);
}

std::string Color::toHexString() const
{
    const U32 rgb = (toByteScale(r) & ByteMask) << 16 | (toByteScale(g) & ByteMask) << 8 | (toByteScale(b) & ByteMask);
    return formatString("%.6X", rgb);
}

U32 Color::toU32() const
{
    return toByteScale(r) | toByteScale(g) << 8 | toByteScale(b) << 16;
}

}  // namespace Vorn
