// The shipped "s_bot.bot". The benchmarks play the same matches to their end.

#include "support/game/robot_match.h"
#include "vorn/game/bots/robot.h"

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

}  // namespace
}  // namespace Vorn::Test
