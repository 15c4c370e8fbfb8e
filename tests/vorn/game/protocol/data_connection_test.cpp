/*
 * Runs a hosted game and separate data connections that fetch level files from it or send files to
 * it. Each connection has a network interface of its own, which the fixture drives on every tick,
 * and a folder "own" that stands for the caller's side, while the server works in "levels". The
 * tests look at three things: how the connection ended, what the log says and what is left on
 * disk. A transfer that fails must leave the file at its destination as it was.
 */
#include "vorn/game/protocol/data_connection.h"

#include "support/game/game_fixture.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/game/protocol/game_net_interface.h"

namespace Vorn::Test {
namespace {

using Action = DataConnection::Action;

class DataConnectionTest : public GameTest
{
protected:
    DataConnectionTest()
    {
        ini().allowDataConnections = true;
        settings().setAdminPassword("Secret", false);
        host();
        mOwnFolders.levelDir = folder().makeFolder("own");
    }

    // Starts a transfer and returns once the connection is established or has ended, so the file
    // itself may still be on its way. The default password differs from the hosted one in case
    // only, which must not matter.
    RefPtr<DataConnection> begin(Action action, const std::string& name, const std::string& password = "sECRET")
    {
        const auto netInterface = Qor::makeRef<Qor::NetInterface>(Qor::Address("IP:127.0.0.1:0"));
        const auto connection = Qor::makeRef<DataConnection>(action, mOwnFolders, password, name, ResourceType::Level);
        connection->connect(netInterface, serverAddress());
        // Captures by value, so the tick handler holds its own references and both objects outlive
        // this call.
        onEachTick([=] {
            connection->getDataSender().sendNextLine();
            netInterface->checkIncomingPackets();
            netInterface->processConnections();
        });
        stepUntil([&] { return connection->isEstablished() || connection->hasEnded(); });
        return connection;
    }

    bool succeeds(const RefPtr<DataConnection>& connection)
    {
        EXPECT_TRUE(stepUntil([&] { return connection->hasEnded(); }, 15'000));
        return connection->hasSucceeded();
    }

    // Exactly MaxFileSize bytes: the three taken off come back as \r, \n and \xFF, which also show
    // that line ends and bytes above ASCII arrive unchanged. One more character makes it too big.
    const std::string largest = std::string(DataSender::MaxFileSize - 3, 'x') + "\r\n\xFF";

private:
    FolderManager mOwnFolders;
};

TEST_F(DataConnectionTest, TheLargestFileTravelsWholeAndASecondFetchMustWait)
{
    folder().write("levels/big.level", largest);
    const RefPtr<DataConnection> first = begin(Action::Fetch, "big");
    // Lets the first transfer get going, so that the second one finds the server busy.
    settle();

    EXPECT_FALSE(succeeds(begin(Action::Fetch, "level0.level")));
    EXPECT_TRUE(log().contains("Error sending file: Server is busy"));
    EXPECT_TRUE(succeeds(first));
    // The name was asked for without an extension: the server finds big.level, but the copy is
    // stored under the name as given. Comparing inside EXPECT_TRUE keeps a failure from printing
    // the whole file.
    EXPECT_TRUE(folder().read("own/big") == largest);
}

TEST_F(DataConnectionTest, ARefusedFetchSaysWhyAndLeavesTheOldFile)
{
    folder().write("levels/huge.level", largest + "!");
    // The length is given because the text would otherwise end at the zero byte.
    folder().write("levels/binary.level", std::string("a\0b", 3));
    folder().write("levels/empty.level", "");
    folder().makeFolder("levels/folder.level");

    const std::pair<std::string, std::string> refusals[] = {
        {"huge.level", "File huge.level is too big to send"},
        {"binary.level", "Could not open file binary.level"},
        {"empty.level", "Could not open file empty.level"},
        {"folder.level", "Could not"},
        {"quarkblitz.ini", "Could not find file quarkblitz.ini"},
        {"c:level0.level", "Could not find file c:level0.level"},
    };
    for (const auto& [name, message] : refusals) {
        // Each message must come from its own round, not from an earlier one.
        log().clear();
        folder().write("own/" + name, "old");
        EXPECT_FALSE(succeeds(begin(Action::Fetch, name)));
        EXPECT_TRUE(log().contains("Error sending file: " + message)) << log().text();
        EXPECT_EQ(folder().read("own/" + name), "old");
    }
}

TEST_F(DataConnectionTest, OnlyAnAdministratorOfAWillingServerIsServed)
{
    settings().setOwnerPassword("Boss", false);
    EXPECT_TRUE(succeeds(begin(Action::Fetch, "level0", "boss")));

    settings().setOwnerPassword("", false);
    EXPECT_FALSE(succeeds(begin(Action::Fetch, "level0", "")));
    EXPECT_TRUE(log().contains("Error sending file: Incorrect password"));

    // Changed while the server is running, so the setting has to be read for each connection and
    // not just at the start.
    ini().allowDataConnections = false;
    EXPECT_FALSE(succeeds(begin(Action::Fetch, "level0")));
    EXPECT_TRUE(log().contains("Data connections are disallowed on this server!"));
}

TEST_F(DataConnectionTest, AnUploadThatBreaksOffOrOverflowsLeavesTheOldFile)
{
    folder().write("own/big.level", largest);
    folder().write("levels/big.level", "old");

    const RefPtr<DataConnection> broken = begin(Action::Send, "big.level");
    step(1000);
    // Breaks off after a second, with the upload under way. The old file survives only if the
    // server does not touch it before the upload is whole.
    broken->disconnect(Qor::TerminationReason::ReasonSelfDisconnect, "");
    settle();
    EXPECT_EQ(folder().read("levels/big.level"), "old");

    const RefPtr<DataConnection> greedy = begin(Action::Send, "big.level");
    // Goes out ahead of the file's own lines. The file alone is already at the limit, so this
    // piece takes the total over it.
    greedy->s2rSendLine("one piece too many");
    EXPECT_FALSE(succeeds(greedy));
    EXPECT_EQ(folder().read("levels/big.level"), "old");
}

TEST_F(DataConnectionTest, AnUploadThatCannotBeStoredIsNotReportedAsDone)
{
    folder().write("own/new.level", std::string(20'000, 'x'));
    const RefPtr<DataConnection> upload = begin(Action::Send, "new.level");
    settle();
    // A folder now holds the name that the upload needs, and it appears only after the transfer
    // has begun. The failure therefore comes when the file is stored, and the sender has to hear
    // of it.
    folder().makeFolder("levels/new.level");

    EXPECT_FALSE(succeeds(upload));
    EXPECT_TRUE(log().contains("Error sending file: Problem writing to file"));
}

TEST_F(DataConnectionTest, CallsOutOfTurnAreIgnored)
{
    folder().write("levels/big.level", largest);
    folder().write("own/big.level", "private");
    const RefPtr<DataConnection> fetch = begin(Action::Fetch, "big.level");

    // Runs the handler directly, as if the server had given the go-ahead for an upload. This side
    // is fetching, so it must not start to send its own "private" file.
    fetch->s2cOkToSend_remote();
    EXPECT_TRUE(fetch->getDataSender().isDone());

    // A second request on the same connection, with a wrong password, must not disturb the fetch
    // that is already running.
    fetch->c2sSendOrRequestFile("wrong", U32(ResourceType::Level), false, "other.level");
    EXPECT_TRUE(succeeds(fetch));
}

}  // namespace
}  // namespace Vorn::Test
