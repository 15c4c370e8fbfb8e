#pragma once

#include "master/master_server_interface.h"
#include "qor/net/net_interface.h"
#include "vorn/core/stats/game_stats.h"
#include "vorn/game/protocol/master_server_connection.h"

#include <map>

namespace Vorn::Test {

class GameFixture;

/// A small master server that speaks the real protocol on a loopback port. It lists servers, verifies names, arranges
/// connections and relays the lobby's chat; for anything else a test makes the call on a `Peer` itself.
class TestMaster : public Qor::NetInterface
{
public:
    static constexpr const char* Name = "Test master";
    static constexpr const char* Motd = "Fly safely";
    static constexpr U32 Badges = 0b101;
    static constexpr U16 GamesPlayed = 42;

    /// The master's end of one game's connection, with what that game has said.
    class Peer : public Master::MasterServerInterface
    {
    public:
        explicit Peer(TestMaster& master) : mMaster(master) {}

        S32 id = 0;
        Vector<U32> versions;  ///< Of the master protocol, the game protocol and the build.
        MasterConnectionType type = MasterConnectionType::Anonymous;
        std::string name;  ///< Of the server or the player.

        // A server
        std::string description;
        std::string levelName;
        std::string levelType;
        U32 robotCount = 0;
        U32 playerCount = 0;
        U32 maxPlayers = 0;
        U32 flags = 0;
        S32 statusReportCount = 0;
        S32 verificationRequestCount = 0;
        Vector<VersionedGameStats> games;

        // A client
        Qor::Nonce playerId;
        bool isVerified = false;
        bool isInLobby = false;
        S32 highScoreRequestCount = 0;
        U32 lastRequestSerial = 0;
        std::string lastConnectData;

    private:
        using Data = RefPtr<Qor::ByteBuffer>;

        bool readConnectRequest(BitStream* stream, Qor::TerminationReason& reason) override;
        void readServer(BitStream* stream);
        void readClient(BitStream* stream);
        void writeConnectAccept(BitStream* stream) override;
        void onConnectionEstablished() override;

        void c2mQueryServers_remote(U32 querySerial) override;
        void c2mRequestArrangedConnection_remote(U32 requestSerial, Qor::IPAddress serverAddress,
                                                 Qor::IPAddress ownAddress, Data connectData) override;
        void s2mAcceptArrangedConnection_remote(U32 clientId, Qor::IPAddress ownAddress, Data acceptData) override;
        void s2mRejectArrangedConnection_remote(U32 clientId, Data refusalData) override;
        void s2mUpdateServerStatus_remote(StringTableEntry level, StringTableEntry typeName, U32 robots, U32 players,
                                          U32 limit, U32 serverFlags) override;
        void s2mChangeName_remote(StringTableEntry newName) override { name = newName.getString(); }
        void s2mServerDescription_remote(StringTableEntry text) override { description = text.getString(); }
        void s2mRequestAuthentication_remote(const Vector<U8>& idBytes, StringTableEntry playerName) override;
        void s2mSendStatistics_remote(const VersionedGameStats& stats) override { games.push_back(stats); }
        void c2mJoinGlobalChat_remote() override;
        void c2mLeaveGlobalChat_remote() override;
        void c2mSendChat_remote(Qor::StringPtr message) override;
        void c2mRequestHighScores_remote() override { ++highScoreRequestCount; }

        TestMaster& mMaster;
    };

    /// Ticks with the fixture, and becomes the master of the games that the fixture starts from now on.
    static TestMaster& start(GameFixture& fixture);

    /// Steps until the game is connected, which takes a thread of the game's a moment of real time.
    Peer& waitFor(Game& game);
    Vector<Peer*> getPeers() const;

    /// Passwords by player name.
    std::map<std::string, std::string> accounts;
    /// While it is set the master is silent, as after a crash.
    bool isDown = false;

private:
    explicit TestMaster(GameFixture& fixture);

    RefPtr<Qor::NetConnection> createConnection(const std::string& className) override;
    void processPacket(const Qor::Address& from, BitStream* stream) override;
    Peer* findPeer(S32 id) const;

    GameFixture& mFixture;
    S32 mNextId = 1;
};

}  // namespace Vorn::Test
