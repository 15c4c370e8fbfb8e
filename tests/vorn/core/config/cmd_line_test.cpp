/*
 * Starts the settings from a known INI file plus a command line, and checks which of the two wins.
 * Words go through parseQuotedWords and readCmdLineParams into GameSettings, whose getters then
 * give the merged value. Directives such as -help are run afterwards by runCmdLineDirectives,
 * which either prints and exits or hands the directive to its caller. Cases that exit run as death
 * tests, in a process of their own.
 */
#include "vorn/core/config/cmd_line.h"

#include "support/core/test_settings.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/input_code_manager.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace Vorn::Test {

namespace {

// The texts are mostly "ini", so a failed check shows at once that a value came from the file and
// not from the command line.
constexpr const char* Ini = R"([Host]
ServerName=ini
ServerDescription=ini
ServerAddress=IP:Any:1
ServerPassword=ini
OwnerPassword=ini
AdminPassword=ini
LevelChangePassword=ini
MaxPlayers=20
[Settings]
Nickname=ini
Password=ini
WindowMode=Fullscreen-Stretch
WindowXPos=5
WindowScalingFactor=1.5
MasterServerAddressList=ini1,ini2
)";

GameSettingsPtr startWith(const char* commandLine)
{
    ScratchFolder folder;
    folder.write(MainIniFileName, Ini);
    return loadSettings(folder, parseQuotedWords(commandLine));
}

/// Death tests look at standard error only.
void runPrintingToStderr(const char* commandLine)
{
    // Standard output is sent to standard error for the rest of the process, which is harmless
    // only because the death test's child ends here.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    GameSettings settings;
    readCmdLineParams(&settings, parseQuotedWords(commandLine));
    runCmdLineDirectives(&settings);
}

}  // namespace

TEST(CmdLineTest, HostOptionsWinOverTheIni)
{
    const GameSettingsPtr settings =
        startWith("-dedicated -hostname A -hostname B -hostdescr C -hostaddr IP:Any:2 -maxplayers 12x "
                  "-serverpassword s -ownerpassword o -adminpassword a -levelchangepassword l");
    EXPECT_TRUE(settings->isDedicated());
    // The first of two equal options wins.
    EXPECT_EQ(settings->getHostName(), "A");
    EXPECT_EQ(settings->getHostDescr(), "C");
    EXPECT_EQ(settings->getHostAddress(), "IP:Any:2");
    // The number is read up to the first other character, so "12x" is 12.
    EXPECT_EQ(settings->getMaxPlayers(), 12u);
    EXPECT_EQ(settings->getServerPassword(), "s");
    EXPECT_EQ(settings->getOwnerPassword(), "o");
    EXPECT_EQ(settings->getAdminPassword(), "a");
    EXPECT_EQ(settings->getLevelChangePassword(), "l");
    // An option overrides the value without being written into the INI settings.
    EXPECT_EQ(settings->getIniSettings()->adminPassword, "ini");

    // The "no" options win over a password given on the same line, and they also blank the one
    // from the INI file. The owner's password is not affected.
    const GameSettingsPtr open = startWith("-adminpassword a -noadminpassword -nolevelchangepassword");
    EXPECT_EQ(open->getAdminPassword(), "");
    EXPECT_EQ(open->getLevelChangePassword(), "");
    EXPECT_EQ(open->getOwnerPassword(), "ini");
    EXPECT_EQ(open->getHostAddress(), "IP:Any:1");
    EXPECT_EQ(GameSettings().getHostAddress(), "IP:Any:28000");
}

TEST(CmdLineTest, PlayerOptionsWinOverTheIni)
{
    const GameSettingsPtr settings =
        startWith("-name Ann -password p -master m1,m2 -winpos 10 20 -winwidth 1600 -usestick 2 "
                  "-loss 0.25 -lag 2500 -stutter 30 -forceupdate");
    const IniSettings& ini = *settings->getIniSettings();
    EXPECT_EQ(settings->getPlayerName(), "Ann");
    EXPECT_EQ(settings->getPlayerPassword(), "p");
    EXPECT_EQ(*settings->getMasterServerList(), (Vector<std::string>{"m1", "m2"}));
    EXPECT_EQ(ini.windowXPos, 10);
    EXPECT_EQ(ini.windowYPos, 20);
    // The factor is the width divided by 800, so 1600 gives 2.
    EXPECT_EQ(ini.windowScalingFactor, 2);
    // The option counts joysticks from 1, the index from 0.
    EXPECT_EQ(InputCodeManager::getJoystickIndex(), 1);
    EXPECT_EQ(settings->getSimulatedLoss(), 0.25f);
    // The lag is limited to 1000, so 2500 does not get through.
    EXPECT_EQ(settings->getSimulatedLag(), 1000u);
    EXPECT_EQ(settings->getSimulatedStutter(), 30u);
    EXPECT_TRUE(settings->isForceUpdate());

    // Saving must keep the list from the INI file and not store the one given for this run.
    settings->saveMasterAddressListInIni();
    EXPECT_EQ(ini.masterServerAddressList, "ini1,ini2");
    // The joystick index is static and would otherwise carry over into later tests.
    InputCodeManager::setJoystickIndex(0);
}

TEST(CmdLineTest, TheFirstWindowModeInOrderOfRankWins)
{
    const auto modeFor = [](const char* commandLine) {
        return startWith(commandLine)->getIniSettings()->settings.getValueString("WindowMode");
    };
    EXPECT_EQ(modeFor(""), "Fullscreen-Stretch");
    // The order on the command line does not matter: Window goes before Fullscreen, and that
    // before Fullscreen-Stretch.
    EXPECT_EQ(modeFor("-fullscreen -window"), "Window");
    EXPECT_EQ(modeFor("-fullscreen-stretch -fullscreen"), "Fullscreen");
}

TEST(CmdLineTest, NumbersAreLimitedAndBadOnesKeepTheIniValue)
{
    EXPECT_EQ(startWith("-maxplayers 500")->getMaxPlayers(), 127u);
    EXPECT_EQ(startWith("-maxplayers many")->getMaxPlayers(), 20u);
    // A number too large to read is treated like a word, and not limited to 127 as 500 is.
    EXPECT_EQ(startWith("-maxplayers 99999999999999999999999")->getMaxPlayers(), 20u);
    // 80 / 800 would be 0.1, which is raised to the smallest factor.
    EXPECT_EQ(startWith("-winwidth 80")->getIniSettings()->windowScalingFactor, 0.15f);
    // This is 2 to the power 32 plus 1, which would wrap to a width of 1 in 32 bits. It is
    // refused, and the 1.5 of the INI file stays.
    EXPECT_EQ(startWith("-winwidth 4294967297")->getIniSettings()->windowScalingFactor, 1.5f);
}

TEST(CmdLineTest, LevelsAndPlaylistSwallowTheRest)
{
    const GameSettingsPtr levels = startWith("-levels a b -dedicated");
    // Even a word that looks like an option becomes a level name, so options have to come before
    // -levels.
    EXPECT_EQ(levels->getLevelList(), (Vector<std::string>{"a", "b", "-dedicated"}));
    EXPECT_FALSE(levels->isDedicated());

    const GameSettingsPtr playlist = startWith("-playlist list.txt -dedicated");
    EXPECT_EQ(playlist->getPlaylistFile(), "list.txt");
    EXPECT_FALSE(playlist->isDedicated());
}

TEST(CmdLineTest, ABadArgumentPrintsItsMessageAndExits)
{
    // Option names are matched with their case. The -20 begins with a dash and so does not count
    // as a value, which leaves -winpos one short.
    const std::pair<const char*, const char*> cases[] = {
        {"-Name Ann", "^Unknown cmd line parameter found: -Name\n$"},
        {"-window stray", "^Unknown cmd line parameter found: stray\n$"},
        {"-winpos 10 -20", "^You must specify the x and y position"},
        {"-playlist", "^You must specify a playlist file"},
        {"-getres a b c", "^Usage: quarkblitz getres"},
    };
    for (const auto& [commandLine, message] : cases)
        EXPECT_EXIT(runPrintingToStderr(commandLine), testing::ExitedWithCode(1), message);
}

TEST(CmdLineTest, CommandsThatNeedTheGameGoToTheCaller)
{
    EXPECT_FALSE(runCmdLineDirectives(startWith("-dedicated").get()));
    // One directive is returned, and -help does not get to print and exit first.
    EXPECT_EQ(runCmdLineDirectives(startWith("-help -rules").get()).value().id, ParamId::Rules);

    // The settings are a temporary that ends with this statement, so the directive is copied out
    // for the checks below.
    const CmdLineDirective send = runCmdLineDirectives(startWith("-rules -sendres host pw arena LEVEL").get()).value();
    EXPECT_EQ(send.id, ParamId::SendResource);
    EXPECT_EQ(send.args, (Vector<std::string>{"host", "pw", "arena", "LEVEL"}));
}

TEST(CmdLineTest, HelpIsPrintedInWrappedColumns)
{
    EXPECT_EXIT(runPrintingToStderr("-help"), testing::ExitedWithCode(0), "^\n\nPlayer-oriented options\n");

    // The descriptions line up behind the longest option, which has 19 characters here. A wrapped
    // line is indented by 23 spaces, those 19 and the 4 of " -- ".
    const std::string entries = "\t-winpos <int> <int> -- Specify x,y location of game window (note that this is the "
                                "position of the UL corner of the\n"
                                "\t                       game canvas, and does not account for the window frame)\n"
                                "\t-winwidth <int>     -- Specify width";
    EXPECT_NE(getCmdLineHelp().find(entries), std::string::npos) << getCmdLineHelp();
}

}  // namespace Vorn::Test
