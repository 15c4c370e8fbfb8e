#pragma once

#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/world/qb_object.h"

namespace Vorn {

/// Whether a decoration that is meant for its own team is shown here: when it is neutral, when it is the local
/// player's team's, and where nobody is playing, as in the editor.
inline bool isMeantForLocalPlayer(const QbObject& decoration)
{
    const GameClient* client = decoration.getClientGame();
    const ClientInfo* player = client ? client->getLocalRemoteClientInfo() : nullptr;
    return !player || decoration.getTeam() == TeamNeutral || decoration.getTeam() == player->getTeamIndex();
}

}  // namespace Vorn
