/*
 * Checks that passwords are stored encrypted, with the key in a file beside the settings, and what
 * happens when key or value is damaged. Most tests play restarts: one GameSettings writes the
 * folder and the next loads it, so only what is on disk carries over. Text that a user typed into
 * the INI file is encrypted by the load itself.
 */
#include "vorn/core/config/password_vault.h"

#include "support/core/test_settings.h"
#include "vorn/core/config/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Vorn::Test {

namespace {

namespace fs = std::filesystem;

constexpr const char* KeyFileName = "quarkblitz.key";

}  // namespace

TEST(PasswordVaultTest, NoPasswordReachesAFileAndEachWorksAfterARestart)
{
    ScratchFolder folder;
    // These two are typed in by hand, so they cover the path from plain text in the file.
    folder.write(MainIniFileName, "[Host]\nOwnerPassword=secret-typed\n[SavedOwnerPasswords]\nArena=secret-owner\n");
    const GameSettingsPtr first = loadSettings(folder);
    first->setServerPassword("secret-join", true);
    // Blanks at the ends, ; and = all mean something in INI text and must come back unchanged.
    first->setAdminPassword(" secret; with=blanks ", true);
    // A password may look like a stored value. It must be encrypted like any other and not be
    // taken for one that already is.
    first->setLevelChangePassword("encrypted:secret", true);
    first->setLoginCredentials("Ann", "secret-login", true);
    first->setAutologin(true);
    first->saveServerPassword("Arena", "secret-server");
    first->saveAdminPassword("Arena", "secret-admin");
    first->saveLevelChangePassword("Arena", "secret-level");
    first->save();

    // All the passwords contain "secret", so one search per file finds any that leaked. The key
    // file is in this folder too and must be readable by its owner alone.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
        EXPECT_EQ(folder.read(entry.path().filename().string()).find("secret"), std::string::npos) << entry;
        EXPECT_EQ(entry.status().permissions(), fs::perms::owner_read | fs::perms::owner_write) << entry;
    }

    const GameSettingsPtr second = loadSettings(folder);
    EXPECT_EQ(second->getServerPassword(), "secret-join");
    EXPECT_EQ(second->getOwnerPassword(), "secret-typed");
    EXPECT_EQ(second->getAdminPassword(), " secret; with=blanks ");
    EXPECT_EQ(second->getLevelChangePassword(), "encrypted:secret");
    EXPECT_EQ(second->getPlayerPassword(), "secret-login");
    EXPECT_EQ(second->getIniSettings()->lastPassword, "secret-login");
    EXPECT_EQ(second->getSavedServerPassword("Arena"), "secret-server");
    EXPECT_EQ(second->getSavedOwnerPassword("Arena"), "secret-owner");
    EXPECT_EQ(second->getSavedAdminPassword("Arena"), "secret-admin");
    EXPECT_EQ(second->getSavedLevelChangePassword("Arena"), "secret-level");
}

TEST(PasswordVaultTest, WithoutItsKeyAServerStaysLockedAndNothingIsLost)
{
    // One key has a usable length but the wrong content, the other is too short to be a key.
    for (const std::string& wrongKey : {std::string(32, 'k'), std::string("cut short")}) {
        ScratchFolder folder;
        folder.write(MainIniFileName,
                     "[Host]\nServerPassword=open\n[Settings]\nPassword=mine\n[SavedAdminPasswords]\nArena=boss\n");
        // This first load creates the key file and replaces the three plain passwords by encrypted
        // ones.
        loadSettings(folder);
        const std::string key = folder.read(KeyFileName);
        folder.write(KeyFileName, wrongKey);

        const GameSettingsPtr locked = loadSettings(folder);
        // Saving while locked must keep the values that could not be read, or putting the key back
        // would recover nothing.
        locked->save();
        // An empty server password would let everybody in, so an unreadable one is replaced by a
        // text that differs with each load and that nobody can know.
        EXPECT_NE(locked->getServerPassword(), "");
        EXPECT_NE(locked->getServerPassword(), loadSettings(folder)->getServerPassword());
        // Three values cannot be read, but the user is told once.
        EXPECT_EQ(locked->getConfigurationErrors().size(), 1);
        EXPECT_EQ(locked->getPlayerPassword(), "");
        // The wrong key is left in place too; a new one is not written over it.
        EXPECT_EQ(folder.read(KeyFileName), wrongKey);

        folder.write(KeyFileName, key);
        const GameSettingsPtr restored = loadSettings(folder);
        EXPECT_EQ(restored->getServerPassword(), "open");
        EXPECT_EQ(restored->getPlayerPassword(), "mine");
        EXPECT_EQ(restored->getSavedAdminPassword("Arena"), "boss");
    }
}

TEST(PasswordVaultTest, ALostPasswordCanBeSetAgainOrCleared)
{
    ScratchFolder folder;
    // Neither text can be decrypted: the first has nothing after the prefix, the second has
    // characters that no stored value has.
    folder.write(MainIniFileName, "[Host]\nServerPassword=encrypted:\nAdminPassword=encrypted:!!\n");
    const GameSettingsPtr locked = loadSettings(folder);
    // Setting an empty password is a decision and replaces the unreadable value, unlike merely
    // saving, which keeps it.
    locked->setServerPassword("", true);
    locked->setAdminPassword("new", true);
    locked->save();

    const GameSettingsPtr mended = loadSettings(folder);

    EXPECT_EQ(mended->getServerPassword(), "");
    EXPECT_EQ(mended->getAdminPassword(), "new");
    EXPECT_TRUE(mended->getConfigurationErrors().empty());
}

TEST(PasswordVaultTest, AnAlteredValueIsRefused)
{
    PasswordVault vault;
    IniFile ini;
    vault.store(&ini, "A", "Key", "sesame-1");
    const std::string stored = ini.getValue("A", "Key");
    ASSERT_EQ(vault.reveal(stored), "sesame-1");

    // Starts behind the prefix and goes through each character, once changed and once as the point
    // where the text is cut off. Swapping A for B, and anything else for A, ensures that the
    // character really differs.
    for (std::size_t i = stored.find(':') + 1; i < stored.size(); ++i) {
        std::string altered = stored;
        altered[i] = altered[i] == 'A' ? 'B' : 'A';
        EXPECT_FALSE(vault.reveal(altered)) << i;
        EXPECT_FALSE(vault.reveal(stored.substr(0, i))) << i;
    }
}

TEST(PasswordVaultTest, AnyServerNameMakesOneKeyOfItsOwn)
{
    // Names that INI syntax would split, trim or take for a comment or heading. The three
    // spellings of "a" differ only in blanks and must remain three keys.
    const Vector<std::string> names = {"Plain 100% ]", "a=b", "a;b", "#1", "[x]",
                                       " a",           "a",   "a ",  "  ", "x\n[Host]\nMaxBots=99"};
    ScratchFolder folder;
    const GameSettingsPtr first = loadSettings(folder);
    // No save follows: each call must reach the disk by itself. The password repeats the name, so
    // two names sharing a key would be noticed.
    for (const std::string& name : names)
        first->saveAdminPassword(name, "for " + name);

    const GameSettingsPtr second = loadSettings(folder);

    EXPECT_EQ(second->getIniFile()->getKeyName("SavedAdminPasswords", 0), "Plain 100% ]");
    // Characters that a key cannot hold are written as % and their hexadecimal code, here 3D for
    // =.
    EXPECT_EQ(second->getIniFile()->getKeyName("SavedAdminPasswords", 1), "a%3Db");
    for (const std::string& name : names) {
        EXPECT_EQ(second->getSavedAdminPassword(name), "for " + name);
        second->forgetAdminPassword(name);
    }
    // Zero keys also means that no name left a second, differently spelt key behind.
    EXPECT_EQ(loadSettings(folder)->getIniFile()->getKeyCount("SavedAdminPasswords"), 0);
}

}  // namespace Vorn::Test
