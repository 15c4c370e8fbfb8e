/// The remote calls spoken with the master server, a separate program. Each end overrides the handlers of the calls
/// that it receives: c2m and s2m go from a game's client or server to the master, m2c and m2s come back.
///
/// A call's id follows from its version and its name, so none may be renamed, respelled or removed, not even one
/// that is superseded or never sent.
#pragma once

#include "master/types.h"
#include "qor/base/class_registry.h"
#include "qor/base/string_table.h"
#include "qor/net/address.h"
#include "qor/rpc/event_connection.h"

#include <string>

namespace Vorn {
struct VersionedGameStats;
}

namespace Master {

using Qor::ByteBuffer, Qor::IPAddress, Qor::StringPtr;

/// The master's verdict on a player's name: NameVerified, or one of its reasons against.
using VerifyStatus = Qor::RangedU32<0, 4>;
constexpr U32 NameVerified = 0;

/// One bit for each badge.
using BadgeSet = Qor::Int<32>;

/// A player's rating of a level (-1, 0 or 1), plus one.
using WireRating = Qor::RangedU32<0, 2>;
constexpr S16 LevelNotInDatabase = -32766;

/// The bits of a server's status.
enum ServerFlag : U32
{
    ServerFlagTestServer = 1 << 0,
    ServerFlagAlwaysSet = 1 << 1,
};

class MasterServerInterface : public Qor::EventConnection
{
public:
    U32 getNetClassGroup() const override { return Qor::NetClassGroupMaster; }

    // The server list

    QOR_DECLARE_RPC(c2mQueryServers, (U32 querySerial));
    /// One piece of the list; an empty piece ends it.
    QOR_DECLARE_RPC(m2cQueryServersResponse, (U32 querySerial, const Vector<IPAddress>& serverAddresses));
    /// The same, with an id for each address.
    QOR_DECLARE_RPC(m2cQueryServersResponse_019a,
                    (U32 querySerial, const Vector<IPAddress>& serverAddresses, const Vector<S32>& serverIds));

    // Arranged connections: the master introduces a client to a server, so that both can punch through their firewalls

    QOR_DECLARE_RPC(c2mRequestArrangedConnection,
                    (U32 requestSerial, IPAddress serverAddress, IPAddress ownAddress, RefPtr<ByteBuffer> connectData));
    QOR_DECLARE_RPC(m2sClientRequestedArrangedConnection,
                    (U32 requestSerial, const Vector<IPAddress>& peerAddresses, RefPtr<ByteBuffer> connectData));
    /// The data are two 8-byte nonces and a 32-byte shared secret.
    QOR_DECLARE_RPC(s2mAcceptArrangedConnection,
                    (U32 requestSerial, IPAddress ownAddress, RefPtr<ByteBuffer> acceptData));
    /// The data are the reason, as text.
    QOR_DECLARE_RPC(s2mRejectArrangedConnection, (U32 requestSerial, RefPtr<ByteBuffer> refusalData));
    QOR_DECLARE_RPC(m2cArrangedConnectionAccepted,
                    (U32 requestSerial, const Vector<IPAddress>& peerAddresses, RefPtr<ByteBuffer> acceptData));
    QOR_DECLARE_RPC(m2cArrangedConnectionRejected, (U32 requestSerial, RefPtr<ByteBuffer> refusalData));

    // What a server says about itself

    QOR_DECLARE_RPC(s2mUpdateServerStatus, (StringTableEntry levelName, StringTableEntry levelTypeName, U32 robotCount,
                                            U32 playerCount, U32 maxPlayers, U32 serverFlags));
    QOR_DECLARE_RPC(s2mChangeName, (StringTableEntry newName));
    QOR_DECLARE_RPC(s2mServerDescription, (StringTableEntry description));

    // News

    /// Never sent.
    QOR_DECLARE_RPC(c2mRequestMOTD, ());
    QOR_DECLARE_RPC(m2cSetMOTD, (StringPtr masterName, StringPtr motdText));
    QOR_DECLARE_RPC(m2cSendUpdgradeStatus, (bool upgradeAvailable));

    // Player names

    /// Superseded.
    QOR_DECLARE_RPC(m2cSetAuthenticated, (VerifyStatus verifyStatus, BadgeSet badges, StringPtr verifiedName));
    QOR_DECLARE_RPC(m2cSetAuthenticated_019,
                    (VerifyStatus verifyStatus, BadgeSet badges, U16 gamesPlayed, StringPtr verifiedName));
    QOR_DECLARE_RPC(s2mRequestAuthentication, (const Vector<U8>& playerIdBytes, StringTableEntry playerName));
    /// Superseded.
    QOR_DECLARE_RPC(m2sSetAuthenticated, (const Vector<U8>& playerIdBytes, StringTableEntry playerName,
                                          VerifyStatus verifyStatus, BadgeSet badges));
    QOR_DECLARE_RPC(m2sSetAuthenticated_019, (const Vector<U8>& playerIdBytes, StringTableEntry playerName,
                                              VerifyStatus verifyStatus, BadgeSet badges, U16 gamesPlayed));

    // Lobby chat

    QOR_DECLARE_RPC(c2mJoinGlobalChat, ());
    QOR_DECLARE_RPC(c2mLeaveGlobalChat, ());
    QOR_DECLARE_RPC(c2mSendChat, (StringPtr message));
    QOR_DECLARE_RPC(m2cSendChat, (StringTableEntry senderName, bool privateFlag, StringPtr message));
    QOR_DECLARE_RPC(m2cPlayerJoinedGlobalChat, (StringTableEntry lobbyName));
    QOR_DECLARE_RPC(m2cPlayerLeftGlobalChat, (StringTableEntry lobbyName));
    QOR_DECLARE_RPC(m2cPlayersInGlobalChat, (const Vector<StringTableEntry>& lobbyNames));

    // Statistics, badges and high scores

    QOR_DECLARE_RPC(s2mSendStatistics, (const Vorn::VersionedGameStats& stats));
    /// Takes the number of the badge's bit.
    QOR_DECLARE_RPC(s2mAcheivementAchieved, (U8 achievement, StringTableEntry playerName));
    /// Never sent.
    QOR_DECLARE_RPC(s2mSendLevelInfo,
                    (const std::string& levelHash, const std::string& levelName, const std::string& creator,
                     StringTableEntry gameType, bool usesLevelGen, U8 teamCount, S32 winningScore, S32 gameDuration));
    QOR_DECLARE_RPC(c2mRequestHighScores, ());
    /// Names and scores run category after category, with equally many in each.
    QOR_DECLARE_RPC(m2cSendHighScores, (const Vector<StringTableEntry>& categoryNames, const Vector<std::string>& names,
                                        const Vector<std::string>& scores));

    // Level ratings

    QOR_DECLARE_RPC(c2mSetLevelRating, (U32 levelDbId, WireRating rating));
    QOR_DECLARE_RPC(c2mRequestLevelRating, (U32 levelDbId));
    QOR_DECLARE_RPC(m2cSendPlayerLevelRating, (U32 levelDbId, WireRating rating));
    /// The total is LevelNotInDatabase for a level that the level database does not know.
    QOR_DECLARE_RPC(m2cSendTotalLevelRating, (U32 levelDbId, S16 totalRating));
};

}  // namespace Master
