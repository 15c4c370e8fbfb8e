#pragma once

#include "master/master_server_interface.h"
#include "vorn/game/rules/game_client.h"

#include <functional>

namespace Vorn {

enum class MasterConnectionType : U32
{
    Client,
    Server,
    Anonymous,
};

/// A game's end of the link to the master server.
///
/// A client gets the server list, introductions to servers, the lobby chat, high scores and level ratings, and has its
/// name verified. A server announces itself, takes introductions and has its players verified. Each ignores the calls
/// that are meant for the other.
class MasterServerConnection : public Master::MasterServerInterface
{
public:
    QOR_DECLARE_CLASS(MasterServerConnection);

    /// The range of the connection type on the wire.
    static constexpr U32 ConnectionTypeCount = 4;

    /// The default only serves the class registry, which never makes one.
    explicit MasterServerConnection(Game* game = nullptr);

    /// Each of these three makes the answers to earlier queries and requests void.
    void startServerQuery();
    void requestArrangedConnection(const Qor::Address& serverAddress);
    void cancelArrangedConnection();

    void updateServerStatus(const StringTableEntry& levelName, const StringTableEntry& levelTypeName, U32 robotCount,
                            U32 playerCount, U32 maxPlayers, U32 serverFlags);
    void requestAuthentication(const Qor::Nonce& playerId, const StringTableEntry& name);

    S32 getAssignedId() const { return mAssignedId; }
    /// Empty until the message of the day has come.
    std::string getMasterName() const { return mMasterName; }
    MasterConnectionType getConnectionType() const { return mConnectionType; }
    void setConnectionType(MasterConnectionType type) { mConnectionType = type; }

protected:
    void writeConnectRequest(Qor::BitStream* stream) override;
    bool readConnectAccept(Qor::BitStream* stream, Qor::TerminationReason& reason) override;
    void onConnectionEstablished() override;
    void onConnectTerminated(Qor::TerminationReason reason, const char* text) override;
    void onConnectionTerminated(Qor::TerminationReason reason, const char* text) override;

private:
    using Addresses = Vector<Qor::IPAddress>;
    using Data = RefPtr<Qor::ByteBuffer>;

    void m2cQueryServersResponse_remote(U32 querySerial, const Addresses& addresses) override;
    void m2cQueryServersResponse_019a_remote(U32 querySerial, const Addresses& addresses,
                                             const Vector<S32>& serverIds) override;

    void m2sClientRequestedArrangedConnection_remote(U32 requestSerial, const Addresses& addresses,
                                                     Data connectData) override;
    void m2cArrangedConnectionAccepted_remote(U32 requestSerial, const Addresses& addresses, Data acceptData) override;
    void m2cArrangedConnectionRejected_remote(U32 requestSerial, Data refusalData) override;

    void m2cSetMOTD_remote(Qor::StringPtr masterName, Qor::StringPtr motdText) override;
    void m2cSendUpdgradeStatus_remote(bool upgradeAvailable) override;

    void m2cSetAuthenticated_019_remote(Master::VerifyStatus status, Master::BadgeSet badges, U16 gamesPlayed,
                                        Qor::StringPtr verifiedName) override;
    void m2sSetAuthenticated_019_remote(const Vector<U8>& playerIdBytes, StringTableEntry playerName,
                                        Master::VerifyStatus status, Master::BadgeSet badges, U16 gamesPlayed) override;

    void m2cSendChat_remote(StringTableEntry senderName, bool isPrivate, Qor::StringPtr message) override;
    void m2cPlayersInGlobalChat_remote(const Vector<StringTableEntry>& names) override;
    void m2cPlayerJoinedGlobalChat_remote(StringTableEntry name) override;
    void m2cPlayerLeftGlobalChat_remote(StringTableEntry name) override;

    void m2cSendHighScores_remote(const Vector<StringTableEntry>& categoryNames, const Vector<std::string>& names,
                                  const Vector<std::string>& scores) override;
    void m2cSendPlayerLevelRating_remote(U32 levelDbId, Master::WireRating rating) override;
    void m2cSendTotalLevelRating_remote(U32 levelDbId, S16 totalRating) override;

    U32 beginRequest();
    Qor::IPAddress getOwnAddress() const;
    /// Null unless this is a client's connection and the client plays that level.
    GameClient* getClientOnLevel(U32 levelDbId) const;

    Game* mGame;
    MasterConnectionType mConnectionType;
    U32 mRequestCounter = 0;
    S32 mAssignedId = 0;
    std::string mMasterName;
    Vector<ServerAddress> mServerList;  ///< The pieces received so far of the answer to the latest query.
};

/// A visit to the master without a name: it runs its callback once connected, and leaves with the message of the day.
class AnonymousMasterServerConnection : public MasterServerConnection
{
public:
    using Callback = std::function<void(MasterServerConnection*)>;

    AnonymousMasterServerConnection(Game* game, Callback onConnected);

protected:
    void onConnectionEstablished() override;

private:
    Callback mOnConnected;
};

}  // namespace Vorn
