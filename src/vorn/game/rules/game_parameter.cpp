/*
 * Finds a parameter's position by a linear search for its key; the first match counts, and a
 * missing key asserts.
 */
#include "vorn/game/rules/game_parameter.h"

namespace Vorn {

S32 findGameParameter(const Vector<GameParameter>& parameters, std::string_view key)
{
    const auto* found = std::ranges::find(parameters, key, &GameParameter::key);
    QOR_ASSERT(found != parameters.end(), "Invalid menu key!");
    return static_cast<S32>(found - parameters.begin());
}

}  // namespace Vorn
