// ServerGame: players coming and going, the robots, and what the master server is told of them.

#include "qor/base/log.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/core/geometry/intersections.h"
#include "vorn/game/bots/bot_nav_mesh_zone.h"
#include "vorn/game/bots/robot_manager.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/protocol/master_server_connection.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/server/server_game.h"
#include "vorn/game/world/grid_database.h"
#include "vorn/media/audio/sound_system.h"

namespace Vorn {
namespace {

/// Until the next look, when there was nothing to tell the master or no master to tell.
constexpr U32 MasterCheckTime = 5000;

// Widens a point into a small search rectangle, 0.2 on each side. It can only add candidates,
// since `getBotZoneAt` tests each one exactly before it accepts it.
constexpr Point ZoneSearchMargin(0.1f, 0.1f);

}  // namespace

// Players

void ServerGame::addClient(ClientInfo* clientInfo)
{
    QOR_ASSERT(!clientInfo->isRobot(), "A robot has no connection to establish.");
    GameConnection* connection = clientInfo->getConnection();

    if (clientInfo->isLevelChanger())
        connection->sendLevelList();

    // Someone who joins during the countdown is told of it here, with the time that is left rather
    // than the full length: 4700 ms go out as 4 seconds. Without a requester the name stays empty.
    if (mShuttingDown) {
        const auto requester = mShutdownRequester ? mShutdownRequester->getClientInfo()->getName() : StringTableEntry();
        connection->s2cInitiateShutdown(static_cast<U16>(mShutdownTimer.getCurrent() / 1000), requester,
                                        "Sorry -- server shutting down", false);
    }

    // The robots are balanced only after both the client list and the rules know the newcomer.
    addToClientList(clientInfo);
    getGameType()->addClient(clientInfo);
    balanceTeams();
    resumeIfPlayersActive();

    playAlert(SFXPlayerJoined);
}

// When the last player leaves a dedicated server, the level is only marked as deserted and the
// robots are left as they are. In every other case, a shutdown in progress included, the teams are
// balanced again.
void ServerGame::removeClient(ClientInfo* clientInfo)
{
    // A client can also leave while there is no game type to tell.
    if (getGameType())
        getGameType()->removeClient(clientInfo);
    playAlert(SFXPlayerLeft);

    // The level's rules may be the ones who threw him out, so the level has to outlive this call.
    if (mDedicated && getPlayerCount() == 0 && !mShuttingDown)
        mDeserted = true;
    else
        balanceTeams();
}

void ServerGame::playAlert(U32 soundId) const
{
    // A server that isn't dedicated makes no sound here, and at volume 0 the call is skipped as
    // well.
    if (mDedicated && getSettings()->getIniSettings()->alertsVolume > 0)
        SoundSystem::playSoundEffect(soundId);
}

U32 ServerGame::getMaxPlayers() const
{
    return getSettings()->getMaxPlayers();
}

bool ServerGame::isFull() const
{
    // More players than the limit also count as full, so the test holds if the limit is lowered
    // while they play.
    return static_cast<U32>(getPlayerCount()) >= getMaxPlayers();
}

// Robots have no connection and are left out, so the result can be shorter than the client list.
// The list is a snapshot that holds references: a connection stays alive while a caller loops over
// it, even if its client is dropped meanwhile.
Vector<RefPtr<GameConnection>> ServerGame::getPlayerConnections() const
{
    Vector<RefPtr<GameConnection>> connections;
    connections.reserve(getClientCount());
    for (const ClientInfo* clientInfo : getClientInfos())
        if (GameConnection* connection = clientInfo->getConnection())
            connections.emplace_back(connection);
    return connections;
}

Vector<Vector<S32>> ServerGame::countTeamClients() const
{
    // Called for its own effect. The table below is counted afresh and takes nothing from it.
    countTeamPlayers();

    // One counter for each client class. Every team gets a copy of this row, so the result is read
    // as `counts[team][class]`.
    Vector<S32> noMembers;
    noMembers.resize(static_cast<S32>(ClientClass::Count));
    Vector<Vector<S32>> counts;
    counts.resize(getTeamCount(), noMembers);

    // While a level loads, its robots join players who still have the teams of the level before.
    for (const ClientInfo* clientInfo : getClientInfos())
        if (isValidTeam(clientInfo->getTeamIndex()))
            ++counts[clientInfo->getTeamIndex()][static_cast<S32>(clientInfo->getClientClass())];
    return counts;
}

// Robots

Robot* ServerGame::getBot(S32 index) const
{
    return mRobotManager->getBot(index);
}

S32 ServerGame::getBotCount() const
{
    return mRobotManager->getBotCount();
}

S32 ServerGame::getObjectsWaitingToEnter() const
{
    return mRobotManager->getWaitingBotCount();
}

Robot* ServerGame::findBot(const char* scriptId) const
{
    return mRobotManager->findBot(scriptId);
}

std::string ServerGame::addBot(const Vector<StringTableEntry>& args, ClientClass clientClass)
{
    return mRobotManager->addBot(args, clientClass);
}

void ServerGame::addToBotList(Robot* robot)
{
    mRobotManager->registerBot(robot);
}

void ServerGame::removeFromBotList(Robot* robot)
{
    mRobotManager->unregisterBot(robot);
}

void ServerGame::deleteBot(S32 index)
{
    mRobotManager->deleteBot(index);
}

void ServerGame::deleteBotByName(const StringTableEntry& name)
{
    mRobotManager->deleteBotByName(name);
}

void ServerGame::deleteBotFromLargestTeam()
{
    // Any kind of robot will do, so the choice of the team alone decides where one goes.
    mRobotManager->removeBotFromTeam(findLargestTeamWithBots(), ClientClass::AnyRobot);
}

void ServerGame::deleteAllBots()
{
    mRobotManager->deleteAllBots();
}

S32 ServerGame::moreBots()
{
    return mRobotManager->moreBots();
}

S32 ServerGame::fewerBots()
{
    return mRobotManager->fewerBots();
}

void ServerGame::balanceTeams()
{
    mRobotManager->balanceTeams();
}

// Finds the zone in two steps: the database gives the zones near the point, then the outline of
// each decides. The first match wins if zones share the point, and `NoZone` means that none holds
// it.
U16 ServerGame::getBotZoneAt(const Point& point) const
{
    // Robots look up a zone several times a tick, and each look is done before the next, so one list serves them all.
    static GridDatabase::ObjectList candidates;
    // The list outlives the call, so the finds of the last search have to go before the next.
    candidates.clear();
    mBotZoneDatabase->findObjects(U8(BotNavMeshZoneTypeNumber), candidates,
                                  Rect(point - ZoneSearchMargin, point + ZoneSearchMargin));
    for (const DatabaseObject* candidate : candidates) {
        // The cast relies on the search above asking for this one type number.
        const BotNavMeshZone* zone = static_cast<const BotNavMeshZone*>(candidate);
        // The rectangle is the cheap test, and spares most misses the walk around the polygon.
        if (zone->getExtent().contains(point) && polygonContainsPoint(*zone->getOutline(), point))
            return zone->getZoneId();
    }
    return BotNavMeshZone::NoZone;
}

// The master server

U32 ServerGame::getStatusFlags() const
{
    return Master::ServerFlagAlwaysSet | (mTestServer ? Master::ServerFlagTestServer : 0u);
}

void ServerGame::onConnectedToMaster()
{
    Game::onConnectedToMaster();
    // An empty record equals no status, so the next `updateStatusOnMaster` reports to the new
    // connection even if nothing has changed since the last one.
    mReportedStatus.reset();
    // Players who were here before the master could be reached are asked now.
    for (GameConnection* connection : getPlayerConnections())
        connection->requestAuthenticationVerification();
    Qor::logMessage(Qor::ServerFilter | Qor::LogConnection, "Server established connection with Master Server");
}

void ServerGame::updateStatusOnMaster()
{
    // These four values decide whether there is news. The player limit and the flags travel with a
    // report but don't cause one.
    const ReportedStatus status{getCurrentLevelName(), getCurrentLevelType(), getRobotCount(), getPlayerCount()};
    // Only the state at the time of the look counts: if a fourth player joins and leaves between
    // two looks, nothing is sent. While the master is away the record stays as it was, so a change
    // is still seen as new later.
    if (!isConnectedToMaster() || status == mReportedStatus) {
        mMasterUpdateTimer.resetTo(MasterCheckTime);
        return;
    }

    getConnectionToMaster()->updateServerStatus(status.levelName, getCurrentLevelTypeName(), status.robotCount,
                                                status.playerCount, getMaxPlayers(), getStatusFlags());
    mReportedStatus = status;
    // A report is followed by its own waiting time, so that a run of joins and leaves is gathered
    // into a few messages.
    mMasterUpdateTimer.resetTo(MasterUpdateTime);
}

}  // namespace Vorn
