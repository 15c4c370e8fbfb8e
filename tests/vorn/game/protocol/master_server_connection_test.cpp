/*
 * Runs servers and clients against a test master to check registration, logins, server lists,
 * arranged connections, names and lobby news. The fixture starts the master before any test body
 * runs, so whatever is hosted or added later can find it. Its waitFor() returns the master's own
 * record of a link, which tests read to see what arrived and use to send calls the other way. Such
 * calls take effect only after time has been stepped, hence the settle() before most checks.
 */
#include "support/game/game_fixture.h"
#include "support/game/test_master.h"
#include "vorn/core/config/ban_list.h"
#include "vorn/game/protocol/game_net_interface.h"
#include "vorn/game/protocol/player_name.h"

namespace Vorn::Test {
namespace {

class MasterConnectionTest : public GameTest
{
protected:
    // The credentials must be in place before the wait, because they are what the client presents
    // when its link to the master comes up. A wrong password still returns a player, though one
    // who is not authenticated.
    HeadlessClient& logIn(const std::string& name, const std::string& password = "")
    {
        HeadlessClient& player = addClient(name);
        player.getSettings()->setLoginCredentials(name, password, false);
        master.waitFor(player);
        return player;
    }

    TestMaster& master = TestMaster::start(*this);
};

TEST_F(MasterConnectionTest, AServerRegistersAndReportsOnlyWhatChanges)
{
    settings().setHostName("Corner", false);
    settings().setHostDescr("Quiet place", false);
    // A reference to the master's live record, so the checks further down see later reports
    // without asking again.
    const TestMaster::Peer& listed = master.waitFor(host());

    EXPECT_EQ(listed.versions, (Vector<U32>{8, 38, 9517}));
    EXPECT_EQ(std::tie(listed.name, listed.description), std::tuple("Corner", "Quiet place"));
    EXPECT_EQ(std::tie(listed.levelName, listed.levelType), std::tuple("Arena", "Quarkmatch"));
    EXPECT_EQ(std::tie(listed.playerCount, listed.maxPlayers, listed.flags), std::tuple(0u, 127u, 2u));
    EXPECT_TRUE(log().contains("Server established connection with Master Server"));

    // With nothing changing for 50 seconds, the count must stay at the one report made after
    // registering. Ann's arrival is a change and must reach the master within 5 seconds.
    step(50'000);
    EXPECT_EQ(listed.statusReportCount, 1);

    join("Ann");
    step(5000);
    EXPECT_EQ(listed.playerCount, 1u);
}

TEST_F(MasterConnectionTest, APlayerLogsInFindsTheServerAndJoinsThroughTheMaster)
{
    master.accounts["Ann"] = "Pass Word";
    const TestMaster::Peer& listed = master.waitFor(host());
    // The case of the name is deliberately off: the login still succeeds, and the player takes
    // over the master's spelling "Ann".
    HeadlessClient& ann = logIn("aNN", "Pass Word");
    EXPECT_EQ(ann.motd, TestMaster::Motd);
    EXPECT_EQ(ann.getConnectionToMaster()->getMasterName(), TestMaster::Name);
    EXPECT_EQ(ann.getPlayerName(), "Ann");

    ann.getConnectionToMaster()->startServerQuery();
    settle();
    ASSERT_EQ(ann.serverLists.size(), 1);
    ASSERT_EQ(ann.serverLists[0].size(), 1);
    const Qor::Address address(ann.serverLists[0][0].address);

    ann.getNetInterface()->sendPing(address, ann.getLocalClientInfo()->getId());
    // The second argument asks for a connection arranged by the master instead of a direct one.
    ann.joinRemoteGame(address, true);
    ASSERT_TRUE(waitForShip(ann));
    settle();
    EXPECT_EQ(ann.pingAnswers[0].serverId, listed.id);
    // The length of 6 takes in the terminating zero, which is part of the data sent.
    EXPECT_EQ(master.waitFor(ann).lastConnectData, std::string("VORN!", 6));
    EXPECT_TRUE(log().contains("Accepting arranged connection from IP:127.0.0.2"));
    EXPECT_TRUE(info(ann).isAuthenticated());
    EXPECT_EQ(info(ann).getBadges(), TestMaster::Badges);
    EXPECT_FALSE(log().contains("Pass Word"));

    TestMaster::Peer& annsLink = master.waitFor(ann);
    const GameConnection* connection = ann.getConnectionToServer();
    // The master's acceptance is repeated with the serial of the request already served. It must
    // not replace the connection that is in use.
    annsLink.m2cArrangedConnectionAccepted(annsLink.lastRequestSerial, {address.toIPAddress()},
                                           Qor::makeRef<Qor::ByteBuffer>(48));
    settle();
    EXPECT_EQ(ann.getConnectionToServer(), connection);
}

TEST_F(MasterConnectionTest, TheGameOutlastsTheMasterAndFindsItAgain)
{
    // Copied as a number, since the master makes a new record with another id when the server
    // comes back.
    const S32 firstId = master.waitFor(host()).id;
    HeadlessClient& ann = join("Ann");

    master.isDown = true;
    // The loss is noticed only after a silence, so the wait allows up to two minutes.
    ASSERT_TRUE(stepUntil([&] { return !server().isConnectedToMaster(); }, 120'000));
    EXPECT_TRUE(flyTo(ann, {300, 0}));

    master.isDown = false;
    const TestMaster::Peer& listed = master.waitFor(server());
    EXPECT_NE(listed.id, firstId);
    // Nothing about the game has changed, but the new link knows none of it, so one report has to
    // be sent afresh.
    EXPECT_TRUE(stepUntil([&] { return listed.statusReportCount == 1; }, 25'000));
}

TEST_F(MasterConnectionTest, AVerifiedPlayerTakesHisNameFromWhoeverHasIt)
{
    master.accounts["Bob"] = "secret";
    master.waitFor(host());
    // Nobody has verified this Bob, so he has to give up the name, and gets a numbered one, once
    // the account's owner arrives.
    HeadlessClient& impostor = join("Bob");
    HeadlessClient& bob = logIn("Bob", "secret");

    ASSERT_TRUE(connect(bob));
    settle();
    EXPECT_STREQ(info(bob).getName().getString(), "Bob");
    EXPECT_STREQ(info(impostor).getName().getString(), "Bob.1");

    // A second client on the same account. The newer login wins: the earlier Bob is disconnected
    // and the name is free for this one.
    HeadlessClient& bobAgain = logIn("Bob", "secret");
    ASSERT_TRUE(connect(bobAgain));
    settle();
    ASSERT_TRUE(bob.termination);
    EXPECT_EQ(bob.termination->text, "Another login was detected");
    EXPECT_STREQ(info(bobAgain).getName().getString(), "Bob");
}

// Names as a master may spell them, and what the players see of them: line ends, escapes that a terminal obeys, broken
// characters and more than a name holds.
const std::pair<std::string, std::string> MastersSpellings[] = {
    {"Eve\r\nChat: Ann", "EveXXChat: Ann"},
    {"\x1b[32mGreen\x1b]2;title\x07", "X[32mGreenX]2;titleX"},
    {"Ren\xC3\xA9"
     "e\xE2\x82",
     "RenXXeXX"},
    {std::string(100, 'v'), std::string(32, 'v')},
};

// Line ends and tabs are allowed because a log contains them. Where char is signed, bytes from
// 0x80 up are negative and so count as unprintable too: 0xE9 becomes -23, which is below a blank.
bool holdsUnprintable(const std::string& text)
{
    return std::ranges::any_of(text, [](char c) { return (c < ' ' && c != '\n' && c != '\t') || c == '\x7f'; });
}

TEST_F(MasterConnectionTest, AVerifiedNameIsCleanedAsAnyPlayersName)
{
    TestMaster::Peer& serversLink = master.waitFor(host());
    HeadlessClient& ann = join("Ann");
    HeadlessClient& bob = join("Bob");
    // The master names a player by id, which stays the same while his name changes in every round
    // below.
    const Vector<U8> annsId = info(ann).getId().toVector();

    // Each offending byte becomes one X of its own, so the two bytes 0xC3 0xA9 give "XX". The last
    // spelling, 100 letters long, is cut to 32.
    for (const auto& [spelling, cleaned] : MastersSpellings) {
        SCOPED_TRACE(cleaned);
        serversLink.m2sSetAuthenticated_019(annsId, spelling, Master::NameVerified, 0, 0);
        settle();

        EXPECT_EQ(std::string(info(ann).getName().getString()), cleaned);
        EXPECT_TRUE(bob.findClientInfo(cleaned)) << "as Bob's scoreboard shows it";
        EXPECT_TRUE(ann.findClientInfo(cleaned)) << "as Ann's own scoreboard shows it";
    }
    // A name of nothing but blanks leaves the player with his own.
    serversLink.m2sSetAuthenticated_019(annsId, "   ", Master::NameVerified, 0, 0);
    // His own name is by now the result of the last round, 32 times the letter v.
    settle();
    EXPECT_EQ(std::string(info(ann).getName().getString()), std::string(32, 'v'));
    EXPECT_FALSE(holdsUnprintable(log().text())) << log().text();
}

TEST_F(MasterConnectionTest, NamesFromTheMasterReachAPlayerCleaned)
{
    master.waitFor(host());
    HeadlessClient& ann = logIn("Ann");
    TestMaster::Peer& annsLink = master.waitFor(ann);

    for (const auto& [spelling, cleaned] : MastersSpellings) {
        SCOPED_TRACE(cleaned);
        // Chat lines pile up, so they are cleared to leave one per round. The lobby's player list
        // needs no clearing because m2cPlayersInGlobalChat replaces it.
        ann.lobbyChat.clear();
        annsLink.m2cSetAuthenticated_019(Master::NameVerified, 0, 1, spelling);
        annsLink.m2cPlayersInGlobalChat({spelling});
        annsLink.m2cPlayerJoinedGlobalChat(spelling + "2");
        annsLink.m2cSendChat(spelling, false, "Hello");
        annsLink.m2cSendHighScores({"Wins"}, {spelling}, {"12"});
        settle();

        // What the player is saved under, and gives the servers he joins.
        EXPECT_EQ(ann.getPlayerName(), cleaned);
        EXPECT_EQ(ann.getLocalClientInfo()->getName().getString(), cleaned);
        // The lobby and the high scores.
        ASSERT_EQ(ann.lobbyPlayers.size(), 2);
        EXPECT_EQ(ann.lobbyPlayers[0], cleaned);
        // The suffix is added before cleaning. For the spelling of 100 letters the cut to 32
        // removes the "2" again, so both lobby entries read the same and must still be kept as
        // two.
        EXPECT_EQ(ann.lobbyPlayers[1], cleanPlayerName(spelling + "2"));
        ASSERT_EQ(ann.lobbyChat.size(), 1);
        EXPECT_EQ(ann.lobbyChat[0].sender, cleaned);
        EXPECT_EQ(ann.highScoreNames, Vector<std::string>{cleaned});
    }
}

TEST_F(MasterConnectionTest, ABanOnTheUnverifiedSparesAPlayerOnlyWhileHeKeepsHisVerifiedName)
{
    master.accounts["Bob"] = "secret";
    master.waitFor(host());
    join("Ann");
    HeadlessClient& bob = logIn("Bob", "secret");
    ASSERT_TRUE(connect(bob));
    settle();
    ASSERT_TRUE(info(bob).isAuthenticated());
    // The last argument makes the ban apply only to players who are not verified, which Bob is at
    // this moment.
    settings().getBanList()->addToBanList(info(bob).getConnection()->getNetAddress(), 10, true);

    server().getConnectionToMaster()->disconnect(TerminationReason::ReasonSelfDisconnect, "");
    settle();
    // A verification already given outlasts the link to the master. A claim that is still
    // unchecked does not.
    ASSERT_FALSE(bob.termination);

    // The verification belongs to the name, so a new name ends it and the ban takes hold.
    bob.getConnectionToServer()->c2sRenameClient("Rob");
    settle();
    ASSERT_TRUE(bob.termination);
    EXPECT_EQ(bob.termination->reason, TerminationReason::ReasonBanned);
}

TEST_F(MasterConnectionTest, AFalseClaimIsCheckedThreeTimesAndThenDropped)
{
    const TestMaster::Peer& listed = master.waitFor(host());
    HeadlessClient& liar = logIn("Bob", "guess");
    EXPECT_FALSE(liar.getLocalClientInfo()->isAuthenticated());
    // The login has failed, so the claim is set by hand to make the client assert to the server
    // what the master will not confirm.
    liar.getLocalClientInfo()->setAuthenticated(true, 0, 0);

    ASSERT_TRUE(connect(liar));
    // Long enough to show that the server stops at three requests. With no ban in force, the liar
    // stays in the game as an unverified player.
    step(50'000);
    EXPECT_EQ(listed.verificationRequestCount, 3);
    EXPECT_FALSE(info(liar).isAuthenticated());
}

TEST_F(MasterConnectionTest, AListComesInPiecesAndStalePiecesAreDropped)
{
    HeadlessClient& ann = logIn("Ann");
    TestMaster::Peer& link = master.waitFor(ann);
    const Qor::IPAddress first{0x7F000001, 1};
    const Qor::IPAddress second{0x7F000001, 2};

    // A piece of a list that is never finished. Cancelling moves the expected serial from 0 to 1,
    // so this piece must not turn up in the next list.
    link.m2cQueryServersResponse(0, {second});
    settle();
    ann.getConnectionToMaster()->cancelArrangedConnection();

    // Serial 0 is now stale. Of the pieces with serial 1, the one with two addresses but a single
    // id is dropped whole, and the empty one closes the list and hands it over. That leaves the
    // first address with id 0, as its piece carried none, and the second with id 7.
    link.m2cQueryServersResponse(0, {second});
    link.m2cQueryServersResponse(1, {first});
    link.m2cQueryServersResponse_019a(1, {first, second}, {5});
    link.m2cQueryServersResponse_019a(1, {second}, {7});
    link.m2cQueryServersResponse(1, {});
    settle();

    ASSERT_EQ(ann.serverLists.size(), 1);
    const Vector<ServerAddress>& list = ann.serverLists[0];
    ASSERT_EQ(list.size(), 2);
    EXPECT_TRUE(list[0].address == first && list[0].serverId == 0);
    EXPECT_TRUE(list[1].address == second && list[1].serverId == 7);
}

TEST_F(MasterConnectionTest, BadArrangementsAreRefusedOrIgnored)
{
    HeadlessClient& ann = logIn("Ann");
    HeadlessClient& bob = logIn("Bob");
    TestMaster::Peer& link = master.waitFor(ann);
    const Qor::Address bobsAddress = bob.getNetInterface()->getFirstBoundInterfaceAddress();

    // Each acceptance is flawed in one way: no address, 47 bytes of data instead of 48, and a
    // serial of 9 that was never given out. None may start a connection.
    link.m2cArrangedConnectionAccepted(0, {}, Qor::makeRef<Qor::ByteBuffer>(48));
    link.m2cArrangedConnectionAccepted(0, {bobsAddress.toIPAddress()}, Qor::makeRef<Qor::ByteBuffer>(47));
    link.m2cArrangedConnectionAccepted(9, {bobsAddress.toIPAddress()}, Qor::makeRef<Qor::ByteBuffer>(48));
    settle();
    EXPECT_EQ(ann.getConnectionToServer(), nullptr);

    // Bob is linked to the master as a player, not as a server, so the master turns the request
    // down.
    ann.joinRemoteGame(bobsAddress, true);
    settle();
    EXPECT_EQ(ann.arrangedConnectionRefusal, "Not a server");
}

TEST_F(MasterConnectionTest, LobbyNewsAndRatingsReachAClientAndLeaveAServerCold)
{
    master.waitFor(host());
    HeadlessClient& ann = logIn("Ann");
    ann.setLevelDatabaseId(7);
    server().setLevelDatabaseId(7);

    // Every link gets the same calls, the server's included. The server has no use for them and
    // must simply stay connected.
    for (TestMaster::Peer* peer : master.getPeers()) {
        peer->m2cPlayersInGlobalChat({"Bob", "Cid"});
        peer->m2cPlayerLeftGlobalChat("Bob");
        peer->m2cPlayerJoinedGlobalChat("Dee");
        peer->m2cSendChat("Dee", true, "Hello");
        peer->m2cSendUpdgradeStatus(true);
        peer->m2cSendHighScores({"Wins"}, {"Cid"}, {"12"});
        peer->m2cSendPlayerLevelRating(7, 0);
        peer->m2cSendPlayerLevelRating(8, 2);
        peer->m2cSendTotalLevelRating(7, 15);
        peer->m2cSendTotalLevelRating(7, Master::LevelNotInDatabase);
    }
    settle();

    EXPECT_EQ(ann.lobbyPlayers, (Vector<std::string>{"Cid", "Dee"}));
    // The flag sent with the chat line is true, yet the line arrives as not global, so the two
    // have opposite senses.
    EXPECT_TRUE(ann.lobbyChat.size() == 1 && ann.lobbyChat[0].text == "Hello" && !ann.lobbyChat[0].global);
    EXPECT_TRUE(ann.needsUpgrade);
    EXPECT_EQ(ann.highScoreNames, Vector<std::string>{"Cid"});
    // A player's rating travels one higher than its value, so the 0 sent arrives as -1. The rating
    // for level 8 is ignored because Ann has level 7 loaded.
    EXPECT_EQ(ann.playerLevelRating, -1);
    // The special value that follows the 15 only sets the unknown mark below. It must not be
    // stored as a rating.
    EXPECT_EQ(ann.totalLevelRating, 15);
    EXPECT_TRUE(ann.isLevelUnknownToDatabase);
    EXPECT_TRUE(server().isConnectedToMaster());
}

TEST_F(MasterConnectionTest, AnAnonymousVisitEndsWithTheMessageOfTheDay)
{
    HeadlessClient& ann = addClient("Ann");
    S32 callCount = 0;
    // The reference held here keeps the connection object alive after it has ended, so hasEnded()
    // can still be asked.
    const auto visit = Qor::makeRef<AnonymousMasterServerConnection>(&ann, [&](auto*) { ++callCount; });

    visit->connect(ann.getNetInterface(), master.getFirstBoundInterfaceAddress());
    ASSERT_TRUE(stepUntil([&] { return visit->hasEnded(); }));
    EXPECT_EQ(callCount, 1);
    EXPECT_EQ(ann.motd, TestMaster::Motd);
}

}  // namespace
}  // namespace Vorn::Test
