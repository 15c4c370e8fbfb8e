// GameType: the calls with which players run the server. A caller without the role that a call needs is ignored;
// an honest client has already told its player why.

#include "qor/base/log.h"
#include "qor/rpc/rpc_implement.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/ban_list.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/core/lua/lua_script_runner.h"
#include "vorn/game/bots/robot_manager.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/protocol/player_name.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/server/server_game.h"

#include <cstring>

namespace Vorn {
namespace {

/// Among the words that describe a robot
constexpr S32 BotFileNameIndex = 1;

// Used for the outcome of a call, seen by one player only. What concerns the whole game goes
// through broadcastMessage or announceDeed instead.
void sendNote(GameConnection& connection, const StringTableEntry& text)
{
    connection.s2cDisplayMessage(MessageRed, NoSound, text);
}

/// Always false, for the check that failed to return.
bool refuse(GameConnection& connection, const StringTableEntry& reason)
{
    connection.s2cDisplayErrorMessage(reason);
    // The fixed result lets a check end with "return refuse(...)" or "condition || refuse(...)",
    // so the caller is told of the failure in the same expression that reports it.
    return false;
}

/// The connection of the named player, if the caller is entitled to ban or mute him.
RefPtr<GameConnection> findPunishable(const Game& game, const ClientInfo& caller, const StringTableEntry& name)
{
    // An admin can be punished only by an owner, anybody else by an admin. The result is null for
    // an unknown name, for a caller who is not entitled and for a target without a connection, and
    // the handlers then stop without a word.
    const ClientInfo* target = game.findClientInfo(name);
    const bool isEntitled = target && (target->isAdmin() ? caller.isOwner() : caller.isAdmin());
    return isEntitled ? target->getConnection() : nullptr;
}

// A request of 0 minutes stands for the server's default duration. The cast matters for large
// requests: 3000000000 does not fit an S32, and a plain conversion would turn it into a negative
// duration.
S32 getBanMinutes(U32 requested)
{
    return requested == 0 ? BanList::getDefaultBanDuration() : saturatingCast<S32>(requested);
}

// Saving comes after adding, so that the saved list already holds the new ban.
void recordBan(GameSettings& settings, const Qor::Address& address, S32 minutes, bool nonAuthenticatedOnly)
{
    settings.getBanList()->addToBanList(address, minutes, nonAuthenticatedOnly);
    settings.saveBanList();
}

// Puts the player's addresses on the kick list before disconnecting him, so that the entries are
// in place by the time he can try to come back. The caller has checked the roles and that the
// connection is established.
void kick(GameConnection& connection, BanList& banList)
{
    // The master would arrange the next connection by the address that it knows.
    const Qor::ConnectionParameters& parameters = connection.getConnectionParameters();
    // An arranged connection can be listed under two addresses: the first of its possible ones
    // here, and the one it really uses below. The check for an empty list must come before
    // front(), which has no meaning without an element.
    if (parameters.mIsArranged && !parameters.mPossibleAddresses.empty())
        banList.addToKickList(parameters.mPossibleAddresses.front());

    banList.addToKickList(connection.getNetAddress());
    connection.disconnect(TerminationReason::ReasonKickedByAdmin, "");
}

}  // namespace

// All three conditions must hold: the player is no admin, no level change password is set, and
// somebody else is there to vote. A lone player therefore changes things at once, and so does a
// level changer on a server with a password.
bool GameType::needsVote(const ClientInfo& player) const
{
    // Without a password everybody is a level changer, so the role alone means nothing.
    return !player.isAdmin() && mGame->getSettings()->getLevelChangePassword().empty() && mGame->getPlayerCount() > 1;
}

// Works only while a client's call is being handled, because the name comes from getCaller.
void GameType::announceDeed(const StringTableEntry& format)
{
    broadcastMessage(MessagePaleGreen, NoSound, format, {getCaller().getName()});
}

// Commands and settings

QOR_IMPLEMENT_RPC(GameType, c2sSendCommand, (StringTableEntry command, [[maybe_unused]] const Vector<StringPtr>& words),
                  (command, words), GuaranteedOrdered, RPCToGhostParent)
{
    // The command is matched without regard to case, and only its first word counts here: the
    // further words are not passed on.
    processServerCommand(getCaller(), toLowerCase(command.getString()));
}

void GameType::processServerCommand(ClientInfo& caller, const std::string& command)
{
    ServerGame& server = mGame->server();

    // The comparisons below expect lower case, which c2sSendCommand has seen to. A caller who
    // lacks the role for the robot commands hears nothing, while one who lacks it for reloading is
    // told.
    if (command == "yes" || command == "no") {
        server.voteClient(&caller, command == "yes");
    } else if (command == "morebots") {
        if (caller.isLevelChanger())
            addMoreBots();
    } else if (command == "fewerbots") {
        if (caller.isLevelChanger())
            server.fewerBots();
    } else if (command == "loadini" || command == "loadsetting") {
        if (caller.isAdmin())
            reloadSettings();
        else
            refuse(getCallerConnection(), "!!! Need admin");
    } else {
        refuse(getCallerConnection(), "!!! Invalid Command");
    }
}

void GameType::reloadSettings()
{
    GameSettings& settings = *mGame->getSettings();
    // Has to be read before load, which changes these same settings; afterwards there would be
    // nothing to compare with.
    const bool hadVoiceChat = settings.getIniSettings()->enableServerVoiceChat;

    if (!settings.load()) {
        refuse(getCallerConnection(), "!!! Could not read the configuration settings");
        return;
    }

    const bool hasVoiceChat = settings.getIniSettings()->enableServerVoiceChat;
    // Clients hear of voice chat only when the setting has really changed. When it is switched on,
    // a muted player is still sent false, so reloading does not undo c2sGlobalMutePlayer; when it
    // is switched off, everybody is sent false.
    if (hasVoiceChat != hadVoiceChat) {
        for (GameConnection* connection : mGame->server().getPlayerConnections())
            connection->s2rVoiceChatEnable(hasVoiceChat && !connection->isChatMuted());
    }
    getCallerConnection().s2cDisplayMessage(MessageWhite, SFXVoice, "Configuration settings loaded");
}

QOR_IMPLEMENT_RPC(GameType, c2sClearScriptCache, (), (), GuaranteedOrdered, RPCToGhostParent)
{
    if (!getCaller().isAdmin())
        return;

    LuaScriptRunner::clearScriptCache();
    sendNote(getCallerConnection(), "Script cache cleared; scripts will be reloaded on next use");
}

// Scores. In the core game they are the number of cores standing, and not for anybody to set.

QOR_IMPLEMENT_RPC(GameType, c2sSetWinningScore, (U32 score), (score), GuaranteedOrdered, RPCToGhostParent)
{
    ClientInfo& caller = getCaller();
    // A score of 0 is ignored like a missing role, without a message.
    if (!caller.isLevelChanger() || score == 0 || getGameTypeId() == GameTypeId::Core)
        return;

    const S32 winningScore = saturatingCast<S32>(score);
    // voteStart is reached only if the caller needs a vote. When it returns true the handler ends
    // with the score unchanged; when it returns false the change is made at once, as for an admin.
    if (needsVote(caller) && mGame->server().voteStart(&caller, VoteType::SetScore, winningScore))
        return;

    mWinningScore = winningScore;
    s2cChangeScoreToWin(winningScore, caller.getName());
}

QOR_IMPLEMENT_RPC(GameType, c2sResetScore, (), (), GuaranteedOrdered, RPCToGhostParent)
{
    ClientInfo& caller = getCaller();
    if (!caller.isLevelChanger() || getGameTypeId() == GameTypeId::Core)
        return;

    // True leaves the scores as they are and announces nothing, since the reset has not happened
    // yet.
    if (mGame->server().voteStart(&caller, VoteType::ResetScore))
        return;

    resetScores();
    announceDeed("%e0 has reset the score of the game");
}

// Robots

bool GameType::checkLevelAllowsBots() const
{
    // Failed zones stop everybody, admins included. The level's own ban on robots, checked next,
    // does not bind an admin.
    if (mBotZoneCreationFailed)
        return refuse(getCallerConnection(), "!!! Bots are disabled because zone creation failed for this level");
    if (!mBotsAllowed && !getCaller().isAdmin())
        return refuse(getCallerConnection(), "!!! This level does not allow robots");
    return true;
}

bool GameType::checkRoomForBots(S32 count) const
{
    // The limit depends on whether the caller is an admin. With a limit of 10 and 8 robots
    // present, a count of 2 passes because 8 + 2 is not above 10, and a count of 3 is refused.
    const S32 limit = RobotManager::getMaxBots(mGame->getSettings(), getCaller().isAdmin());
    if (mGame->server().getBotCount() + count <= limit)
        return true;
    return refuse(getCallerConnection(), "!!! Can't add more bots -- this server can only have " + intToString(limit));
}

bool GameType::addBotFromClient(const Vector<StringTableEntry>& words)
{
    const ClientInfo& caller = getCaller();
    GameConnection& connection = getCallerConnection();

    if (!checkLevelAllowsBots())
        return false;

    // The script's name is the second word, so a list with only a team index names none and relies
    // on the default script. Without a default, an admin still gets through to addBot, while
    // others are refused here.
    const bool namesScript = words.isValidIndex(BotFileNameIndex);
    if (!namesScript && !caller.isAdmin() && mGame->getSettings()->getIniSettings()->defaultRobotScript.empty())
        return refuse(connection, "!!! This server doesn't have default robots configured");

    if (!caller.isLevelChanger() || !checkRoomForBots(1))
        return false;

    // Only a bare file name may go on to addBot. A slash or backslash anywhere in it would make it
    // a path, and is refused.
    if (namesScript && std::strpbrk(words[BotFileNameIndex].getString(), "/\\"))
        return refuse(connection, "!!! Invalid filename");

    const std::string error = mGame->server().addBot(words, ClientClass::RobotAddedByPlayer);
    // addBot reports success with an empty string. Any other text is shown to the caller, and
    // refuse then makes the result false.
    return error.empty() || refuse(connection, error);
}

void GameType::addMoreBots()
{
    // All of them or none, since balancing would make up for any that were held back.
    ServerGame& server = mGame->server();
    if (checkLevelAllowsBots() && checkRoomForBots(server.getRobotManager().getMoreBotsCount()))
        server.moreBots();
}

QOR_IMPLEMENT_RPC(GameType, c2sAddBot, (const Vector<StringTableEntry>& words), (words), GuaranteedOrdered,
                  RPCToGhostParent)
{
    if (addBotFromClient(words))
        announceDeed("Robot added by %e0");
}

QOR_IMPLEMENT_RPC(GameType, c2sAddBots, (U32 count, const Vector<StringTableEntry>& words), (count, words),
                  GuaranteedOrdered, RPCToGhostParent)
{
    // Robots whose script ends them at once never fill the limit, so the attempts need one of their own.
    const U32 attempts = std::min<U32>(count, RobotManager::getMaxBots(mGame->getSettings(), true) + 1);

    // The loop ends at the first failure, which has usually told the caller its reason. If
    // getMaxBots gives 10, a request for 50 makes at most 11 attempts: the one beyond the limit
    // lets checkRoomForBots refuse and explain. Robots added before a failure stay, and one
    // message counts them.
    U32 added = 0;
    while (added < attempts && addBotFromClient(words))
        ++added;

    if (added > 0) {
        broadcastMessage(MessagePaleGreen, NoSound, "%e0 %e1 added by %e2",
                         {intToString(added), added == 1 ? "robot" : "robots", getCaller().getName()});
    }
}

bool GameType::checkBotsCanBeKicked() const
{
    // The role is checked first, so a caller without it learns nothing, not even that there are no
    // robots.
    if (!getCaller().isLevelChanger())
        return false;
    return mGame->server().getBotCount() > 0 || refuse(getCallerConnection(), "!!! There are no robots to kick");
}

QOR_IMPLEMENT_RPC(GameType, c2sKickBot, (), (), GuaranteedOrdered, RPCToGhostParent)
{
    if (checkBotsCanBeKicked()) {
        mGame->server().deleteBotFromLargestTeam();
        announceDeed("Robot kicked by %e0");
    }
}

QOR_IMPLEMENT_RPC(GameType, c2sKickBots, (), (), GuaranteedOrdered, RPCToGhostParent)
{
    if (checkBotsCanBeKicked()) {
        mGame->server().deleteAllBots();
        announceDeed("All robots kicked by %e0");
    }
}

QOR_IMPLEMENT_RPC(GameType, c2sShowBots, (), (), GuaranteedOrdered, RPCToGhostParent)
{
    // Outside a test server this does nothing, however high the caller's role.
    if (!mGame->isTestServer())
        return;

    mShowAllBots = !mShowAllBots;
    if (mGame->server().getBotCount() == 0)
        refuse(getCallerConnection(), "!!! There are no robots to show");
    else if (mShowAllBots)
        announceDeed("Show all robots option enabled by %e0");
    else
        announceDeed("Show all robots option disabled by %e0");
}

QOR_IMPLEMENT_RPC(GameType, c2sSetMaxBots, (S32 count), (count), GuaranteedOrdered, RPCToGhostParent)
{
    if (!getCaller().isAdmin() || count <= 0)
        return;

    // Only the setting is changed: this handler removes no robots that are already playing, and
    // does not save the settings.
    mGame->getSettings()->getIniSettings()->maxBots = count;
    getCallerConnection().s2cDisplayMessageE(MessageRed, NoSound, "Maximum bots was changed to %e0",
                                             {intToString(count)});
}

// Other players

QOR_IMPLEMENT_RPC(GameType, c2sKickPlayer, (StringTableEntry name), (name), GuaranteedOrdered, RPCToGhostParent)
{
    const ClientInfo& caller = getCaller();
    const ClientInfo* target = mGame->findClientInfo(name);
    if (!caller.isAdmin() || !target)
        return;

    // Roles are compared only for a target with a connection. An equal role is enough to refuse,
    // so one admin can't kick another, nor himself.
    if (const RefPtr<GameConnection> connection = target->getConnection()) {
        if (target->getRole() >= caller.getRole()) {
            refuse(getCallerConnection(), "Can't kick an administrator!");
            return;
        }
        if (connection->isEstablished())
            kick(*connection, *mGame->getSettings()->getBanList());
    }

    // Runs for every target that got this far; a target without a connection is removed by this
    // line alone.
    mGame->server().deleteBotByName(name);
    // Uses the name from the call, because the target's record may be gone by now.
    broadcastMessage(MessageCyan, SFXIncomingMessage, "%e0 was kicked from the game by %e1.", {name, caller.getName()});
}

QOR_IMPLEMENT_RPC(GameType, c2sBanPlayer, (StringTableEntry name, U32 minutes), (name, minutes), GuaranteedOrdered,
                  RPCToGhostParent)
{
    const RefPtr<GameConnection> target = findPunishable(*mGame, getCaller(), name);
    if (!target)
        return;

    const S32 duration = getBanMinutes(minutes);
    // The address and the authentication are read before the disconnection below. The ban is
    // limited to players who are not authenticated only if the target was not authenticated
    // himself.
    recordBan(*mGame->getSettings(), target->getNetAddress(), duration, !target->getClientInfo()->isAuthenticated());
    logMessage(Qor::ServerFilter, "%s was banned for %d minutes", target->getNetAddressString(), duration);

    target->disconnect(TerminationReason::ReasonBanned, "");
    sendNote(getCallerConnection(), "Player was banned");
}

QOR_IMPLEMENT_RPC(GameType, c2sBanIp, (StringTableEntry addressText, U32 minutes), (addressText, minutes),
                  GuaranteedOrdered, RPCToGhostParent)
{
    GameConnection& connection = getCallerConnection();
    if (!getCaller().isAdmin())
        return;

    const Qor::Address address(addressText.getString());
    if (!address.isValid())
        return;

    // Must come before the loop, which would otherwise disconnect the caller along with everybody
    // else at that address.
    if (connection.getNetAddress().isEqualAddress(address)) {
        sendNote(connection, "Can't ban yourself");
        return;
    }

    // Several players may share the address, so the loop goes through all connections. The ban is
    // recorded even when nobody matches; the flag only chooses the wording of the note.
    bool wasConnected = false;
    for (GameConnection* player : mGame->server().getPlayerConnections()) {
        if (player->getNetAddress().isEqualAddress(address)) {
            player->disconnect(TerminationReason::ReasonBanned, "");
            wasConnected = true;
        }
    }

    const S32 duration = getBanMinutes(minutes);
    recordBan(*mGame->getSettings(), address, duration, true);
    logMessage(Qor::ServerFilter, "%s - banned for %d minutes", address.toString(), duration);
    sendNote(connection,
             wasConnected ? "Client was banned and kicked" : "Client has been banned but is no longer connected");
}

QOR_IMPLEMENT_RPC(GameType, c2sRenamePlayer, (StringTableEntry oldName, StringTableEntry newName), (oldName, newName),
                  GuaranteedOrdered, RPCToGhostParent)
{
    const RefPtr<ClientInfo> target = mGame->findClientInfo(oldName);
    // An authenticated player keeps his name, whoever asks.
    if (!getCaller().isAdmin() || !target || target->isAuthenticated())
        return;

    // The name that the player is giving up does not count as taken.
    target->setName("");
    // The name is cleaned before it is made unique, since cleaning could turn it into one that is
    // taken. With the old name set aside, renaming Zed to Zed does not collide with himself.
    const std::string uniqueName = mGame->makeUniqueName(cleanPlayerName(newName.getString()));
    // The old name has to be back before announceNameChange, which is given only the player and
    // his new name.
    target->setName(oldName);

    target->setAuthenticated(false, 0, 0);
    announceNameChange(target, uniqueName);
    sendNote(getCallerConnection(), "Player has been renamed");
}

QOR_IMPLEMENT_RPC(GameType, c2sGlobalMutePlayer, (StringTableEntry name), (name), GuaranteedOrdered, RPCToGhostParent)
{
    const RefPtr<GameConnection> target = findPunishable(*mGame, getCaller(), name);
    if (!target)
        return;

    const bool muted = !target->isChatMuted();
    target->setChatMuted(muted);
    // The client's voice chat is touched only where the server offers it, which keeps a player who
    // is unmuted from being told that he may speak on a server without it.
    if (mGame->getSettings()->getIniSettings()->enableServerVoiceChat)
        target->s2rVoiceChatEnable(!muted);
    sendNote(getCallerConnection(), muted ? "Player is muted" : "Player is unmuted");
}

QOR_IMPLEMENT_RPC(GameType, c2sTriggerTeamChange, (StringTableEntry name, S32 team), (name, team), GuaranteedOrdered,
                  RPCToGhostParent)
{
    const RefPtr<ClientInfo> target = mGame->findClientInfo(name);
    if (!getCaller().isAdmin() || !target)
        return;

    changeClientTeam(target, team);
    // A target without a connection is moved all the same, and there is then nobody to send the
    // note to.
    if (GameConnection* connection = target->getConnection())
        sendNote(*connection, "An admin has shuffled you to a different team");
}

}  // namespace Vorn
