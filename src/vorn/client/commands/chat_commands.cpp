/*
 * Holds the table of slash commands and takes a typed line to its handler. runChatCommand splits
 * the line, refuses it when there is no connection, looks its first word up in the table, and then
 * either calls the handler of that row or passes the command on to the server. The help reads the
 * same rows through getChatCommands and takes the headings of its pages from a second table, which
 * is indexed by CommandCategory. A change to that enum therefore has to be matched in both tables.
 */
#include "vorn/client/commands/chat_commands.h"

#include "vorn/client/commands/command_handlers.h"
#include "vorn/client/session/client_game.h"
#include "vorn/core/base/string_utils.h"

namespace Vorn {
namespace {

// The heading of one help page. Both texts are string literals, so the pointers stay valid for the
// whole run.
struct CommandPage
{
    const char* title;
    // Empty and not null where a page has nothing to add, so it can be drawn without a test.
    const char* subtitle;
};

// Text for the level and bot pages. It is shown and nothing more; the permission itself is checked
// in the handlers.
constexpr const char* NeedsLevelChange = "Level change permissions are required to use these commands";

/// By CommandCategory.
constexpr CommandPage CommandPages[] = {
    {"ADVANCED COMMANDS", "Tip: Define QuickChat items to quickly enter commands (see INI for details)"},
    {"SOUND AND MUSIC", ""},
    {"LEVEL COMMANDS", NeedsLevelChange},
    {"BOT COMMANDS", NeedsLevelChange},
    {"ADMIN COMMANDS", "Admin permissions are required to use these commands"},
    {"OWNER COMMANDS", "Owner permissions are required to use these commands"},
    {"DEBUG COMMANDS", ""},
    {"TEST COMMANDS", "These commands only available in debug builds"},
};

}  // namespace

// The table is built on the first call and lasts until the program ends, so the span and pointers
// into it may be kept. The category sorts the help and grants nothing: pause stands under Admin
// although its handler asks for no role, and clearcache stands under Debug although its handler
// wants an admin. A new row belongs beside the others of its category, in a group no lower than
// that of the row before it, and its handler has to be declared in command_handlers.h.
std::span<const ChatCommandInfo> getChatCommands()
{
    using namespace Commands;
    using enum CommandCategory;

    // clang-format off
    static const ChatCommandInfo commands[] = {
        {"dlmap", downloadLevel, {{ArgStr, "<level>"}}, Advanced, 0, 1,
            "Download the level from the online level database"},
        {"rate", rateLevel, {{ArgStr, "<up | neutral | down>"}}, Advanced, 0, 1,
            "Rate this level on the level database (up or down)"},
        {"password", submitPassword, {{ArgStr, "<password>"}}, Advanced, 0, 1,
            "Request admin or level change permissions"},
        {"servvol", setServerVolume, {{ArgInt, "<0-10>"}}, Advanced, 0, 1, "Set volume of server"},
        {"getmap", getMap, {{ArgStr, "[file]"}}, Advanced, 1, 1, "Save currently playing level in [file], if allowed"},
        {"idle", goIdle, {}, Advanced, 1, 1, "Place client in idle mode (AFK)"},
        {"pm", sendPrivateMessage, {{ArgName, "<name>"}, {ArgStr, "<message>"}}, Advanced, 1, 1,
            "Send private message to player"},
        {"mute", mute, {{ArgName, "<name>"}}, Advanced, 1, 1, "Toggle hiding chat messages from <name>"},
        {"vmute", muteVoice, {{ArgName, "<name>"}}, Advanced, 1, 1, "Toggle muting voice chat from <name>"},

        {"mvol", setMusicVolume, {{ArgInt, "<0-10>"}}, Sound, 2, 1, "Set music volume"},
        {"svol", setEffectsVolume, {{ArgInt, "<0-10>"}}, Sound, 2, 1, "Set SFX volume"},
        {"vvol", setVoiceVolume, {{ArgInt, "<0-10>"}}, Sound, 2, 1, "Set voice chat volume"},
        {"mnext", playNextTrack, {}, Sound, 2, 1, "Play next track in the music list"},
        {"mprev", playPrevTrack, {}, Sound, 2, 1, "Play previous track in the music list"},

        {"add", addTime, {{ArgInt, "<time in minutes>"}}, Level, 0, 1, "Add time to the current game"},
        {"next", nextLevel, {}, Level, 0, 1, "Start next level"},
        {"prev", previousLevel, {}, Level, 0, 1, "Replay previous level"},
        {"restart", restartLevel, {}, Level, 0, 1, "Restart current level"},
        {"random", randomLevel, {}, Level, 0, 1, "Start random level"},
        {"map", chooseLevel, {{ArgLevel, "<level name>"}}, Level, 0, 1, "Start the named level"},
        {"shownextlevel", showNextLevel, {}, Level, 0, 1, "Show name of the next level"},
        {"showprevlevel", showPreviousLevel, {}, Level, 0, 1, "Show name of the previous level"},
        {"settime", setTime, {{ArgInt, "<time in minutes>"}}, Level, 0, 1, "Set play time for the level"},
        {"setscore", setScore, {{ArgInt, "<score>"}}, Level, 0, 1, "Set score to win the level"},
        {"resetscore", resetScore, {}, Level, 0, 1, "Reset all scores to zero"},

        {"addbot", addBot, {{ArgStr, "[file]"}, {ArgTeam, "[team name or num]"}, {ArgStr, "[args]"}}, Bot, 1, 2,
            "Add bot from [file] to [team num], pass [args] to bot"},
        {"addbots", addBots, {{ArgInt, "[count]"}, {ArgStr, "[file]"},
            {ArgTeam, "[team name or num]"}, {ArgStr, "[args]"}}, Bot, 1, 2,
            "Add [count] bots from [file] to [team num], pass [args] to bot"},
        {"kickbot", kickBot, {{ArgName, ""}}, Bot, 1, 1, "Kick a bot"},
        {"kickbots", kickBots, {{ArgName, ""}}, Bot, 1, 1, "Remove all bots from game"},

        {"announce", announce, {{ArgStr, "<announcement>"}}, Admin, 0, 1, "Announce an important message"},
        {"kick", kick, {{ArgName, "<name>"}}, Admin, 0, 1, "Kick a player from the game"},
        {"ban", ban, {{ArgName, "<name>"}, {ArgInt, "[duration]"}}, Admin, 0, 1,
            "Ban a player from the server (IP-based, def. = 60 mins)"},
        {"banip", banIp, {{ArgStr, "<ip>"}, {ArgInt, "[duration]"}}, Admin, 0, 1,
            "Ban an IP address from the server (def. = 60 mins)"},
        {"setlevpass", setLevelChangePassword, {{ArgStr, "[passwd]"}}, Admin, 0, 1,
            "Set level change password (use blank to clear)"},
        {"setserverpass", setServerPassword, {{ArgStr, "<passwd>"}}, Admin, 0, 1,
            "Set server password (use blank to clear)"},
        {"leveldir", setLevelDir, {{ArgStr, "<new level folder>"}}, Admin, 0, 1,
            "Set leveldir param on the server (changes levels available)"},
        {"setservername", setServerName, {{ArgStr, "<name>"}}, Admin, 0, 1, "Set server name"},
        {"setserverdescr", setServerDescription, {{ArgStr, "<descr>"}}, Admin, 0, 1, "Set server description"},
        {"deletecurrentlevel", deleteCurrentLevel, {}, Admin, 0, 1, "Mark current level as deleted"},
        {"undeletelevel", undeleteLevel, {}, Admin, 0, 1, "Undelete most recently deleted level"},
        {"gmute", muteGlobally, {{ArgName, "<name>"}}, Admin, 0, 1, "Globally mute/unmute a player"},
        {"rename", renamePlayer, {{ArgName, "<from>"}, {ArgStr, "<to>"}}, Admin, 0, 1, "Give a player a new name"},
        {"maxbots", setMaxBots, {{ArgInt, "<count>"}}, Admin, 0, 1, "Set the maximum bots allowed for this server"},
        {"shuffle", shuffleTeams, {}, Admin, 0, 1, "Randomly reshuffle teams"},
        {"pause", togglePause, {}, Admin, 0, 1, "Pause the game; reissue to resume"},

        {"setownerpass", setOwnerPassword, {{ArgStr, "[passwd]"}}, Owner, 0, 1, "Set owner password"},
        {"setadminpass", setAdminPassword, {{ArgStr, "[passwd]"}}, Owner, 0, 1, "Set admin password"},
        {"shutdown", shutDown, {{ArgInt, "[time]"}, {ArgStr, "[message]"}}, Owner, 0, 1,
            "Start orderly shutdown of server (def. = 10 secs)"},

        {"showcoords", showCoordinates, {}, Debug, 0, 1, "Show ship coordinates"},
        {"showzones", showZones, {}, Debug, 0, 1, "Show bot nav mesh zones"},
        {"showids", showIds, {}, Debug, 0, 1, "Show object ids"},
        {"showpaths", showPaths, {}, Debug, 0, 1, "Show robot navigation paths"},
        {"showbots", showBots, {}, Debug, 0, 1, "Show all robots"},
        {"pausebots", pauseBots, {}, Debug, 0, 1, "Pause all bots; reissue to start again"},
        {"stepbots", stepBots, {{ArgInt, "[steps]"}}, Debug, 1, 1, "Advance bots by number of steps (default = 1)"},
        {"linewidth", setLineWidth, {{ArgInt, "[number]"}}, Debug, 1, 1, "Change width of all lines (default = 2)"},
        {"maxfps", setMaxFps, {{ArgInt, "<number>"}}, Debug, 1, 1, "Set maximum speed of game in frames per second"},
        {"lag", simulateLag, {{ArgInt, "<send lag>"}, {ArgInt, "[% of send drop packets]"},
            {ArgInt, "[receive lag]"}, {ArgInt, "[% of receive drop packets]"}}, Debug, 1, 2,
            "Set additional lag and dropped packets for testing bad networks"},
        {"clearcache", clearCache, {}, Debug, 1, 1, "Clear any cached scripts, forcing them to be reloaded"},

        {"showobjectoutlines", showObjectOutlines, {}, Test, 1, 1, "Show HelpItem object outlines on all objects"},
    };
    // clang-format on
    return commands;
}

// Compares whole names in table order and returns the first match, so a second row with the same
// name would never be reached. KICK finds kick, but kic finds nothing, because a beginning is not
// enough.
const ChatCommandInfo* findChatCommand(std::string_view name)
{
    // Taken by reference, because the address of the row is returned; that of a copy would be
    // invalid after the loop.
    for (const ChatCommandInfo& command : getChatCommands())
        if (stringsEqualNoCase(command.cmdName, name))
            return &command;
    // Not an error in itself: runChatCommand takes it as the sign to ask the server.
    return nullptr;
}

const char* getCommandPageTitle(CommandCategory category)
{
    // There is no range check, so the category must be a real value of the enum and CommandPages
    // must have its row at the same position. Level has the value 2, for example, and finds LEVEL
    // COMMANDS in the third row. A category added in the middle of the enum without a row in the
    // same place would shift the headings of the ones after it.
    return CommandPages[static_cast<size_t>(category)].title;
}

const char* getCommandPageSubtitle(CommandCategory category)
{
    // Depends on the order of CommandPages in the same way as the title.
    return CommandPages[static_cast<size_t>(category)].subtitle;
}

// The words live in this call, so a handler may refer to them while it runs, but has to copy what
// it wants to keep longer.
void runChatCommand(ClientGame& game, std::string_view line)
{
    const CommandLine words(line);
    // A blank line has no word 0 and is dropped without a message, which is why that test comes
    // first. The test of the connection lets the handlers use getConnectionToServer() without
    // checking it again.
    if (!words.has(0) || !Commands::require(game, game.getConnectionToServer(), "!!! Not connected to server"))
        return;

    // The handler gets the whole line, so its first argument is words[1]. Returning here keeps a
    // command that the client knows from also being sent below, even when its handler refused it.
    if (const ChatCommandInfo* command = findChatCommand(words[0]))
        return command->cmdCallback(game, words);

    // Word 0 exists at this point, so begin() + 1 is at most end(). For /foo a b the server is
    // sent foo with the arguments a and b, and for /foo alone an empty list.
    const Vector<std::string> arguments(words.getWords().begin() + 1, words.getWords().end());
    game.sendCommand(StringTableEntry(words[0], false), arguments);
}

}  // namespace Vorn
