// Calls about the player's ship: engineering, loadouts, the commander's map and corrections of its energy.

#include "qor/rpc/rpc_implement.h"
#include "vorn/core/catalog/loadout_tracker.h"
#include "vorn/game/items/engineer_deployer.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/ship/ship.h"

namespace Vorn {

QOR_IMPLEMENT_RPC(GameConnection, c2sEngineerDeployObject, (WireBuildObject object), (object), GuaranteedOrdered,
                  ClientToServer)
{
    if (object < EngineeredItemCount)
        mClientInfo->deployEngineeredObject(object);
}

QOR_IMPLEMENT_RPC(GameConnection, c2sEngineerInterrupted, (WireBuildObject object), (object), GuaranteedOrdered,
                  ClientToServer)
{
    if (mClientInfo->isEngineeringTeleporter())
        mClientInfo->engineerInterrupted(object);
}

QOR_IMPLEMENT_RPC(GameConnection, s2cEngineerResponseEvent, (WireBuildObject object), (object), GuaranteedOrdered,
                  ServerToClient)
{
    if (object >= EngineeredItemCount)
        return;

    prepareMoveReplay();
    mClientGame->gotEngineerResponseEvent(object);
}

QOR_IMPLEMENT_RPC(GameConnection, s2cDisableWeaponsAndModules, (bool disabled), (disabled), Guaranteed, ServerToClient)
{
    // The ship looks at the record in the player list.
    ClientInfo* listed = mClientGame->getLocalRemoteClientInfo();
    (listed ? listed : getClientInfo())->storeSystemsSuspended(disabled);
}

QOR_IMPLEMENT_RPC(GameConnection, c2sRequestCommanderMap, (), (), GuaranteedOrdered, ClientToServer)
{
    mInCommanderMap = true;
}

QOR_IMPLEMENT_RPC(GameConnection, c2sReleaseCommanderMap, (), (), GuaranteedOrdered, ClientToServer)
{
    mInCommanderMap = false;
}

// In order, since credits applied out of order within the capacity can leave the ship with another energy than the
// server's, and so that the server can tell when one has arrived.
QOR_IMPLEMENT_RPC(GameConnection, s2cCreditEnergy, (Qor::SignedInt<18> energy), (energy), GuaranteedOrdered,
                  ServerToClient)
{
    if (Ship* ship = getControlledShip()) {
        prepareMoveReplay();
        ship->creditEnergy(energy);
    }
}

QOR_IMPLEMENT_RPC(GameConnection, s2cSetFastRechargeTime, (U32 msLeft), (msLeft), Guaranteed, ServerToClient)
{
    if (Ship* ship = getControlledShip()) {
        ship->resetFastRecharge();
        ship->setFastRechargeTime(msLeft);
    }
}

QOR_IMPLEMENT_RPC(GameConnection, c2sRequestLoadout, (const Vector<U8>& loadout), (loadout), GuaranteedOrdered,
                  ClientToServer)
{
    mClientInfo->requestLoadout(LoadoutTracker(loadout));
}

}  // namespace Vorn
