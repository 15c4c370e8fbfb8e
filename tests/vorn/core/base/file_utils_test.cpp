/*
 * Runs the file helpers against a real scratch folder and checks both their results and what is
 * left on disk. Besides plain files it uses links, pipes, folders and a device, where a careless
 * open would block or read without end. Failed writes are brought about with a process-wide limit
 * on file size, so those tests can check that the old contents survive.
 */
#include "vorn/core/base/file_utils.h"

#include "support/core/lonely_pipe.h"
#include "support/core/scratch_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vorn {
namespace {

namespace fs = std::filesystem;
using Names = Vector<std::string>;

/// While it lives, no file can grow beyond a few bytes.
class FullDisk
{
public:
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with an error instead.
    explicit FullDisk(rlim_t room = 4) : mOldHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &mOldLimit);
        // Only the soft limit is lowered. The hard one stays, since a process without privileges
        // could not raise it again in the destructor.
        const rlimit tiny = {room, mOldLimit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &tiny);
    }

    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &mOldLimit);
        std::signal(SIGXFSZ, mOldHandler);
    }

private:
    void (*mOldHandler)(int);
    rlimit mOldLimit = {};
};

class FileUtilsTest : public testing::Test
{
protected:
    // With no extensions given, files of every name are listed.
    Names list(const Names& extensions = {}) const
    {
        Names names;
        EXPECT_TRUE(getFilesFromFolder(mFolder.path(), names, extensions.data(), extensions.size()));
        return names;
    }

    Vorn::Test::ScratchFolder mFolder;
};

TEST_F(FileUtilsTest, PathsSplitAtEitherSeparatorAndJoinWithASlash)
{
    EXPECT_EQ(extractDirectory("a/b\\c.level"), "a/b");
    EXPECT_EQ(extractFilename("a\\b/c.level"), "c.level");
    // Without a separator or a dot, the whole name comes back, not an empty string.
    EXPECT_EQ(extractDirectory("bare"), "bare");
    EXPECT_EQ(extractExtension("bare"), "bare");
    EXPECT_EQ(stripExtension("a.b.level"), "a.b");
    EXPECT_FALSE(isPlainFilename("..\\up"));

    EXPECT_EQ(joinDir("a\\b", "c"), "a\\b/c");
    // The empty part is skipped and the slash already there is not doubled.
    EXPECT_EQ(joinDirWithSlash("a/", "", "c"), "a/c");
    // Both dots, the slash and each space become an underscore. Longer names are cut to 128
    // characters.
    EXPECT_EQ(toSafeFilename("../My level 2"), "___My_level_2");
    EXPECT_EQ(toSafeFilename(std::string(200, 'x')).size(), 128u);
}

TEST_F(FileUtilsTest, ListsAFolderSortedWithoutCase)
{
    for (const char* name : {"c.level", "B.LEVEL", "a.level", ".level", "level", "d.bot"})
        mFolder.write(name, "");

    // Neither .level nor level counts as having the extension, as a name must come before the dot.
    // The extension itself may be given with or without a dot and in either case.
    EXPECT_EQ(list({"level"}), (Names{"a.level", "B.LEVEL", "c.level"}));
    EXPECT_EQ(list({".BOT"}), Names{"d.bot"});
    EXPECT_EQ(list().size(), 6);

    Names names;
    EXPECT_FALSE(getFilesFromFolder(mFolder.path("missing"), names));
}

TEST_F(FileUtilsTest, ListsOnlyFilesAndTheLinksToThem)
{
    mFolder.write("a.level", "");
    mFolder.makeFolder("folder.level");
    ASSERT_EQ(mkfifo(mFolder.path("pipe.level").c_str(), 0600), 0);
    // A relative target is looked up from the link's own folder, so this link leads to the a.level
    // beside it.
    fs::create_symlink("a.level", mFolder.path("link.level"));
    fs::create_symlink("pipe.level", mFolder.path("to pipe.level"));
    fs::create_symlink("gone.level", mFolder.path("broken.level"));
    fs::create_symlink("/dev/zero", mFolder.path("zero.level"));

    EXPECT_EQ(list({"level"}), (Names{"a.level", "link.level"}));
}

TEST_F(FileUtilsTest, OpeningAPipeWithoutItsPeerDoesNotWait)
{
    {
        const Vorn::Test::LonelyPipe pipe(mFolder.path("unwritten"));
        // A plain open of a pipe for reading waits until a writer comes. The readers must return
        // empty instead, with no wait counted by the pipe.
        EXPECT_EQ(readFileStart(pipe.path(), 10), "");
        EXPECT_EQ(readFileBytes(pipe.path()), "");
        EXPECT_EQ(readFile(pipe.path()), "");
        EXPECT_EQ(pipe.waits(), 0);
    }
    {
        const Vorn::Test::LonelyPipe pipe(mFolder.path("unread"), Vorn::Test::LonelyPipe::MissingEnd::Reader);
        EXPECT_FALSE(writeFile(pipe.path(), "x"));
        EXPECT_EQ(pipe.waits(), 0);
    }
}

TEST_F(FileUtilsTest, APipeWhoseWriterIsThereIsReadToItsEnd)
{
    const std::string path = mFolder.path("written");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // Held so that the writer need not wait for the reader under test.
    const int heldReader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    std::atomic<bool> isOpen = false;
    std::thread writer([&] {
        const int handle = open(path.c_str(), O_WRONLY);
        isOpen = true;
        (void)!write(handle, "first\n", 6);
        // The pause lets the reader find the pipe empty while the writer still holds it. It has to
        // wait for more and stop only when the writer closes.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        (void)!write(handle, "second\n", 7);
        close(handle);
    });
    // Reading before the writer has opened its end could look like a pipe without a peer and give
    // an empty text.
    while (!isOpen)
        std::this_thread::yield();

    EXPECT_EQ(readFileBytes(path), "first\nsecond\n");
    writer.join();
    close(heldReader);
}

TEST_F(FileUtilsTest, MakesOneFolderAtATime)
{
    // The parent a does not exist yet, so nothing is made. A folder that is already there counts
    // as success.
    EXPECT_FALSE(ensureFolderExists(mFolder.path("a/b")));
    EXPECT_TRUE(ensureFolderExists(mFolder.path("a")));
    EXPECT_TRUE(ensureFolderExists(mFolder.path("a")));
    EXPECT_TRUE(isFolder(mFolder.path("a")));
}

TEST_F(FileUtilsTest, ReadingDropsExactlyOneByteOrderMark)
{
    const std::string mark = "\xEF\xBB\xBF";
    EXPECT_EQ(readFile(mFolder.write("file", mark + mark + "x\r\n")), mark + "x\r\n");
    // This character shares its first byte with the mark, so all three bytes must match before any
    // are dropped.
    EXPECT_EQ(readFile(mFolder.write("file", "\xEF\xBC\xA1")), "\xEF\xBC\xA1");
    EXPECT_EQ(readFile(mFolder.path()), "");
}

TEST_F(FileUtilsTest, WritesAppendsAndCopies)
{
    // Zero bytes show that the length counts and not a terminator.
    const std::string large(20000, '\0');
    const std::string path = mFolder.path("file");
    EXPECT_TRUE(writeFile(path, "gone", true));
    EXPECT_TRUE(writeFile(path, large));
    EXPECT_TRUE(writeFile(path, "end", true));
    EXPECT_TRUE(copyFileToDir(path, mFolder.makeFolder("copies")));
    EXPECT_EQ(mFolder.read("copies/file"), large + "end");
}

TEST_F(FileUtilsTest, ACopyNeverLosesWhatWasThere)
{
    const std::string path = mFolder.write("file", "precious");
    EXPECT_FALSE(copyFile(mFolder.path("missing"), path));
    EXPECT_FALSE(copyFile(mFolder.path(), path));
    // This is the same file under another spelling. Emptying the target before reading the source
    // would lose the contents.
    EXPECT_TRUE(copyFile(path, mFolder.path("./file")));
    EXPECT_EQ(mFolder.read("file"), "precious");
}

TEST_F(FileUtilsTest, AFullDiskIsReportedAndKeepsTheOldFile)
{
    const std::string path = mFolder.write("file", "precious");
    const std::string other = mFolder.write("other", "something new");

    bool anySucceeded = false;
    {
        const FullDisk fullDisk;
        // With room for 4 bytes all three fail, so || goes on to try each one.
        anySucceeded = writeFile(path, "something new") || copyFile(other, path) || writeFile(path, "more", true);
    }

    EXPECT_FALSE(anySucceeded);
    EXPECT_EQ(mFolder.read("file"), "precious");
    // The listing also shows that no temporary file stays behind.
    EXPECT_EQ(list(), (Names{"file", "other"}));

    // The disk fills up halfway through an append.
    {
        // The file has 8 bytes, so only 2 of the 4 appended ones fit below 10. They must be taken
        // back, and the file that was new must be gone.
        const FullDisk fullDisk(10);
        EXPECT_FALSE(writeFile(path, "more", true));
        EXPECT_FALSE(writeFile(mFolder.path("new"), std::string(20, 'x'), true));
    }
    EXPECT_EQ(mFolder.read("file"), "precious");
    EXPECT_EQ(list(), (Names{"file", "other"}));
}

TEST_F(FileUtilsTest, ReplacingFollowsLinksAndKeepsOrTightensTheMode)
{
    const std::string path = mFolder.write("file", "old");
    const std::string link = mFolder.path("link");
    fs::create_symlink(path, link);
    fs::permissions(path, fs::perms(0664));

    // The new text is read back from the target, so the link was followed and not just replaced.
    // The group's write permission must survive too.
    EXPECT_TRUE(replaceFile(link, "new"));
    EXPECT_EQ(mFolder.read("file"), "new");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0664));

    EXPECT_TRUE(replaceFile(path, "secret", FileAccess::OwnerOnly));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0600));
    EXPECT_FALSE(replaceFile(mFolder.makeFolder("folder"), "text"));
}

TEST_F(FileUtilsTest, PrintingThrowsWhenTheWriteFails)
{
    // A stream opened for reading only makes every write to it fail.
    FILE* readOnly = std::fopen(mFolder.write("file", "").c_str(), "r");
    EXPECT_THROW(printToFile(readOnly, "%d", 1), SaveException);
    std::fclose(readOnly);
}

}  // namespace
}  // namespace Vorn
