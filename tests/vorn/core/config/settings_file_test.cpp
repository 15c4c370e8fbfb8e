/*
 * Checks the main settings file over whole program starts: what a start reads, corrects, fills in
 * and writes back. Each start builds new GameSettings on the same ScratchFolder, so a second start
 * sees only what the first left on disk. Loading also writes the file, which is why many tests
 * read the text right after start without a save. Some results live in globals, such as the line
 * width and the quick chat tree, and outlast the settings object.
 */
#include "vorn/core/config/settings_file.h"

#include "support/core/test_settings.h"
#include "support/qor/log_capture.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/ban_list.h"
#include "vorn/core/config/ini_file.h"
#include "vorn/core/config/line_width.h"
#include "vorn/core/config/quick_chat.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Vorn::Test {

class SettingsFileTest : public testing::Test
{
protected:
    // The standard line width is static, and the cases that set LineWidth would otherwise change
    // it for later tests.
    ~SettingsFileTest() override { LineWidth::setStandard(LineWidth::Initial); }

    // Stands for a restart of the program. The arguments apply to this start only.
    GameSettingsPtr start(const Vector<std::string>& args = {}) const { return loadSettings(mFolder, args); }

    // Replaces the whole file, so settings from an earlier start in the same test are gone.
    GameSettingsPtr startWith(std::string_view text, const Vector<std::string>& args = {}) const
    {
        mFolder.write(MainIniFileName, text);
        return start(args);
    }

    std::string fileText() const { return mFolder.read(MainIniFileName); }

    // Parses the file from disk again, apart from the IniFile that the settings hold, so changes
    // that were never written do not show.
    IniFile file() const
    {
        IniFile ini;
        ini.parse(fileText());
        return ini;
    }

    // Gives the values in file order without their key names, for lists in which the names carry
    // no meaning.
    Vector<std::string> valuesOf(const char* section) const
    {
        Vector<std::string> values;
        file().getAllValues(section, values);
        return values;
    }

    ScratchFolder mFolder;
};

TEST_F(SettingsFileTest, FirstStartWritesEverySectionWithItsComments)
{
    start();

    struct Section
    {
        const char* name;
        S32 comments;
        S32 keys;
    };
    // Sections are compared by position, so this also fixes their order at the head of the file. A
    // new setting changes the counts of its section here.
    const Section expected[] = {
        {"Host", 31, 34},
        {"RecentForeignServers", 4, 0},
        {"LoadoutPresets", 6, 0},
        {"EditorPlugins", 10, 2},
        {"Connections", 4, 1},
        {"Effects", 3, 0},
        {"Sounds", 7, 4},
        {"Settings", 33, 30},
        {"EditorSettings", 4, 1},
        {"Diagnostics", 25, 20},
        {"Levels", 10, 0},
        {"LevelSkipList", 10, 0},
        {"Updater", 4, 1},
        {"Testing", 10, 6},
        {"SavedLevelChangePasswords", 3, 0},
        {"SavedAdminPasswords", 3, 0},
        {"SavedOwnerPasswords", 3, 0},
        {"SavedServerPasswords", 3, 0},
    };
    const IniFile ini = file();
    S32 index = 0;
    for (const Section& section : expected) {
        EXPECT_EQ(ini.getSectionName(index), section.name);
        EXPECT_EQ(ini.getSectionCommentCount(index), section.comments) << section.name;
        EXPECT_EQ(ini.getKeyCount(index), section.keys) << section.name;
        ++index;
    }
    // Key bindings and quick chat stand between the sections above and this one, so the last is
    // looked up from the end.
    EXPECT_EQ(ini.getSectionName(ini.getSectionCount() - 1), "ServerBanList");
    EXPECT_TRUE(fileText().starts_with(";Quarkblitz configuration file\n;====="));
    // The blanks at both ends belong to the comment and must be kept.
    EXPECT_EQ(ini.getSectionComment("Diagnostics", 23),
              "                (Note: these messages will go to quarkblitz_server.log regardless of this setting) ");
}

TEST_F(SettingsFileTest, FileSettlesAtTheSecondStartAndKeepsWhatIsNotOurs)
{
    // Holds a section, a key and comments that the program does not know, and two typed passwords
    // that the first start has to encrypt.
    startWith(";my header\n[Mod]\nColour=red\n[Host]\n;my note\nExtra=1\nAdminPassword=typed\n"
              "[SavedServerPasswords]\nArena=typed\n");
    start();
    const std::string settled = fileText();
    // A third start and a save must not change a byte. Passwords that are already encrypted, for
    // example, must not be encrypted anew.
    start()->save();

    EXPECT_EQ(fileText(), settled);
    EXPECT_TRUE(settled.starts_with(";my header\n\n[Mod]\nColour=red\n\n[Host]\n;my note\nExtra=1\n"));
}

TEST_F(SettingsFileTest, ValuesAreWrittenBackInTheirAcceptedForm)
{
    struct Case
    {
        const char* section;
        const char* key;
        const char* given;
        const char* accepted;
    };
    // Numbers are read from the front of the text: "30fps" gives 30, "+4.9" gives 4 and "many"
    // gives 0. Then the range is applied, and the outcome depends on the key. Volumes are limited,
    // so 15 becomes 10 and -3 becomes 0, whereas a MaxFPS of 0 falls back to 100. "fast" takes
    // both steps: first 0, then 100. Switches know only Yes and No, so "false" leaves UseUpdater
    // at its default Yes. A preset is respelled when it is complete; the one with two items stays
    // as typed.
    const Case cases[] = {
        {"Settings", "WindowXPos", "-40", "0"},
        {"Settings", "MaxFPS", "0", "100"},
        {"Settings", "WindowMode", "fullscreen", "Fullscreen"},
        {"Settings", "ControlMode", "RELATIVE", "Relative"},
        {"Settings", "EditorGridSize", "-1", "-1"},
        {"Settings", "WindowScalingFactor", "1.250", "1.25"},
        {"Settings", "WindowScalingFactor", "nan", "1"},
        {"Settings", "Version", "1200", "9517"},
        {"Settings", "QueryServerSortAscending", "5", "1"},
        {"Settings", "LineWidth", "8.0", "8.0"},
        {"Settings", "LineWidth", "3.0", "3"},
        {"EditorSettings", "ColorEntryMode", "RGBhex", "RGBHEX"},
        {"Sounds", "EffectsVolume", "7", "7"},
        {"Sounds", "MusicVolume", "15", "10"},
        {"Sounds", "VoiceChatVolume", "-3", "0"},
        {"Sounds", "SFXSet", "CLASSIC", "Classic"},
        {"Updater", "UseUpdater", "false", "Yes"},
        {"Updater", "UseUpdater", "NO", "No"},
        {"Host", "AllowTeamChanging", "true", "No"},
        {"Host", "MaxFPS", "30fps", "30"},
        {"Host", "MaxPlayers", "200", "200"},
        {"Host", "MaxBots", "many", "0"},
        {"Host", "VoteNoStrength", " -7 votes", "-7"},
        {"Host", "VoteNoStrength", "none", "0"},
        {"Host", "MaxFPS", "fast", "100"},
        {"Host", "AlertsVolume", "loud", "0"},
        {"Sounds", "EffectsVolume", "+4.9", "4"},
        {"Sounds", "MusicVolume", "-", "0"},
        {"Settings", "QueryServerSortAscending", "yes", "0"},
        {"Settings", "ConnectionSpeed", "--2", "0"},
        {"Testing", "WallFillColor", "0.2,0.3,0.4", "0.2 0.3 0.4"},
        {"Testing", "WallFillColor", "0.5", "0 0 0.15"},
        {"Testing", "ClientPortNumber", "70000", "4464"},
        {"Settings", "MasterServerAddressList",
         "master1.quarkblitz.invalid:25955,master2.quarkblitz.invalid:25955,IP:127.0.0.1:25955", ""},
        {"Settings", "MasterServerAddressList", "IP:127.0.0.1:25955", "IP:127.0.0.1:25955"},
        {"Connections", "AlwaysPingList", "IP:127.0.0.1:1 , IP:127.0.0.1:2", "IP:127.0.0.1:1,IP:127.0.0.1:2"},
        {"LoadoutPresets", "Preset1", "turbo , SHIELD,phaser,Bouncer,triple", "Turbo,Shield,Phaser,Bouncer,Triple"},
        {"LoadoutPresets", "Preset2", "Turbo, Shield", "Turbo, Shield"},
    };
    for (const Case& value : cases) {
        // Each case is a start with one key in the file, so no other setting can influence the
        // result.
        startWith(formatString("[%s]\n%s=%s\n", value.section, value.key, value.given));
        EXPECT_EQ(file().getValue(value.section, value.key), value.accepted) << value.key << "=" << value.given;
    }
}

TEST_F(SettingsFileTest, TheOldVersionIsKeptInMemoryForMigration)
{
    // The load has already written 9517 to the file, as the table above shows. Memory is then the
    // only place where migration can still find the old number.
    EXPECT_EQ(startWith("[Settings]\nVersion=1200\n")->getIniSettings()->version, 1200u);
}

TEST_F(SettingsFileTest, DamagedFilesLoadWithDefaultsForWhatIsDamaged)
{
    using namespace std::string_literals;
    struct Case
    {
        // A std::string and not a char pointer, because one of the texts contains zero bytes and
        // would end early.
        std::string text;
        S32 maxBots;  ///< a value that is no number reads as 0
    };
    // A byte order mark before the first heading, Windows line ends, a value of a million
    // characters, stray control and zero bytes, and files cut off within a value or a heading.
    // ServerName must survive them all. A MaxBots that is present but empty or no number gives 0;
    // where the key is missing, or its line holds a zero byte, the default 10 applies.
    const Case files[] = {
        {"\xEF\xBB\xBF[Host]\nServerName=Arena\n", 10},
        {"[Host]\r\nServerName=Arena\r\n", 10},
        {"[Host]\nServerName=Arena\nMaxBots=" + std::string(1000000, 'x') + "\n", 0},
        {"[Host]\n\x80\xff\0[\x01]\nMaxBots=3\0\x02\nServerName=Arena\n"s, 10},
        {"[Host]\nServerName=Arena\nMaxBots=", 0},
        {"[Host]\nServerName=Arena\n[Sou", 10},
    };
    for (const Case& damaged : files) {
        const GameSettingsPtr settings = startWith(damaged.text);
        EXPECT_EQ(settings->getHostName(), "Arena");
        EXPECT_EQ(settings->getIniSettings()->maxBots, damaged.maxBots);
        // Sections that the damaged text lacks must still be written with their defaults.
        EXPECT_EQ(file().getValue("Sounds", "SFXSet"), "Modern");
    }
}

TEST_F(SettingsFileTest, AnUnreadableFileIsReportedAndLeftAlone)
{
    LogCapture log;
    // A folder with the file's name is a simple way to make reading fail.
    const std::string path = mFolder.makeFolder(MainIniFileName);

    const GameSettingsPtr settings = start();
    EXPECT_TRUE(log.contains("Could not read " + path));
    EXPECT_EQ(settings->getHostName(), "Quarkblitz host");

    // Now writing would be possible, but these settings are only defaults, and saving them would
    // destroy a file that was never read.
    std::filesystem::remove(path);
    mFolder.write(MainIniFileName, "precious");
    EXPECT_FALSE(settings->save());
    EXPECT_TRUE(log.contains("Could not write " + path));
    EXPECT_EQ(fileText(), "precious");
}

TEST_F(SettingsFileTest, AFailedReloadChangesNoSetting)
{
    const GameSettingsPtr settings = start();
    // Changes that exist in memory only, so any reset to defaults or to the values on disk would
    // be seen.
    settings->setServerPassword("unsaved", true);
    settings->getIniSettings()->maxBots = 3;
    std::filesystem::remove(settings->getIniFile()->getPath());
    mFolder.makeFolder(MainIniFileName);

    EXPECT_FALSE(settings->load());

    EXPECT_EQ(settings->getServerPassword(), "unsaved");
    EXPECT_EQ(settings->getIniSettings()->maxBots, 3);
}

TEST_F(SettingsFileTest, LoadingAgainTakesInEditsAndDoublesNothing)
{
    // Two starts bring the file to its settled form, so that the comparison with the edited text
    // is not disturbed by other rewriting.
    start();
    const GameSettingsPtr settings = start();
    // The tree is global and not part of the settings, so a reload that forgot to clear it would
    // add every group a second time.
    const S32 quickChatSize = gQuickChatTree.size();
    std::string edited = replaceString(fileText(), "ServerName=Quarkblitz host", "ServerName=Arena");
    edited = replaceString(edited, "MasterServerAddressList=\n", "MasterServerAddressList=m1,m2\n");
    mFolder.write(MainIniFileName, edited);

    EXPECT_TRUE(settings->load());

    EXPECT_EQ(settings->getHostName(), "Arena");
    // The reload accepts the edits as they are and alters nothing else.
    EXPECT_EQ(fileText(), edited);
    // Two are the defaults; four would mean that the reload had appended to the list.
    EXPECT_EQ(settings->getIniSettings()->pluginBindings.size(), 2);
    EXPECT_EQ(*settings->getMasterServerList(), (Vector<std::string>{"m1", "m2"}));
    EXPECT_EQ(gQuickChatTree.size(), quickChatSize);
}

TEST_F(SettingsFileTest, NoMusicLastsForOneRun)
{
    EXPECT_EQ(start({"-nomusic"})->getIniSettings()->getMusicVolume(), 0);
    // The 0 from the option must not have been saved by the first start, or the music would stay
    // off.
    EXPECT_EQ(start()->getIniSettings()->getMusicVolume(), 1);
}

TEST_F(SettingsFileTest, RewrittenListsLeaveNoStaleKeys)
{
    LogCapture log;
    // List entries may have any key name. The caption "Snap | all" contains the character that
    // divides the fields, and the entry for r.lua has no caption at all.
    const GameSettingsPtr settings =
        startWith("[RecentForeignServers]\nMine=a\nServer7=b\n[EditorPlugins]\n"
                  "Plugin1=Ctrl+P|grid.lua|Snap | all\nPlugin2=Ctrl+Q|q.lua|Q\nOdd=Ctrl+R|r.lua\n");
    // The short entry is reported but still kept, as the list below shows.
    EXPECT_TRUE(log.contains("too few values (read: Ctrl+R|r.lua)"));
    EXPECT_EQ(valuesOf("RecentForeignServers"), (Vector<std::string>{"a", "b"}));

    settings->getIniSettings()->recentForeignServers = {"c"};
    settings->save();

    // The list shrank from two entries to one, so writing has to remove the old keys and not just
    // overwrite the first.
    EXPECT_EQ(valuesOf("RecentForeignServers"), Vector<std::string>{"c"});
    // The entry under Odd was last in the text and comes back first. In the caption the dividing |
    // is gone.
    EXPECT_EQ(valuesOf("EditorPlugins"),
              (Vector<std::string>{"Ctrl+R|r.lua", "Ctrl+P|grid.lua|Snap all", "Ctrl+Q|q.lua|Q"}));
}

TEST_F(SettingsFileTest, SkippedLevelsMatchInAnySpelling)
{
    for (const char* name : {"Foo.level", "bar.level", "Cat.level", "notes.txt"})
        mFolder.write(std::string("levels/") + name, "");

    const GameSettingsPtr settings = startWith("[LevelSkipList]\nMine=FOO.Level\n");
    // Only .level files count, and bar stands before Cat, so the order ignores letter case.
    EXPECT_EQ(settings->getLevelList(), (Vector<std::string>{"bar.level", "Cat.level"}));

    settings->addLevelToSkipList("Cat");
    // The skip list is on disk without a save. Names are kept in lower case and get the extension
    // if it was left out.
    EXPECT_EQ(valuesOf("LevelSkipList"), (Vector<std::string>{"foo.level", "cat.level"}));
    // Levels named on the command line keep their order and need not exist, as zed shows, but the
    // skip list still applies to them.
    EXPECT_EQ(start({"-levels", "foo", "zed", "bar"})->getLevelList(), (Vector<std::string>{"zed", "bar"}));

    start()->removeLevelFromSkipList("Foo.level");
    EXPECT_EQ(start()->getLevelList(), (Vector<std::string>{"bar.level", "Foo.level"}));
}

TEST_F(SettingsFileTest, BansNamesAndUserRecordsSurviveARestart)
{
    // The ban is by address, so further down it must also hold for a player with another name.
    const Qor::Address cheater("127.0.0.7:1234");
    const GameSettingsPtr first = start();
    first->updatePlayerName("Ann");
    first->getBanList()->addToBanList(cheater, 60);
    first->saveBanList();
    first->getUserSettings("Ann")->levelupItemsAlreadySeen[2] = true;
    // What a user has seen is kept apart from the main settings, in a file with a save call of its
    // own.
    saveUserSettings("Ann", first->getUserSettingsFile(), first.get());
    // A name given by option is for one run. Neither it nor its variant Guest.1 may replace the
    // stored Ann.
    start({"-name", "Guest"})->updatePlayerName("Guest.1");

    const GameSettingsPtr second = start();

    EXPECT_EQ(second->getPlayerName(), "Ann");
    EXPECT_TRUE(second->getBanList()->isBanned(cheater, "Bob", true));
    // Index 2 is the third of nine flags, hence the single Y in third place.
    EXPECT_EQ(boolArrayToYesNoString(second->getUserSettings("Ann")->levelupItemsAlreadySeen), "NNYNNNNNN");
}

}  // namespace Vorn::Test
