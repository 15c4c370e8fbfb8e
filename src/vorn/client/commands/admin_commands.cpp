/*
 * Turns the commands of admins and owners into requests to the server. Where a command needs a
 * role or arguments, its checks run as a chain of require calls, so the first one that fails shows
 * its refusal and ends the command. Requests about players, bots and scripts then go out through
 * the GameType, which is tested just before use because it may be null. Passwords and server
 * parameters go through ClientGame instead, and the shutdown goes straight to the connection, so
 * these do not depend on a GameType.
 */
#include "vorn/client/commands/command_handlers.h"
#include "vorn/client/helpers/helper_type.h"
#include "vorn/client/hud/game_screen.h"
#include "vorn/client/session/client_game.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_type.h"

namespace Vorn::Commands {
namespace {

// Sent when the first argument of /shutdown reads as 0.
constexpr U16 DefaultShutdownSeconds = 10;

/// The player whom the first argument names exactly.
const ClientInfo* findTarget(ClientGame& game, const CommandLine& words)
{
    // Only one word is looked up, so a name with blanks has to be typed in quotes to be found.
    const ClientInfo* player = game.findClientInfo(words[1]);
    require(game, player, "!!! Player name not found");
    return player;
}

/// Nobody acts against an owner, and only an owner against an admin.
bool outranks(ClientGame& game, const ClientInfo& target, const char* ownerRefusal, const char* adminRefusal)
{
    // The order decides which message appears. An owner as the target is refused first, even when
    // the player is an owner too. An admin as the target leads on to hasOwner, which refuses a
    // player who is merely an admin. For any other target the right side is true at once and
    // nothing is shown.
    return require(game, !target.isOwner(), ownerRefusal) && (!target.isAdmin() || hasOwner(game, adminRefusal));
}

}  // namespace

void announce(ClientGame& game, const CommandLine& words)
{
    // The rest of the line is the message, so it needs no quotes.
    if (hasAdmin(game, "!!! You need to be an admin to use /announce") && game.getGameType())
        game.getGameType()->c2sSendAnnouncement(words.joinFrom(1));
}

void kick(ClientGame& game, const CommandLine& words)
{
    if (!hasAdmin(game, "!!! You don't have permission to kick players") ||
        !require(game, !words[1].empty(), "!!! Need to specify who to kick"))
        return;

    // Both calls below share this copy, so whatever checkName does to it is what the server is
    // sent.
    std::string name = words[1];
    if (!game.checkName(name))
        game.displayErrorMessage("!!! Could not find player: %s", name.c_str());
    else if (game.getGameType())
        game.getGameType()->c2sKickPlayer(name);
}

void ban(ClientGame& game, const CommandLine& words)
{
    // The test for word 1 has to come before findTarget, so that a bare /ban shows its usage and
    // not a missing player.
    if (!hasAdmin(game, "!!! Need admin permissions to ban players") ||
        !require(game, words.has(1), "!!! /ban <player name> [duration in minutes]"))
        return;

    // When this is null, findTarget has already shown its refusal, and the test below ends the
    // command without a second message.
    const ClientInfo* target = findTarget(game, words);
    if (!target || !require(game, !target->isRobot(), "!!! Cannot ban robots, you silly fool!") ||
        !outranks(game, *target, "!!! Cannot ban a server owner", "!!! Cannot ban an admin"))
        return;

    // The target served for the checks alone; the request carries the name. Without a duration,
    // words[2] is empty, and the conversion of that empty word is sent.
    if (game.getGameType())
        game.getGameType()->c2sBanPlayer(words[1], stringToU32(words[2]));
}

void banIp(ClientGame& game, const CommandLine& words)
{
    // The word is parsed as an address just to test it. What the server gets is the text as it was
    // typed.
    if (!hasAdmin(game, "!!! Need admin permissions to ban an IP address") ||
        !require(game, words.has(1), "!!! /banip <player name> [duration in minutes]") ||
        !require(game, Qor::Address(words[1]).isValid(), "!!! Invalid IP address to ban"))
        return;

    if (game.getGameType())
        game.getGameType()->c2sBanIp(words[1], stringToU32(words[2]));
}

void muteGlobally(ClientGame& game, const CommandLine& words)
{
    if (!hasAdmin(game, "!!! Need admin permissions to mute a player") ||
        !require(game, words.has(1), "!!! Need player name"))
        return;

    const ClientInfo* target = findTarget(game, words);
    if (!target || !outranks(game, *target, "!!! Cannot mute a server owner", "!!! Cannot mute an admin"))
        return;

    if (game.getGameType())
        game.getGameType()->c2sGlobalMutePlayer(words[1]);
}

void renamePlayer(ClientGame& game, const CommandLine& words)
{
    // The new name is a single word too, so /rename Ace "Big Ace" needs its quotes.
    if (!hasAdmin(game, "!!! Need admin permissions to rename a player") ||
        !require(game, words.has(2), "!!! /rename <from name> <to name>"))
        return;

    const ClientInfo* target = findTarget(game, words);
    // Being authenticated is what protects a player here; rank is not compared.
    if (!target || !require(game, !target->isAuthenticated(), "!!! Cannot rename authenticated players"))
        return;

    if (game.getGameType())
        game.getGameType()->c2sRenamePlayer(words[1], words[2]);
}

void setMaxBots(ClientGame& game, const CommandLine& words)
{
    if (!hasAdmin(game, "!!! Need admin permission to change server settings") ||
        !require(game, words.has(1), "!!! Enter maximum number of bots"))
        return;

    // Zero is refused together with negative numbers, so the limit cannot be set to no bots at all
    // from here.
    const S32 count = stringToInt(words[1]);
    if (require(game, count > 0, "!!! Invalid number of bots") && game.getGameType())
        game.getGameType()->c2sSetMaxBots(count);
}

void shuffleTeams(ClientGame& game, const CommandLine&)
{
    // The chat line is still open, and closes once the command has run.
    if (hasAdmin(game, "!!! Need admin permissions to shuffle the teams") &&
        require(game, game.getTeamCount() >= 2, "!!! Two or more teams required to shuffle"))
        game.getGameScreen()->activateHelper(ShuffleTeamsHelperType, true);
}

/// Needs no role, because the server lets a lone player pause.
void togglePause(ClientGame& game, const CommandLine&)
{
    // The client's own state decides the direction, so the same command pauses and resumes.
    if (game.isSuspended())
        game.unsuspendGame();
    else
        game.suspendGame();
}

// The help lists this among the debug commands, yet it asks for the admin role.
void clearCache(ClientGame& game, const CommandLine&)
{
    if (hasAdmin(game, "!!! Need admin permissions") && game.getGameType())
        game.getGameType()->c2sClearScriptCache();
}

// Only words[1] is sent, so a password with blanks has to be quoted. The same holds for the three
// password commands that follow.
void setLevelChangePassword(ClientGame& game, const CommandLine& words)
{
    if (hasAdmin(game, "!!! You don't have permission to set the level change password"))
        game.changePassword(ParamType::LevelChangePassword, words[1], false);
}

void setServerPassword(ClientGame& game, const CommandLine& words)
{
    if (hasAdmin(game, "!!! You don't have permission to set the server password"))
        game.changePassword(ParamType::ServerPassword, words[1], false);
}

// Being an admin is not enough here or for the owner password, unlike for the two passwords above.
void setAdminPassword(ClientGame& game, const CommandLine& words)
{
    if (hasOwner(game, "!!! You don't have permission to set the admin password"))
        game.changePassword(ParamType::AdminPassword, words[1], true);
}

void setOwnerPassword(ClientGame& game, const CommandLine& words)
{
    if (hasOwner(game, "!!! You don't have permission to set the owner password"))
        game.changePassword(ParamType::OwnerPassword, words[1], true);
}

// The rest of the line is one value, so a folder name with blanks needs no quotes, but a run of
// blanks between words arrives as a single one.
void setLevelDir(ClientGame& game, const CommandLine& words)
{
    if (hasAdmin(game, "!!! You don't have permission to set the leveldir param"))
        game.changeServerParam(ParamType::LevelDir, words.joinFrom(1));
}

void setServerName(ClientGame& game, const CommandLine& words)
{
    if (hasAdmin(game, "!!! You don't have permission to set the server name"))
        game.changeServerParam(ParamType::ServerName, words.joinFrom(1));
}

void setServerDescription(ClientGame& game, const CommandLine& words)
{
    if (hasAdmin(game, "!!! You don't have permission to set the server description"))
        game.changeServerParam(ParamType::ServerDescription, words.joinFrom(1));
}

// Travels like a change of a parameter, with DeleteLevel as the ParamType that carries the
// request.
void deleteCurrentLevel(ClientGame& game, const CommandLine& words)
{
    if (hasAdmin(game, "!!! You don't have permission to delete the current level"))
        game.changeServerParam(ParamType::DeleteLevel, words.joinFrom(1));
}

void undeleteLevel(ClientGame& game, const CommandLine& words)
{
    if (hasAdmin(game, "!!! You don't have permission to use the undelete command"))
        game.changeServerParam(ParamType::UndeleteLevel, words.joinFrom(1));
}

void shutDown(ClientGame& game, const CommandLine& words)
{
    // The bound of U16Max, 65535, is what lets the cast further down keep the value.
    const S32 seconds = stringToInt(words[1]);
    if (!hasOwner(game, "!!! You don't have permission to shut the server down") ||
        !require(game, seconds >= 0 && seconds <= U16Max, "!!! Invalid shutdown time"))
        return;

    // Needs no null check, because runChatCommand returns early when there is no connection.
    GameConnection* connection = game.getConnectionToServer();
    // A first word that reads as 0 is taken as the start of the message, so the two branches join
    // from different words. /shutdown 30 back soon sends 30 with "back soon", while /shutdown back
    // soon sends 10 with the same text.
    if (seconds == 0)
        connection->c2sRequestShutdown(DefaultShutdownSeconds, words.joinFrom(1));
    else
        connection->c2sRequestShutdown(static_cast<U16>(seconds), words.joinFrom(2));
}

}  // namespace Vorn::Commands
