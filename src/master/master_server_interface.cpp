/*
 * Defines each remote call that MasterServerInterface declares, and holds no logic or state of its
 * own. A MASTER_RPC entry repeats the declared signature, lists the same parameters as bare names
 * in the same order, and fixes the delivery guarantee, direction and version. Calls named c2m and
 * s2m run ClientToServer, those named m2c and m2s ServerToClient. What happens on arrival is up to
 * the end that overrides the handler, so a new parameter has to go into the header, this list and
 * those overrides together.
 */
#include "master/master_server_interface.h"

#include "qor/rpc/rpc_implement.h"
#include "vorn/core/stats/game_stats.h"

/// The master always accepts the connection, so it is the "server" of these directions, even to a game server.
#define MASTER_RPC(name, parameters, names, guarantee, direction, version)                                             \
    QOR_IMPLEMENT_UNHANDLED_RPC(MasterServerInterface, name, parameters, names, guarantee, direction, version,         \
                                Qor::NetClassGroupMasterMask)

namespace Master {

// The server list

MASTER_RPC(c2mQueryServers, (U32 querySerial), (querySerial), GuaranteedOrdered, ClientToServer, 0);
// The list comes in pieces and an empty one ends it, so order matters: an end mark that overtook a
// piece would cut the list short. A list sent in three pieces takes four calls, all with the same
// querySerial.
MASTER_RPC(m2cQueryServersResponse, (U32 querySerial, const Vector<IPAddress>& serverAddresses),
           (querySerial, serverAddresses), GuaranteedOrdered, ServerToClient, 0);
// serverIds runs parallel to serverAddresses: the id at index i belongs to the address at index i.
MASTER_RPC(m2cQueryServersResponse_019a,
           (U32 querySerial, const Vector<IPAddress>& serverAddresses, const Vector<S32>& serverIds),
           (querySerial, serverAddresses, serverIds), GuaranteedOrdered, ServerToClient, 4);

// Arranged connections

MASTER_RPC(c2mRequestArrangedConnection,
           (U32 requestSerial, IPAddress serverAddress, IPAddress ownAddress, RefPtr<ByteBuffer> connectData),
           (requestSerial, serverAddress, ownAddress, connectData), GuaranteedOrdered, ClientToServer, 0);
MASTER_RPC(m2sClientRequestedArrangedConnection,
           (U32 requestSerial, const Vector<IPAddress>& peerAddresses, RefPtr<ByteBuffer> connectData),
           (requestSerial, peerAddresses, connectData), GuaranteedOrdered, ServerToClient, 0);
// The accept data come to 8 + 8 + 32 = 48 bytes. Nothing in the signature fixes that length, so a
// receiver has to check it before reading the parts.
MASTER_RPC(s2mAcceptArrangedConnection, (U32 requestSerial, IPAddress ownAddress, RefPtr<ByteBuffer> acceptData),
           (requestSerial, ownAddress, acceptData), GuaranteedOrdered, ClientToServer, 0);
// A refusal carries no address, so requestSerial is all that ties it to the request it answers.
MASTER_RPC(s2mRejectArrangedConnection, (U32 requestSerial, RefPtr<ByteBuffer> refusalData),
           (requestSerial, refusalData), GuaranteedOrdered, ClientToServer, 0);
// The server names one ownAddress, but the client gets a list, and must be ready for several
// candidates or none.
MASTER_RPC(m2cArrangedConnectionAccepted,
           (U32 requestSerial, const Vector<IPAddress>& peerAddresses, RefPtr<ByteBuffer> acceptData),
           (requestSerial, peerAddresses, acceptData), GuaranteedOrdered, ServerToClient, 0);
MASTER_RPC(m2cArrangedConnectionRejected, (U32 requestSerial, RefPtr<ByteBuffer> refusalData),
           (requestSerial, refusalData), GuaranteedOrdered, ServerToClient, 0);

// What a server says about itself

MASTER_RPC(s2mUpdateServerStatus,
           (StringTableEntry levelName, StringTableEntry levelTypeName, U32 robotCount, U32 playerCount, U32 maxPlayers,
            U32 serverFlags),
           (levelName, levelTypeName, robotCount, playerCount, maxPlayers, serverFlags), GuaranteedOrdered,
           ClientToServer, 0);
MASTER_RPC(s2mChangeName, (StringTableEntry newName), (newName), BigData, ClientToServer, 0);
MASTER_RPC(s2mServerDescription, (StringTableEntry description), (description), BigData, ClientToServer, 0);

// News

MASTER_RPC(c2mRequestMOTD, (), (), GuaranteedOrdered, ClientToServer, 2);
MASTER_RPC(m2cSetMOTD, (StringPtr masterName, StringPtr motdText), (masterName, motdText), GuaranteedOrdered,
           ServerToClient, 0);
// The spelling is part of the call's id, here as in s2mAcheivementAchieved, and has to stay.
MASTER_RPC(m2cSendUpdgradeStatus, (bool upgradeAvailable), (upgradeAvailable), GuaranteedOrdered, ServerToClient, 0);

// Player names

MASTER_RPC(m2cSetAuthenticated, (VerifyStatus verifyStatus, BadgeSet badges, StringPtr verifiedName),
           (verifyStatus, badges, verifiedName), Guaranteed, ServerToClient, 0);
// gamesPlayed stands before the name here but comes last in m2sSetAuthenticated_019, so the two
// argument lists are not interchangeable.
MASTER_RPC(m2cSetAuthenticated_019,
           (VerifyStatus verifyStatus, BadgeSet badges, U16 gamesPlayed, StringPtr verifiedName),
           (verifyStatus, badges, gamesPlayed, verifiedName), Guaranteed, ServerToClient, 3);
MASTER_RPC(s2mRequestAuthentication, (const Vector<U8>& playerIdBytes, StringTableEntry playerName),
           (playerIdBytes, playerName), Guaranteed, ClientToServer, 0);
// The id bytes and the name come back with the verdict, so a server with several requests under
// way can tell whose answer this is.
MASTER_RPC(m2sSetAuthenticated,
           (const Vector<U8>& playerIdBytes, StringTableEntry playerName, VerifyStatus verifyStatus, BadgeSet badges),
           (playerIdBytes, playerName, verifyStatus, badges), Guaranteed, ServerToClient, 0);
MASTER_RPC(m2sSetAuthenticated_019,
           (const Vector<U8>& playerIdBytes, StringTableEntry playerName, VerifyStatus verifyStatus, BadgeSet badges,
            U16 gamesPlayed),
           (playerIdBytes, playerName, verifyStatus, badges, gamesPlayed), Guaranteed, ServerToClient, 3);

// Lobby chat

MASTER_RPC(c2mJoinGlobalChat, (), (), GuaranteedOrdered, ClientToServer, 0);
MASTER_RPC(c2mLeaveGlobalChat, (), (), GuaranteedOrdered, ClientToServer, 0);
MASTER_RPC(c2mSendChat, (StringPtr message), (message), GuaranteedOrdered, ClientToServer, 0);
MASTER_RPC(m2cSendChat, (StringTableEntry senderName, bool privateFlag, StringPtr message),
           (senderName, privateFlag, message), GuaranteedOrdered, ServerToClient, 0);
// Ordered along with the leave call: a leave that overtook its join would keep a departed player
// on the list.
MASTER_RPC(m2cPlayerJoinedGlobalChat, (StringTableEntry lobbyName), (lobbyName), GuaranteedOrdered, ServerToClient, 0);
MASTER_RPC(m2cPlayerLeftGlobalChat, (StringTableEntry lobbyName), (lobbyName), GuaranteedOrdered, ServerToClient, 0);
MASTER_RPC(m2cPlayersInGlobalChat, (const Vector<StringTableEntry>& lobbyNames), (lobbyNames), GuaranteedOrdered,
           ServerToClient, 0);

// Statistics, badges and high scores

MASTER_RPC(s2mSendStatistics, (const Vorn::VersionedGameStats& stats), (stats), BigData, ClientToServer, 0);
// achievement is a bit number, not a mask: 3 stands for the badge bit 1 << 3 = 8. A BadgeSet has
// 32 bits, so the useful range is 0 to 31 although a U8 holds more.
MASTER_RPC(s2mAcheivementAchieved, (U8 achievement, StringTableEntry playerName), (achievement, playerName), Guaranteed,
           ClientToServer, 1);
MASTER_RPC(s2mSendLevelInfo,
           (const std::string& levelHash, const std::string& levelName, const std::string& creator,
            StringTableEntry gameType, bool usesLevelGen, U8 teamCount, S32 winningScore, S32 gameDuration),
           (levelHash, levelName, creator, gameType, usesLevelGen, teamCount, winningScore, gameDuration), Guaranteed,
           ClientToServer, 1);
MASTER_RPC(c2mRequestHighScores, (), (), Guaranteed, ClientToServer, 1);
// With n = names.size() / categoryNames.size(), entry i of category c is at c * n + i. For 3
// categories and 12 names n is 4, and entry 2 of category 1 is at index 6. A reader must rule out
// an empty category list before dividing.
MASTER_RPC(m2cSendHighScores,
           (const Vector<StringTableEntry>& categoryNames, const Vector<std::string>& names,
            const Vector<std::string>& scores),
           (categoryNames, names, scores), Guaranteed, ServerToClient, 1);

// Level ratings

MASTER_RPC(c2mSetLevelRating, (U32 levelDbId, WireRating rating), (levelDbId, rating), Guaranteed, ClientToServer, 3);
MASTER_RPC(c2mRequestLevelRating, (U32 levelDbId), (levelDbId), Guaranteed, ClientToServer, 3);
MASTER_RPC(m2cSendPlayerLevelRating, (U32 levelDbId, WireRating rating), (levelDbId, rating), Guaranteed,
           ServerToClient, 3);
// The total is signed and sent without the shift that WireRating uses. Compare it with
// LevelNotInDatabase before showing it as a number.
MASTER_RPC(m2cSendTotalLevelRating, (U32 levelDbId, S16 totalRating), (levelDbId, totalRating), Guaranteed,
           ServerToClient, 3);

}  // namespace Master
