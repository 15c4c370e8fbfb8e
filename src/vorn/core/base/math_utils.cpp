#include "vorn/core/base/math_utils.h"

#include <cmath>
#include <utility>

namespace Vorn {

F32 angleDifference(F32 a, F32 b)
{
    const F32 shifted = std::fmod(b - a + FloatPi, Float2Pi);
    return shifted < 0 ? shifted + FloatPi : shifted - FloatPi;
}

bool lowestRootInRange(F32 a, F32 b, F32 c, F32 upperLimit, F32& root)
{
    const F32 discriminant = b * b - 4 * a * c;
    if (discriminant < 0)
        return false;

    // This form avoids the cancellation of the textbook formula. For a = 0 one root is infinite, and the other is that
    // of the linear equation.
    const F32 sign = b < 0 ? -1 : 1;
    const F32 q = -0.5f * (b + sign * std::sqrt(discriminant));
    F32 lower = q / a;
    F32 upper = c / q;
    if (lower > upper)
        std::swap(lower, upper);

    for (const F32 candidate : {lower, upper}) {
        if (candidate >= 0 && candidate <= upperLimit) {
            root = candidate;
            return true;
        }
    }
    return false;
}

}  // namespace Vorn
