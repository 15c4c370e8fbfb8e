/*
 * Checks INI text on its way through parse, the getters and setters, and toText. The first tests
 * stay in memory and compare texts or values, one of them parsing its own output again. The last
 * two use real files in a ScratchFolder and check that a failed read or a failed write leaves the
 * user's file as it was.
 */
#include "vorn/core/config/ini_file.h"

#include "support/core/scratch_folder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

namespace Vorn::Test {

TEST(IniFileTest, ReadingAndWritingNormalisesTheText)
{
    struct Case
    {
        const char* read;
        const char* written;
    };
    // Comments come out with ; and before the keys of their section. Section names match in any
    // letter case: [HOST] continues [Host], and its X=3 replaces x=1 in place. Keys before the
    // first heading go to a section with an empty name. A heading without its ] is dropped, so k=v
    // joins the section before it.
    const Case cases[] = {
        {"#top\n[A]\n k = v;w#x=[y] \n;note\n", ";top\n\n[A]\n;note\nk=v;w#x=[y]\n\n"},
        {"[A]\na=\r\nb=1\r\nc= \nplain words\n\td=2", "[A]\nb=1\nc=\n\td=2\n\n"},
        {"[Host]\nx=1\ny=2\n[HOST] ;rest\nX=3\n", "[Host]\nx=3\ny=2\n\n"},
        {"[a]b]\nkey;x=1\n[open\nk=v\n", "[a]b]\n;x=1\nk=v\n\n"},
        {"k=v\n;late\n[A]\n", "[]\n;late\nk=v\n\n[A]\n\n"},
        {"[A]\nb=\r\r\nc=\r", "[A]\nb=\nc=\n\n"},
    };
    for (const Case& text : cases) {
        IniFile ini;
        ini.parse(text.read);
        EXPECT_EQ(ini.toText(), text.written);
    }
}

TEST(IniFileTest, TheDefaultStandsInForAbsentKeysOnly)
{
    IniFile ini;
    ini.parse("[Settings]\nWord=abc\nOne=1\nYes=YES\nNumber=12.5x\n");

    // A present value that is no number reads as 0, not as the default 7.
    EXPECT_EQ(ini.getValueInt("settings", "WORD", 7), 0);
    EXPECT_EQ(ini.getValueInt("Settings", "Absent", 7), 7);
    EXPECT_EQ(ini.getValueFloat("Settings", "Number"), 12.5f);
    EXPECT_FALSE(ini.getValueBool("Settings", "Yes", true));
    EXPECT_FALSE(ini.getValueYN("Settings", "One", true));
    EXPECT_TRUE(ini.getValueYN("Settings", "Yes"));
    // The four keys have the indices 0 to 3, so 4 is one past the end.
    EXPECT_EQ(ini.getValueByIndices(0, 4, "none"), "none");
    EXPECT_FALSE(ini.setValue("Other", "One", "2", false));
    EXPECT_EQ(ini.getSectionCount(), 1);

    ini.setCaseSensitive();
    EXPECT_FALSE(ini.hasKey("settings", "Word"));
}

TEST(IniFileTest, LineBreaksCannotInjectKeys)
{
    const std::string attack = "x\r\n[Host]\nOwnerPassword=mine";
    IniFile ini;
    ini.addHeaderComment(attack);
    ini.addSectionComment(attack, attack);
    ini.setValue("A", "two\nlines", "v");
    EXPECT_FALSE(ini.setValue("A", attack, "v"));
    ini.setValue("A", "Name", "old");
    ini.setValue("A", "Name", attack);

    IniFile reread;
    reread.parse(ini.toText());

    EXPECT_EQ(reread.findSection("Host"), IniFile::NotFound);
    EXPECT_EQ(reread.getValue("A", "two\nlines"), "v");
    // The CR and the LF each became a space, hence two blanks after x.
    EXPECT_EQ(reread.getValue("A", "Name"), "x  [Host] OwnerPassword=mine");
}

TEST(IniFileTest, AFileThatCouldNotBeReadIsNeverWritten)
{
    ScratchFolder folder;
    IniFile ini(folder.makeFolder("a.ini"));
    // A folder stands at the path, so reading fails, and the object has to remember that after a
    // real file takes its place.
    EXPECT_FALSE(ini.readFile());

    std::filesystem::remove(ini.getPath());
    folder.write("a.ini", "precious");

    EXPECT_FALSE(ini.writeFile());
    EXPECT_EQ(folder.read("a.ini"), "precious");
}

TEST(IniFileTest, AFullDiskLeavesTheOldFileWhole)
{
    ScratchFolder folder;
    IniFile ini(folder.write("a.ini", "[Old]\n"));
    ini.setValue("New", "Key", std::string(10000, 'x'));

    const auto writeWithLittleRoom = [&] {
        const rlimit limit{4096, 4096};
        // Past the size limit the system sends SIGXFSZ, which would end the process. Ignored, it
        // lets the write fail with an error that writeFile can report.
        std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limit);
        std::_Exit(ini.writeFile() ? 0 : 1);
    };

    EXPECT_EXIT(writeWithLittleRoom(), testing::ExitedWithCode(1), "");
    EXPECT_EQ(folder.read("a.ini"), "[Old]\n");
}

}  // namespace Vorn::Test
