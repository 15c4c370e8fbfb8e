// The server's level list, changing the level, and shutting the server down.

#include "qor/base/log.h"
#include "qor/rpc/rpc_implement.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/server/server_game.h"

namespace Vorn {

// The first call carries NoGameType, which tells the client to empty its list. The levels follow
// in index order, and ordered delivery keeps each client position equal to the server's index.
void GameConnection::sendLevelList()
{
    s2cAddLevel("", U32(GameTypeId::NoGameType));
    for (S32 i = 0; i < mServerGame->getLevelCount(); i++) {
        const LevelInfo& level = mServerGame->getLevelInfoAt(i);
        s2cAddLevel(level.levelName, U32(level.levelType));
    }
}

QOR_IMPLEMENT_RPC(GameConnection, s2cAddLevel, (StringTableEntry name, WireGameType type), (name, type),
                  GuaranteedOrdered, ServerToClient)
{
    const auto id = GameTypeId(type.value);
    // The type alone marks the reset; the name sent with it is ignored.
    if (id == GameTypeId::NoGameType)
        return mLevelList.clear();

    // A level of an unknown type keeps its place, because levels are asked for by index.
    mLevelList.emplace_back(name, id < GameTypeId::NoGameType ? id : GameTypeId::Quarkmatch);
}

// A negative index empties the list, and one past the end does nothing. Removing index 1 of 4
// moves the old 2 and 3 down to 1 and 2.
QOR_IMPLEMENT_RPC(GameConnection, s2cRemoveLevel, (S32 index), (index), GuaranteedOrdered, ServerToClient)
{
    if (index < 0)
        mLevelList.clear();
    else if (mLevelList.isValidIndex(index))
        mLevelList.erase(index);
}

// A request can end in three ways: an error for lack of permission, a vote, or an immediate
// change.
QOR_IMPLEMENT_RPC(GameConnection, c2sRequestLevelChange, (S32 index, bool isRelative), (index, isRelative),
                  GuaranteedOrdered, ClientToServer)
{
    if (!mClientInfo->isLevelChanger())
        return s2cDisplayErrorMessage("!!! Need level change permission");
    // When a vote has begun, this request is finished and the change below must not happen as
    // well.
    if (isLevelChangePutToVote(index))
        return;

    resetIdleTime();
    mServerGame->requestLevelChange(mClientInfo->getName(), index, isRelative);
}

/// Where anyone may change levels, the other players get a say.
bool GameConnection::isLevelChangePutToVote(S32 index)
{
    // voteStart() stands last because it acts and does not merely test. It is reached only if the
    // player is no admin, no level change password is set and at least two players are present. If
    // it returns false, the level changes without a vote.
    return !mClientInfo->isAdmin() && mSettings->getLevelChangePassword().empty() &&
           mServerGame->getPlayerCount() > 1 && mServerGame->voteStart(mClientInfo, VoteType::LevelChange, index);
}

QOR_IMPLEMENT_RPC(GameConnection, c2sShowNextLevel, (), (), Guaranteed, ClientToServer)
{
    // The client puts the first entry of the list in place of %e0. Only the player who asked gets
    // the line.
    s2cDisplayMessageE(MessageCyan, NoSound, "Next level will be \"%e0\"",
                       {mServerGame->getLevelNameFromIndex(NEXT_LEVEL)});
}

QOR_IMPLEMENT_RPC(GameConnection, c2sRequestShutdown, (U16 seconds, StringPtr reason), (seconds, reason),
                  GuaranteedOrdered, ClientToServer)
{
    // Anyone below owner is ignored without a reply. Cancelling asks only for an admin.
    if (!mClientInfo->isOwner())
        return;

    Qor::logMessage(Qor::ServerFilter, "User [%s] requested shutdown in %d seconds [%s]", getPlayerName().c_str(),
                    seconds, reason.getString());
    mServerGame->setShuttingDown(true, seconds, this, reason.getString());
    // The requester is told as well, and is the one recipient whose last argument is true.
    for (GameConnection* connection : mServerGame->getPlayerConnections())
        connection->s2cInitiateShutdown(seconds, mClientInfo->getName(), reason, connection == this);
}

QOR_IMPLEMENT_RPC(GameConnection, s2cInitiateShutdown,
                  (U16 seconds, StringTableEntry requester, StringPtr reason, bool isOriginator),
                  (seconds, requester, reason, isOriginator), GuaranteedOrdered, ServerToClient)
{
    mClientGame->displayShutdownMessage(seconds, requester, reason.getString(), isOriginator);
}

QOR_IMPLEMENT_RPC(GameConnection, c2sRequestCancelShutdown, (), (), GuaranteedOrdered, ClientToServer)
{
    if (!mClientInfo->isAdmin())
        return;

    Qor::logMessage(Qor::ServerFilter, "User %s canceled shutdown", getPlayerName().c_str());
    // The requester gets no message here, unlike at the start of a shutdown.
    for (GameConnection* connection : mServerGame->getPlayerConnections()) {
        if (connection != this)
            connection->s2cCancelShutdown();
    }
    // Only the false matters for a cancellation; the remaining arguments are blanks for the delay,
    // the requester and the reason.
    mServerGame->setShuttingDown(false, 0, nullptr, "");
}

QOR_IMPLEMENT_RPC(GameConnection, s2cCancelShutdown, (), (), GuaranteedOrdered, ServerToClient)
{
    mClientGame->cancelShutdown();
}

}  // namespace Vorn
