#pragma once

#include "vorn/core/base/types.h"

#include <string>
#include <type_traits>

namespace Vorn {

/// A colour without alpha; white by default. Components are meant to lie in 0..1, but nothing clamps them.
class Color
{
public:
    F32 r = 1;
    F32 g = 1;
    F32 b = 1;

    constexpr Color() = default;
    constexpr explicit Color(F32 grey) : r(grey), g(grey), b(grey) {}
    constexpr explicit Color(F64 grey) : Color(static_cast<F32>(grey)) {}

    template <class R, class G, class B>
    requires std::is_arithmetic_v<R> && std::is_arithmetic_v<G> && std::is_arithmetic_v<B>
    constexpr Color(R red, G green, B blue)
        : r(static_cast<F32>(red)), g(static_cast<F32>(green)), b(static_cast<F32>(blue))
    {}

    /// A copy of *color, or white for null.
    constexpr explicit Color(const Color* color) : Color(color ? *color : Color()) {}

    /// From 0xBBGGRR.
    explicit Color(U32 packed);

    /// From exactly six hexadecimal digits, RRGGBB; a text of any other length gives black.
    explicit Color(const std::string& hex);

    constexpr bool operator==(const Color&) const = default;

    constexpr Color& set(const Color& color) { return *this = color; }

    /// Reads three numbers separated by spaces or commas; with fewer the colour stays as it is.
    void set(const std::string& text);

    /// Reads three words; one that is no number reads as 0.
    void setFromArgs(const char** argv);

    /// Becomes a blend of two colours. Note the order: t = 1 gives first and t = 0 gives second.
    constexpr void interp(F32 t, const Color& first, const Color& second)
    {
        const F32 rest = 1 - t;
        *this = {first.r * t + second.r * rest, first.g * t + second.g * rest, first.b * t + second.b * rest};
    }

    constexpr Color operator*(F32 factor) const { return {r * factor, g * factor, b * factor}; }
    constexpr Color& operator*=(F32 factor) { return *this = *this * factor; }

    /// "r g b" with at most three decimals, the form of settings and level files.
    std::string toRGBString() const;

    /// "RRGGBB"
    std::string toHexString() const;

    /// 0xBBGGRR; a component above 1 carries into the next byte.
    U32 toU32() const;
};

/// The palette that screens and renderers share.
namespace Colors {

inline constexpr Color Black(0, 0, 0);
inline constexpr Color White(1, 1, 1);
inline constexpr Color Red(1, 0, 0);
inline constexpr Color Green(0, 1, 0);
inline constexpr Color Blue(0, 0, 1);
inline constexpr Color Yellow(1, 1, 0);
inline constexpr Color Cyan(0, 1, 1);
inline constexpr Color Magenta(1, 0, 1);

inline constexpr Color Gray10(0.1f);
inline constexpr Color Gray20(0.2f);
inline constexpr Color Gray25(0.25f);
inline constexpr Color Gray40(0.4f);
inline constexpr Color Gray50(0.5f);
inline constexpr Color Gray60(0.6f);
inline constexpr Color Gray67(0.67f);
inline constexpr Color Gray70(0.7f);
inline constexpr Color Gray75(0.75f);
inline constexpr Color Gray80(0.8f);
inline constexpr Color Gray90(0.9f);

inline constexpr Color Red30(0.3, 0, 0);
inline constexpr Color Red40(0.4, 0, 0);
inline constexpr Color Red50(0.5, 0, 0);
inline constexpr Color Red60(0.6, 0, 0);
inline constexpr Color Red80(0.8, 0, 0);
inline constexpr Color Green35(0, 0.35, 0);
inline constexpr Color Green50(0, 0.5, 0);
inline constexpr Color Green65(0, 0.65, 0);
inline constexpr Color Green70(0, 0.7, 0);
inline constexpr Color Green80(0, 0.8, 0);
inline constexpr Color Blue40(0, 0, 0.4);
inline constexpr Color Yellow40(0.4, 0.4, 0);
inline constexpr Color Orange50(1, 0.5, 0);
inline constexpr Color Orange67(1, 0.67, 0);

inline constexpr Color PaleRed(1, 0.5, 0.5);
inline constexpr Color PaleBlue(0.5, 0.5, 1);
inline constexpr Color PalePurple(1, 0.5, 1);
inline constexpr Color PaleGreen(0.6, 1, 0.8);
inline constexpr Color LightGreen(0.1, 1, 0.1);
inline constexpr Color Lavender(0.8, 0.8, 1);
inline constexpr Color SlateBlue(0.6, 0.6, 0.8);

}  // namespace Colors

}  // namespace Vorn
