/*
 * Drives the objects of the modes from Lua, either through `runOn`, which hands a short piece of
 * code one object of the server, or through a levelgen script that the level names and that
 * listens for events. What the code returns comes back as text, and the effects are then read from
 * the mode, the score, the log or Ann's client.
 */
#include "support/core/script_test.h"
#include "support/game/mode_test.h"
#include "vorn/game/modes/core_item.h"
#include "vorn/game/modes/nexus_game_type.h"
#include "vorn/game/modes/nexus_zone.h"
#include "vorn/game/modes/soccer_ball_item.h"
#include "vorn/game/terrain/spawn.h"

namespace Vorn {
namespace {

class ModeScriptTest : public Test::ModeTest
{
protected:
    /// Runs the code with the level's first object of a class as `it`.
    template <typename T>
    std::string runOn(const std::string& code)
    {
        // The script is made anew for each call, so Lua variables do not last from one call to the
        // next; only what was done to the object does.
        Vorn::Test::PlainScript script;
        EXPECT_TRUE(script.prepareEnvironment());
        script.setGlobal<QbObject>("it", &object<T>());
        return script.run(code);
    }
};

TEST_F(ModeScriptTest, ScriptOpensTheNexusSilentlyAndSetsItsTimes)
{
    playAlone("NexusGameType 10\n" + zoneAt("NexusZone", {}));
    const auto& mode = gameType<NexusGameType>();

    EXPECT_EQ(runOn<NexusZone>("it:setOpenTime(4000) return it:isOpen()"), "false");
    // The time set while the Nexus was closed holds for this opening, and the new closed time
    // waits for its turn: 4000 are left, not 9000.
    EXPECT_EQ(runOn<NexusZone>("it:setOpen(true) it:setClosedTime(9000) return it:isOpen()"), "true");
    EXPECT_EQ(mode.getNexusTimeLeft(), 4000);
    settle();
    EXPECT_TRUE(ann->objects<NexusZone>()[0]->isOpen());
    EXPECT_FALSE(ann->wasTold("OPEN"));

    // Setting the time of the phase that is running restarts it, so the Nexus closes after 1000
    // and the 9000 set before begin.
    runOn<NexusZone>("it:setOpenTime(1000)");
    step(1000);
    EXPECT_EQ(mode.getNexusTimeLeft(), 9000);
    // An argument of the wrong type shows as a text that is not empty.
    EXPECT_NE(runOn<NexusZone>("it:setClosedTime('soon')"), "");
}

TEST_F(ModeScriptTest, NexusOfAnotherModeStaysClosed)
{
    playInTeams("CTFGameType 10 8\n" + zoneAt("NexusZone", {}));

    EXPECT_EQ(runOn<NexusZone>("it:setOpen(true) return it:isOpen()"), "false");
}

TEST_F(ModeScriptTest, ScriptThatReopensTheNexusOnAScoreDoesNotScoreTheFlagsAgain)
{
    // The script has to be in the folder before the level that names it is loaded. Its handler
    // opens the Nexus again while the score of the first opening is still being dealt with.
    folder().write("levels/reopen.levelgen", R"(
        function onScoreChanged() qb:findObjectById(1):setOpen(true) end
        function main() qb:subscribe(Event.ScoreChanged) end)");
    playAlone("NexusGameType 10\nScript reopen.levelgen\nFlagItem -1 500 0\n" + zoneAt("NexusZone!1", {}));
    visit(*ann, {500, 0});
    touch(*ann, {});

    runOn<NexusZone>("it:setOpen(true)");

    // One flag is worth 10; a higher score would mean that the nested opening had counted it
    // again.
    EXPECT_EQ(info(*ann).getScore(), 10);
    EXPECT_FALSE(log().contains("ERROR")) << log().text();
}

TEST_F(ModeScriptTest, ScriptsHearOfAShipThatComesToTheNexusEmptyHanded)
{
    folder().write("levels/hear.levelgen", R"(
        function onScoreChanged(change) logprint("score changed by " .. change) end
        function main() qb:subscribe(Event.ScoreChanged) end)");
    playAlone("NexusGameType 10\nScript hear.levelgen\n" + zoneAt("NexusZone!1", {}));
    touch(*ann, {});

    runOn<NexusZone>("it:setOpen(true)");

    // A visit without flags is an event as well, with a change of 0.
    EXPECT_TRUE(log().contains("score changed by 0")) << log().text();
    EXPECT_EQ(info(*ann).getScore(), 0);
}

TEST_F(ModeScriptTest, CoreTakesItsPointToItsNewTeam)
{
    playInTeams("CoreGameType 10\nCoreItem 0 40 0 0");

    // Lua counts teams from 1, so 2 is the team with index 1, and the point moves to the second
    // place of the score.
    EXPECT_EQ(runOn<CoreItem>("it:setTeam(2) it:setFullHealth(250) return it:getFullHealth()"), "250");
    settle();

    EXPECT_EQ(score(), "0:1");
}

TEST_F(ModeScriptTest, GeneratorAddsTheModesObjects)
{
    folder().write("levels/add.levelgen", R"(
        function main()
            qb:addItem(CoreItem.new(point.new(500, 0), 2, 125))
            qb:addItem(SoccerBallItem.new(point.new(0, 500)))
            qb:addItem(NexusZone.new(point.new(0, 0), point.new(90, 0), point.new(0, 90)))
        end)");
    playInTeams("CoreGameType 10\nScript add.levelgen");

    // Team 2 of the script is written as 1 in the level line.
    EXPECT_EQ(object<CoreItem>().toLevelCode(), "CoreItem 1 125 500 0");
    EXPECT_EQ(score(), "0:1");
    // The ball brings a spawn point of its own, at the place where it was put.
    EXPECT_EQ(object<FlagSpawn>().getPos(), Point(0, 500));
    EXPECT_EQ(ann->objects<SoccerBallItem>().size(), 1);
    EXPECT_EQ(ann->objects<NexusZone>().size(), 1);
}

}  // namespace
}  // namespace Vorn
