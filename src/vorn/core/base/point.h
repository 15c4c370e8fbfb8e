#pragma once

#include "vorn/core/base/types.h"

#include <cmath>
#include <string>
#include <type_traits>

namespace Vorn {

/// The 2-D vector of the whole game: positions, velocities, directions and sizes.
///
/// Angles are radians from the +x axis toward +y. All arithmetic stays in F32 and comparisons are exact, because
/// client and server must reach the same bits.
class Point
{
public:
    F32 x = 0;
    F32 y = 0;

    constexpr Point() = default;

    template <class X, class Y>
    requires std::is_convertible_v<X, F32> && std::is_convertible_v<Y, F32>
    constexpr Point(X inX, Y inY) : x(static_cast<F32>(inX)), y(static_cast<F32>(inY)) {}

    template <class X, class Y>
    constexpr void set(X inX, Y inY)
    {
        *this = Point(inX, inY);
    }
    constexpr void set(const Point& p) { *this = p; }
    constexpr void set(const Point* p) { *this = *p; }

    constexpr bool operator==(const Point&) const = default;

    constexpr Point operator+(const Point& p) const { return {x + p.x, y + p.y}; }
    constexpr Point operator-(const Point& p) const { return {x - p.x, y - p.y}; }
    constexpr Point operator-() const { return {-x, -y}; }
    constexpr Point operator*(F32 factor) const { return {x * factor, y * factor}; }
    constexpr Point operator/(F32 divisor) const { return {x / divisor, y / divisor}; }
    constexpr Point& operator+=(const Point& p) { return *this = *this + p; }
    constexpr Point& operator-=(const Point& p) { return *this = *this - p; }
    constexpr Point& operator*=(F32 factor) { return *this = *this * factor; }

    F32 len() const { return std::sqrt(lenSquared()); }
    constexpr F32 lenSquared() const { return x * x + y * y; }
    F32 distanceTo(const Point& p) const { return (*this - p).len(); }
    constexpr F32 distSquared(const Point& p) const { return (*this - p).lenSquared(); }
    constexpr F32 dot(const Point& p) const { return x * p.x + y * p.y; }
    constexpr F32 determinant(const Point& p) const { return x * p.y - y * p.x; }
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y); }

    /// The direction of this vector.
    F32 ATAN2() const { return std::atan2(y, x); }

    /// The direction from this point to p.
    F32 angleTo(const Point& p) const { return (p - *this).ATAN2(); }

    /// Gives the vector this length; the zero vector comes to lie along +x.
    void normalize(F32 length = 1)
    {
        const F32 oldLength = len();
        if (oldLength == 0)
            set(length, 0);
        else
            *this *= length / oldLength;
    }

    void setPolar(F32 length, F32 angle) { set(length * std::cos(angle), length * std::sin(angle)); }
    void setAngle(F32 angle) { setPolar(len(), angle); }

    /// This vector turned by (angle - pi/2): a shape drawn with its nose along +y comes to point along the angle.
    Point rotate(F32 angle) const
    {
        const F32 sine = std::sin(angle);
        const F32 cosine = std::cos(angle);
        return {x * sine + y * cosine, y * sine - x * cosine};
    }

    /// Becomes a blend of two points. Note the order: t = 1 gives a and t = 0 gives b.
    constexpr void interp(F32 t, const Point& a, const Point& b) { *this = a * t + b * (1 - t); }

    /// Multiplies by scale, rounds to whole numbers and multiplies by factor, which puts the point on a grid.
    void snapScaled(F32 scale, F32 factor);

    /// "x, y"
    std::string toString() const;

    /// "x y", as in a level file.
    std::string toLevelCode() const;

    /// Reads two words; one that is no number reads as 0.
    void setFromArgs(const char** argv);

    /// The wire form, also as the argument of a remote call, is the raw bits of x and then y.
    void write(BitStream* stream) const;
    void read(BitStream* stream);
};

}  // namespace Vorn
