/*
 * Turns a rating into text, handling the two reserved values before any number is given its sign.
 */
#include "vorn/client/session/level_rating.h"

#include "vorn/core/base/string_utils.h"

namespace Vorn {

std::string ratingToString(S32 rating)
{
    if (rating == UnknownRating)
        return "?";
    if (rating == Unrated)
        return "Unrated";
    return (rating > 0 ? "+" : "") + intToString(rating);
}

}  // namespace Vorn
