/*
 * Makes requests as a player would and reads the messages they leave, first for a preset ship
 * design and then for the rating of a level. The rating tests host a level that has a database id
 * and play the master themselves: logIn brings up a test master and returns its end of the
 * connection, through which sendRatings delivers the answers. What the client lets the player do
 * depends on which of these answers have come.
 */
#include "support/client/command_test.h"
#include "support/game/test_master.h"

namespace Vorn::Test {
namespace {

using LoadoutPresetTest = CommandTest;

TEST_F(LoadoutPresetTest, IsRequestedWithAWordOnWhenItTakesEffect)
{
    const LoadoutTracker preset("Sensor,Armor,Bouncer,Triple,Seeker");
    // Slots count from 0 while the message counts from 1, so slot 1 is shown as preset 2.
    settings().setLoadoutPreset(preset, 1);
    hostAndPlay(OpenArena + std::string("LoadoutZone 0 500 -100 700 -100 700 100 500 100"));
    const auto request = [&] {
        messageArea().clear();
        client().requestLoadoutPreset(1);
        // The message is read before settle(), so it is what the client says at once; settling
        // then lets the request take effect before the test goes on.
        const std::string shown = shownMessages();
        settle();
        return shown;
    };

    EXPECT_EQ(request(),
              "Loaded preset 2:  Sensor, Armor, Bouncer, Triple, Seeker Enter Loadout Zone to activate changes");
    // The zone runs from x 500 to 700, so at (600, 0) the ship is inside it and no hint to go
    // there is due.
    touch(client(), {600, 0});
    EXPECT_EQ(request(), "");
    EXPECT_EQ(ship(client()).getLoadout(), preset);
    touch(client(), {0, 0});
    step(1000);
    EXPECT_EQ(request(), "Preset same as the current design");
}

class LevelRatingTest : public CommandTest
{
protected:
    static constexpr U32 LevelId = 77;

    LevelRatingTest()
    {
        ini().levelDatabaseHost = "127.0.0.1:1";
        hostAndPlay(OpenArena + std::string("LevelDatabaseId 77\nLevelDescription \"Wide open\"\nLevelCredits Ann"));
    }

    TestMaster::Peer& logIn(const std::string& password)
    {
        TestMaster& master = TestMaster::start(*this);
        // The account has to exist before waitFor() brings the client in, or the login would find
        // no such player.
        master.accounts[PlayerName] = "secret";
        client().setLoginCredentials(PlayerName, password, false);
        TestMaster::Peer& peer = master.waitFor(client());
        settle();
        return peer;
    }

    // A vote travels as an unsigned number one higher than its value, so a wire vote of 1 means 0,
    // neutral.
    void sendRatings(TestMaster::Peer& peer, U32 wireVote, S16 total)
    {
        peer.m2cSendPlayerLevelRating(LevelId, wireVote);
        peer.m2cSendTotalLevelRating(LevelId, total);
        settle();
    }

    std::pair<S32, S32> ratings() { return {client().getPlayerLevelRating(), client().getTotalLevelRating()}; }
};

TEST_F(LevelRatingTest, NeedsTheMasterItsAnswerAndAnAccount)
{
    EXPECT_EQ(run("/rate up"), "!!! You can't rate levels until we've connected to the master server");

    TestMaster::Peer& master = logIn("secret");
    // The player's own rating alone is not enough; rating stays closed until the total has come as
    // well.
    client().gotPlayerLevelRating(2);
    EXPECT_EQ(run("/rate up"), "!!! Sorry - there's a problem communicating ratings to the master");
    sendRatings(master, 1, 5);
    EXPECT_EQ(run("/rate UP"), R"(!!! You must specify a rating ("up", "neutral", or "down"))");
    client().getLocalClientInfo()->setAuthenticated(false, 0, 0);
    EXPECT_EQ(run("/rate up"), "!!! Only registered players can rate levels (register in forums)");

    // The client still counts as unregistered here, so this also shows that a missing level is
    // reported before a missing account.
    sendRatings(master, 1, Master::LevelNotInDatabase);
    EXPECT_EQ(run("/rate up"), "!!! Level is not in database, so it cannot be rated (upload via editor)");
    EXPECT_TRUE(log().contains("Starvault does not recognize it!"));
}

TEST_F(LevelRatingTest, TheVoteGoesRoundAndCanBeTakenBack)
{
    keyDown(keyFor(BindingName::Mission));
    step(500);
    screenshot("level_info_loading");
    sendRatings(logIn("secret"), 1, 5);
    screenshot("level_info_rated");

    // The total follows the vote at once: with 5 from the master and a neutral vote, up gives 6,
    // down gives 4 and neutral gives 5 again.
    for (const auto& expected : {std::pair(1, 6), {-1, 4}, {0, 5}, {1, 6}}) {
        client().toggleLevelRating();
        EXPECT_EQ(ratings(), expected);
    }
    // Goes back to the last pair from the master, not to the previous step of the round.
    client().restoreRatings();
    EXPECT_EQ(ratings(), std::pair(0, 5));

    // An unrated level counts from 0, so the first vote up makes the total 1.
    client().gotTotalLevelRating(Unrated);
    client().toggleLevelRating();
    EXPECT_EQ(ratings(), std::pair(1, 1));
}

}  // namespace
}  // namespace Vorn::Test
