// What is asked of every mode alike.

#include "support/game/mode_test.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/items/flag_item.h"
#include "vorn/game/modes/core_item.h"
#include "vorn/game/modes/soccer_ball_item.h"

namespace Vorn {
namespace {

using Test::BlueTeam, Test::ModeTest;

TEST_F(ModeTest, LevelLineIsWrittenBackWithinSaneLimits)
{
    // Each pair holds the line given and the line written back. Too few arguments bring back all
    // defaults, even for the game time that was given: "HTFGameType 5" becomes "10 8 12". Values
    // out of range are moved to the nearest limit, such as a rate of 0 to 1 and 99999 to 60000,
    // while an infinite time becomes 0. Surplus arguments are dropped, as the 99 for Core.
    const std::pair<const char*, const char*> cases[] = {
        {"NexusGameType 10", "NexusGameType 10 1 15 100"},
        {"NexusGameType 8 0.5 7.25 300", "NexusGameType 8 0.5 7.25 300"},
        {"NexusGameType 8 -1 inf 300", "NexusGameType 8 0 0 300"},
        {"HTFGameType 5", "HTFGameType 10 8 12"},
        {"HTFGameType 5 20 7", "HTFGameType 5 20 7"},
        {"HTFGameType 5 20 0", "HTFGameType 5 20 1"},
        {"HTFGameType 5 20 99999", "HTFGameType 5 20 60000"},
        {"RabbitGameType 5 50 10", "RabbitGameType 10 100 30 12"},
        {"RabbitGameType 5 50 10 7", "RabbitGameType 5 50 10 7"},
        {"RabbitGameType 5 50 -10 -7", "RabbitGameType 5 50 0 1"},
        {"CoreGameType 6 99", "CoreGameType 6"},
        {"SoccerGameType 6 3", "SoccerGameType 6 3"},
    };
    for (const auto& [given, written] : cases)
        EXPECT_EQ(host(given).getGameType()->toLevelCode(), written) << given;
}

TEST_F(ModeTest, EditedParametersReachTheLevelLine)
{
    // The keys are a run of parameter names in the order in which the mode lists them, and the
    // last member is the level line after each parameter was set to 120.
    struct Case
    {
        const char* className;
        const char* keys;
        const char* edited;
    };
    const Case cases[] = {
        {"NexusGameType", "Game Time,Nexus Time to Open,Nexus Time Remain Open,Nexus Win Score,Min Players,",
         "NexusGameType 2 2 120 120"},
        {"RabbitGameType", "Flag Return Time,Game Time,Win Score,Point Earn Rate,Min Players,",
         "RabbitGameType 2 120 120 120"},
        {"HTFGameType", "Win Score,Min Players,Point Earn Rate,Max Players,", "HTFGameType 2 120 120"},
        {"CoreGameType", "Game Time,Min Players,", "CoreGameType 2"},
    };

    // No game is hosted in this test, so the classes are initialized here, before the first one is
    // created by name.
    Qor::NetClassRep::initialize();
    for (const Case& c : cases) {
        const std::unique_ptr<Qor::Object> object(Qor::Object::createByName(c.className));
        // Refers into the object owned by the pointer above, so it is valid for this round of the
        // loop only. The cast throws if the class is no game type.
        auto& mode = dynamic_cast<GameType&>(*object);
        std::string keys;
        for (GameParameter& parameter : mode.getGameParameters()) {
            keys += parameter.key + ",";
            // A time given in minutes in the level line is edited in seconds, so 120 is written as
            // 2. Scores, rates and the shorter times keep the 120.
            parameter.value = 120;
            EXPECT_TRUE(mode.saveGameParameter(parameter)) << parameter.key;
        }
        // Looks for the names as one unbroken run, so their order counts and nothing may stand
        // between them. Other parameters may come before or after.
        EXPECT_NE(keys.find(c.keys), std::string::npos) << keys;
        EXPECT_EQ(mode.toLevelCode(), c.edited);
    }
}

TEST_F(ModeTest, RulesReportListsAllNineModesWithTheirOwnEvents)
{
    const std::string report = GameType::getRulesReport();
    // Points are written as player / team. A capture in Capture the Flag is "5 / 1": five for the
    // player, one for the team. N/A marks an event that does not score on that side.
    const auto row = [](ScoringEvent event, const char* points) {
        return std::string(getScoringEventDescription(event)) + ": " + points + "\n";
    };

    size_t position = 0;
    for (const std::string& part : {
             std::string("Quarkmatch [Individual or Teams]"),
             std::string("Nexus [Individual or Teams]\nConfigure ship: By respawning"),
             std::string("Rabbit [Individual or Teams]\nConfigure ship: By respawning"),
             row(ScoringEvent::KillSelf, "-5 / 0"),
             std::string("Capture the Flag [Team only]"),
             row(ScoringEvent::CaptureFlag, "5 / 1"),
             std::string("Core [Team only]"),
             row(ScoringEvent::KillEnemy, "1 / N/A"),
             std::string("Hold the Flag [Team only]"),
             row(ScoringEvent::HoldFlagInZone, "N/A / 1"),
             std::string("Retrieve [Team only]"),
             row(ScoringEvent::LostFlag, "N/A / -1"),
             std::string("Soccer [Individual or Teams]"),
             std::string("Zone Control [Team only]"),
             row(ScoringEvent::UncaptureZone, "0 / -1"),
         }) {
        // Each search starts where the last part was found, so the parts must come in this order.
        // A row that is missing under its own mode but present under a later one is noticed too,
        // because the heading after it would then lie behind the search.
        position = report.find(part, position);
        ASSERT_NE(position, std::string::npos) << part << " is missing from\n" << report;
    }
}

struct CarrierCase
{
    const char* gameTypeLine;
    const char* dropMessage;
};

class CarrierTest : public ModeTest, public testing::WithParamInterface<CarrierCase>
{
protected:
    /// Bob takes the flag from where it lies to a new place, and loses it there.
    void expectFlagLeftBehind(const Point& place, const std::function<void()>& loseIt)
    {
        FlagItem& flag = object<FlagItem>();
        visit(*bob, flag.getPos());
        touch(*bob, place);
        ASSERT_TRUE(flag.isMounted());
        ann->forget();

        loseIt();
        settle();

        EXPECT_FALSE(flag.isMounted());
        EXPECT_EQ(flag.getPos(), place);
        EXPECT_TRUE(announced(GetParam().dropMessage));
        EXPECT_FALSE(ann->getGameType()->teamHasFlag(0) || ann->getGameType()->teamHasFlag(1));
    }
};

// The flag is not sent home in between: each round picks it up where the last one left it, 300
// further on. Bob needs a new ship after his death and again after the change of team. Ann takes
// the flag at the end to show that it can still be picked up.
TEST_P(CarrierTest, FlagStaysWhereItsCarrierDiesChangesTeamOrLeaves)
{
    playInTeams(std::string(GetParam().gameTypeLine) + "\nFlagItem -1 0 0");

    expectFlagLeftBehind({0, 300}, [&] { kill(*bob, *ann); });
    respawn(*bob);
    expectFlagLeftBehind({0, 600}, [&] { gameType().changeClientTeam(&info(*bob), BlueTeam); });
    respawn(*bob);
    expectFlagLeftBehind({0, 900}, [&] { leave(*bob); });

    visit(*ann, {0, 900});
    EXPECT_TRUE(carriesFlag(*ann));
}

// Tests are named after the first word of the level line, because GoogleTest does not accept
// spaces in such names.
INSTANTIATE_TEST_SUITE_P(FlagModes, CarrierTest,
                         testing::Values(CarrierCase{"CTFGameType 10 8", "Bob dropped the Neutral flag!"},
                                         CarrierCase{"HTFGameType 10 8", "Bob dropped the flag!"},
                                         CarrierCase{"RetrieveGameType 10 8", "Bob dropped a flag!"},
                                         CarrierCase{"ZoneControlGameType 10 8", "Bob dropped the flag!"},
                                         CarrierCase{"RabbitGameType 10 100 30 12", "Bob DROPPED the Carrot!"}),
                         [](const auto& info) { return splitLevelWords(info.param.gameTypeLine)[0]; });

class UnfitLevelTest : public ModeTest, public testing::WithParamInterface<const char*>
{
protected:
    // Brings a death, a respawn and the end of the game into whatever state the test has set up.
    // The clock is cut to 100 ms, and the client must hear of the end exactly once during the
    // second that follows.
    void playToTheEnd()
    {
        kill(*bob, *ann);
        respawn(*bob);
        stir(*ann);
        gameType().setTimeRemaining(100, false);
        step(1000);
        EXPECT_EQ(ann->gameOverCount, 1);
    }
};

TEST_P(UnfitLevelTest, EmptyLevelWithoutTeamsPlaysWithoutScoring)
{
    // The level has no teams, spawns or objects, just the line of the mode. The kill at the end
    // must not add to the score of the one team there is.
    host(std::string(GetParam()) + " 10 50");
    ann = &join("Ann");
    bob = &join("Bob");

    playToTheEnd();

    EXPECT_EQ(score(), "0");
}

TEST_P(UnfitLevelTest, ObjectsOfAllModesAndOfTeamsThatDoNotExistDoNoHarm)
{
    // Teams 40 and -9 do not exist. The objects stand 300 apart in a column, so that the loop
    // below takes Ann to each flag and zone in turn, with whatever she has picked up on the way.
    playInTeams(std::string(GetParam()) + " 10 50\nFlagItem 40 0 0\nFlagItem -1 0 300\nFlagItem -9 0 600\n" +
                zoneAt("GoalZone 40", {0, 900}) + zoneAt("GoalZone -9", {0, 1200}) + zoneAt("NexusZone", {0, 1500}) +
                "SoccerBallItem -300 900\nCoreItem 40 0 1000 0");

    for (F32 y = 0; y <= 1500; y += 300)
        visit(*ann, {0, y});
    // The ball starts at x -300 and rolls towards the goal zone of team 40 at (0, 900). After the
    // step it must lie still.
    object<SoccerBallItem>().setActualVel({300, 0});
    touch(*ann, {750, 0});
    // Fires at the place given for the core, which was not added because its team does not exist.
    fireAt(*ann, {1000, 0});
    step(3000);
    EXPECT_TRUE(objects<CoreItem>().empty());
    EXPECT_EQ(object<SoccerBallItem>().getVel(), Point());

    playToTheEnd();
}

// The class name both starts the level line and names the test, which works as long as it consists
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(AllModes, UnfitLevelTest,
                         testing::Values("NexusGameType", "RabbitGameType", "CTFGameType", "CoreGameType",
                                         "HTFGameType", "RetrieveGameType", "SoccerGameType", "ZoneControlGameType"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace Vorn
