/*
 * Converts a rate into whole milliseconds between points and offers it as a level parameter.
 */
#include "vorn/game/modes/point_rate.h"

#include <algorithm>

namespace Vorn {
namespace {

constexpr S32 MaxEditablePointRate = 1000;

}  // namespace

void PointRate::setPerMinute(S32 rate)
{
    // Rounded down, so 700 gives 85 ms and reads back as 705.
    mIntervalMs = MinuteMs / std::clamp(rate, 1, MinuteMs);
}

GameParameter PointRate::toParameter(const char* help) const
{
    return {
        .key = ParameterKey,
        .prompt = "Point Earn Rate:",
        .value = getPerMinute(),
        .min = 1,
        .max = MaxEditablePointRate,
        .units = "points per minute",
        .help = help,
    };
}

}  // namespace Vorn
