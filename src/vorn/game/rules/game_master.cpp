/*
 * Keeps a game in touch with a master server. checkConnectionToMaster is the tick that drives it:
 * it waits out a delay, has a thread look up the address, and polls that thread until it can open
 * a connection. While a connection object exists, no new try starts.
 */
#include "vorn/game/rules/game.h"

#include "master/name_to_address_thread.h"
#include "qor/base/log.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/protocol/game_net_interface.h"
#include "vorn/game/protocol/master_server_connection.h"

namespace Vorn {
namespace {

constexpr U32 MasterRetryMs = 10000;

}  // namespace

bool Game::isConnectedToMaster() const
{
    return mConnectionToMaster && mConnectionToMaster->isEstablished();
}

bool Game::hasMasterServer() const
{
    return !mSettings->getMasterServerList()->empty();
}

S32 Game::getClientId() const
{
    return mConnectionToMaster ? mConnectionToMaster->getAssignedId() : 0;
}

void Game::checkConnectionToMaster(U32 timeDelta)
{
    if (isConnectedToMaster())
        mTimeUnconnectedToMaster = 0;
    else if (mReadyToConnectToMaster)
        mTimeUnconnectedToMaster += timeDelta;

    // Past this line the address list has at least one entry, which startMasterLookup relies on.
    if (mConnectionToMaster || !hasMasterServer())
        return;

    if (!mReadyToConnectToMaster)
        mNextMasterTryTime = 0;
    else if (mNextMasterTryTime >= timeDelta)
        mNextMasterTryTime -= timeDelta;
    else if (!mMasterLookup)
        startMasterLookup();
    else if (mMasterLookup->isDone())
        finishMasterLookup();
}

void Game::startMasterLookup()
{
    // The address tried last goes to the back, so the one that answers ends up in front and is stored there.
    Vector<std::string>& addresses = *mSettings->getMasterServerList();
    // The first try leaves the order alone: from A, B, C it takes A, and the second try turns the
    // list to B, C, A and takes B.
    if (std::exchange(mHaveTriedMaster, true))
        std::rotate(addresses.begin(), addresses.begin() + 1, addresses.end());

    Qor::logMessage(Qor::LogConnection, "%s connecting to master [%s]", isServer() ? "Server" : "Client",
                    addresses.front().c_str());
    mMasterLookup = std::make_unique<Master::NameToAddressThread>(addresses.front());
    mMasterLookup->start();
}

void Game::finishMasterLookup()
{
    const Qor::Address address = mMasterLookup->getAddress();
    mMasterLookup.reset();
    // Set before the address is checked, so a failed lookup also waits before the next try.
    mNextMasterTryTime = MasterRetryMs;
    if (!address.isValid())
        return;

    const auto connection = Qor::makeRef<MasterServerConnection>(this);
    mConnectionToMaster = connection.get();
    connection->connect(mNetInterface, address);
}

void Game::onConnectedToMaster()
{
    mSettings->saveMasterAddressListInIni();
}

void Game::disconnectFromMaster()
{
    if (mConnectionToMaster)
        mConnectionToMaster->disconnect(Qor::TerminationReason::ReasonSelfDisconnect, "");
}

}  // namespace Vorn
