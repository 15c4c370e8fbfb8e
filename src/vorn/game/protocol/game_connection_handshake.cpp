// How a player presents themselves to a server, and whether they get in.

#include "qor/stream/bit_stream.h"
#include "vorn/core/base/md5.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/ban_list.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/protocol/game_net_interface.h"
#include "vorn/game/protocol/master_server_connection.h"
#include "vorn/game/protocol/player_name.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/server/server_game.h"

namespace Vorn {
namespace {

using enum TerminationReason;

/// The request and the accept both open with a field that is written as 0 and ignored.
constexpr U8 ReservedBits = 8;
// Eleven seconds, loaded into the timer by resetAuthenticationTimer().
constexpr U32 AuthenticationRetryMs = 11000;

}  // namespace

// The order of these writes is the wire format. readConnectRequest() and readPlayer() take the
// fields back in the same order, so a field added or moved here must be added or moved there too.
void GameConnection::writeConnectRequest(BitStream* stream)
{
    ControlObjectConnection::writeConnectRequest(stream);
    mConnectPassword = chooseConnectPassword();

    stream->writeInt(0, ReservedBits);
    // Only the salted hash travels; the server hashes its own password the same way and compares
    // the two texts.
    stream->writeString(Md5Hasher::getSaltedHashFromString(mConnectPassword));
    stream->writeString(getPlayerName());
    mClientInfo->getId().write(stream);
    stream->writeFlag(mClientInfo->isAuthenticated());
}

// A local connection takes the password straight from the settings. Otherwise the one saved under
// the requested server name wins, and an empty saved password counts as none, so the access
// password is used instead.
std::string GameConnection::chooseConnectPassword() const
{
    if (isLocalConnection())
        return mSettings->getServerPassword();

    const std::string saved = mSettings->getSavedServerPassword(mClientGame->getRequestedServerName());
    return saved.empty() ? mClientGame->getServerAccessPassword() : saved;
}

bool GameConnection::readConnectRequest(BitStream* stream, TerminationReason& reason)
{
    if (!ControlObjectConnection::readConnectRequest(stream, reason))
        return false;

    // An interface of another type makes the cast yield null. That, like a game that is no server,
    // ends in ReasonError before mServerGame is used.
    const auto* netInterface = dynamic_cast<GameNetInterface*>(getInterface());
    mServerGame = netInterface ? netInterface->getGame()->asServer() : nullptr;
    if (!mServerGame) {
        reason = ReasonError;
        return false;
    }

    mSettings = mServerGame->getSettingsPtr();
    // The name is a placeholder until readPlayer() sets the real one, and the info must exist by
    // then.
    mClientInfo = new FullClientInfo(mServerGame, this, "Remote Player", ClientClass::Human);

    // The value is dropped, but the read has to stay, because it moves the stream on to the
    // password hash.
    stream->readInt(ReservedBits);
    // The string is read in the left operand so that it is consumed for local connections too.
    // With the operands swapped, a local connection would skip the read and its hash would be
    // taken for the player's name.
    if (!isServerPassword(stream->readString()) && !isLocalConnection()) {
        reason = ReasonNeedPassword;
        return false;
    }

    readPlayer(stream);
    // Validity is tested after the last field is read, so it covers the whole request. A filled
    // optional is a refusal, whatever reason it holds; an empty one lets the player in.
    if (const auto refusal = stream->isValid() ? checkAdmission() : ReasonError) {
        reason = *refusal;
        return false;
    }

    requestAuthenticationVerification();
    return true;
}

// Without a server password any hash passes. Case is ignored in the comparison.
bool GameConnection::isServerPassword(const std::string& hash) const
{
    const std::string password = mSettings->getServerPassword();
    return password.empty() || stringsEqualNoCase(hash, Md5Hasher::getSaltedHashFromString(password));
}

void GameConnection::readPlayer(BitStream* stream)
{
    const std::string name = cleanPlayerName(stream->readString());
    // Kept apart from the unique name set next: bans and the master are asked about the name as
    // requested, not as altered to avoid a clash.
    mRequestedName = name;
    mClientInfo->setName(mServerGame->makeUniqueName(name));
    mClientInfo->getId().read(stream);
    // The flag is only the client's word, so it is stored as a claim to check, not as
    // authentication.
    mClientInfo->setNeedToCheckAuthenticationWithMaster(stream->readFlag());
}

// The first reason that applies is the one given, so a banned player hears of the ban even when
// the server is full. Local connections skip every test.
std::optional<TerminationReason> GameConnection::checkAdmission()
{
    if (isLocalConnection())
        return std::nullopt;

    // A claim to be authenticated is worth something only while there is a master to settle it.
    mAdmittedOnClaim = mClientInfo->getNeedToCheckAuthenticationWithMaster() && mServerGame->isConnectedToMaster();

    const BanList& bans = *mSettings->getBanList();
    if (bans.isBanned(getNetAddress(), mRequestedName.getString(), mAdmittedOnClaim))
        return ReasonBanned;
    if (bans.isAddressKicked(getNetAddress()))
        return ReasonKickedByAdmin;
    if (mServerGame->isFull())
        return ReasonServerFull;
    return std::nullopt;
}

void GameConnection::writeConnectAccept(BitStream* stream)
{
    ControlObjectConnection::writeConnectAccept(stream);
    stream->writeInt(0, ReservedBits);
    stream->writeFlag(mSettings->getIniSettings()->enableServerVoiceChat);
}

bool GameConnection::readConnectAccept(BitStream* stream, TerminationReason& reason)
{
    if (!ControlObjectConnection::readConnectAccept(stream, reason))
        return false;

    stream->readInt(ReservedBits);
    mVoiceChatEnabled = stream->readFlag();
    return true;
}

// The claim to be authenticated

void GameConnection::requestAuthenticationVerification()
{
    if (mClientInfo->isAuthenticated() || !mClientInfo->getNeedToCheckAuthenticationWithMaster())
        return;

    // With no master nothing is sent, and the claim stays marked as unchecked.
    if (mServerGame->isConnectedToMaster())
        mServerGame->getConnectionToMaster()->requestAuthentication(mClientInfo->getId(), mRequestedName);
}

void GameConnection::resetAuthenticationTimer()
{
    mAuthenticationTimer.resetTo(AuthenticationRetryMs);
    mAuthenticationCounter++;
}

// Once the master is gone, nobody can settle an open claim, so the player is judged as if it had
// not been made.
void GameConnection::watchAuthenticationClaim()
{
    if (!mClientInfo->isAuthenticated() && !mServerGame->isConnectedToMaster())
        disconnectIfBanned();
}

void GameConnection::disconnectIfBanned()
{
    // Reading and clearing the flag in one step makes the second ban check happen once at most. A
    // remote player let in without a claim already passed the same check in checkAdmission().
    if (!std::exchange(mAdmittedOnClaim, false))
        return;

    if (mSettings->getBanList()->isBanned(getNetAddress(), mRequestedName.getString(), false))
        disconnect(ReasonBanned, "");
}

}  // namespace Vorn
