#pragma once

/// Angle constants and small numeric helpers.

#include "vorn/core/base/types.h"

#include <limits>

namespace Vorn {

inline constexpr F32 FloatPi = 3.1415927f;
inline constexpr F32 Float2Pi = 6.2831855f;
inline constexpr F32 FloatHalfPi = 1.5707964f;
inline constexpr F32 FloatInverse2Pi = 0.15915494f;

constexpr F32 degreesToRadians(F32 degrees)
{
    return degrees * Float2Pi / 360;
}

constexpr F32 radiansToDegrees(F32 radians)
{
    return radians * 360 / Float2Pi;
}

/// Truncates like a cast, but is defined for every value: one out of range gives the nearest limit and NaN gives 0.
template <class Integer>
constexpr Integer saturatingCast(F64 value)
{
    using Limits = std::numeric_limits<Integer>;
    if (value >= static_cast<F64>(Limits::max()))
        return Limits::max();
    if (value <= static_cast<F64>(Limits::min()))
        return Limits::min();
    return value == value ? static_cast<Integer>(value) : 0;
}

/// The signed turn from angle a to angle b, in [-pi, pi).
F32 angleDifference(F32 a, F32 b);

/// Finds the smallest t in 0..upperLimit with a*t*t + b*t + c = 0. Without one, root is left alone.
bool lowestRootInRange(F32 a, F32 b, F32 c, F32 upperLimit, F32& root);

/// Meant for values that are not negative: a negative one that needs rounding ends up one multiple too high.
constexpr S32 roundUpToMultiple(S32 value, S32 multiple)
{
    if (multiple == 0 || value % multiple == 0)
        return value;
    return value + multiple - value % multiple;
}

}  // namespace Vorn
