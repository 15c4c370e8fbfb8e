/*
 * Checks who may enter a server, what both ends learn of each other on the way in, and what is
 * left after a connection ends. Most tests set up the server first, then connect headless clients
 * and read the outcome from the client's termination record or from the server's player list.
 * Passwords, limits and bans are set through the shared settings, and bans go by network address.
 * Times are in milliseconds.
 */
#include "support/game/game_fixture.h"
#include "support/game/test_master.h"
#include "vorn/core/config/ban_list.h"
#include "vorn/game/protocol/game_net_interface.h"
#include "vorn/game/protocol/player_name.h"

namespace Vorn::Test {
namespace {

using enum TerminationReason;

class JoiningTest : public GameTest
{
protected:
    // The first assertion guards the reads of termination, which is filled in when a connection
    // fails. A failed ASSERT leaves only this helper, so the calling test carries on.
    void expectRefused(HeadlessClient& player, const std::string& password, TerminationReason reason)
    {
        ASSERT_FALSE(connect(player, password));
        EXPECT_EQ(player.termination->reason, reason);
        EXPECT_FALSE(player.termination->wasEstablished);
        EXPECT_EQ(player.getConnectionToServer(), nullptr);
    }

    BanList& bans() { return *settings().getBanList(); }
    static Qor::Address addressOf(const HeadlessClient& player)
    {
        return player.getNetInterface()->getFirstBoundInterfaceAddress();
    }
};

TEST(PlayerNameTest, IsCutThenTrimmedThenMadePrintable)
{
    EXPECT_EQ(cleanPlayerName("   Ann Lee   "), "Ann Lee");
    // The cut to 32 characters comes before the trim: two blanks and 30 letters survive the cut,
    // and the trim then leaves 30. Trimming first would give 32.
    EXPECT_EQ(cleanPlayerName("  " + std::string(38, 'a')), std::string(30, 'a'));
    // Only blanks are trimmed. The tab, both quotes, the byte 0xE9 and the line end each become an
    // X.
    EXPECT_EQ(cleanPlayerName("\t\"A\"\xE9\n"), "XXAXXX");
    EXPECT_EQ(cleanPlayerName("    "), "");
}

// Bob's hindrances pile up from the last one checked to the first. He is refused because the
// server is full, then as kicked although it is still full, then as banned although also kicked,
// and finally for his password although all the rest holds. Each new reason must therefore outrank
// those before it.
TEST_F(JoiningTest, RefusalsComeInTheOrderPasswordBanKickFull)
{
    settings().setServerPassword("Sesame", false);
    ini().maxPlayers = 2;
    host();
    joinAsHost("Host");
    // The password is "Sesame", so this also shows that case does not matter. Ann takes the second
    // and last place.
    ASSERT_TRUE(connect(addClient("Ann"), "sesame"));

    HeadlessClient& bob = addClient("Bob");
    ASSERT_FALSE(connect(bob, "Sesame"));
    EXPECT_EQ(bob.termination->reason, ReasonServerFull);

    bans().addToKickList(addressOf(bob));
    expectRefused(bob, "Sesame", ReasonKickedByAdmin);
    bans().addToBanList(addressOf(bob), 10);
    expectRefused(bob, "Sesame", ReasonBanned);
    expectRefused(bob, "wrong", ReasonNeedPassword);
    EXPECT_EQ(server().getPlayerCount(), 2);
}

TEST_F(JoiningTest, ClaimToBeAuthenticatedPassesNoBanWithoutAMaster)
{
    host();
    HeadlessClient& bob = addClient("Bob");
    bob.getLocalClientInfo()->setAuthenticated(true, 0, 0);
    // The last argument limits the ban to players who are not verified. With no master to check
    // his claim, Bob counts as one of them.
    bans().addToBanList(addressOf(bob), 10, true);

    expectRefused(bob, "", ReasonBanned);
}

TEST_F(JoiningTest, BanAppliesOnceAClaimCanNoLongerComeTrue)
{
    TestMaster& master = TestMaster::start(*this);
    host();
    master.waitFor(server());
    join("Ann");
    HeadlessClient& bob = addClient("Bob");
    bans().addToBanList(addressOf(bob), 10, true);

    // While the master can still confirm his claim, Bob is let in despite the ban. Each entry ends
    // that hope in its own way, and the ban must then throw him out within 30 seconds. Cutting the
    // link to the master stands last because a server without a master refuses such a claim at the
    // door.
    const std::function<void()> disappointments[] = {
        [] {},  // The master does not know him.
        [&] { bob.getConnectionToServer()->c2sRenameClient("Rob"); },
        [&] { server().getConnectionToMaster()->disconnect(ReasonSelfDisconnect, ""); },
    };
    for (const auto& disappoint : disappointments) {
        bob.getLocalClientInfo()->setAuthenticated(true, 0, 0);
        ASSERT_TRUE(connect(bob));

        disappoint();
        ASSERT_TRUE(stepUntil([&] { return bob.termination.has_value(); }, 30000));
        EXPECT_EQ(bob.termination->reason, ReasonBanned);
    }
}

TEST_F(JoiningTest, PasswordThatWorkedIsRememberedWithTheServer)
{
    settings().setServerPassword("Sesame", false);
    host();
    HeadlessClient& ann = addClient("Ann");
    expectRefused(ann, "wrong", ReasonNeedPassword);
    ASSERT_TRUE(connect(ann, "Sesame"));
    leave(ann);

    // The empty password works because the client falls back on the one that was accepted before.
    // The refused attempt must not leave a second entry for the same server.
    EXPECT_TRUE(connect(ann, ""));
    EXPECT_EQ(ann.getSettings()->getIniSettings()->recentForeignServers.size(), 1);
    EXPECT_FALSE(log().contains("Sesame"));
}

TEST_F(JoiningTest, PlayerCanJoinAgainAtOnceAfterAnyEnding)
{
    host();
    join("Bob");
    HeadlessClient& ann = join("Ann");

    const std::function<void()> endings[] = {
        [&] { ann.closeConnectionToGameServer(); },
        [&] {
            connection(ann).disconnect(ReasonIdle, "");
            ASSERT_TRUE(stepUntil([&] { return ann.termination.has_value(); }));
        },
        [&] {
            // A loss of 1 drops every packet, so neither end hears a goodbye and the connection
            // has to time out.
            setLink(ann, 1, 0);
            ASSERT_TRUE(stepUntil([&] { return ann.termination.has_value(); }, 120000));
        },
        [] {},
        [&] { ann.joinRemoteGame(serverAddress(), false); },
    };
    for (const auto& end : endings) {
        // Holding the old connection keeps its memory from being reused, so the comparison of
        // addresses below really tells a new connection from the old one.
        const RefPtr<GameConnection> stillHeld = ann.getConnectionToServer();
        end();

        ASSERT_TRUE(connect(ann)) << "ending " << &end - endings;
        ASSERT_TRUE(waitForShip(ann)) << "ending " << &end - endings;
        EXPECT_NE(ann.getConnectionToServer(), stillHeld.get());
        // Bob and one Ann. A third player would mean that her earlier connection was still
        // counted, which matters most for the endings where she connects again without leaving.
        EXPECT_EQ(server().getPlayerCount(), 2);
    }
}

TEST_F(JoiningTest, PauseDoesNotFollowThePlayerToTheNextGame)
{
    host();
    HeadlessClient& ann = join("Ann");
    ann.getConnectionToServer()->s2rSetSuspendGame(true);
    settle();
    ASSERT_TRUE(ann.isSuspended());

    leave(ann);
    EXPECT_FALSE(ann.isSuspended());
}

TEST_F(JoiningTest, HostingPlayerIsTheOwnerAndCannotBeThrownOut)
{
    host();
    HeadlessClient& ann = joinAsHost("Ann");
    EXPECT_TRUE(info(ann).isOwner());
    EXPECT_TRUE(ann.getLocalClientInfo()->isOwner());

    // The server refuses to kick the owner and tells her so, yet she can still leave by herself
    // below.
    connection(ann).disconnect(ReasonKickedByAdmin, "");
    settle();
    EXPECT_TRUE(ann.isConnectedToServer());
    EXPECT_TRUE(ann.wasTold("Can't kick hosting player"));

    leave(ann);
    EXPECT_TRUE(log().contains("Ann [Local Connection] quit [")) << log().text();
}

TEST_F(JoiningTest, SettingsOfBothEndsReachTheOther)
{
    settings().setHostName("Big Arena", false);
    ini().enableServerVoiceChat = false;
    ini().allowMapUpload = true;
    host();
    HeadlessClient& ann = addClient("Ann");
    // Ann is added without being connected so that her volume is set before the two ends exchange
    // settings.
    ann.getSettings()->getIniSettings()->voiceChatVolume = 0;
    ASSERT_TRUE(connect(ann));
    settle();

    const GameConnection& toServer = *ann.getConnectionToServer();
    EXPECT_EQ(toServer.getServerName(), "Big Arena");
    EXPECT_FALSE(toServer.isVoiceChatEnabled());
    EXPECT_TRUE(toServer.isOffered(GameConnection::LevelUploadAllowed));
    EXPECT_FALSE(toServer.isOffered(GameConnection::RecordingsOffered));
    // The same call answers for the opposite end on each side: the client's connection reports the
    // server's switch, and the server's connection reports that Ann's volume of 0 means no voice
    // chat.
    EXPECT_FALSE(connection(ann).isVoiceChatEnabled());
}

TEST_F(JoiningTest, ContactIsLostAfterTwoSilentSeconds)
{
    host();
    HeadlessClient& ann = join("Ann");
    setLink(ann, 1, 0);

    // The two steps bracket the limit of 2000: at 1900 contact still counts as held, at 2100 it is
    // lost.
    step(1900);
    EXPECT_FALSE(ann.getConnectionToServer()->isContactLost());
    step(200);
    EXPECT_TRUE(ann.getConnectionToServer()->isContactLost());
}

}  // namespace
}  // namespace Vorn::Test
