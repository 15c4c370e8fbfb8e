// The life of a game connection, from being established to its end.

#include "vorn/game/protocol/game_connection.h"

#include "qor/base/log.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/scripting/event_manager.h"
#include "vorn/game/scripting/player_info.h"
#include "vorn/game/server/server_game.h"

namespace Vorn {
namespace {

constexpr U32 ContactLostAfterMs = 2000;

struct SpeedPreset
{
    U32 minPacketPeriod;
    U32 maxBandwidth;
};

constexpr S32 SlowestSpeed = -2;
constexpr S32 FastestSpeed = 2;
constexpr SpeedPreset SpeedPresets[] = {{80, 800}, {50, 2000}, {45, 8000}, {30, 20000}, {20, 65535}};

}  // namespace

QOR_IMPLEMENT_CONNECTION(GameConnection, true);

GameConnection::GameConnection()
{
    setTranslatesStrings();
}

GameConnection::GameConnection(GameClient* game) : GameConnection()
{
    mSettings = game->getSettingsPtr();
    mClientInfo = game->getLocalClientInfo();
    setSimulatedNetParams(mSettings->getSimulatedLoss(), mSettings->getSimulatedLag());

    // A recording is played without a handshake, and must not get to make the calls of a client either.
    setIsConnectionToServer();
}

GameConnection::~GameConnection()
{
    if (!mClientInfo)
        return;

    if (!mClientInfo->isRobot()) {
        Qor::logMessage(Qor::LogConnection, "%s - client \"%s\" disconnected.", getNetAddressString(),
                        getPlayerName().c_str());
    }
    if (mAcceptedConnection) {
        Qor::logMessage(Qor::ServerFilter, "%s [%s] quit [%s] (%.2lf secs)", getPlayerName().c_str(),
                        describePeer().c_str(), Qor::getLogTimestamp().c_str(),
                        std::difftime(std::time(nullptr), mConnectTime));
    }
}

U32 GameConnection::getNetClassGroup() const
{
    return Qor::NetClassGroupGame;
}

ClientInfo* GameConnection::getClientInfo() const
{
    return mClientInfo;
}

void GameConnection::setClientInfo(ClientInfo* clientInfo)
{
    mClientInfo = clientInfo;
}

std::string GameConnection::getPlayerName() const
{
    return mClientInfo->getName().getString();
}

std::string GameConnection::describePeer() const
{
    return getConnectionParameters().mIsLocal ? "Local Connection" : getNetAddressString();
}

const char* GameConnection::getConnectionStateString(Qor::NetConnectionState state)
{
    using enum Qor::NetConnectionState;
    switch (state) {
    case NotConnected:
        return "Not connected...";
    case AwaitingChallengeResponse:
        return "Sending challenge request...";
    case SendingPunchPackets:
        return "Punching through firewalls...";
    case ComputingPuzzleSolution:
        return "Computing puzzle solution...";
    case AwaitingConnectResponse:
        return "Sent connect request...";
    case ConnectTimedOut:
    case TimedOut:
        return "Connection timed out";
    case ConnectRejected:
        return "Connection rejected";
    case Connected:
        return "Connected";
    case Disconnected:
        return "Disconnected";
    }
    QOR_FAIL("Invalid connection state");
}

void GameConnection::setConnectionSpeed(S32 speed)
{
    const auto [period, bandwidth] = SpeedPresets[std::clamp(speed, SlowestSpeed, FastestSpeed) - SlowestSpeed];
    setFixedRateParameters(period, period, bandwidth, bandwidth);
}

bool GameConnection::isContactLost() const
{
    return getRecvPacketCount() > 0 && getTimeSinceLastReceive() > ContactLostAfterMs;
}

void GameConnection::clearSyncFlags()
{
    mReadyForRegularGhosts = false;
    mWantsScoreboardUpdates = false;
}

void GameConnection::update(U32 elapsedMs)
{
    if (mAuthenticationTimer.update(elapsedMs))
        requestAuthenticationVerification();
    mVoteTime -= std::min(mVoteTime, elapsedMs);

    if (isInitiator()) {
        mClientInfo->updateReturnToGameTimer(elapsedMs);
        return;
    }

    addToTimeCredit(elapsedMs);
    if (mClientInfo->updateReturnToGameTimer(elapsedMs))
        undelaySpawn();
    watchAuthenticationClaim();
}

void GameConnection::onConnectionEstablished()
{
    ControlObjectConnection::onConnectionEstablished();
    if (isInitiator())
        onEstablishedAsClient();
    else
        onEstablishedAsServer();
}

void GameConnection::onEstablishedAsClient()
{
    IniSettings& ini = *mSettings->getIniSettings();
    setConnectionSpeed(ini.connectionSpeed);
    setGhostFrom(false);
    setGhostTo(true);
    Qor::logMessage(Qor::LogConnection, "%s - connected to server.", getNetAddressString());
    mClientInfo->setSpawnDelayed(false);

    if (!isLocalConnection()) {
        mSettings->saveServerPassword(mClientGame->getRequestedServerName(), mConnectPassword);
        if (const std::string address = getNetAddressString(); !ini.recentForeignServers.contains(address))
            ini.recentForeignServers.push_back(address);
    }

    if (ini.voiceChatVolume == 0)
        s2rVoiceChatEnable(false);
}

void GameConnection::onEstablishedAsServer()
{
    setConnectionSpeed(FastestSpeed);
    mServerGame->addClient(mClientInfo);
    setGhostFrom(true);
    setGhostTo(false);
    activateGhosting();
    s2cSetServerName(mSettings->getHostName());

    mConnectTime = std::time(nullptr);
    mAcceptedConnection = true;
    EventManager::get()->fireEvent(nullptr, EventType::PlayerJoined, mClientInfo->getPlayerInfo());

    if (mSettings->getLevelChangePassword().empty()) {
        mClientInfo->setRole(ClientRole::LevelChanger);
        s2cSetRole(U32(ClientRole::LevelChanger), false);
        sendLevelList();
    }

    const std::string name = getPlayerName();
    Qor::logMessage(Qor::LogConnection, "%s - client \"%s\" connected.", getNetAddressString(), name.c_str());
    Qor::logMessage(Qor::ServerFilter, "%s [%s] joined [%s]", name.c_str(), describePeer().c_str(),
                    Qor::getLogTimestamp().c_str());

    const IniSettings& ini = *mSettings->getIniSettings();
    mSendableFlags = (ini.allowMapUpload ? LevelUploadAllowed : 0) | (ini.gameRecording ? RecordingsOffered : 0);
    s2rSendableFlags(mSendableFlags);

    if (!ini.allowTeamChanging)
        mSwitchTimer.resetTo(U32Max);
    if (mServerGame->isSuspended())
        s2rSetSuspendGame(true);
}

void GameConnection::setUpLocalHostConnection()
{
    mClientInfo->setRole(ClientRole::Owner);
    sendLevelList();
    s2cSetRole(U32(ClientRole::Owner), false);
    mServerName = mSettings->getHostName();

    const ClientInfo* host = static_cast<GameConnection*>(getRemoteConnectionObject())->getClientInfo();
    mClientInfo->setAuthenticated(host->isAuthenticated(), host->getBadges(), host->getGamesPlayed());
}

void GameConnection::onStartGhosting()
{
    ControlObjectConnection::onStartGhosting();
    mClientGame->onStartGhosting();
}

void GameConnection::onEndGhosting()
{
    ControlObjectConnection::onEndGhosting();
    mClientGame->onEndGhosting();
}

void GameConnection::disconnect(TerminationReason reason, const char* text)
{
    if (reason == TerminationReason::ReasonSelfDisconnect || !isLocalConnection())
        return NetConnection::disconnect(reason, text);

    const StringTableEntry refusal = "Can't kick hosting player";
    if (isInitiator())
        s2cDisplayErrorMessage_remote(refusal);
    else
        s2cDisplayErrorMessage(refusal);
}

void GameConnection::onConnectTerminated(TerminationReason reason, const char* text)
{
    if (mClientGame)
        tellClientOfEnd(reason, text, false);
}

void GameConnection::onConnectionTerminated(TerminationReason reason, const char* text)
{
    if (mClientGame)
        return tellClientOfEnd(reason, text, true);

    if (mAcceptedConnection) {
        if (mServerGame->getSuspendRequester() == this)
            mServerGame->forgetSuspendRequester();
        EventManager::get()->fireEvent(nullptr, EventType::PlayerLeft, mClientInfo->getPlayerInfo());
        mServerGame->removeClient(mClientInfo);
    }
}

void GameConnection::tellClientOfEnd(TerminationReason reason, const char* text, bool wasEstablished)
{
    if (mClientGame->getConnectionToServer() != this)
        return;

    mClientGame->forgetConnectionToServer();
    mClientGame->onConnectionTerminated(getNetAddress(), reason, text, wasEstablished);
}

}  // namespace Vorn
