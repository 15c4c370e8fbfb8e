/*
 * Runs votes from the request to their effect on a hosted server with two players. A vote is
 * started directly on the server in Ann's name, while answers travel from a client as commands;
 * the results are read from the messages players received and from the game state. Ann counts as a
 * yes from the start, so Bob's answer or silence decides each outcome. Messages pile up on a
 * client, so a test forgets them before it looks for a text that may have come earlier.
 */
#include "support/game/game_fixture.h"

namespace Vorn::Test {
namespace {

// The 8 is the winning score, which the tests expect to find again while a vote is running or
// after it failed.
constexpr const char* TeamLevel = "GameType 10 8\nLevelName Teams\nTeam Blue 0 0 1\nTeam Red 1 0 0\n";

class VotingTest : public GameTest
{
protected:
    void SetUp() override
    {
        ini().voteEnable = true;
        hostLevels({TeamLevel, TeamLevel, OpenArena});
        ann = &join("Ann", 0);
        bob = &join("Bob", 1);
    }

    // True means only that the server dealt with the request: it also comes back when the starter
    // is told that no vote can begin. False leaves the request to the caller.
    bool propose(VoteType type, S32 number = 0) { return server().voteStart(&info(*ann), type, number); }

    void answer(HeadlessClient& voter, const char* command)
    {
        voter.getGameType()->c2sSendCommand(command, {});
        settle();
    }

    /// Has Bob agree, once he has been asked in these words.
    void pass(VoteType type, S32 number, const std::string& question)
    {
        bob->forget();
        ASSERT_TRUE(propose(type, number));
        settle();
        EXPECT_TRUE(bob->wasTold(question)) << bob->transcript();
        answer(*bob, "yes");
        // Nobody is left to wait for, so the vote ends long before its 12 seconds are over.
        step(1200);
        EXPECT_TRUE(bob->wasTold("Vote Pass - 2 yes, 0 no, 0 did not vote")) << bob->transcript();
    }

    HeadlessClient* ann = nullptr;
    HeadlessClient* bob = nullptr;
};

TEST_F(VotingTest, EachKindOfVoteHasItsEffectForEveryone)
{
    pass(VoteType::SetTime, 150'000, "/YES or /NO : 12 : Set time 2 minutes 30 seconds");
    EXPECT_NEAR(bob->getGameType()->getRemainingGameTimeInMs(), 150'000, 1500);

    pass(VoteType::AddTime, 120'000, "/YES or /NO : 12 : Add time 2 minutes");
    // 150 s plus 120 s make 270 s, less about 2 s that the votes themselves took.
    EXPECT_NEAR(bob->getGameType()->getRemainingGameTimeInMs(), 268'000, 2000);

    pass(VoteType::SetScore, 25, "/YES or /NO : 12 : Set score 25");
    EXPECT_EQ(bob->getGameType()->getWinningScore(), 25);

    // Gives Ann's team a point, without which the reset would have nothing to show.
    kill(*bob, *ann);
    ASSERT_EQ(teamScore(0), 1);
    pass(VoteType::ResetScore, 0, "/YES or /NO : 12 : Reset All Scores");
    EXPECT_EQ(bob->getPlayingTeam(0)->getScore(), 0);

    pass(VoteType::ChangeTeam, 1, "/YES or /NO : 10 : Change team Ann to Red");
    EXPECT_EQ(bob->getClientTeamIndex("Ann"), 1);

    // A time of zero means no limit, not an immediate end.
    pass(VoteType::SetTime, 0, "Set time 0 minutes 0 seconds");
    EXPECT_TRUE(gameType().isTimeUnlimited());

    stir(*bob);
    pass(VoteType::LevelChange, 2, "/YES or /NO : 12 : Change Level to Arena");
    EXPECT_TRUE(gameType().isGameOver());
    step(ServerGame::LevelSwitchTime);
    EXPECT_EQ(server().getCurrentLevelIndex(), 2);
}

TEST_F(VotingTest, AVoteRunsItsFullTimeWhileSomebodyIsSilent)
{
    ann->forget();
    bob->forget();
    propose(VoteType::SetScore, 3);

    // Just short of 12 seconds: Bob has had 12 messages by now, Ann only the one, and the score is
    // untouched.
    step(11'900);
    EXPECT_EQ(gameType().getWinningScore(), 8);
    EXPECT_EQ(bob->messages.size(), 12);
    EXPECT_EQ(ann->messages, Vector<std::string>{"Vote started, waiting for others to vote."});

    step(400);
    EXPECT_TRUE(ann->wasTold("Vote Pass - 1 yes, 0 no, 1 did not vote"));
    EXPECT_EQ(gameType().getWinningScore(), 3);
}

TEST_F(VotingTest, AFailedVoteMakesItsStarterWait)
{
    join("Cid");
    // A no given before the vote must not count in it: Bob's first answer below is still accepted
    // as new.
    answer(*bob, "no");
    bob->forget();
    propose(VoteType::SetScore, 3);
    for (const char* command : {"yes", "YES", "no"})
        answer(*bob, command);
    for (const char* reply : {"Voted Yes", "!!! Already voted", "Changed vote to No"})
        EXPECT_TRUE(bob->wasTold(reply)) << bob->transcript();

    ASSERT_TRUE(stepUntil([&] { return ann->wasTold("Vote Fail - 1 yes, 1 no, 1 did not vote"); }, 13'000));
    EXPECT_EQ(gameType().getWinningScore(), 8);

    // Still true, although the starter is refused and told how long to wait. The 30 seconds
    // stepped next use up that wait.
    EXPECT_TRUE(propose(VoteType::SetScore, 3));
    step(30'000);
    EXPECT_TRUE(ann->wasTold("Can't start vote, try again 29 seconds later.")) << ann->transcript();

    ann->forget();
    propose(VoteType::SetScore, 3);
    settle();
    EXPECT_TRUE(ann->wasTold("Vote started"));
}

TEST_F(VotingTest, RequestsThatCannotBeVotedOnAreRefusedOrLeftToTheCaller)
{
    answer(*bob, "yes");
    EXPECT_TRUE(bob->wasTold("!!! Nothing to vote on"));

    ini().voteLengthToChangeTeam = 0;
    EXPECT_FALSE(propose(VoteType::ChangeTeam, 1));

    gameType().setTimeRemaining(5000, false);
    EXPECT_TRUE(propose(VoteType::SetScore, 3));
    EXPECT_TRUE(propose(VoteType::LevelChange, 1));
    EXPECT_TRUE(propose(VoteType::LevelChange, 2));
    settle();
    for (const char* reply : {"Not enough time", "Vote started", "Can't start a new vote when there is one pending."})
        EXPECT_TRUE(ann->wasTold(reply)) << ann->transcript();

    ini().voteEnable = false;
    EXPECT_FALSE(propose(VoteType::LevelChange, 1));
}

}  // namespace
}  // namespace Vorn::Test
