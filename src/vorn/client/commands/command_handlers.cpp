/*
 * Shows a refusal and hands the tested condition back, so that handlers can chain their checks and
 * stop at the first failure.
 */
#include "vorn/client/commands/command_handlers.h"

#include "vorn/client/session/client_game.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/rules/client_info.h"

#include <cmath>
#include <cstdlib>

namespace Vorn::Commands {

bool require(ClientGame& game, bool condition, const char* refusal)
{
    // The refusal goes in as an argument, so a percent sign in it is shown and not read as a
    // format.
    if (!condition)
        game.displayErrorMessage("%s", refusal);
    return condition;
}

bool hasOwner(ClientGame& game, const char* refusal)
{
    return require(game, game.getLocalClientInfo()->isOwner(), refusal);
}

bool hasAdmin(ClientGame& game, const char* refusal)
{
    return require(game, game.getLocalClientInfo()->isAdmin(), refusal);
}

bool hasLevelChange(ClientGame& game, const char* refusal)
{
    return require(game, game.getLocalClientInfo()->isLevelChanger(), refusal);
}

bool isTestServerCheck(ClientGame& game, const char* refusal)
{
    return require(game, game.isTestServer(), refusal);
}

bool startsWithDigit(const std::string& word)
{
    return !word.empty() && isDigit(word.front());
}

std::optional<F64> readFiniteNumber(const std::string& word)
{
    // stringToDouble would pass these off as 0.
    const F64 number = std::strtod(word.c_str(), nullptr);
    // A comparison with NaN is false, so nan drops out here together with inf and 1e39. The word
    // 12abc still gives 12.
    return std::abs(number) <= F32Max ? std::optional(number) : std::nullopt;
}

}  // namespace Vorn::Commands
