/*
 * Drives hosting from the call that starts it until the server runs or hosting ends, with levels
 * from a folder or a string. The first fixture owns a client and hosts with that client's
 * settings; the second has none and hosts with the fixture's shared settings. After a successful
 * start, hostingLoadStep is called pass by pass while the phase kept by GameManager tells when
 * loading is over. The outcome is then read from the client, the log and the server game.
 */
#include "vorn/game/server/hosting.h"

#include "qor/base/log.h"
#include "qor/net/socket.h"
#include "support/game/game_fixture.h"
#include "support/qor/unnamed_file.h"
#include "vorn/game/rules/game_manager.h"

namespace Vorn::Test {
namespace {

class HostingTest : public GameTest
{
protected:
    bool start(const Vector<std::string>& fileNames)
    {
        return start(std::make_shared<FolderLevelSource>(fileNames, folder().path("levels")), false);
    }

    bool start(LevelSourcePtr source, bool testServer)
    {
        return startHosting(player.getSettingsPtr(), std::move(source), testServer, false);
    }

    /// The main loop's passes until the headers are read; false when hosting ends.
    bool finishLoading()
    {
        // The phase is checked before each step, so the step that completes loading is still
        // followed by one tick.
        while (GameManager::getHostingModePhase() != HostingModePhase::NotHosting) {
            if (!hostingLoadStep())
                return false;
            tick();
        }
        return true;
    }

    void SetUp() override
    {
        player.getSettings()->getFolderManager()->levelDir = folder().path("levels");
        // Port 0 lets the system pick a free port, so tests don't collide over a fixed one.
        hostAt("IP:127.0.0.1:0");
    }

    void hostAt(const std::string& address)
    {
        player.getSettings()->getCmdLineValues()[ParamId::HostAddress] = {address};
    }

    HeadlessClient& player = addClient("Ann");
};

TEST_F(HostingTest, HeadersAreReadOneAPassAndThenThePlayerJoinsAsOwner)
{
    folder().write("levels/a.level", OpenArena);
    folder().write("levels/b.level", "GameType 10 8\nLevelName Second\n");
    ASSERT_TRUE(start({"a.level", "gone.level", "b"}));
    EXPECT_TRUE(player.isLoadDisplayShown);

    // One step reads one header: Arena is known, while "gone.level" and "b" still wait.
    hostingLoadStep();
    EXPECT_EQ(player.loadedLevelNames, Vector<std::string>{"Arena"});

    ASSERT_TRUE(finishLoading());
    // The missing file leaves no name behind, and "b" was found as b.level though the list gives
    // no extension.
    EXPECT_EQ(player.loadedLevelNames, (Vector<std::string>{"Arena", "Second"}));
    EXPECT_TRUE(log().contains("Quarkblitz server started"));
    EXPECT_TRUE(log().contains("\tSecond [b]"));
    EXPECT_FALSE(player.isLoadDisplayShown);
    ASSERT_TRUE(waitForShip(player));
    EXPECT_TRUE(info(player).isOwner());
}

TEST_F(HostingTest, TheListOfTheLevelsAtTheStartIsLoggedWholeHoweverLong)
{
    // Some 90 KiB of list, more than the server log takes of a kind of line that play repeats.
    constexpr S32 LevelCount = 3000;
    // Declared before the consumer, so the file outlives the log that writes to it.
    UnnamedFile file;
    Qor::FileLogConsumer serverLog;
    serverLog.open(file.path(), "w");
    serverLog.setMessageTypes(Qor::ServerFilter);
    Vector<std::string> levels;
    for (S32 i = 0; i < LevelCount; ++i)
        levels.push_back("GameType 10 8\nLevelName Level number " + std::to_string(i) + "\nSpawn 0 0 0\n");

    hostLevels(levels);

    const std::string written = file.read();
    EXPECT_NE(written.find("\tLevel number 0 [level0.level]\n"), std::string::npos);
    EXPECT_NE(written.find("\tLevel number 2999 [level2999.level]\n"), std::string::npos);
    EXPECT_EQ(written.find("Lines like"), std::string::npos);
}

TEST_F(HostingTest, ATestGameNeedsNoLevelFolderAndLogsNoBanner)
{
    player.getSettings()->getFolderManager()->levelDir = "";
    // The && keeps finishLoading from running when the start itself has failed.
    ASSERT_TRUE(start(std::make_shared<StringLevelSource>(OpenArena), true) && finishLoading());

    EXPECT_TRUE(waitForShip(player));
    EXPECT_FALSE(log().contains("server started"));
}

TEST_F(HostingTest, WithoutLevelsThePlayerIsToldOnceAndNoServerIsLeft)
{
    // A missing file doesn't fail the start, because it is noticed later, while the headers are
    // read.
    EXPECT_TRUE(start({"gone.level"}));
    EXPECT_FALSE(finishLoading());
    // Another step after the failure must do nothing more: the single message box below shows that
    // the player isn't told twice.
    EXPECT_TRUE(hostingLoadStep());
    EXPECT_EQ(GameManager::getServerGame(), nullptr);
    ASSERT_EQ(player.messageBoxes.size(), 1);
    EXPECT_EQ(player.messageBoxes[0].title, "HOUSTON, WE HAVE A PROBLEM");
    EXPECT_TRUE(player.messageBoxes[0].lines[0].ends_with(folder().path("levels")));

    player.getSettings()->getFolderManager()->levelDir = "";
    // Without a level folder the start fails at once, before any loading step.
    EXPECT_FALSE(start({}));
    EXPECT_EQ(GameManager::getServerGame(), nullptr);
    EXPECT_TRUE(player.messageBoxes.back().lines[0].ends_with("<<Unresolvable>>"));
}

TEST_F(HostingTest, APlayerCanStillPlayWhenThePortIsTaken)
{
    // Holds its port until the test ends. The bound address is read back because port 0 names none
    // that hostAt could reuse.
    const Qor::Socket squatter(Qor::Address("IP:127.0.0.1:0"));
    const std::string address = squatter.getBoundAddress().toString();
    hostAt(address);

    ASSERT_TRUE(start(std::make_shared<StringLevelSource>(OpenArena), false) && finishLoading());
    EXPECT_TRUE(log().contains("Cannot accept players at the address " + address));
    EXPECT_TRUE(waitForShip(player));
}

class HostingAloneTest : public GameTest
{};

TEST_F(HostingAloneTest, AServerWithoutClientsReadsEveryHeaderAndStartsInOnePass)
{
    folder().write("levels/a.level", OpenArena);
    folder().write("levels/b.level", "GameType 10 8\nLevelName Second\n");
    settings().getCmdLineValues()[ParamId::HostAddress] = {"IP:127.0.0.1:0"};
    const auto source =
        std::make_shared<FolderLevelSource>(Vector<std::string>{"a.level", "gone.level", "b"}, folder().path("levels"));
    ASSERT_TRUE(startHosting(sharedSettings(), source, false, true));

    EXPECT_TRUE(hostingLoadStep());
    EXPECT_EQ(GameManager::getHostingModePhase(), HostingModePhase::NotHosting);
    // Three names were listed, but the missing one isn't counted.
    EXPECT_EQ(server().getLevelCount(), 2);
    EXPECT_EQ(server().getGameType()->getLevelName(), "Arena");
}

}  // namespace
}  // namespace Vorn::Test
