// GameType: players joining, leaving and changing teams, and the clients' copy of the player list.

#include "qor/base/log.h"
#include "qor/rpc/rpc_implement.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/scripting/event_manager.h"
#include "vorn/game/server/server_game.h"
#include "vorn/game/ship/ship.h"
#include "vorn/game/weapons/burst.h"

namespace Vorn {
namespace {

// Keeps the server's list of players and teams and mirrors it on the clients. The server changes
// its own ClientInfo and sends an s2c message; the handlers further down run on a client, find the
// player by name and update that copy. A player's record therefore has to go out before other
// messages about him. Joining and switching teams both end in spawnShip, and a switch that a
// player asks for passes a delay and perhaps a vote before it reaches changeClientTeam.
std::optional<ClientRole> toClientRole(GameType::WireRole role)
{
    // Checked before the cast, since the number comes off the wire. Count and anything above it
    // give nullopt: s2cAddClient then falls back to Player, while s2cClientChangedRoles ignores
    // the message.
    return role < static_cast<U32>(ClientRole::Count) ? std::optional(static_cast<ClientRole>(role.value))
                                                      : std::nullopt;
}

/// A player's connection steers his ship and nothing else. A script that removes the ship leaves both pointing at it
/// until it is deleted, and its deletion clears both.
void checkControlsOwnShip(const ClientInfo& player)
{
    const GameConnection* connection = player.getConnection();
    QOR_ASSERT(!connection || connection->getControlObject() == player.getShip(), "Not equal?!?");
}

/// How many members a team has in the eyes of a newcomer. Robots that are only there for balance will make way for
/// a human, or for a robot that a player asked for, so these don't count them.
S32 getTeamLoad(const Vector<S32>& membersByClass, ClientClass newcomer)
{
    using enum ClientClass;
    const auto count = [&](ClientClass clientClass) { return membersByClass[static_cast<S32>(clientClass)]; };

    // With two humans and one balancing robot, a joining human sees a load of 2 and another
    // balancing robot a load of 3.
    const S32 load = count(Human) + count(RobotWithTeam) + count(RobotWithoutTeam) + count(RobotAddedByPlayer);
    const bool countsAll =
        newcomer == RobotWithTeam || newcomer == RobotWithoutTeam || newcomer == RobotAddedByBalancing;
    return countsAll ? load + count(RobotAddedByBalancing) : load;
}

/// Keeps a player from scoring with what he left behind for his old team.
void disownOrdnance(const GridDatabase& database, const ClientInfo* owner)
{
    // Only the owner is cleared here, not the object's team. A later kill finds no killer in
    // onShipKilled, so scoreDeathWithoutKiller can still credit that team.
    for (QbObject* object : database.query(isOwnedOrdnanceType)) {
        if (object->getOwner() == owner)
            object->setOwner(nullptr);
    }
}

}  // namespace

bool GameType::makeSureTeamExists()
{
    if (mGame->getTeamCount() > 0)
        return false;

    const auto team = Qor::makeRef<Team>();
    team->setName("Missing Team");
    team->setColor(Colors::Blue);
    mGame->addTeam(team);
    return true;
}

void GameType::addClient(ClientInfo* clientInfo)
{
    if (GameConnection* connection = clientInfo->getConnection()) {
        connection->setScopeObject(this);
        connection->clearSyncFlags();
    }

    // The last level may have ended while he was placing a teleporter's exit.
    clientInfo->cancelEngineering();

    // A level can add a robot before its first team. Everybody is added again once it has loaded.
    if (mGame->getTeamCount() == 0)
        return;

    S32 team = chooseTeam(*clientInfo);
    // A robot that already has a ship keeps the ship's team if that team exists; otherwise the
    // choice above stands.
    if (Ship* robot = clientInfo->isRobot() ? clientInfo->getShip() : nullptr) {
        if (mGame->isValidTeam(robot->getTeam()))
            team = robot->getTeam();
        robot->setMaskBits(QbObject::TeamMask);
    }
    clientInfo->setTeamIndex(team);

    // The record goes first, because s2cClientJoinedTeam does nothing for a name it cannot find.
    // Both are GuaranteedOrdered, so they arrive in this order.
    sendClientRecord(*clientInfo, false, true);
    s2cClientJoinedTeam(clientInfo->getName(), team, isTeamGame() && !mGameOver);
    spawnShip(clientInfo);
}

// Compares loads first and rating sums only when loads are equal. With loads 2, 1, 1 and ratings
// 5, 9, 3, team 1 beats team 0 on load, then team 2 beats team 1 on rating. A full tie goes to the
// lower index. There must be at least one team, which addClient checks beforehand.
S32 GameType::chooseTeam(const ClientInfo& clientInfo) const
{
    const Vector<Vector<S32>> members = mGame->server().countTeamClients();
    const auto getStrength = [&](S32 team) {
        return std::pair(getTeamLoad(members[team], clientInfo.getClientClass()),
                         mGame->getPlayingTeam(team)->getRatingSum());
    };

    S32 weakest = 0;
    for (S32 team = 1; team < mGame->getTeamCount(); ++team) {
        if (getStrength(team) < getStrength(weakest))
            weakest = team;
    }
    return weakest;
}

// The streak is cut to MaxKillStreak before it is sent. isNewcomer turns on both the alert and the
// message, so a record of somebody already present can be sent quietly.
void GameType::sendClientRecord(const ClientInfo& clientInfo, bool isOwnPlayer, bool isNewcomer)
{
    s2cAddClient(clientInfo.getName(), clientInfo.isAuthenticated(), clientInfo.getBadges(),
                 clientInfo.getGamesPlayed(), std::min(clientInfo.getKillStreak(), MaxKillStreak), isOwnPlayer,
                 static_cast<U32>(clientInfo.getRole()), clientInfo.isRobot(), clientInfo.isSpawnDelayed(),
                 clientInfo.isBusy(), isNewcomer, isNewcomer);
}

void GameType::removeClient(ClientInfo* clientInfo)
{
    checkControlsOwnShip(*clientInfo);
    if (!clientInfo->isRobot() && clientInfo->getShip())
        clientInfo->getShip()->kill();

    s2cRemoveClient(clientInfo->getName());
    mGame->removeFromClientList(clientInfo);
    // Asked after the removal, so that the player who left no longer counts as active.
    mGame->server().suspendIfNoActivePlayers(false);
}

void GameType::announceNameChange(ClientInfo* clientInfo, const StringTableEntry& newName)
{
    logMessage(Qor::LogConnection, "Name changed from %s to %s", clientInfo->getName().getString(),
               newName.getString());
    // Clients still know him by the old name, so it has to be sent before setName overwrites it.
    s2cRenameClient(clientInfo->getName(), newName);
    clientInfo->setName(newName);
}

// A negative team means the next one, wrapping round: with 3 teams, a player on team 2 goes to (2
// + 1) % 3 = 0. A team past the end, the current team or a game with a single team changes
// nothing.
void GameType::changeClientTeam(ClientInfo* clientInfo, S32 team)
{
    QOR_ASSERT(mGame->isServer(), "Should run on server only!");

    const S32 teamCount = mGame->getTeamCount();
    if (teamCount <= 1 || team >= teamCount || team == clientInfo->getTeamIndex())
        return;

    // The event runs scripts, which might drop this player, so the reference keeps him alive until
    // the method ends. The ship is fetched only afterwards for the same reason.
    const RefPtr<ClientInfo> keepAlive = clientInfo;
    EventManager::get()->fireEvent(nullptr, EventType::PlayerTeamChanged, clientInfo->getPlayerInfo());
    checkControlsOwnShip(*clientInfo);

    if (Ship* ship = clientInfo->getShip()) {
        disownOrdnance(*mGame->getGameObjDatabase(), clientInfo);
        if (clientInfo->isRobot())
            ship->setMaskBits(QbObject::TeamMask);
        else
            clientInfo->getRespawnTimer().clear();
        ship->kill();
    }

    if (team < 0)
        team = (clientInfo->getTeamIndex() + 1) % teamCount;
    clientInfo->setTeamIndex(team);
    if (team >= 0)
        s2cClientJoinedTeam(clientInfo->getName(), team, !mGameOver);
    spawnShip(clientInfo);

    // Moving a player without a connection, such as a robot, neither counts as a switch nor starts
    // another round of balancing.
    if (GameConnection* connection = clientInfo->getConnection()) {
        connection->countTeamSwitch();
        mGame->server().balanceTeams();
    }
}

// Admins skip the delay and a player alone on the server skips the vote. A trusted level changer
// skips the vote too, but is still held to the delay.
QOR_IMPLEMENT_RPC(GameType, c2sChangeTeams, (S32 team), (team), GuaranteedOrdered, RPCToGhostParent)
{
    ClientInfo& caller = getCaller();
    GameConnection& connection = getCallerConnection();
    if (mGameOver)
        return;

    if (!caller.isAdmin() && connection.getSwitchTimer().getCurrent() > 0) {
        tellCanSwitchTeams(connection, false);
        return;
    }

    const bool hasCompany = mGame->getPlayerCount() > 1;
    // The right to change levels counts here only while a password guards it; with an empty one,
    // level changers face the vote as well.
    const bool isTrusted = caller.isLevelChanger() && !mGame->getSettings()->getLevelChangePassword().empty();
    // When this returns true the vote has taken over, so the switch must not happen here.
    if (hasCompany && !isTrusted && mGame->server().voteStart(&caller, VoteType::ChangeTeam, team))
        return;

    connection.resetIdleTime();
    changeClientTeam(&caller, team);

    // The delay starts only after a switch made here. The client is told at once, so that
    // getTeamSwitchOffer answers MustWait.
    if (hasCompany && !caller.isAdmin()) {
        tellCanSwitchTeams(connection, false);
        connection.getSwitchTimer().resetTo(SwitchTeamsDelayMs);
    }
}

void GameType::tellCanSwitchTeams(GameConnection& connection, bool allowed)
{
    // Narrows the call to one connection for as long as this object lives, so it must stay a named
    // local declared before the call.
    const Qor::RPCDestinationScope onlyTo(&connection);
    s2cCanSwitchTeams(allowed);
}

// On a client

bool GameType::hasTeamsToChooseFrom() const
{
    return isTeamGame() && mGame->getTeamCount() > 1;
}

GameType::TeamSwitchOffer GameType::getTeamSwitchOffer() const
{
    const GameClient& client = mGame->client();
    if (!hasTeamsToChooseFrom() || mWaiting || !client.getConnectionToServer())
        return TeamSwitchOffer::None;

    // An admin is offered the switch whatever the server last said, which matches his exemption
    // from the delay in c2sChangeTeams.
    const bool allowed = mCanSwitchTeams || client.getLocalClientInfo()->isAdmin();
    return allowed ? TeamSwitchOffer::Allowed : TeamSwitchOffer::MustWait;
}

QOR_IMPLEMENT_RPC(GameType, s2cCanSwitchTeams, (bool allowed), (allowed), GuaranteedOrdered, RPCToGhost)
{
    mCanSwitchTeams = allowed;
}

QOR_IMPLEMENT_RPC(GameType, s2cAddClient,
                  (StringTableEntry name, bool authenticated, Qor::Int<32> badges, U16 gamesPlayed,
                   WireKillStreak killStreak, bool isOwnPlayer, WireRole role, bool isRobot, bool spawnDelayed,
                   bool busy, bool playAlert, bool showMessage),
                  (name, authenticated, badges, gamesPlayed, killStreak, isOwnPlayer, role, isRobot, spawnDelayed, busy,
                   playAlert, showMessage),
                  GuaranteedOrdered, RPCToGhost)
{
    GameClient& client = mGame->client();

    // The master may have vouched for the player to him before it does so to the server.
    const ClientInfo& local = *client.getLocalClientInfo();
    // Concerns the player's own record only. If the server already calls him authenticated, its
    // values are taken as they came.
    if (isOwnPlayer && !authenticated && local.isAuthenticated()) {
        authenticated = true;
        badges = local.getBadges();
        gamesPlayed = local.getGamesPlayed();
    }

    const ClientRole knownRole = toClientRole(role).value_or(ClientRole::Player);
    const auto clientInfo = Qor::makeRef<RemoteClientInfo>(mGame, name, authenticated, badges, gamesPlayed, killStreak,
                                                           isRobot, knownRole, spawnDelayed, busy);
    client.onPlayerJoined(clientInfo, isOwnPlayer, playAlert, showMessage);

    // A ship can arrive before the record of its player.
    for (Ship* ship : client.getGameObjDatabase()->query<Ship>(isShipType)) {
        if (!ship->getClientInfo())
            ship->lookUpOwnerRecord();
    }
}

QOR_IMPLEMENT_RPC(GameType, s2cRemoveClient, (StringTableEntry name), (name), GuaranteedOrdered, RPCToGhost)
{
    mGame->client().onPlayerQuit(name);
    // The leaders are kept as positions in the client list, so they are worked out again once it
    // has changed.
    updateLeadingPlayerAndScore();
}

QOR_IMPLEMENT_RPC(GameType, s2cRenameClient, (StringTableEntry oldName, StringTableEntry newName), (oldName, newName),
                  GuaranteedOrdered, RPCToGhost)
{
    if (ClientInfo* clientInfo = mGame->findClientInfo(oldName)) {
        clientInfo->setName(newName);
        // Authentication, badges and games played belonged to the old name, so this copy of the
        // record loses them.
        clientInfo->setAuthenticated(false, 0, 0);
    }
    mGame->client().displayMessage(Colors::SlateBlue, "An admin has renamed %s to %s", oldName.getString(),
                                   newName.getString());
}

QOR_IMPLEMENT_RPC(GameType, s2cClientJoinedTeam, (StringTableEntry name, WireTeam team, bool showMessage),
                  (name, team, showMessage), GuaranteedOrdered, RPCToGhost)
{
    GameClient& client = mGame->client();
    ClientInfo* clientInfo = client.findClientInfo(name);
    if (!clientInfo || !client.isValidTeam(team))
        return;

    clientInfo->setTeamIndex(team);

    const bool isLocalPlayer = clientInfo == client.getLocalRemoteClientInfo();
    const StringTableEntry teamName = client.getTeamName(team);
    if (showMessage && isLocalPlayer)
        client.displayMessage(Colors::SlateBlue, "You have joined team %s.", teamName.getString());
    else if (showMessage)
        client.displayMessage(Colors::SlateBlue, "%s joined team %s.", name.getString(), teamName.getString());

    // The client's side of disownOrdnance: what he fired before the switch stops counting as his
    // own.
    if (isLocalPlayer) {
        for (Burst* ordnance : client.getGameObjDatabase()->query<Burst>(isOwnedOrdnanceType))
            ordnance->setOwnedByLocalClient(false);
    }
}

QOR_IMPLEMENT_RPC(GameType, s2cClientChangedRoles, (StringTableEntry name, WireRole role), (name, role),
                  GuaranteedOrdered, RPCToGhost)
{
    GameClient& client = mGame->client();
    ClientInfo* clientInfo = client.findClientInfo(name);
    const std::optional<ClientRole> newRole = toClientRole(role);
    if (!clientInfo || !newRole)
        return;

    clientInfo->setRole(*newRole);

    // The connection tells the player of his own role.
    if (clientInfo == client.getLocalRemoteClientInfo())
        return;

    // Tested from the highest role down, so at most one line is shown. A change to a role below
    // these is silent.
    if (clientInfo->isOwner())
        client.displayMessage(Colors::Cyan, "%s is now an owner of this server.", name.getString());
    else if (clientInfo->isAdmin())
        client.displayMessage(Colors::Cyan, "%s has been granted administrator access.", name.getString());
    else if (clientInfo->isLevelChanger())
        client.displayMessage(Colors::Cyan, "%s can now change levels.", name.getString());
}

QOR_IMPLEMENT_RPC(GameType, s2cSetIsSpawnDelayed, (StringTableEntry name, bool delayed), (name, delayed),
                  GuaranteedOrdered, RPCToGhost)
{
    if (ClientInfo* clientInfo = mGame->findClientInfo(name))
        clientInfo->setSpawnDelayed(delayed);
}

QOR_IMPLEMENT_RPC(GameType, s2cSetPlayerEngineeringTeleporter, (StringTableEntry name, bool engineering),
                  (name, engineering), Guaranteed, RPCToGhost)
{
    if (ClientInfo* clientInfo = mGame->findClientInfo(name))
        clientInfo->setIsEngineeringTeleporter(engineering);
}

}  // namespace Vorn
