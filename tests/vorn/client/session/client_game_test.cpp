/*
 * Runs a real client through hosting, joining, chatting, losing connections and failing to reach
 * the master, and checks what the player is left with. Some tests let a second client or the
 * server cause an event and settle until it has travelled; others call the client's handler
 * directly, as the network would. The outcome is read from the two message displays of the game
 * screen, from the message box or from the screen that is current. takeBox() also closes the box
 * it reads, so a second call tells whether another one was waiting.
 */
#include "vorn/client/session/client_game.h"

#include "qor/crypto/random.h"
#include "support/client/client_fixture.h"
#include "vorn/client/helpers/helper_manager.h"
#include "vorn/client/hud/game_screen.h"
#include "vorn/client/screens/diagnostic_screen.h"
#include "vorn/client/screens/error_message_screen.h"
#include "vorn/client/screens/game_menu_screen.h"
#include "vorn/client/screens/main_menu_screen.h"
#include "vorn/client/screens/name_entry_screen.h"
#include "vorn/client/screens/password_entry_screen.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/editor/editor_screen.h"
#include "vorn/game/items/engineer_deployer.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/protocol/master_refusal.h"
#include "vorn/game/rules/game_manager.h"
#include "vorn/game/ship/ship.h"
#include "vorn/game/terrain/teleporter.h"

namespace Vorn::Test {
namespace {

using enum Qor::TerminationReason;

// Ends each line with a line break, so that one string comparison covers the text, the number and
// the order of the lines.
std::string toText(const ChatMessageDisplayer& displayer)
{
    std::string text;
    for (const ChatMessageDisplayer::ColorString& line : displayer.getLines())
        text += line.text + "\n";
    return text;
}

class ClientGameTest : public ClientTest
{
protected:
    MessageArea& messageArea() const { return client().getGameScreen()->getMessageArea(); }
    std::string chat() const { return toText(messageArea().getChat()); }
    std::string messages() const { return toText(messageArea().getServerMessages()); }

    /// Closes the message box and returns its text; "none" when there is no box.
    std::string takeBox()
    {
        if (!isCurrent<ErrorMessageUserInterface>())
            return "none";

        // The text is copied before Escape, because afterwards the box is no longer the current
        // screen.
        const std::string text = screen<ErrorMessageUserInterface>().getMessage();
        press(InputCode::Escape);
        return text;
    }
};

TEST(ExpLevelTest, RisesAtEachThreshold)
{
    // The pairs sit on both sides of a threshold: 19 games are still level 1 and 20 are level 2,
    // just as 1999 gives 7 and 2000 gives 8.
    for (const auto& [games, level] : {std::pair(0, 1), {19, 1}, {20, 2}, {1999, 7}, {2000, 8}, {4999, 8}, {5000, 9}})
        EXPECT_EQ(ClientGame::getExpLevel(games), level) << games;
}

TEST_F(ClientGameTest, StandsStillWhileLevelsAreReadForHosting)
{
    const U32 before = client().getCurrentTime();
    GameManager::setHostingModePhase(HostingModePhase::LoadingLevels);
    client().idle(100);
    // The phase is shared by the whole program, so it is put back before the check, whatever that
    // finds.
    GameManager::setHostingModePhase(HostingModePhase::NotHosting);
    EXPECT_EQ(client().getCurrentTime(), before);
}

TEST_F(ClientGameTest, StartWithoutANameDrawsTheRandomsOfTheLastName)
{
    // The name last used seeds the randoms once more at the end of the start, as an entered name would.
    ini().settings.setValue<std::string>("LastName", "Ann");
    Vector<U32> draws;
    // The first start gets its name from the command line and the second gets none, leaving it to
    // fall back on the last name.
    for (const char* name : {"Ann", ""}) {
        settings().getCmdLineValues()[ParamId::Name] = {name};
        settings().applyCmdLineValues();
        constexpr std::string_view Seed = "start";
        // Both rounds begin from the same seed, so the first number drawn after the start differs
        // if one start drew or mixed in anything the other did not.
        Qor::Random::initialize(Seed.data(), Seed.size());
        restartClient();
        draws.push_back(Qor::Random::readU32());
    }

    // Without this the equal draws would prove nothing, since the second start might have had a
    // name after all.
    ASSERT_TRUE(settings().isPlayerNameUnset());
    EXPECT_EQ(draws[0], draws[1]);
}

TEST_F(ClientGameTest, SuspendedGameKeepsItsClockAndConnectionButSendsAndMovesNothing)
{
    hostAndPlay();
    // This is the ship as the client itself holds it, while ship(client()) is looked up by the
    // fixture; both have to stand still.
    const Ship& ownShip = *client().getLocalPlayerShip();
    const Point start = ownShip.getPos();
    GameConnection& connection = *client().getConnectionToServer();

    client().setGameSuspended(true);
    // The clock is read after the pause begins, so the 500 ms for which the key is held must show
    // up in it in full.
    const U32 clock = client().getCurrentTime();
    hold(keyFor(BindingName::ShipRight), 500);

    EXPECT_EQ(ownShip.getPos(), start);
    EXPECT_EQ(ship(client()).getPos(), start);
    // The server has acknowledged the moves sent before the pause, and heard of no others.
    EXPECT_EQ(connection.getPendingMoveCount(), 0);
    EXPECT_GE(client().getCurrentTime(), clock + 500);

    client().setGameSuspended(false);
    // The same key held for the same time now moves the ship by more than 50, which shows that it
    // was the pause that held it still before.
    hold(keyFor(BindingName::ShipRight), 500);
    EXPECT_GT(ownShip.getPos().x, start.x + 50);
    EXPECT_GT(ship(client()).getPos().x, start.x + 50);
}

TEST_F(ClientGameTest, MutingHidesChatButNotPrivateMessages)
{
    hostAndPlay();
    // Calls on the game type of Bob's client go to the server in his name.
    GameType& bob = *join("Bob").getGameType();

    // Holds a printf conversion, which has to come out as plain text. It is sent before the
    // muting, so it stays in the chat.
    bob.c2sSendChat(true, "100%n sure");
    settle();
    client().addToMuteList("Bob");
    bob.c2sSendChat(true, "unheard");
    bob.c2sSendChatPM(PlayerName, "psst");
    settle();
    client().getGameType()->c2sSendChatPM("Bob", "what");
    settle();
    // A message from the player to himself carries neither "from" nor "to". The next one is
    // between two others and must leave no line.
    client().gotChatPM(PlayerName, PlayerName, "note");
    client().gotChatPM("Ann", "Bob", "not for me");

    EXPECT_EQ(chat(), "Bob: 100%n sure\nfrom Bob: psst\nto Bob: what\nTester: note\n");
}

TEST_F(ClientGameTest, PrivateMessageReachesAPlayerWhoseNameWasTaken)
{
    host();
    // The namesake comes first and keeps the plain name, so the client under test is given
    // "Tester.0" by the server. It has to know itself by that name, not by the one it asked for.
    HeadlessClient& namesake = join(PlayerName);
    playAsGuest();

    namesake.getGameType()->c2sSendChatPM("Tester.0", "hello");
    settle();
    EXPECT_EQ(chat(), "from Tester: hello\n");
}

TEST_F(ClientGameTest, TellsOnceOfEachArrivalAndDeparture)
{
    hostAndPlay();
    messageArea().clear();
    leave(join("Bob"));
    settle();
    // The text is shown as it stands, although it looks like a format string.
    client().getConnectionToServer()->s2cDisplayErrorMessage_remote("%n%s");

    const std::string text = messages();
    EXPECT_TRUE(text.starts_with("Bob joined the game.\n")) << text;
    EXPECT_TRUE(text.ends_with("Bob left the game.\n%n%s\n")) << text;
    // The first and the last find agree only if the departure is told a single time.
    EXPECT_EQ(text.find("Bob left"), text.rfind("Bob left")) << text;
}

TEST_F(ClientGameTest, NameInAnotherCaseIsAcceptedOnlyWhenItCanMeanJustOnePlayer)
{
    hostAndPlay();
    join("Bob");
    std::string name = "bob";
    // checkName() takes the name by reference and puts the player's own spelling in place of the
    // typed one.
    EXPECT_TRUE(client().checkName(name));
    EXPECT_EQ(name, "Bob");

    // Now "Bob" and "BOB" are both in the game. The exact spelling is still accepted, but "bob"
    // could mean either and is refused.
    client().getLocalRemoteClientInfo()->setName("BOB");
    EXPECT_TRUE(client().checkName(name));
    name = "bob";
    EXPECT_FALSE(client().checkName(name));
}

TEST_F(ClientGameTest, PermissionsReplyGoesToTheGameMenuWhenThatIsOpen)
{
    hostAndPlay();
    // With no menu open, the reply lands among the server messages.
    client().gotWrongPassword();
    EXPECT_TRUE(messages().ends_with("Incorrect password\n"));

    press(InputCode::Escape);
    client().gotPermissionsReply(ClientRole::LevelChanger);
    EXPECT_EQ(screen<GameMenuUserInterface>().getSubtitle(), "You've been granted permission to change levels");
}

TEST_F(ClientGameTest, EngineerHelperStaysForATeleportersExitAndGoesFromBeneathTheChatLine)
{
    hostAndPlay();
    HelperManager& helpers = client().getGameScreen()->getHelperManager();
    helpers.openHelper(EngineerHelperType);

    // An entrance still needs its exit, so the helper has to stay open for it.
    client().gotEngineerResponseEvent(EngineeredTeleporterEntrance);
    client().gotEngineerResponseEvent(EngineeredItemCount);
    EXPECT_TRUE(helpers.isHelperActive(EngineerHelperType));

    // The chat line now lies on top, so the exit has to take away a helper that is not the
    // uppermost one.
    helpers.activateChatHelper(ChatType::TeamChat);
    client().gotEngineerResponseEvent(EngineeredTeleporterExit);
    EXPECT_TRUE(helpers.isHelperActive(ChatHelperType));
    press(InputCode::Escape);
    // One Escape closes the chat line. Had the engineer helper survived beneath it, one would
    // still be active here.
    EXPECT_FALSE(helpers.isHelperActive());
}

TEST_F(ClientGameTest, AJoiningPlayerSeesABigTeleporterWithAllItsDestinations)
{
    // Plain level lines with one entrance, far more than one update holds.
    std::string lines;
    for (S32 i = 0; i < 150; ++i) {
        // Spreads the exits evenly over a circle of radius 300 around the shared entrance at (200,
        // 0), so no two of them are equal.
        const F32 angle = F32(i) * Float2Pi / 150;
        lines += formatString("Teleporter 200 0 %g %g\n", 200 + 300 * std::cos(angle), 300 * std::sin(angle));
    }
    host(OpenArena + lines);
    playAsGuest();

    const Vector<Teleporter*> ghosts = objectsIn<Teleporter>(client());
    // Lines with the same entrance add up to one teleporter instead of making 150 of them.
    ASSERT_EQ(ghosts.size(), 1);
    // The list arrives in parts, so the test waits for the whole of it; the comparison also covers
    // the order.
    EXPECT_TRUE(stepUntil([&] { return ghosts[0]->getDestList() == object<Teleporter>().getDestList(); }))
        << ghosts[0]->getDestCount();
    EXPECT_EQ(ghosts[0]->getDestCount(), 150);

    // One that a player has built outlines its exits; the update that says so is followed by the whole list.
    object<Teleporter>().setEngineeredFromScript(true);
    EXPECT_TRUE(stepUntil([&] { return ghosts[0]->isEngineered(); }));
    // Leaves time for the list to be sent again in full; the repeat must neither add to the first
    // list nor cut it short.
    step(5000);
    EXPECT_EQ(ghosts[0]->getDestList(), object<Teleporter>().getDestList());
    screenshot("teleporter_of_150_destinations");
}

TEST_F(ClientGameTest, LostConnectionEndsOnTheMainMenuBehindItsExplanation)
{
    // Each case holds the reason, the text sent with it and the box expected. A text is shown word
    // for word even if it has a percent sign; without one the reason decides, and a disconnect of
    // one's own says nothing.
    const std::tuple<Qor::TerminationReason, const char*, const char*> cases[] = {
        {ReasonSelfDisconnect, "", "none"},
        {ReasonSelfDisconnect, "Bye %n", "Bye %n"},
        {ReasonTimedOut, "", "Your connection timed out.  Please try again later."},
        {ReasonDuplicateId, "Odd", "Disconnected for this reason:\n\nOdd"},
        {ReasonDuplicateId, "", "Disconnected for unknown reason:\n\nError number: 9"},
    };

    host();
    for (const auto& [reason, text, message] : cases) {
        playAsGuest();
        // Opens the game menu, so the connection is lost with a screen lying above the game.
        // Neither may be left to return to.
        press(InputCode::Escape);
        client().getConnectionToServer()->disconnect(reason, text);

        EXPECT_EQ(takeBox(), message);
        EXPECT_TRUE(isCurrent<MainMenuUserInterface>());
        EXPECT_FALSE(ui().hasPrevUI());
        step(15000);
    }
}

TEST_F(ClientGameTest, KickedPlayerIsAskedForAName)
{
    host();
    playAsGuest();
    // This is the server's end of the connection, so the news has to travel before the client can
    // react.
    connection(client()).disconnect(ReasonKickedByAdmin, "");
    settle();

    EXPECT_TRUE(takeBox().starts_with("You were kicked off the server by an admin."));
    EXPECT_TRUE(isCurrent<NameEntryUserInterface>());
}

TEST_F(ClientGameTest, ProtectedServerAsksForItsPassword)
{
    // The password must be set before hosting, so that the client's first attempt is already
    // turned away.
    settings().setServerPassword("sesame", false);
    host();
    client().joinRemoteGame(serverAddress(), false);
    ASSERT_TRUE(stepUntil([&] { return isCurrent<ServerPasswordEntryUserInterface>(); }));

    type("sesame\n");
    waitUntilFlying();
    EXPECT_TRUE(isCurrent<GameUserInterface>());
}

TEST_F(ClientGameTest, RefusedIntroductionLeavesNoScreenBehind)
{
    // Puts the client on the game screen, which the refusal has to take down again.
    open<GameUserInterface>();
    client().onArrangedConnectionRejected("Busy");

    EXPECT_TRUE(takeBox().ends_with("Please try a different server.\n\nReason: Busy"));
    EXPECT_TRUE(isCurrent<MainMenuUserInterface>());
    EXPECT_FALSE(ui().hasPrevUI());
}

TEST_F(ClientGameTest, SilentMasterIsReportedOncePerOutage)
{
    // Tells whether the failure brought up a box, and closes it so that the next call starts
    // afresh.
    const auto timeOut = [&](bool wasConnected) {
        client().onConnectionToMasterTerminated(ReasonTimedOut, "", wasConnected);
        return takeBox() != "none";
    };

    // Losing a working connection is passed over. The first failed attempt after it is reported,
    // the second is not, and a connection in between makes the next failure news again.
    EXPECT_FALSE(timeOut(true));
    EXPECT_TRUE(timeOut(false));
    EXPECT_FALSE(timeOut(false));
    client().onConnectedToMaster();
    EXPECT_TRUE(timeOut(false));

    client().onConnectedToMaster();
    hostAndPlay();
    EXPECT_FALSE(timeOut(false)) << "a game is not interrupted";
    client().onConnectionToMasterTerminated(ReasonShutdown, "", true);
    EXPECT_EQ(takeBox(), "none") << "nor by any other failure";
}

TEST_F(ClientGameTest, SilentMasterIsReportedOnlyOnceTheEditorIsLeft)
{
    ui().getUI<EditorUserInterface>()->setLevelFileName("draft");
    open<EditorUserInterface>();
    client().onConnectionToMasterTerminated(ReasonTimedOut, "", false);
    EXPECT_TRUE(isCurrent<EditorUserInterface>());

    // The editor is now covered by another screen, and the report still has to wait.
    ui().activate<DiagnosticUserInterface>();
    client().onConnectionToMasterTerminated(ReasonTimedOut, "", false);
    EXPECT_TRUE(isCurrent<DiagnosticUserInterface>());

    ui().reactivate(ui().getUI<MainMenuUserInterface>());
    // The two failures kept quiet above must not count as reported, or this one would bring no box
    // either.
    client().onConnectionToMasterTerminated(ReasonTimedOut, "", false);
    EXPECT_TRUE(takeBox().starts_with("My attempt to connect"));
}

TEST_F(ClientGameTest, MastersRefusalsAreExplained)
{
    // This reason is passed over without a word, unlike the two below.
    client().onConnectionToMasterTerminated(ReasonAnonymous, "", true);
    EXPECT_EQ(takeBox(), "none");

    client().onConnectionToMasterTerminated(ReasonIncompatibleProtocol, "", false);
    EXPECT_NE(takeBox().find("MasterServer Error #12"), std::string::npos);

    client().onConnectionToMasterTerminated(ReasonBadLogin, "", false);
    EXPECT_TRUE(takeBox().starts_with("Unable to log you in"));
    // Closing the box leads to the name entry, where the player can try another login.
    EXPECT_TRUE(isCurrent<NameEntryUserInterface>());
}

}  // namespace
}  // namespace Vorn::Test
