/*
 * Plays Capture the Flag with one player per team and a neutral flag, from taking a flag to
 * winning the match. The tests move ships to bases and flags, so picking up, returning and
 * capturing follow from where a ship goes and what it carries at that moment. They check the
 * messages and the state on the clients next to the scores on the server.
 */
#include "vorn/game/modes/ctf_game_type.h"

#include "support/game/mode_test.h"
#include "vorn/game/items/flag_item.h"

namespace Vorn {
namespace {

using Test::BlueTeam, Test::RedTeam, Test::HeadlessClient;

constexpr Point BlueBase(-1000, 0);
constexpr Point RedBase(1000, 0);
constexpr Point Field(0, 500);

class CtfTest : public Test::ModeTest
{
protected:
    void SetUp() override
    {
        playInTeams("CTFGameType 10 2\nFlagItem 0 -1000 0\nFlagItem 1 1000 0\nFlagItem -1 0 -500");
    }

    FlagItem& redFlag() const { return object<FlagItem>(1); }
};

TEST_F(CtfTest, TwoCapturesWinTheMatch)
{
    visit(*ann, RedBase);
    EXPECT_TRUE(announced("Ann took the Red flag!"));
    EXPECT_TRUE(ann->heard(SFXFlagSnatch));
    EXPECT_TRUE(bob->getGameType()->teamHasFlag(BlueTeam));

    visit(*ann, {0, -500});
    // A ship carries one flag at a time, so the neutral flag stays where it is until the red one
    // has been captured.
    EXPECT_EQ(ship(*ann).getMountedItemCount(), 1);

    visit(*ann, BlueBase);
    EXPECT_TRUE(announced("Ann captured the Red flag!"));
    EXPECT_FALSE(ann->wasTold("dropped"));
    EXPECT_FALSE(bob->getGameType()->teamHasFlag(BlueTeam));
    EXPECT_EQ(redFlag().getPos(), RedBase);
    EXPECT_EQ(score(), "1:0");

    visit(*ann, {0, -500});
    visit(*ann, BlueBase);
    EXPECT_TRUE(announced("Ann captured the Neutral flag!"));
    EXPECT_TRUE(announced("Team Blue wins the game!"));
    // Two captures at 5 points each; taking a flag adds nothing.
    EXPECT_EQ(info(*ann).getScore(), 10);
    EXPECT_EQ(info(*ann).getStatistics()->mFlagScore, 2u);
    EXPECT_EQ(bob->gameOverCount, 1);
}

TEST_F(CtfTest, CaptureNeedsOwnFlagAtHome)
{
    visit(*ann, RedBase);
    visit(*bob, BlueBase);
    touch(*bob, Field);
    // Bob has the blue flag out in the field, so Ann reaches her base with the red one and cannot
    // capture.
    visit(*ann, BlueBase);
    EXPECT_EQ(score(), "0:0");

    kill(*bob, *ann);
    visit(*ann, Field);
    EXPECT_TRUE(announced("Bob dropped the Blue flag!"));
    EXPECT_TRUE(announced("Ann returned the Blue flag."));
    EXPECT_EQ(score(), "0:0");

    visit(*ann, BlueBase);
    EXPECT_EQ(score(), "1:0");
    // One for killing Bob, one for returning the flag and five for the capture.
    EXPECT_EQ(info(*ann).getScore(), 1 + 1 + 5);
}

TEST_F(CtfTest, FarCarrierIsSeenByHisTeamOnly)
{
    HeadlessClient& cat = join("Cat", RedTeam);
    visit(*bob, BlueBase);

    // Cat is on Bob's team and knows all three flags. Ann misses both Bob and the flag he carries,
    // as he is too far away for her.
    EXPECT_EQ(cat.objects<FlagItem>().size(), 3);
    EXPECT_TRUE(cat.findShip("Bob"));
    EXPECT_EQ(ann->objects<FlagItem>().size(), 2);
    EXPECT_FALSE(ann->findShip("Bob"));
}

}  // namespace
}  // namespace Vorn
