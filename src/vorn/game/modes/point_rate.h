#pragma once

#include "vorn/game/rules/game_parameter.h"

namespace Vorn {

/// How often a held flag earns a point. Designers give it in points per minute.
class PointRate
{
public:
    static constexpr S32 DefaultPerMinute = 12;
    static constexpr const char* ParameterKey = "Point Earn Rate";

    U32 getIntervalMs() const { return mIntervalMs; }
    S32 getPerMinute() const { return MinuteMs / mIntervalMs; }
    /// Keeps the rate between a point a minute and a point a millisecond.
    void setPerMinute(S32 rate);

    GameParameter toParameter(const char* help) const;

private:
    static constexpr S32 MinuteMs = 60000;

    S32 mIntervalMs = MinuteMs / DefaultPerMinute;
};

}  // namespace Vorn
