// A level's rating is the sum of the players' votes, each -1, 0 or 1. The lowest values of the type stand for none.
#pragma once

#include "vorn/core/base/types.h"

#include <string>

namespace Vorn {

inline constexpr S16 Unrated = -32768;
inline constexpr S16 UnknownRating = -32767;

/// For a vote or a total: "+5", "0", "-3", "Unrated" or "?".
std::string ratingToString(S32 rating);

}  // namespace Vorn
