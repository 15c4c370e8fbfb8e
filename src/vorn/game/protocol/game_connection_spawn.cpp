// Players who sit out and come back, and games that are paused.

#include "qor/rpc/rpc_implement.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/server/server_game.h"
#include "vorn/game/ship/ship.h"

namespace Vorn {
namespace {

constexpr U32 MsPerTenth = 100;

}  // namespace

QOR_IMPLEMENT_RPC(GameConnection, c2sPlayerRequestSpawnDelayed, (bool incursPenalty), (incursPenalty), Guaranteed,
                  ClientToServer)
{
    // A player without a living ship has nothing to drop or lose, and then no penalty is noted
    // either.
    if (Ship* ship = mClientInfo->getShip(); ship && !ship->isDestroyed()) {
        if (incursPenalty)
            mClientInfo->setReturnToGamePenalty(true);
        ship->dropAllItems(DismountMode::SpawnDelayed);
        ship->kill();
    }

    mClientInfo->getRespawnTimer().clear();
    mClientInfo->setSpawnDelayed(true);
    mServerGame->suspendIfNoActivePlayers(true);
}

QOR_IMPLEMENT_RPC(GameConnection, s2cPlayerSpawnDelayed, (U8 waitTenthsOfSecond), (waitTenthsOfSecond),
                  GuaranteedOrdered, ServerToClient)
{
    // The wait travels in tenths of a second, so 50 becomes 5000 ms, and a U8 can carry 25.5
    // seconds at most.
    mClientInfo->setReturnToGameTime(waitTenthsOfSecond * MsPerTenth);
    mClientInfo->setSpawnDelayed(true);
    mClientGame->setSpawnDelayed(true);
}

QOR_IMPLEMENT_RPC(GameConnection, c2sPlayerSpawnUndelayed, (), (), Guaranteed, ClientToServer)
{
    undelaySpawn();
}

// May take two calls. With a penalty due, the first only starts the wait and leaves the player
// delayed; a later call that finds the wait at zero lets him spawn.
void GameConnection::undelaySpawn()
{
    if (!mClientInfo->isSpawnDelayed())
        return;

    resetIdleTime();
    // A game that is suspended, or about to be, waives the wait, and the penalty with it.
    if (mServerGame->isSuspendedOrSuspending()) {
        mClientInfo->setReturnToGameTime(0);
    } else if (mClientInfo->hasReturnToGamePenalty()) {
        mClientInfo->setReturnToGameTime(ClientInfo::ReturnToGamePenaltyMs);
        s2cPlayerSpawnDelayed(ClientInfo::ReturnToGamePenaltyMs / MsPerTenth);
    }
    // Cleared as soon as the wait is set, or the next call would start the wait afresh and the
    // player would never return.
    mClientInfo->setReturnToGamePenalty(false);

    if (mClientInfo->getReturnToGameTime() > 0)
        return;

    mClientInfo->setSpawnDelayed(false);
    if (GameType* gameType = mServerGame->getGameType())
        gameType->spawnShip(mClientInfo);
    mServerGame->resumeIfPlayersActive();
}

QOR_IMPLEMENT_RPC(GameConnection, s2cPlayerSpawnUndelayed, (), (), GuaranteedOrdered, ServerToClient)
{
    mClientInfo->setSpawnDelayed(false);
    mClientInfo->setShowLevelUpMessage(-1);
    mClientGame->setSpawnDelayed(false);
}

QOR_IMPLEMENT_RPC(GameConnection, s2rSetSuspendGame, (bool suspend), (suspend), GuaranteedOrdered, EitherDirection)
{
    // The call runs both ways: on a client it is the server's word and is obeyed, on a server it
    // is a player's wish and needs permission.
    if (mClientGame)
        mClientGame->setGameSuspended(suspend);
    else if (!mServerGame->mayClientSuspend(mClientInfo))
        s2cDisplayErrorMessage("!!! Need admin");
    else if (suspend)
        mServerGame->suspendOnRequest(this);
    else
        mServerGame->unsuspendGame();
}

}  // namespace Vorn
