// The shipped "s_bot.bot". The benchmarks play the same matches to their end.

#include "qor/crypto/random.h"
#include "support/game/robot_match.h"
#include "vorn/game/bots/robot.h"
#include "vorn/game/bots/robot_manager.h"
#include "vorn/game/items/flag_item.h"

#include <map>

namespace Vorn::Test {
namespace {

constexpr U32 StuckMs = 10000;

class ShippedLevelMatchTest : public GameTest, public ::testing::WithParamInterface<std::string>
{};

TEST_P(ShippedLevelMatchTest, RobotsScoreByTheObjective)
{
    hostShippedLevel(*this, GetParam());
    RobotMatch match(*this);

    match.play([&] { return match.getObjectiveScore() > 0; });

    EXPECT_GT(match.getObjectiveScore(), 0);
    EXPECT_LT(match.getLongestStandstillMs(), StuckMs) << "at " << match.getStandstillPos().toString();
    EXPECT_FALSE(log().contains("ERROR") || log().contains("provides a table")) << log().text();
}

INSTANTIATE_TEST_SUITE_P(StandardRobot, ShippedLevelMatchTest, ::testing::ValuesIn(getShippedLevelNames()),
                         [](const auto& info) { return info.param.substr(0, info.param.find('.')); });

/// Robots' soccer on Comet Bowl, some matches to each case, so that the cases can run side by side.
class RobotSoccerTest : public GameTest, public ::testing::WithParamInterface<S32>
{
protected:
    static constexpr U32 MatchMs = 3 * 60 * 1000;
    static constexpr S32 MatchesPerCase = 5;

    struct Goals
    {
        S32 total = 0;
        S32 own = 0;
    };

    /// Plays one match to its end, and adds up its goals.
    void playMatch(Goals& goals)
    {
        hostShippedLevel(*this, "03_comet_bowl.level");
        gameType().setTimeRemaining(MatchMs, false);
        // Every match lasts its time, whoever leads.
        gameType().setWinningScore(S32Max);
        RobotMatch match(*this);

        // A goal gives a team its point. An own goal gives it to the other team, and costs the player who touched the
        // ball last his points.
        const S32 ownGoalCost = gameType().getEventScore(ScoringGroup::Individual, ScoringEvent::ScoreGoalOwnTeam, 1);
        std::map<const ClientInfo*, S32> playerScores;
        Vector<S32> teamScores;
        teamScores.resize(server().getTeamCount(), 0);

        match.play([&] {
            for (S32 team = 0; team < teamScores.size(); ++team) {
                if (teamScore(team) == teamScores[team])
                    continue;
                teamScores[team] = teamScore(team);
                ++goals.total;
                for (const ClientInfo* player : server().getClientInfos())
                    if (player->getTeamIndex() != team && player->getScore() - playerScores[player] <= ownGoalCost)
                        ++goals.own;
            }
            for (const ClientInfo* player : server().getClientInfos())
                playerScores[player] = player->getScore();
            return false;
        });
    }
};

TEST_P(RobotSoccerTest, ScoreOftenAndSeldomIntoTheirOwnGoal)
{
    const std::string seed = "Comet Bowl " + std::to_string(GetParam());
    Qor::Random::initialize(seed.data(), seed.size());
    Goals goals;

    for (S32 i = 0; i < MatchesPerCase; ++i)
        playMatch(goals);

    EXPECT_GE(goals.total - goals.own, 3 * MatchesPerCase);
    EXPECT_LE(goals.own * 10, goals.total) << goals.own << " own goals of " << goals.total;
}

INSTANTIATE_TEST_SUITE_P(StandardRobot, RobotSoccerTest, ::testing::Range(0, 4));

class StandardRobotTest : public GameTest
{};

TEST_F(StandardRobotTest, CopesWithLevelsThatLackEverything)
{
    // The far item leaves the level without navigation zones.
    const std::string bareLevel = "\nTeam Blue 0 0 1\nTeam Red 1 0 0\nBarrierMaker 20 50 -99 50 99\nTestItem 70000 0";

    for (const GameTypeInfo& mode : getGameTypeCatalog()) {
        host(mode.className + std::string(" 10 80 20 30") + bareLevel);
        RobotMatch match(*this);
        objects<Robot>()[0]->applyLoadout(LoadoutTracker("Sensor,Armor,Mine,Mine,Mine"));

        match.play([&] { return match.getElapsedMs() > 3000; });

        EXPECT_EQ(server().getBotCount(), 6) << mode.name << "\n" << log().text();
    }
}

/// Every third robot of a team stays at home, starting with the second; a human in the team takes no number.
TEST_F(StandardRobotTest, TheSecondRobotOfATeamGuardsItsFlag)
{
    constexpr F32 HomeRange = 700;
    constexpr U32 MatchMs = 40000;
    hostShippedLevel(*this, "02_twin_harbours.level");
    join("Ann", 0);
    RobotMatch match(*this);

    // Of the ticks in which a robot lives and its team's flag is at home, those in which it is near the flag.
    std::map<const Robot*, std::pair<S32, S32>> nearHome;
    match.play([&] {
        for (const FlagItem* flag : objects<FlagItem>()) {
            for (const Robot* robot : server().getRobotManager().getBots()) {
                if (robot->getTeam() != flag->getTeam() || !flag->isAtHome() || robot->isDestroyed())
                    continue;
                auto& [near, all] = nearHome[robot];
                near += robot->getActualPos().distanceTo(flag->getPos()) < HomeRange;
                ++all;
            }
        }
        return match.getElapsedMs() > MatchMs;
    });

    for (S32 team = 0; team < server().getTeamCount(); ++team) {
        S32 number = 0;
        for (const Robot* robot : server().getRobotManager().getBots()) {
            if (robot->getTeam() != team)
                continue;
            const auto [near, all] = nearHome[robot];
            const bool defends = ++number % 3 == 2;
            EXPECT_EQ(near * 3 > all * 2, defends)
                << "team " << team << ", robot " << number << ": " << near << " of " << all << " ticks near home";
        }
    }
}

}  // namespace
}  // namespace Vorn::Test
