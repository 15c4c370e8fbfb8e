#include "vorn/game/protocol/player_name.h"

#include "vorn/core/base/string_utils.h"
#include "vorn/game/rules/game.h"

namespace Vorn {

std::string cleanPlayerName(std::string_view name)
{
    std::string cleaned = trim(name.substr(0, Game::MaxPlayerNameLength), " ");
    for (char& c : cleaned) {
        if (!isPrintable(c) || c == '"')
            c = 'X';
    }
    return cleaned;
}

}  // namespace Vorn
