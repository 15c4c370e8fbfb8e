/*
 * Checks what happens around the installed program at start: telling a standalone install from a
 * shared one, filling the user's folder, adding default folder options, starting the updater and
 * migrating old settings. The fixture builds an installed folder and names a user folder inside
 * one ScratchFolder, so the tests work on real files. Migration is judged by loading the settings
 * again afterwards, which shows what reached the disk and not just what changed in memory.
 */
#include "vorn/core/config/installation.h"

#include "qor/base/platform.h"
#include "support/core/test_settings.h"
#include "support/qor/log_capture.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/config/ini_file.h"
#include "vorn/core/config/updates.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace Vorn::Test {
namespace {

class InstallationTest : public testing::Test
{
protected:
    /// The settings of the start that follows a migration from that build.
    GameSettingsPtr migrateFrom(const std::string& build, const std::string& moreLines, bool standalone = true)
    {
        // The extra lines continue [Settings] until they open a section of their own. Each call
        // overwrites the settings file, so one test can migrate several times.
        folder.write("quarkblitz.ini", "; old comment\n[Settings]\nVersion=" + build + "\n" + moreLines);
        migrateSettingsAfterUpdate(*loadSettings(folder), installation, standalone);
        return loadSettings(folder);
    }

    ScratchFolder folder;
    LogCapture log;
    // The folder has to be declared before this member, whose initialiser uses it. Only
    // "installed" is created; the user folder is just a path until something makes it.
    const Installation installation{folder.makeFolder("installed"), folder.path("home/share/Quarkblitz")};
};

TEST_F(InstallationTest, AMarkerOrAWritableSettingsFileMakesItStandalone)
{
    EXPECT_FALSE(installation.isStandaloneInstall());
    // The question must not answer itself: a test for write access that left a settings file
    // behind would make the next start standalone.
    EXPECT_FALSE(fileExists(folder.path("installed/quarkblitz.ini")));

    for (const std::string name : {"quarkblitz.ini", ".standalone", "standalone.txt"}) {
        const std::string path = folder.write("installed/" + name, "");
        EXPECT_TRUE(installation.isStandaloneInstall()) << name;
        // Removed again so that each name has to be sufficient alone.
        std::remove(path.c_str());
    }
}

TEST_F(InstallationTest, TheFirstRunCopiesAllThatCanBeCopied)
{
    // A folder among the levels is not copied, and it must not stop the files beside it from being
    // copied. Each file contains its own relative name, so a mixed-up copy would show.
    folder.makeFolder("installed/levels/a_folder");
    const char* const files[] = {"levels/b.level", "robots/r.bot", "music/m.ogg", "joystick_presets.ini"};
    for (const std::string name : files)
        folder.write("installed/" + name, name);

    installation.prepareUserDataFolder();

    for (const std::string name : files)
        EXPECT_EQ(folder.read("home/share/Quarkblitz/" + name), name);
    EXPECT_FALSE(fileExists(installation.userFolder + "/levels/a_folder"));
}

TEST_F(InstallationTest, DefaultFoldersGiveWayToOptionsAndDoNotBecomeLevelNames)
{
    Vector<std::string> args = {"-sfxdir", "sounds", "-levels", "a", "b"};
    installation.addDefaultFolderArgs(args);

    // The defaults go in front because the words after -levels are read as level names. The given
    // -sfxdir keeps its value and gets no second entry.
    EXPECT_EQ(args, (Vector<std::string>{"-rootdatadir", installation.userFolder, "-fontsdir",
                                         folder.path("installed/fonts"), "-sfxdir", "sounds", "-levels", "a", "b"}));
}

TEST_F(InstallationTest, TheUpdaterIsStartedInItsFolderWithTheBuildNumber)
{
    const GameSettingsPtr settings = loadSettings(folder);
    const auto launchError = [&] {
        log.clear();
        launchUpdaterIfEnabled(*settings, installation);
        return log.text();
    };

    // The three failures are met in turn: no folder, no program in it, and a program without
    // permission to run.
    EXPECT_NE(launchError().find("The specified path was not found"), std::string::npos);
    folder.makeFolder("installed/updater");
    EXPECT_NE(launchError().find("The specified file was not found"), std::string::npos);
    const std::string program = folder.write("installed/updater/qbup.exe", "#!/bin/sh\necho $1 >> calls\n");
    EXPECT_NE(launchError().find("denied access"), std::string::npos);

    settings->getIniSettings()->useUpdater = false;
    // The program still cannot be run at this point, so an empty log proves that no start was
    // attempted.
    EXPECT_EQ(launchError(), "");
    settings->getIniSettings()->useUpdater = true;
    chmod(program.c_str(), 0700);

    // The script appends its first argument to "calls" in its working directory, so the file turns
    // up beside the program only if it was started there. The first pass hands over the build
    // number 9517; ForceUpdate, set at the end of that pass, makes the second hand over 0.
    for (const std::string expected : {"9517\n", "9517\n0\n"}) {
        EXPECT_EQ(launchError(), "");
        // The updater runs on its own after the launch returns, so its output is awaited, for
        // 10,000 steps of a millisecond at most.
        for (S32 i = 0; i < 10'000 && folder.read("installed/updater/calls") != expected; ++i)
            Qor::sleepMilliseconds(1);
        EXPECT_EQ(folder.read("installed/updater/calls"), expected);
        settings->getCmdLineValues()[ParamId::ForceUpdate] = {"true"};
    }
}

TEST_F(InstallationTest, TheOldestSettingsGetEveryChangeAndKeepIt)
{
    const std::string obsolete[] = {folder.write("music/game.ogg", ""),
                                    folder.write("editor_plugins/item_select.lua", "")};
    folder.write("installed/levels/new.level", "new");
    folder.makeFolder("home/share/Quarkblitz");

    const GameSettingsPtr settings =
        migrateFrom("1000",
                    "MasterServerAddressList=IP:127.0.0.1:1\nConnectionSpeed=2\n"
                    "[Host]\nMaxBots=127\nBotsBalanceTeams=Yes\nBotsAlwaysBalanceTeams=No\n"
                    "[EditorPlugins]\nPlugin0=Ctrl+K|draw_arcs.lua|Mine\n",
                    false);

    const IniSettings& ini = *settings->getIniSettings();
    // MaxBots goes from 127 to 10 and the connection speed from 2 to 0, while the Yes of
    // BotsBalanceTeams lives on as addRobots.
    EXPECT_EQ(std::tie(ini.maxBots, ini.connectionSpeed, ini.addRobots), std::tuple(10, 0, true));
    EXPECT_EQ(ini.masterServerAddressList, DefaultMasterServerList);
    EXPECT_FALSE(settings->getShowInGameHelp());
    // The user's own key for draw_arcs.lua stays, and only the missing draw_stars.lua is added.
    EXPECT_EQ(ini.pluginBindings, (Vector<PluginBinding>{{"Ctrl+K", "draw_arcs.lua", "Mine"},
                                                         {"Ctrl+'", "draw_stars.lua", "Create polygon/star"}}));
    // "BalanceTeams" is part of both old key names, so one search covers the two.
    for (const char* gone : {"BalanceTeams", "old comment"})
        EXPECT_EQ(folder.read("quarkblitz.ini").find(gone), std::string::npos) << gone;
    for (const std::string& path : obsolete)
        EXPECT_FALSE(fileExists(path));
    EXPECT_EQ(folder.read("home/share/Quarkblitz/levels/new.level"), "new");
}

TEST_F(InstallationTest, AChangeAppliesOnlyBelowItsBuild)
{
    const std::string lines = "ConnectionSpeed=2\n[Host]\nBotsBalanceTeams=Yes\n";

    migrateFrom("9517", lines);
    // This has to be asked before the next migrations, whose messages go to the same log.
    EXPECT_FALSE(log.contains("Migrating"));
    EXPECT_FALSE(migrateFrom("9459", lines)->getIniSettings()->addRobots);

    // The bots change belongs to build 9459: version 9458 gets it and 9459 does not. The speed
    // stays 2 because its change is for older builds still.
    const GameSettingsPtr settings = migrateFrom("9458", lines);
    EXPECT_TRUE(settings->getIniSettings()->addRobots);
    EXPECT_EQ(settings->getIniSettings()->connectionSpeed, 2);
    EXPECT_FALSE(fileExists(installation.userFolder));
}

}  // namespace
}  // namespace Vorn::Test
