/*
 * Couples every one-value-per-key setting with a row: a key name, a default text, a help text and
 * two closures, one turning text into a field of IniSettings and one turning the field back into
 * text. Small builder functions make the rows, section functions group them, and getIniSections()
 * keeps the groups in one table built on first use. setUpDefaults() walks that table and feeds
 * each default text through the row's own reader, so defaults and values from the file take the
 * same path and obey the same limits. Settings with a type of their own go into the
 * SettingsCollection inside IniSettings instead.
 */
#include "vorn/core/config/ini_keys.h"

#include "vorn/core/base/string_utils.h"
#include "vorn/core/catalog/version.h"
#include "vorn/core/config/ini_settings.h"

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

// Points to a data member without naming an object, so a row made once can serve whichever
// IniSettings is later passed to its closures as settings.*field. The type T is part of the
// pointer: handing a bool field to a builder that wants text does not compile, and numberKey can
// deduce T from the field alone.
template <typename T>
using Field = T IniSettings::*;

// Shared by the typed setting LastName and the key DefaultName, so both start with the same name.
constexpr const char* DefaultPlayerName = "VovorIzivar";
// Used twice: as the help of the typed setting LastName, and in the comment layout of the Settings
// section, where LastName is no key of the table and its line has to be put together by hand.
constexpr const char* LastNameHelp =
    "Name user entered when game last run (may be overwritten if you enter a different name on startup screen)";

/// The file holds volumes as whole numbers from 0 to this.
constexpr S32 FullVolume = 10;

// The kinds of key

IniKey textKey(const char* name, Field<std::string> field, const char* initial, const char* help = "")
{
    // The closures capture by copy because they live on in the table long after this function has
    // returned; capturing the parameter field by reference would leave them dangling. Nothing is
    // checked, so an empty text is stored like any other.
    return {name, initial, help, [=](IniSettings& settings, const std::string& text) { settings.*field = text; },
            [=](const IniSettings& settings) { return settings.*field; }};
}

// The default is the empty text, and the closures are those of textKey, which pass the password on
// as it stands. The secrecy value only marks the key, for the code that moves values to and from
// the file.
IniKey passwordKey(const char* name, Field<std::string> field, IniKey::Secrecy secrecy, const char* help)
{
    IniKey key = textKey(name, field, "", help);
    key.secrecy = secrecy;
    return key;
}

/// Every earlier build wrote its own list into the file, and none of those masters answers; read as it is, the list
/// would go on being contacted. Any other list is the player's or the host's own.
IniKey masterListKey(const char* help)
{
    // Static storage lets the lambda below use the constant without capturing it.
    static constexpr std::string_view FormerBuiltInList =
        "master1.quarkblitz.invalid:25955,master2.quarkblitz.invalid:25955,IP:127.0.0.1:25955";

    // Only the reader is replaced. The writer still returns the field, so once a former list has
    // been read, it is the replacement that goes back to the file.
    IniKey key =
        textKey("MasterServerAddressList", &IniSettings::masterServerAddressList, DefaultMasterServerList, help);
    key.read = [](IniSettings& settings, const std::string& text) {
        // The whole text must match exactly. A list with another order, an extra space or one more
        // address counts as somebody's own and is kept.
        settings.masterServerAddressList = text == FormerBuiltInList ? DefaultMasterServerList : text;
    };
    return key;
}

// Only "yes", in any case, switches the field on. "true", "1" and an empty text all read as off,
// even for a key whose default is Yes. Writing gives the name of the YesNo value, so a file with
// "YES" gets the uniform spelling when it is saved.
IniKey yesNoKey(const char* name, Field<bool> field, YesNo initial, const char* help = "")
{
    return {name, toString(initial), help,
            [=](IniSettings& settings, const std::string& text) { settings.*field = stringsEqualNoCase(text, "yes"); },
            [=](const IniSettings& settings) { return toString(settings.*field ? YesNo::Yes : YesNo::No); }};
}

/// Text that does not start with a number reads as 0. A number below the minimum is ignored. One too large for the
/// field keeps its low bits; a bool is 0 or 1.
template <typename T>
IniKey numberKey(const char* name, Field<T> field, S32 initial, const char* help = "", S32 minimum = S32Min)
{
    // The default minimum S32Min lets every number through, which keys with negative values such
    // as VoteNoStrength rely on. The default text passes through the same check, so an initial
    // value below the minimum would be ignored and leave the field at its zero.
    return {name, intToString(initial), help,
            [=](IniSettings& settings, const std::string& text) {
                // The limit is checked on the full S32 before the cast narrows it. With a minimum
                // of 1, "0" leaves the field as it was. For a U16 field 70000 passes the default
                // minimum and is stored as 70000 - 65536 = 4464; for a bool field 2 becomes true
                // and is written back as 1.
                if (const S32 number = stringToInt(text); number >= minimum)
                    settings.*field = static_cast<T>(number);
            },
            [=](const IniSettings& settings) { return intToString(static_cast<S32>(settings.*field)); }};
}

// Serves both the client and the host, which have a MaxFPS key each in their own section. The
// minimum of 1 keeps zero and negative rates out: "0", "-5" and "fast", which reads as 0, all
// leave the earlier rate in place, 100 if nothing else was set.
IniKey frameRateKey(Field<S32> field, const char* help)
{
    constexpr S32 DefaultFrameRate = 100;
    return numberKey("MaxFPS", field, DefaultFrameRate, help, 1);
}

IniKey windowPositionKey(const char* name, Field<S32> field)
{
    IniKey key = numberKey(name, field, 0);
    // Takes the place of numberKey's reader because a position below 0 is to be pulled to the edge
    // and not ignored. "-20" stores 0, whereas a minimum of 0 in numberKey would have kept the
    // previous position.
    key.read = [=](IniSettings& settings, const std::string& text) {
        settings.*field = std::max(stringToInt(text), 0);
    };
    return key;
}

IniKey scaleKey(const char* name, Field<F32> field, F32 initial, const char* help)
{
    return {name, floatToString(initial), help,
            [=](IniSettings& settings, const std::string& text) {
                // Zero and negative scales are ignored, and so is a NaN, for which the comparison
                // is false. The field then keeps the scale it had, which is the default when the
                // file is the first to set it.
                if (const F32 scale = stringToFloat(text); scale > 0)
                    settings.*field = scale;
            },
            [=](const IniSettings& settings) { return floatToString(settings.*field); }};
}

// The file has whole steps from 0 to 10 while the field holds 0..1, so the two closures have to be
// exact opposites of each other. A volume set in finer steps is rounded when written: 0.74 becomes
// "7" and comes back as 0.7.
IniKey volumeKey(const char* name, Field<F32> field, const char* help)
{
    return {name, intToString(FullVolume), help,
            [=](IniSettings& settings, const std::string& text) {
                // The cast comes before the division; with whole numbers 7 / 10 would be 0. "7"
                // gives 0.7, "15" gives 1.5 and is limited to 1, "-3" is limited to 0, and text
                // that is no number mutes the sound.
                settings.*field = clampVolume(static_cast<F32>(stringToInt(text)) / FullVolume);
            },
            [=](const IniSettings& settings) {
                // Rounds instead of cutting off, since a product that falls just short of 7 in
                // floating point would otherwise be written as 6 and the volume would sink with
                // each save and load.
                return intToString(static_cast<S32>(std::lround(settings.*field * FullVolume)));
            }};
}

IniKey colorKey(const char* name, Field<Color> field, const Color& initial, const char* help)
{
    // The initial color makes a round trip: toRGBString() turns it into the default text and set()
    // reads that text back when the defaults are applied. No limits are applied here; what set()
    // does with a text decides the result.
    return {name, initial.toRGBString(), help,
            [=](IniSettings& settings, const std::string& text) { (settings.*field).set(text); },
            [=](const IniSettings& settings) { return (settings.*field).toRGBString(); }};
}

/// Reads the build that wrote the file, and writes this one.
IniKey versionKey(const char* help)
{
    // The default text is the current build as well, so settings that no file has filled look as
    // if this build had written them. Code that compares version with BuildNumber has to do so on
    // the field, because the writer below does not look at it.
    IniKey key = numberKey("Version", &IniSettings::version, BuildNumber, help);
    key.write = [](const IniSettings&) { return intToString(BuildNumber); };
    return key;
}

IniKey sfxSetKey(const char* help)
{
    // Modern is the fallback: only "classic", in any case, selects the other set, so an empty or
    // misspelt value gives Modern. The writer uses the two spellings that the help text names.
    return {"SFXSet", "Modern", help,
            [](IniSettings& settings, const std::string& text) {
                settings.sfxSet = stringsEqualNoCase(text, "classic") ? SfxClassic : SfxModern;
            },
            [](const IniSettings& settings) { return settings.sfxSet == SfxClassic ? "Classic" : "Modern"; }};
}

/// Unlike the other switches, this one is on for anything but "no".
IniKey useUpdaterKey(const char* help)
{
    IniKey key = yesNoKey("UseUpdater", &IniSettings::useUpdater, YesNo::Yes, help);
    // Replaces only the reader; the default and the writer of yesNoKey stay. An empty text or "0"
    // therefore leaves the updater on and is written back as "Yes".
    key.read = [](IniSettings& settings, const std::string& text) {
        settings.useUpdater = !stringsEqualNoCase(text, "no");
    };
    return key;
}

// T is taken from the initial value, so the calls have to spell the type where a literal would
// give another one: std::string("NoJoystick") and not a const char*, U32{255} and not an int.
template <typename T>
void addSetting(SettingsCollection& settings, const char* section, const char* name, T initial, const char* help)
{
    settings.add(std::make_unique<Setting<T>>(name, std::move(initial), name, section, help));
}

// The tables. The texts are as players' files have them, misspellings and descriptions of former keys included.

using S = IniSettings;
using enum YesNo;
using enum IniKey::Secrecy;

// clang-format off

void addTypedSettings(SettingsCollection& settings)
{
    // These entries are found by name in the collection and have no row in the tables below. The
    // section names given here have to agree with the names in getIniSections(), or the settings
    // would not belong to a section of the table.
    addSetting(settings, "Settings", "LastName", std::string(DefaultPlayerName), LastNameHelp);
    addSetting(settings, "Settings", "WindowMode", DISPLAY_MODE_WINDOWED, "Fullscreen, Fullscreen-Stretch or Window");
    // Yes and No are values of the YesNo enum, so this is a Setting<YesNo> and not a bool. The
    // fields set by yesNoKey are bools and use the enum only for their text.
    addSetting(settings, "Settings", "UseFakeFullscreen", Yes,
        "Faster fullscreen switching; however, may not cover the taskbar");
    addSetting(settings, "Settings", "ControlMode", RelAbs::Absolute,
        "Use Relative or Absolute controls (Relative means left is ship's left, Absolute means left is screen left)");
    addSetting(settings, "Settings", "VoiceEcho", No, "Play echo when recording a voice message? Yes/No");
    addSetting(settings, "Settings", "VerboseHelpMessages", Yes,
        "Display all messages related to loadout management?  Yes/No");
    addSetting(settings, "Settings", "ShowInGameHelp", Yes, "Show tutorial style messages in-game?  Yes/No");
    addSetting(settings, "Settings", "JoystickType", std::string("NoJoystick"),
        "Type of joystick to use if auto-detect doesn't recognize your controller");
    addSetting(settings, "Settings", "HelpItemsAlreadySeenList", std::string(),
        "Tracks which in-game help items have already been seen; let the game manage this");
    addSetting(settings, "Settings", "EditorGridSize", U32{255},
        "Grid size used in the editor, mostly for snapping purposes");
    addSetting(settings, "Settings", "LineSmoothing", Yes,
        "Activates anti-aliased rendering.  This may be a little slower on some machines.  Yes/No");
    // The one setting of the EditorSettings section, whose row in getIniSections() has no keys.
    addSetting(settings, "EditorSettings", "ColorEntryMode", ColorEntryMode::RGB100,
        "Specifies which color entry mode to use: RGB100, RGB255, RGBHEX; best to let the game manage this");
}

IniSection generalSection()
{
    // Designated initializers must follow the order in which IniSection declares its members. A
    // key's place in the list is its place in a new file, while commentLayout orders the
    // explanations on its own. An entry there only stands for a key's help if it equals the key's
    // name exactly; a misspelt or renamed one would turn into a plain line, and the help would
    // move to the end.
    return {
        .name = "Settings",
        .introduction = {" Settings entries contain a number of different options"},
        .keys = {
            windowPositionKey("WindowXPos", &S::windowXPos),
            windowPositionKey("WindowYPos", &S::windowYPos),
            scaleKey("WindowScalingFactor", &S::windowScalingFactor, 1,
                "Used to set size of window.  1.0 = 800x600. Best to let the program manage this setting."),
            yesNoKey("JoystickLinuxUseOldDeviceSystem", &S::joystickLinuxUseOldDeviceSystem, No,
                "Force SDL to add the older /dev/input/js0 device to the enumerated joystick list.  No effect on "
                "Windows/Mac systems"),
            yesNoKey("AlwaysStartInKeyboardMode", &S::alwaysStartInKeyboardMode, No,
                "Change to 'Yes' to always start the game in keyboard mode (don't auto-select the joystick)"),
            masterListKey(
                "Comma seperated list of Address of master server, in form: IP:192.0.2.10:25955,"
                "IP:master.example:25955 (tries all listed, only connects to one at a time)"),
            textKey("DefaultName", &S::defaultName, DefaultPlayerName,
                "Name that will be used if user hits <enter> on name entry screen without entering one"),
            textKey("Nickname", &S::nickname, "",
                "Specify the nickname to use for autologin, or clear to disable autologin"),
            passwordKey("Password", &S::password, PlayerPassword,
                "Password to use for autologin, if your nickname has been reserved in the forums"),
            passwordKey("LastPassword", &S::lastPassword, PlayerPassword,
                "Password user entered when game last run (may be overwritten if you enter a different pw on startup "
                "screen)"),
            textKey("LastEditorName", &S::lastEditorName, "", "Last edited file name"),
            frameRateKey(&S::maxFPS,
                "Maximum FPS the client will run at.  Higher values use more CPU, lower may increase lag "
                "(default = 100)"),
            numberKey("ConnectionSpeed", &S::connectionSpeed, 0),
            versionKey(
                "Version of game last time it was run.  Don't monkey with this value; nothing good can come of it!"),
            numberKey("QueryServerSortColumn", &S::queryServerSortColumn, 0,
                "Index of column to sort by when in the Join Servers menu. (0 is first col.)  This value managed by "
                "game."),
            numberKey("QueryServerSortAscending", &S::queryServerSortAscending, 1,
                "1 for ascending sort, 0 for descending.  This value managed by game."),
            textKey("LevelDatabaseHost", &S::levelDatabaseHost, "starvault.invalid",
                "Host, or host:port, of the level database that levels are downloaded from and posted to"),
            textKey("LevelDatabaseWebAddress", &S::levelDatabaseWebAddress, "starvault.invalid/starvault",
                "Web address of the level database; only shown, never contacted"),
        },
        .commentLayout = {
            " WindowXPos, WindowYPos - Position of window in window mode (will overwritten if you move your window)",
            "WindowScalingFactor",
            " LoadoutIndicators - Display indicators showing current weapon?  Yes/No",
            "JoystickLinuxUseOldDeviceSystem", "AlwaysStartInKeyboardMode", "MasterServerAddressList", "DefaultName",
            "Nickname", "Password",
            std::string(" LastName - ") + LastNameHelp,
            "LastPassword", "LastEditorName", "MaxFPS",
            " LineWidth - Width of a \"standard line\" in pixels (default 2); can set with /linewidth in game",
        },
    };
}

IniSection soundsSection()
{
    // With an empty commentLayout the explanations simply follow the introduction in key order.
    // The volumes run from 0 to 10 in the file and from 0 to 1 in the fields, and their defaults
    // are full volume.
    return {
        .name = "Sounds",
        .introduction = {" Sound settings"},
        .keys = {
            volumeKey("EffectsVolume", &S::effectsVolume, "Volume of sound effects from 0 (mute) to 10 (full bore)"),
            volumeKey("MusicVolume", &S::musicVolume, "Volume of sound effects from 0 (mute) to 10 (full bore)"),
            volumeKey("VoiceChatVolume", &S::voiceChatVolume,
                "Volume of incoming voice chat messages from 0 (mute) to 10 (full bore)"),
            sfxSetKey("Select which set of sounds you want: Classic or Modern"),
        },
        .commentLayout = {},
    };
}

IniSection hostSection()
{
    // Key names are unique only within a section: MaxFPS exists here and in Settings with
    // different fields, so a key has to be looked up through its section. The vote strengths are
    // added up and a vote passes above zero. With the defaults 3, -3 and -1, two for, one against
    // and two silent give 6 - 3 - 2 = 1 and pass, while one for and three silent give 3 - 3 = 0
    // and do not.
    return {
        .name = "Host",
        .introduction = {" The Host section contains entries that configure the game when you are hosting"},
        .keys = {
            textKey("ServerName", &S::serverName, "Quarkblitz host",
                "The name others will see when they are browsing for servers (max 20 chars)"),
            textKey("ServerAddress", &S::serverAddress, "",
                "Socket address and port to bind to, e.g. IP:Any:9876 or IP:192.0.2.10:8888 or IP:host.example:8888 "
                "(leave blank to let the system decide; this is almost always what you want)"),
            textKey("ServerDescription", &S::serverDescription, "",
                "A one line description of your server.  Please include nickname and physical location!"),
            passwordKey("ServerPassword", &S::serverPassword, HostPassword,
                "You can require players to use a password to play on your server.  Leave blank to grant access to "
                "all."),
            passwordKey("OwnerPassword", &S::ownerPassword, HostPassword,
                "Super admin password.  Gives admin rights + power over admins.  Do not give this out!"),
            passwordKey("AdminPassword", &S::adminPassword, HostPassword,
                "Use this password to manage players & change levels on your server."),
            passwordKey("LevelChangePassword", &S::levelChangePassword, HostPassword,
                "Use this password to change levels on your server.  Leave blank to grant access to all."),
            textKey("LevelDir", &S::levelDir, "",
                "Specify where level files are stored; can be overridden on command line with -leveldir param."),
            numberKey("MaxPlayers", &S::maxPlayers, 127, "The max number of players that can play on your server."),
            numberKey("MaxBots", &S::maxBots, 10, "The max number of bots allowed on this server."),
            yesNoKey("AddRobots", &S::addRobots, No, "Add robot players to this server."),
            numberKey("MinBalancedPlayers", &S::minBalancedPlayers, 6,
                "The minimum number of players ensured in each map.  Bots will be added up to this number."),
            yesNoKey("EnableServerVoiceChat", &S::enableServerVoiceChat, Yes,
                "If false, prevents any voice chat in a server."),
            yesNoKey("AllowTeamChanging", &S::allowTeamChanging, Yes),
            volumeKey("AlertsVolume", &S::alertsVolume,
                "Volume of audio alerts when players join or leave game from 0 (mute) to 10 (full bore)."),
            yesNoKey("AllowGetMap", &S::allowGetMap, No,
                "When getmap is allowed, anyone can download the current level using the /getmap command."),
            yesNoKey("AllowDataConnections", &S::allowDataConnections, No,
                "When data connections are allowed, anyone with the admin password can upload or download levels, "
                "bots, or\nlevelGen scripts.  This feature is probably insecure, and should be DISABLED unless you "
                "require the functionality."),
            frameRateKey(&S::hostMaxFPS,
                "Maximum FPS the dedicaetd server will run at.  Higher values use more CPU, lower may increase lag "
                "(default = 100)."),
            yesNoKey("LogStats", &S::logStats, No,
                "Save game stats locally to built-in sqlite database (saves the same stats as are sent to the master)"),
            yesNoKey("RandomLevels", &S::randomLevels, No,
                "When current level ends, this can enable randomly switching to any available levels."),
            yesNoKey("SkipUploads", &S::skipUploads, No,
                "When current level ends, enables skipping all uploaded levels."),
            yesNoKey("AllowMapUpload", &S::allowMapUpload, No),
            yesNoKey("AllowAdminMapUpload", &S::allowAdminMapUpload, Yes),
            yesNoKey("AllowLevelgenUpload", &S::allowLevelgenUpload, Yes),
            yesNoKey("VoteEnable", &S::voteEnable, No),
            numberKey("VoteLength", &S::voteLength, 12,
                "number of seconds the voting will last, zero will disable voting."),
            numberKey("VoteLengthToChangeTeam", &S::voteLengthToChangeTeam, 10),
            numberKey("VoteRetryLength", &S::voteRetryLength, 30,
                "When vote fail, the vote caller is unable to vote until after this number of seconds."),
            numberKey("VoteYesStrength", &S::voteYesStrength, 3),
            numberKey("VoteNoStrength", &S::voteNoStrength, -3),
            numberKey("VoteNothingStrength", &S::voteNothingStrength, -1),
            textKey("DefaultRobotScript", &S::defaultRobotScript, "s_bot.bot",
                "If user adds a robot, this script is used if none is specified"),
            textKey("GlobalLevelScript", &S::globalLevelScript, "",
                "Specify a levelgen that will get run on every level"),
            yesNoKey("GameRecording", &S::gameRecording, No),
        },
        .commentLayout = {
            "ServerName", "ServerAddress", "ServerDescription", "ServerPassword", "OwnerPassword", "AdminPassword",
            "LevelChangePassword", "LevelDir", "MaxPlayers", "MaxBots", "AddRobots", "MinBalancedPlayers",
            "EnableServerVoiceChat", "AlertsVolume", "MaxFPS", "RandomLevels", "SkipUploads", "AllowGetMap",
            "AllowDataConnections", "LogStats", "DefaultRobotScript", "GlobalLevelScript",
            " MySqlStatsDatabaseCredentials - If MySql integration has been compiled in (which it probably hasn't "
                "been), you can specify the",
            "                                 database server, database name, login, and password as a comma "
                "delimeted list",
            "VoteLength", "VoteRetryLength",
            " Vote Strengths - Vote will pass when sum of all vote strengths is bigger then zero.",
        },
    };
}

IniSection diagnosticsSection()
{
    // Errors, warnings, connections, level loading and script messages are logged by default; the
    // switches for raw input, the single network layers, Lua object lifecycles and hosting
    // messages start off. A help text may contain a line break, as that of ServerFilter does, so
    // whoever writes the comment block has to split it into lines.
    return {
        .name = "Diagnostics",
        .introduction = {
            " Diagnostic entries can be used to enable or disable particular actions for debugging purposes.",
            " You probably can't use any of these settings to enhance your gameplay experience!",
        },
        .keys = {
            yesNoKey("DumpKeys", &S::dumpKeys, No, "Enable this to dump raw input to the screen (Yes/No)"),
            yesNoKey("LogConnectionProtocol", &S::logConnectionProtocol, No, "Log ConnectionProtocol events (Yes/No)"),
            yesNoKey("LogNetConnection", &S::logNetConnection, No, "Log NetConnectionEvents (Yes/No)"),
            yesNoKey("LogEventConnection", &S::logEventConnection, No, "Log EventConnection events (Yes/No)"),
            yesNoKey("LogGhostConnection", &S::logGhostConnection, No, "Log GhostConnection events (Yes/No)"),
            yesNoKey("LogNetInterface", &S::logNetInterface, No, "Log NetInterface events (Yes/No)"),
            yesNoKey("LogPlatform", &S::logPlatform, No, "Log Platform events (Yes/No)"),
            yesNoKey("LogNetBase", &S::logNetBase, No, "Log NetBase events (Yes/No)"),
            yesNoKey("LogUDP", &S::logUDP, No, "Log UDP events (Yes/No)"),
            yesNoKey("LogFatalError", &S::logFatalError, Yes, "Log fatal errors; should be left on (Yes/No)"),
            yesNoKey("LogError", &S::logError, Yes, "Log serious errors; should be left on (Yes/No)"),
            yesNoKey("LogWarning", &S::logWarning, Yes, "Log less serious errors (Yes/No)"),
            yesNoKey("LogConfigurationError", &S::logConfigurationError, Yes,
                "Log problems with configuration (Yes/No)"),
            yesNoKey("LogConnection", &S::logConnection, Yes,
                "High level logging connections with remote machines (Yes/No)"),
            yesNoKey("LogLevelLoaded", &S::logLevelLoaded, Yes, "Write a log entry when a level is loaded (Yes/No)"),
            yesNoKey("LogLevelError", &S::logLevelError, Yes, "Log errors and warnings about levels loaded (Yes/No)"),
            yesNoKey("LogLuaObjectLifecycle", &S::logLuaObjectLifecycle, No,
                "Creation and destruciton of lua objects (Yes/No)"),
            yesNoKey("LuaLevelGenerator", &S::luaLevelGenerator, Yes, "Messages from the LuaLevelGenerator (Yes/No)"),
            yesNoKey("LuaBotMessage", &S::luaBotMessage, Yes, "Message from a bot (Yes/No)"),
            yesNoKey("ServerFilter", &S::serverFilter, No,
                "For logging messages specific to hosting games (Yes/No)\n"
                "(Note: these messages will go to quarkblitz_server.log regardless of this setting) "),
        },
        .commentLayout = {},
    };
}

IniSection testingSection()
{
    // The layout names only two keys, so the help of the others follows after it in key order,
    // starting with WallFillColor. ClientPortNumber goes into a U16, which means that a number
    // above 65535 keeps only its low 16 bits.
    return {
        .name = "Testing",
        .introduction = {
            " These settings are here to enable/disable certain items for testing.  They are by their nature",
            " short lived, and may well be removed in the next version of Quarkblitz.",
        },
        .keys = {
            yesNoKey("NeverConnectDirect", &S::neverConnectDirect, No,
                "Never connect to pingable internet server directly; forces arranged connections via master"),
            colorKey("WallFillColor", &S::wallFillColor, Color(0.0f, 0.0f, 0.15f),
                "Color used locally for rendering wall fill (r,g,b), (values between 0 and 1)"),
            colorKey("WallOutlineColor", &S::wallOutlineColor, Color(0.0f, 0.0f, 1.0f),
                "Color used locally for rendering wall outlines (r,g,b), (values between 0 and 1)"),
            yesNoKey("OldGoalFlash", &S::oldGoalFlash, Yes),
            numberKey("ClientPortNumber", &S::clientPortNumber, 0,
                "Only helps when punching through firewall when using router's port forwarded for client port number"),
            yesNoKey("DisableScreenSaver", &S::disableScreenSaver, Yes,
                "Disable ScreenSaver from having no input from keyboard/mouse, useful when using joystick"),
        },
        .commentLayout = {
            " BurstGraphics - Select which graphic to use for bursts (1-5)",
            "NeverConnectDirect", "WallOutlineColor",
        },
    };
}

// clang-format on

IniSection updaterSection()
{
    // Filled by position, in the order name, introduction, keys, comment layout.
    return {"Updater",
            {" The Updater section contains entries that control how game updates are handled"},
            {useUpdaterKey("Enable or disable process that installs updates (WINDOWS ONLY)")},
            {}};
}

}  // namespace

// The reference stays valid until the program ends, so callers may keep references to sections and
// keys. Reading or writing a setting goes through the const closures and changes the given
// IniSettings, not the table.
const Vector<IniSection>& getIniSections()
{
    // Built on the first call, which the language makes safe against several threads arriving at
    // once. No row may create an IniSettings while this runs: its constructor calls
    // setUpDefaults(), which would come back here before the table is complete. Sections without
    // keys are listed too, so that their introduction exists and getIniSection() finds them.
    static const Vector<IniSection> sections = {
        hostSection(),
        {"Effects", {" Various visual effects"}, {}, {}},
        soundsSection(),
        generalSection(),
        {"EditorSettings", {" EditorSettings entries relate to items in the editor"}, {}, {}},
        diagnosticsSection(),
        updaterSection(),
        testingSection(),
    };
    return sections;
}

const IniSection& getIniSection(std::string_view name)
{
    const Vector<IniSection>& sections = getIniSections();
    // Compares the name member of each section with the given name, and the case has to match:
    // "sounds" does not find "Sounds".
    const IniSection* found = std::ranges::find(sections, name, &IniSection::name);
    // The search returns end() when nothing matches, so this has to come before the dereference.
    QOR_ASSERT(found != sections.end(), "No such INI section");
    return *found;
}

// Meant for a fresh IniSettings, as its constructor does it: the typed settings are added to the
// collection here, not reset. Fields without a row, such as pluginBindings and
// musicDisabledByCommandLine, keep their initial values.
void setUpDefaults(IniSettings& settings)
{
    addTypedSettings(settings.settings);
    // A default has to be a text that its own reader accepts. EffectsVolume, for example, has the
    // default "10", which its reader stores as 1.0; a text that the reader ignored would leave the
    // field as it was constructed.
    for (const IniSection& section : getIniSections())
        for (const IniKey& key : section.keys)
            key.read(settings, key.defaultText);
}

}  // namespace Vorn
