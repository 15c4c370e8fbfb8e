/*
 * Follows lobby chat between two clients that talk through a test master. Bob is headless and
 * speaks by calling his master connection directly, while the client under test is worked with
 * keys and typed text. The helpers settle after sending, so that a message has gone through the
 * master before it is checked. The link shows the master's view of this client, and the room holds
 * the conversation that the chat screen and the server browser share.
 */
#include "vorn/client/screens/chat_screen.h"

#include "support/client/client_fixture.h"
#include "support/game/test_master.h"
#include "vorn/client/hud/game_screen.h"
#include "vorn/client/screens/main_menu_screen.h"
#include "vorn/client/screens/query_servers_screen.h"

namespace Vorn::Test {
namespace {

class LobbyChatTest : public ClientTest
{
protected:
    /// Connects this client to the master, and lets Bob wait in the lobby.
    void meetBob()
    {
        TestMaster& master = TestMaster::start(*this);
        link = &master.waitFor(client());
        bob = &addClient("Bob");
        master.waitFor(*bob);
        bob->getConnectionToMaster()->c2mJoinGlobalChat();
        settle();
    }

    void bobSays(const char* text)
    {
        bob->getConnectionToMaster()->c2mSendChat(text);
        settle();
    }

    void pressLobbyKey()
    {
        press(keyFor(BindingName::OutOfGameChat));
        settle();
    }

    ChatRoom& room() { return client().getLobby(); }
    // Needs at least one line in the room, since the index is the count less one.
    const ChatMessage& lastLine() { return room().getMessage(room().getMessageCount() - 1); }

    TestMaster::Peer* link = nullptr;
    HeadlessClient* bob = nullptr;
};

TEST_F(LobbyChatTest, TwoPlayersTalkThroughTheMaster)
{
    meetBob();
    pressLobbyKey();
    ASSERT_TRUE(isCurrent<ChatUserInterface>());
    EXPECT_TRUE(room().isPlayerInChat("Bob"));

    // The percent sign must arrive as plain text, and the second line break, with nothing typed
    // before it, must send nothing: Bob gets one line.
    type("Anyone 100%s up for a game?\n\n");
    settle();
    ASSERT_EQ(bob->lobbyChat.size(), 1);
    EXPECT_EQ(bob->lobbyChat[0].sender, PlayerName);
    EXPECT_EQ(bob->lobbyChat[0].text, "Anyone 100%s up for a game?");
    EXPECT_EQ(room().getMessageCount(), 1u);

    bobSays("Always! Give me a minute to find a server with a decent ping, and then let us see whether you have "
            "learnt to use that shield since last time.");
    EXPECT_EQ(lastLine().from, "Bob");
    EXPECT_NE(lastLine().color, Colors::White);
    type("Bring it");
    screenshot("lobby_chat");

    bob->getConnectionToMaster()->c2mLeaveGlobalChat();
    settle();
    EXPECT_EQ(lastLine().message, "----- Player Bob left the conversation -----");
    EXPECT_FALSE(room().isPlayerInChat("Bob"));

    // The same key closes the screen again, and with it the client leaves the lobby.
    pressLobbyKey();
    EXPECT_TRUE(isCurrent<MainMenuUserInterface>());
    EXPECT_FALSE(link->isInLobby);
}

TEST_F(LobbyChatTest, TheBrowserSharesTheConversationAndStaysInTheLobby)
{
    meetBob();
    open<QueryServersUserInterface>();
    settle();
    type("hello\n");
    bobSays("hi");
    EXPECT_EQ(bob->lobbyChat.size(), 1);
    screenshot("browser_no_games");

    // The first press leaves the browser open with room for more than 20 rows, and the second
    // opens the chat screen over it.
    pressLobbyKey();
    EXPECT_GT(screen<QueryServersUserInterface>().rowsPerPage(), 20);
    pressLobbyKey();
    ASSERT_TRUE(isCurrent<ChatUserInterface>());
    EXPECT_EQ(render().countLit(Rect(0, 150, 800, 500)), 0) << "the browser shows through";

    // Going back to the browser keeps the client in the lobby, because the conversation goes on
    // there; leaving the browser ends it.
    press(InputCode::Escape);
    settle();
    EXPECT_TRUE(link->isInLobby);
    press(InputCode::Escape);
    settle();
    EXPECT_FALSE(link->isInLobby);
}

TEST_F(LobbyChatTest, MutingInTheBrowser)
{
    meetBob();
    open<QueryServersUserInterface>();
    settle();

    const std::pair<const char*, const char*> answers[] = {
        {"/mute\n", "USAGE: /mute <player name>"},
        {"/mute Eve\n", "PLAYER NOT FOUND"},
        {"/mute Bob\n", "PLAYER Bob MUTED"},
    };
    for (const auto& [line, answer] : answers) {
        type(line);
        EXPECT_EQ(lastLine().message, answer);
    }
    bobSays("spam");
    // Bob's line was not added, so the answer to the command is still the last.
    EXPECT_EQ(lastLine().message, "PLAYER Bob MUTED");

    // The command works as a switch: given a second time, it lets Bob be heard again.
    type("/mute Bob\n");
    bobSays("sorry");
    EXPECT_EQ(lastLine().message, "sorry");
    // Commands are answered on the spot and not sent on to Bob.
    EXPECT_TRUE(bob->lobbyChat.empty());
}

TEST_F(LobbyChatTest, APrivateLineReachesAPlayerInAGame)
{
    hostAndPlay();
    client().gotGlobalChatMessage("Bob", "psst %d", true);

    const auto& lines = client().getGameScreen()->getMessageArea().getServerMessages().getLines();
    ASSERT_GE(lines.size(), 2);
    // The private line takes two entries, a hint naming the key and then the text with its percent
    // sign untouched.
    EXPECT_EQ(lines[lines.size() - 2].text, "Private message from Bob: Press [F5] to enter chat mode");
    EXPECT_EQ(lines.back().text, "> psst %d");

    pressLobbyKey();
    type("unheard\n");
    // No master has been started here, yet the line still shows up in the sender's own room.
    EXPECT_EQ(lastLine().message, "unheard");
    screenshot("lobby_chat_no_master");
}

TEST_F(LobbyChatTest, WithoutAMasterTheLobbySaysWhetherOneIsNamed)
{
    // Over the empty conversation: the warning's first lines, and below them the room for one more
    constexpr Rect FirstLines(0, 200, 800, 290);
    constexpr Rect ThirdLine(0, 295, 800, 312);

    open<ChatUserInterface>().setDrawScreenBelow(false);
    const Picture noneNamed = screenshot("lobby_no_master_named");
    *settings().getMasterServerList() = {"IP:127.0.0.1:1"};
    const Picture unreachable = screenshot("lobby_master_unreachable");
    settings().getMasterServerList()->clear();

    EXPECT_GT(unreachable.countLit(FirstLines), 0);
    EXPECT_EQ(unreachable.countLit(ThirdLine), 0);
    // The first lines differ between the two cases, and a third appears only when no master is
    // named.
    EXPECT_NE(noneNamed.countLit(FirstLines), unreachable.countLit(FirstLines));
    EXPECT_GT(noneNamed.countLit(ThirdLine), 0) << "the way to name one";
}

TEST_F(LobbyChatTest, AFullConversationStaysInItsArea)
{
    meetBob();
    open<ChatUserInterface>().setDrawScreenBelow(false);
    // The texts grow by two letters each, up to 198, so the long ones must wrap to keep clear of
    // the strip from x 790.
    for (S32 i = 0; i < 100; ++i)
        client().gotGlobalChatMessage("Player " + std::to_string(i % 7), std::string(i * 2, 'm'), false);

    const Picture picture = screenshot("lobby_chat_full");
    EXPECT_GT(picture.count(lastLine().color), 0);
    EXPECT_EQ(picture.countLit(Rect(790, 75, 800, 517)), 0);
}

}  // namespace
}  // namespace Vorn::Test
