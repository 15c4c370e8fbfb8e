/*
 * Holds the one table of options that both the parser and the help text work from. A row joins the
 * word typed after the dash to the id its values are filed under, the number of arguments, the
 * help group and the texts to print. parseCmdLineParams finds a row by its word, takes the
 * arguments it asks for and answers with the row's last text when they are missing. getCmdLineHelp
 * prints the same rows by group. A new option therefore needs a ParamId and a row here, and the
 * assertions stop the build when the counts disagree.
 */
#include "vorn/core/config/cmd_line_options.h"

#include <algorithm>

namespace Vorn {

namespace {

constexpr S32 AllRemaining = CmdLineParamInfo::AllRemaining;
// Shared by -getres and -sendres, whose values are stored in this order and handed on in it by
// runCmdLineDirectives. The four placeholders match the 4 in both rows, but nothing compares the
// two: the parser goes by the number and the help prints the words, so a change to one needs the
// same change to the other. The usage messages in the two rows spell the arguments out again and
// have to follow as well. A longer hint also narrows the help column of its whole group.
constexpr const char* TransferHint = "<server address> <admin password> <resource name> <LEVEL|LEVELGEN|BOT>";

// clang-format off
constexpr CmdLineParamInfo Params[] = {
    {"name", ParamId::Name, 1, HelpGroup::Player, "<string>",
        "Specify your username",
        "You must enter a nickname with the -name option"},
    {"password", ParamId::Password, 1, HelpGroup::Player, "<string>",
        "Specify your password",
        "You must enter a password with the -password option"},
    {"window", ParamId::Window, 0, HelpGroup::Player, "",
        "Start in windowed mode"},
    {"fullscreen", ParamId::Fullscreen, 0, HelpGroup::Player, "",
        "Start in fullscreen mode (no stretching)"},
    {"fullscreen-stretch", ParamId::FullscreenStretch, 0, HelpGroup::Player, "",
        "Start in fullscreen mode (gaphics stretched to fill monitor)"},
    {"winpos", ParamId::WindowPos, 2, HelpGroup::Player, "<int> <int>",
        "Specify x,y location of game window (note that this is the position of the UL corner of the game canvas, and"
        " does not account for the window frame)",
        "You must specify the x and y position of the window with the -winpos option"},
    {"winwidth", ParamId::WindowWidth, 1, HelpGroup::Player, "<int>",
        "Specify width of game window. Height will be set automatically. Note that the specified width is the width "
        "of the game canvas itself, and does not take account of window borders. Therefore, the entire window width "
        "will exceed the size specified slightly.",
        "You must specify the width of the game window with the -winwidth option"},
    {"usestick", ParamId::UseStick, 1, HelpGroup::Player, "<int>",
        "Specify which joystick or other input device to use. Default is 1.",
        "You must specify the joystick you want to use with the -usestick option"},
    {"nomusic", ParamId::NoMusic, 0, HelpGroup::Player, "",
        "Disable music for this session only"},
    {"master", ParamId::Master, 1, HelpGroup::Player, "<address>",
        "Use master server (game finder) at specified address",
        "You must specify a master server address with -master option"},
    {"dedicated", ParamId::Dedicated, 0, HelpGroup::Hosting, "",
        "Run as a dedicated game server (i.e. no game window, console mode)"},
    {"serverpassword", ParamId::ServerPassword, 1, HelpGroup::Hosting, "<string>",
        "Specify a server password (players will need to know this to connect to your server)",
        "You must enter a password with the -serverpassword option"},
    {"ownerpassword", ParamId::OwnerPassword, 1, HelpGroup::Hosting, "<string>",
        "Specify an owner password (allowing those with the password to have all admin priveleges and power over "
        "admins) when you host a game or run a dedicated server",
        "You must specify an owner password with the -ownerpassword option"},
    {"adminpassword", ParamId::AdminPassword, 1, HelpGroup::Hosting, "<string>",
        "Specify an admin password (allowing those with the password to kick players and change their teams) when you"
        " host a game or run a dedicated server",
        "You must specify an admin password with the -adminpassword option"},
    {"noadminpassword", ParamId::NoAdminPassword, 0, HelpGroup::Hosting, "",
        "Overrides admin password specified in the INI (or cmd line), and will not allow anyone to have admin "
        "permissions"},
    {"levelchangepassword", ParamId::LevelChangePassword, 1, HelpGroup::Hosting, "<string>",
        "Specify the password required for players to be able to change levels on your server when you host a game or"
        " run a dedicated server",
        "You must specify an level-change password with the -levelchangepassword option"},
    {"nolevelchangepassword", ParamId::NoLevelChangePassword, 0, HelpGroup::Hosting, "",
        "Overrides level change password specified in the INI (or cmd line), and will allow any player to change "
        "levels"},
    {"hostname", ParamId::HostName, 1, HelpGroup::Hosting, "<string>",
        "Set the name that will appear in the server browser when searching for servers",
        "You must specify a server name with the -hostname option"},
    {"hostdescr", ParamId::HostDescr, 1, HelpGroup::Hosting, "<string>",
        "Set a brief description of the server, which will be visible when players browse for game servers. Use "
        "double quotes (\") for descriptions containing spaces.",
        "You must specify a description (use quotes) with the -hostdescr option"},
    {"maxplayers", ParamId::MaxPlayers, 1, HelpGroup::Hosting, "<int>",
        "Max players allowed in a game (default is 128)",
        "You must specify the max number of players on your server with the -maxplayers option"},
    {"hostaddr", ParamId::HostAddress, 1, HelpGroup::Hosting, "<address>",
        "Specify host address for the server to listen to when hosting",
        "You must specify a host address for the host to listen on (e.g. IP:Any:28000 or IP:192.168.1.20:5500)"},
    {"levels", ParamId::Levels, AllRemaining, HelpGroup::Levels, "<level 1> [level 2]...",
        "Specify the levels to play. Note that all remaining items on the command line will be interpreted as levels,"
        " so this must be the last parameter.",
        "You must specify one or more levels to load with the -levels option"},
    {"playlist", ParamId::Playlist, AllRemaining, HelpGroup::Levels, "<path>",
        "Specify the location of a playlist of levels, which is a text file that specifies what levels the user want "
        "to be played. you must specify its relative location (relative to the Quarkblitz binaries) with the "
        "-playlist option",
        "You must specify a playlist file with the -playlist option"},
    {"rootdatadir", ParamId::RootDataDir, 1, HelpGroup::Folders, "<path>",
        "Equivalent to setting the -inidir, -logdir, -robotdir, -screenshotdir, and -leveldir parameters. The "
        "application will automatially append \"/robots\", \"/screenshots\", and \"/levels\" to path as appropriate.",
        "You must specify the root data folder with the -rootdatadir option"},
    {"leveldir", ParamId::LevelDir, 1, HelpGroup::Levels, "<folder or subfolder>",
        "Load all levels in specified system folder, or a subfolder under the levels folder. Levels will be loaded in"
        " alphabetical order by level-file name. Admins can create custom level lists by copying selected levels into"
        " folders or subfolders, and rename the files to get them to load in the proper order.",
        "You must specify a levels subfolder with the -leveldir option"},
    {"logdir", ParamId::LogDir, 1, HelpGroup::Folders, "<path>",
        "Folder where logfiles will be written",
        "You must specify your log folder with the -logdir option"},
    {"scriptsdir", ParamId::ScriptsDir, 1, HelpGroup::Folders, "<path>",
        "Folder where Lua helper scripts are stored",
        "You must specify the folder where your Lua scripts are stored with the -scriptsdir option"},
    {"robotdir", ParamId::RobotDir, 1, HelpGroup::Folders, "<path>",
        "Folder where robot scripts are stored",
        "You must specify the robots folder with the -robotdir option"},
    {"screenshotdir", ParamId::ScreenshotDir, 1, HelpGroup::Folders, "<path>",
        "Folder where screenshots are stored",
        "You must specify your screenshots folder with the -screenshotdir option"},
    {"sfxdir", ParamId::SfxDir, 1, HelpGroup::Folders, "<path>",
        "Folder where sounds are stored",
        "You must specify your sounds folder with the -sfxdir option"},
    {"musicdir", ParamId::MusicDir, 1, HelpGroup::Folders, "<path>",
        "Folder where game music stored",
        "You must specify your music folder with the -musicdir option"},
    {"plugindir", ParamId::PluginDir, 1, HelpGroup::Folders, "<path>",
        "Folder where editor plugins are stored",
        "You must specify your plugins folder with the -plugindir option"},
    {"fontsdir", ParamId::FontsDir, 1, HelpGroup::Folders, "<path>",
        "Folder where fonts are stored",
        "You must specify your fonts folder with the -fontsdir option"},
    {"recorddir", ParamId::RecordDir, 1, HelpGroup::Folders, "<path>",
        "Folder where recording gameplay are stored",
        "You must specify your recorded gameplay folder with the -recorddir option"},
    {"loss", ParamId::Loss, 1, HelpGroup::Developer, "<float>",
        "Simulate the specified amount of packet loss, from 0 (no loss) to 1 (all packets lost) Note: Client only!",
        "You must specify a loss rate between 0 and 1 with the -loss option"},
    {"lag", ParamId::Lag, 1, HelpGroup::Developer, "<int>",
        "Simulate the specified amount of server lag (in milliseconds) Note: Client only!",
        "You must specify a lag (in ms) with the -lag option"},
    {"stutter", ParamId::Stutter, 1, HelpGroup::Developer, "<int>",
        "Simulate VPS CPU stutter (in milliseconds/second) Note: Server only!",
        "You must specify a value (in ms) with the -stutter option.  Values clamped to 0-1000"},
    {"forceupdate", ParamId::ForceUpdate, 0, HelpGroup::Developer, "",
        "Trick game into thinking it needs to update"},
    {"getres", ParamId::GetResource, 4, HelpGroup::ServerManagement, TransferHint,
        "Retrieve a resource from a remote server, with same requirements as -sendres.",
        "Usage: quarkblitz getres <server address> <admin password> <resource name> <LEVEL|LEVELGEN|BOT>"},
    {"sendres", ParamId::SendResource, 4, HelpGroup::ServerManagement, TransferHint,
        "Send a resource to a remote server. Address must be specified in the form IP:nnn.nnn.nnn.nnn:port. The "
        "server must be running, have an admin password set, and have resource management enabled ([Host] section in "
        "the quarkblitz.ini file).",
        "Usage: quarkblitz sendres <server address> <admin password> <resource name> <LEVEL|LEVELGEN|BOT>"},
    {"rules", ParamId::Rules, 0, HelpGroup::Other, "",
        "Print a list of \"rules of the game\" and other possibly useful data"},
    {"help", ParamId::Help, 0, HelpGroup::Other, "",
        "Display this message"},
};
// clang-format on
static_assert(std::size(Params) == static_cast<std::size_t>(ParamId::Count));

/// The parser takes any count of arguments, or all that follow; with any other value the option could never be given.
constexpr bool takesKnownArguments(const CmdLineParamInfo& param)
{
    // Zero is a valid count: it marks a plain switch, for which readParam needs nothing and stores
    // "true". Such a row cannot fail for want of arguments, which is why the switches can leave
    // out the error text, while the rows that take arguments give one. AllRemaining is compared by
    // name because it stands for a rule and not for a number. Any other negative value would turn
    // into a huge count when readParam casts it to std::size_t, and no command line is long enough
    // to meet that.
    return param.argsRequired >= 0 || param.argsRequired == AllRemaining;
}
// Checked while compiling, since the table is constexpr, so a wrong count never reaches a running
// program. Together with the size check above it covers the number of rows and their argument
// counts, but not their words or ids. Two rows with the same word would compile, and findParam
// would only ever find the first. Two rows with the same id would add their values to one list.
// The order of the rows is free for the parser and sets the order within each group of the help.
static_assert(std::ranges::all_of(Params, takesKnownArguments), "Unhandled argsRequired value!");

}  // namespace

// Gives a view of the table and copies nothing. The rows are constant and last as long as the
// program, so a caller may keep a pointer to one, as findParam does when it returns the address of
// the row it matched. No set-up has to come first, because the table is filled in at compile time.
std::span<const CmdLineParamInfo> getCmdLineParamInfos()
{
    // The array turns into a span that knows its length, so a row added to the table reaches the
    // parser and the help without a change in either. Both walk the rows from first to last and
    // can read but not alter them.
    return Params;
}

}  // namespace Vorn
