// The calls that need no role: messages, sitting out, names and the ship.

#include "support/game/game_fixture.h"
#include "vorn/game/protocol/message_template.h"

namespace Vorn::Test {
namespace {

// Puts Ann and Bob into a running game and gives access to both ends of Ann's connection. A c2s
// call goes through toServer() and an s2c call through toAnn(). With the suffix _remote the roles
// swap, because the call then runs at once on the end it is made on.
class PlayerCallsTest : public GameTest
{
protected:
    void SetUp() override
    {
        host();
        ann = &join("Ann");
        bob = &join("Bob");
        // Drops what Ann recorded while joining, so that tests can compare whole lists of messages
        // and sounds.
        ann->forget();
    }

    GameConnection& toServer() { return *ann->getConnectionToServer(); }
    GameConnection& toAnn() { return connection(*ann); }

    HeadlessClient* ann = nullptr;
    HeadlessClient* bob = nullptr;
};

TEST(MessageTemplateTest, FillsOnlyWellFormedPlaceholders)
{
    const MessageArguments arguments = {{'e', {"Ann", "%e0", std::string(200, 'x')}}};
    // Inserted text is not scanned again, so an argument "%e0" stays as it is. An index past the
    // end, such as %e9 with three arguments, gives nothing, while a letter without a list or
    // without a digit is left alone. Two arguments of 200 letters make 400, cut to 255.
    const std::pair<std::string, std::string> cases[] = {
        {"%e0 and %e1", "Ann and %e0"},
        {"a %e9 b", "a  b"},
        {"%i0 %ex %%e0 %e", "%i0 %ex %Ann %e"},
        {"%e2%e2!", std::string(255, 'x')},
    };
    for (const auto& [format, filled] : cases)
        EXPECT_EQ(fillMessageTemplate(format, arguments), filled);
}

TEST_F(PlayerCallsTest, MessagesAreFilledInAndNeverUsedAsFormats)
{
    // The name "%n" and the text "100%s" would be dangerous or garbled as printf formats, so they
    // must come out letter for letter.
    toAnn().s2cDisplayMessageESI(MessageCyan, SFXPlayerLeft, "%e0 %s0 %i1", {"Bob"}, {"%n"}, {5, -12});
    toAnn().s2cDisplayErrorMessage("100%s");
    toAnn().s2cTouchdownScored(NoSound, 99, "%e0 scored", {"Bob"}, Point());
    toAnn().s2cDisplayMessageBox("Title", "Press a key", {"one", "two"});
    settle();

    EXPECT_EQ(ann->messages, (Vector<std::string>{"Bob %n -12", "100%s", "Bob scored"}));
    EXPECT_EQ(ann->messageColors, (Vector<Color>{Colors::Cyan, Colors::Red, Colors::PaleGreen}));
    EXPECT_EQ(ann->sounds, Vector<U32>{SFXPlayerLeft});
    ASSERT_EQ(ann->messageBoxes.size(), 1);
    EXPECT_EQ(ann->messageBoxes[0].lines, (Vector<std::string>{"one", "two"}));
}

TEST_F(PlayerCallsTest, ValuesBeyondTheirTablesDoNoHarm)
{
    // A sender may not even write these, so they are handed straight to the receiving end.
    for (const U32 sound : {0, 52, 63})
        toServer().s2cDisplayMessage_remote(7, sound, "odd");
    toServer().s2cSetRole_remote(4, true);
    // Level type 15 is replaced by Quarkmatch. The list then holds two levels, indexes 0 and 1, so
    // removing index 2 must remove nothing.
    toServer().s2cAddLevel_remote("Odd", 15);
    toServer().s2cRemoveLevel_remote(2);
    toServer().s2cEngineerResponseEvent_remote(7);
    // Badges come with verification only, so those sent along with false are dropped.
    toServer().s2cSetAuthenticated_remote("Bob", false, 1, 1);
    toAnn().c2sEngineerDeployObject_remote(7);
    toAnn().c2sEngineerInterrupted_remote(3);
    toAnn().c2sRequestLoadout_remote({7, 7, 7, 7, 7});
    settle();

    EXPECT_EQ(ann->messageColors, (Vector<Color>{Colors::White, Colors::White, Colors::White}));
    EXPECT_TRUE(ann->sounds.empty());
    EXPECT_EQ(ann->getLocalClientInfo()->getRole(), ClientRole::LevelChanger);
    ASSERT_EQ(toServer().getLevelInfos().size(), 2);
    EXPECT_EQ(toServer().getLevelInfos()[1].levelType, GameTypeId::Quarkmatch);
    EXPECT_TRUE(ann->engineerResponses.empty());
    EXPECT_EQ(ann->findClientInfo("Bob")->getBadges(), 0);
}

TEST_F(PlayerCallsTest, LeavingALiveShipCostsFiveSecondsOnReturn)
{
    ann->requestSpawnDelayed(true);
    step(3000);
    EXPECT_TRUE(ann->shownAsSpawnDelayed);
    EXPECT_EQ(info(*ann).getShip(), nullptr);

    ann->undelaySpawn();
    settle();
    // Five seconds, less the time that settle() has taken.
    EXPECT_NEAR(ann->getReturnToGameTime(), 4750, 100);
    // Asking a second time must not shorten the wait: after another 4500 there is still no ship,
    // and 600 more carry it past the end.
    toServer().c2sPlayerSpawnUndelayed();
    step(4500);
    EXPECT_EQ(info(*ann).getShip(), nullptr);

    step(600);
    EXPECT_FALSE(ann->shownAsSpawnDelayed);
    EXPECT_NE(ann->getLocalPlayerShip(), nullptr);
}

TEST_F(PlayerCallsTest, SittingOutWhileDeadIsFree)
{
    kill(*ann, *bob);
    ann->requestSpawnDelayed(true);
    step(3000);
    EXPECT_EQ(info(*ann).getShip(), nullptr);

    // There was no live ship to give up, so a settle() is enough to get a new one, where the
    // penalty would take five seconds.
    ann->undelaySpawn();
    settle();
    EXPECT_NE(ann->getLocalPlayerShip(), nullptr);
}

TEST_F(PlayerCallsTest, ReturningToASuspendedGameIsFreeAndResumesIt)
{
    ann->requestSpawnDelayed(true);
    // With both players sitting out nobody is left to play, and the game suspends itself.
    bob->requestSpawnDelayed(true);
    step(2500);
    ASSERT_TRUE(server().isSuspended());

    ann->undelaySpawn();
    settle();
    EXPECT_FALSE(bob->isSuspended());
    EXPECT_FALSE(ann->isSpawnDelayed());
}

TEST_F(PlayerCallsTest, NewNameIsCleanedMadeUniqueAndUnverified)
{
    info(*ann).setAuthenticated(true, 3, 10);
    settle();
    EXPECT_EQ(bob->findClientInfo("Ann")->getGamesPlayed(), 10);

    // Asking for her own name does not clash with herself but still costs the verification. " Bob
    // " is trimmed first, then found taken and numbered.
    const std::pair<const char*, const char*> renames[] = {{"Ann", "Ann"}, {" Bob ", "Bob.0"}, {"A\n\"b", "AXXb"}};
    for (const auto& [asked, given] : renames) {
        toServer().c2sRenameClient(asked);
        settle();
        ASSERT_NE(bob->findClientInfo(given), nullptr) << given;
        EXPECT_FALSE(bob->findClientInfo(given)->isAuthenticated());
    }
}

TEST_F(PlayerCallsTest, BusyPlayerIsShownAsSuchAndSoonCountsAsInactive)
{
    toServer().c2sSetIsBusy(true);
    // She keeps steering, so it can only be the busy mark that makes her count as inactive. Once
    // it is gone, the same steering makes her active again.
    ann->controls.x = 1;
    step(2500);
    EXPECT_TRUE(bob->findClientInfo("Ann")->isBusy());
    EXPECT_TRUE(info(*ann).isPlayerInactive());

    toServer().c2sSetIsBusy(false);
    settle();
    EXPECT_FALSE(bob->findClientInfo("Ann")->isBusy());
    EXPECT_FALSE(info(*ann).isPlayerInactive());
}

TEST_F(PlayerCallsTest, DisabledSystemsAreThoseOfTheOwnShipEvenUnderATakenName)
{
    HeadlessClient& second = addClient("Ann");
    ASSERT_TRUE(connect(second));
    ASSERT_TRUE(waitForShip(second));

    // The server has renamed the second Ann to "Ann.0". A client that looked itself up under the
    // name it asked for would mark the first Ann instead.
    server().findClientInfo("Ann.0")->setSystemsSuspended(true);
    settle();
    EXPECT_TRUE(second.findClientInfo("Ann.0")->areSystemsSuspended());
    EXPECT_FALSE(second.findClientInfo("Ann")->areSystemsSuspended());
}

TEST_F(PlayerCallsTest, CreditedEnergySurvivesTheReplayOfPendingMoves)
{
    const S32 full = ann->getLocalPlayerShip()->getEnergy();
    setLink(*ann, 0, 200);
    settle();

    toAnn().s2cCreditEnergy(-60000);
    // The margin of 10000 allows for recharging in the meantime. The pending moves that the client
    // replays with 200 of delay must not bring the old energy back.
    EXPECT_TRUE(stepUntil([&] { return ann->getLocalPlayerShip()->getEnergy() < full - 50000; }, 1000));
}

}  // namespace
}  // namespace Vorn::Test
