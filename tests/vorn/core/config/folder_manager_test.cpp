/*
 * Checks how the data folders are worked out from the root folder, the command line and the INI
 * file, and how files are then searched for in them. The resolve helper runs the settings through
 * their startup steps and returns the finished FolderManager. The search tests use scratch folders
 * with real files, since the result depends on what exists on disk.
 */
#include "vorn/core/config/folder_manager.h"

#include "support/core/test_settings.h"
#include "vorn/core/config/cmd_line.h"

#include <gtest/gtest.h>

namespace Vorn::Test {

namespace {

// The steps depend on their order: the options must be read and the level folder of the INI file
// set before resolveDirs looks at them. The manager is returned as a copy, because the settings it
// belongs to end with this function.
FolderManager resolve(const Vector<std::string>& args, const std::string& iniLevelDir = "")
{
    GameSettings settings;
    readCmdLineParams(&settings, args);
    settings.getIniSettings()->levelDir = iniLevelDir;
    settings.resolveDirs();
    settings.applyCmdLineValues();
    return *settings.getFolderManager();
}

}  // namespace

TEST(FolderManagerTest, FoldersHangFromTheRootExceptSoundsAndFonts)
{
    const FolderManager bare = resolve({});
    EXPECT_EQ(bare.pluginDir, "editor_plugins");
    EXPECT_EQ(bare.iniDir, "");
    EXPECT_EQ(bare.statsDatabasePath, "stats");

    const FolderManager rooted = resolve({"-rootdatadir", "/srv/ga\\me"});
    EXPECT_EQ(rooted.robotDir, "/srv/ga\\me/robots");
    // The INI folder is a prefix for a file name, so it ends in a slash, and it is empty without a
    // root.
    EXPECT_EQ(rooted.iniDir, "/srv/ga\\me/");
    EXPECT_EQ(rooted.statsDatabasePath, "/srv/ga\\me/stats");
    EXPECT_EQ(rooted.sfxDir, "sfx");
    EXPECT_EQ(rooted.fontsDir, "fonts");
}

TEST(FolderManagerTest, EachFolderOptionIsTakenAsGiven)
{
    const std::pair<const char*, std::string FolderManager::*> options[] = {
        {"-logdir", &FolderManager::logDir},       {"-scriptsdir", &FolderManager::scriptsDir},
        {"-robotdir", &FolderManager::robotDir},   {"-screenshotdir", &FolderManager::screenshotDir},
        {"-sfxdir", &FolderManager::sfxDir},       {"-musicdir", &FolderManager::musicDir},
        {"-plugindir", &FolderManager::pluginDir}, {"-fontsdir", &FolderManager::fontsDir},
        {"-recorddir", &FolderManager::recordDir},
    };
    // The root is given too, to show that it is not put in front of a folder named by its own
    // option.
    for (const auto& [option, member] : options)
        EXPECT_EQ(resolve({"-rootdatadir", "/srv", option, "mine"}).*member, "mine") << option;
}

TEST(FolderManagerTest, TheLevelsFolderIsTheFirstThatExists)
{
    ScratchFolder folder;
    const std::string root = folder.makeFolder("root");
    const std::string ini = folder.makeFolder("ini");
    for (const char* name : {"root/levels/ctf", "root/ctf", "root/own", "ini/duel"})
        folder.makeFolder(name);

    // A level folder that exists as given wins over the root and the INI file.
    EXPECT_EQ(resolve({"-rootdatadir", root, "-leveldir", ini}).levelDir, ini);
    // Both root/levels/ctf and root/ctf exist, and the one under levels is tried first.
    EXPECT_EQ(resolve({"-rootdatadir", root, "-leveldir", "ctf"}, ini).levelDir, root + "/levels/ctf");
    EXPECT_EQ(resolve({"-rootdatadir", root, "-leveldir", "own"}, ini).levelDir, root + "/own");
    // With a root given, the INI folder is not searched: ini/duel exists, yet the result falls
    // back to the root's levels.
    EXPECT_EQ(resolve({"-rootdatadir", root, "-leveldir", "duel"}, ini).levelDir, root + "/levels");
    EXPECT_EQ(resolve({"-leveldir", "duel"}, ini).levelDir, ini + "/duel");
    // When no such folder exists, the INI folder itself is used.
    EXPECT_EQ(resolve({"-leveldir", "nowhere"}, ini).levelDir, ini);
}

TEST(FolderManagerTest, SearchesTryExtensionsBeforeFolders)
{
    ScratchFolder folder;
    for (const char* name : {"levels/maze.lua", "scripts/maze.levelgen", "levels/a.old.level", "levels/bare",
                             "robots/s.bot", "robots/s.lua"})
        folder.write(name, "");
    const FolderManager folders = resolve({"-rootdatadir", folder.path()});

    // The script in the second folder wins, because .levelgen is tried in both folders before
    // .lua. For findScriptFile .lua comes first, so the same name finds the other file.
    EXPECT_EQ(folders.findLevelGenScript("maze"), folder.path("scripts/maze.levelgen"));
    EXPECT_EQ(folders.findScriptFile("maze"), folder.path("levels/maze.lua"));
    EXPECT_EQ(folders.findBotFile("s"), folder.path("robots/s.bot"));
    EXPECT_EQ(folders.findBotFile("s.lua"), folder.path("robots/s.lua"));
    // The dot makes ".old" count as the extension, so .level is not added and a.old.level is not
    // found.
    EXPECT_EQ(folders.findLevelFile("a.old"), "");
    // The file exists, but a level without an extension is not looked up under its bare name.
    EXPECT_EQ(folders.findLevelFile("bare"), "");
}

TEST(FolderManagerTest, ScriptNamesCannotLeaveTheDataFolders)
{
    ScratchFolder folder;
    const std::string secret = folder.write("secret.ini", "");
    // These files make the forbidden names lead somewhere: on Linux a backslash is an ordinary
    // character, so the second is a real file in scripts, and the pack folders let "pack/../.."
    // resolve. A refusal therefore comes from the name and not from a missing file.
    for (const char* name : {"scripts/pack/a..b.lua", "scripts/..\\secret.ini", "robots/pack/x"})
        folder.write(name, "");
    FolderManager folders = resolve({"-rootdatadir", folder.path()});
    // An empty folder adds nothing in front of a name, so this also tries the absolute path with
    // no folder to hold it back.
    folders.levelDir.clear();

    for (const std::string& name :
         Vector<std::string>{"../secret.ini", "pack/../../secret.ini", "..\\secret.ini", "..", secret}) {
        EXPECT_EQ(folders.findLevelGenScript(name), "") << name;
        EXPECT_EQ(folders.findScriptFile(name), "") << name;
        EXPECT_EQ(folders.findBotFile(name), "") << name;
    }
    // Two dots within a file name are allowed; only ".." as a whole part of the path is refused.
    EXPECT_EQ(folders.findScriptFile("pack/a..b.lua"), folder.path("scripts/pack/a..b.lua"));
}

}  // namespace Vorn::Test
