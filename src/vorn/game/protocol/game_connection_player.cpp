// What others learn about a player: the name, whether it is verified, and whether the player is busy or listening.

#include "qor/rpc/rpc_implement.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/protocol/player_name.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/server/server_game.h"

namespace Vorn {
namespace {

/// With this head start, a busy player counts as inactive two seconds later.
constexpr U32 BusyIdleTimeMs = 18000;

}  // namespace

QOR_IMPLEMENT_RPC(GameConnection, c2sSetAuthenticated, (), (), Guaranteed, ClientToServer)
{
    mClientInfo->setNeedToCheckAuthenticationWithMaster(true);
    requestAuthenticationVerification();
}

QOR_IMPLEMENT_RPC(GameConnection, s2cSetAuthenticated,
                  (StringTableEntry name, bool authenticated, Qor::Int<32> badges, U16 gamesPlayed),
                  (name, authenticated, badges, gamesPlayed), GuaranteedOrdered, ServerToClient)
{
    const bool isConsistent = authenticated || (badges == 0 && gamesPlayed == 0);
    if (ClientInfo* player = mClientGame->findClientInfo(name); player && isConsistent)
        player->setAuthenticated(authenticated, badges, gamesPlayed);
}

QOR_IMPLEMENT_RPC(GameConnection, c2sRenameClient, (StringTableEntry name), (name), GuaranteedOrdered, ClientToServer)
{
    // Giving up the name also gives up any claim to it, and a ban that the claim held off then applies.
    mClientInfo->setAuthenticated(false, 0, 0);
    if (!isEstablished())
        return;

    const std::string requested = cleanPlayerName(name.getString());
    mRequestedName = requested;

    // The player's present name does not count as taken.
    const StringTableEntry oldName = mClientInfo->getName();
    mClientInfo->setName("");
    const StringTableEntry newName = mServerGame->makeUniqueName(requested);
    mClientInfo->setName(oldName);

    if (GameType* gameType = mServerGame->getGameType(); gameType && newName != oldName)
        gameType->announceNameChange(mClientInfo, newName);
}

QOR_IMPLEMENT_RPC(GameConnection, c2sSetIsBusy, (bool busy), (busy), GuaranteedOrdered, ClientToServer)
{
    if (busy == mIsBusy)
        return;

    mIsBusy = busy;
    mClientInfo->setIsBusy(busy);
    for (GameConnection* connection : mServerGame->getPlayerConnections()) {
        if (connection != this)
            connection->s2cSetIsBusy(mClientInfo->getName(), busy);
    }

    if (busy)
        addIdleTime(BusyIdleTimeMs);
    else
        resetIdleTime();
}

QOR_IMPLEMENT_RPC(GameConnection, s2cSetIsBusy, (StringTableEntry name, bool busy), (name, busy), Guaranteed,
                  ServerToClient)
{
    if (ClientInfo* player = mClientGame->findClientInfo(name))
        player->setIsBusy(busy);
}

// Clients send it, and the other calls' ids depend on it, but a server has no use for it.
QOR_IMPLEMENT_UNHANDLED_RPC(GameConnection, c2sSetServerAlertVolume, (S8 volume), (volume), GuaranteedOrdered,
                            ClientToServer);

QOR_IMPLEMENT_RPC(GameConnection, s2rVoiceChatEnable, (bool enabled), (enabled), GuaranteedOrdered, EitherDirection)
{
    mVoiceChatEnabled = enabled;
}

}  // namespace Vorn
