/*
 * Runs Lua snippets against a hosted game and checks what terrain items keep, which calls they
 * refuse and what reaches the clients. The fixture runs a small level script first, and the
 * snippets of a test then share its globals, so a later one can use an item that an earlier one
 * made. A failing Lua assert makes a snippet fail, while refusals are recognised by their log
 * messages. The later tests also join clients and compare their copies of the items with the
 * server's.
 */
#include "qor/base/log.h"
#include "support/core/shapes.h"
#include "support/game/game_fixture.h"
#include "support/qor/unnamed_file.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/items/asteroid.h"
#include "vorn/game/scripting/level_generator.h"
#include "vorn/game/terrain/barrier.h"
#include "vorn/game/terrain/line_item.h"
#include "vorn/game/terrain/teleporter.h"

namespace Vorn::Test {
namespace {

class TerrainScriptTest : public GameTest
{
protected:
    void SetUp() override
    {
        host();
        // Defines p as a short name for point.new, which nearly all the snippets rely on, so this
        // script has to run before any of them.
        folder().write("levels/test.levelgen", "p = point.new function main() end");
        script = std::make_unique<LuaLevelGenerator>(&server(), folder().path("levels/test.levelgen"));
        ASSERT_TRUE(script->runScript(false)) << log().text();
    }

    testing::AssertionResult run(const std::string& code)
    {
        // Clearing first means that log() speaks for the latest snippet alone: check its messages
        // before the next run().
        log().clear();
        if (script->runString(code))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << code << "\n" << log().text();
    }

    std::unique_ptr<LuaLevelGenerator> script;
};

TEST_F(TerrainScriptTest, ConstructorsAndMethodsKeepWhatTheyAreGiven)
{
    // The order matters, since a snippet starting with "o:" changes the item made just before it.
    // The numbers show the limits: width 9999 becomes 2500, spawn time 2.7 becomes 3, and speed
    // 70000 becomes 5000 in the constructor but 65535 in setSpeed. Texts are cut to 255 bytes at
    // most: 'ab' and 126 characters of two bytes make 254, 'x' and 84 of three bytes make 253, and
    // one more character would pass the limit in both.
    for (const char* code : {
             "o = WallItem.new(p(0,0), p(9,0), 9999) assert(o:getWidth() == 2500 and #o:getGeom() == 2)",
             "o = PolyWall.new({p(0,0), p(9,0), p(9,9)}) assert(#o:getGeom() == 3)",
             "o = Spawn.new(p(1,2), 1) assert(o:getPos() == p(1,2) and o:getTeamIndex() == 1)",
             "o = FlagSpawn.new(p(1,2), -2, 7) assert(o:getTeamIndex() == -2 and o:getSpawnTime() == 7)",
             "o = AsteroidSpawn.new(p(1,2)) o:setSpawnTime(2.7) assert(o:getSpawnTime() == 3)",
             "o = GoalZone.new(p(0,0), p(9,0), p(9,9), 1) assert(o:getTeamIndex() == 1 and not o:hasFlag())",
             "o = LoadoutZone.new({p(0,0), p(9,0), p(9,9)}, -2) assert(o:getTeamIndex() == -2)",
             "o = SlipZone.new(p(0,0), p(90,0), p(90,90)) assert(o:containsPoint(p(80,10)))",
             "o = SpeedZone.new(p(0,0), p(0,9), 70000) assert(o:getSpeed() == 5000 and o:getDir() == p(0,1))",
             "o:setSpeed(70000) o:setDir(p(-5,0)) assert(o:getSpeed() == 65535 and o:getDir() == p(-1,0))",
             "o = TextItem.new(p(0,0), p(90,0), 'hi') assert(o:getText() == 'hi')",
             // Byte 255 falls inside a character, which is left out whole.
             "o = TextItem.new(p(0,0), p(90,0), 'ab' .. ('\\195\\169'):rep(200))"
             "  assert(o:getText() == 'ab' .. ('\\195\\169'):rep(126))",
             "o:setText('x' .. ('\\226\\130\\172'):rep(100)) assert(o:getText() == 'x' .. ('\\226\\130\\172'):rep(84))",
             "o = LineItem.new(p(0,0), p(9,0), 1) assert(o:getTeamIndex() == 1 and o:getGlobal())",
             "o = Teleporter.new(p(0,0), p(1,1), p(2,2)) o:delDest(1) assert(o:getDest(1) == p(2,2))",
             "o:setGeom(p(5,5)) assert(o:getGeom()[1] == p(5,5) and o:getGeom()[2] == p(2,2))",
         })
        EXPECT_TRUE(run(code));
}

TEST_F(TerrainScriptTest, AWallsRefusalIsLoggedBesideAFloodOfDeprecatedCalls)
{
    // Each message is a kind of line that the log files bound by itself, so a script that floods one leaves the
    // others in.
    UnnamedFile file;
    // The file gathers the lines of both runs below, whereas log() is emptied when the second one
    // starts.
    Qor::FileLogConsumer logFile;
    logFile.open(file.path(), "w");
    ASSERT_TRUE(run("wall = WallItem.new(p(0,99), p(90,99), 10) qb:addItem(wall)"
                    "for i = 1, 1000 do wall:getLoc() end"));

    EXPECT_FALSE(run("wall:setWidth(5)"));

    const std::string written = file.read();
    EXPECT_NE(written.find("Lines like \"'%s()' is deprecated"), std::string::npos) << written.substr(0, 300);
    EXPECT_NE(written.find("Can't modify a wall that's already been added to a game!"), std::string::npos);
}

TEST_F(TerrainScriptTest, MisuseIsAScriptError)
{
    // Both items stay in the globals wall and poly for the snippets below. The two made without
    // points are accepted too but add no barrier, hence two barriers from four items.
    ASSERT_TRUE(run("wall = WallItem.new(p(0,99), p(90,99), 10) qb:addItem(wall)"
                    "poly = PolyWall.new(p(200,0), p(290,0), p(290,90)) qb:addItem(poly)"
                    "qb:addItem(WallItem.new()) qb:addItem(PolyWall.new())"));
    EXPECT_EQ(objects<Barrier>().size(), 2);

    // A wall in play refuses before it looks at the arguments.
    EXPECT_FALSE(run("wall:setWidth('wide')"));
    EXPECT_TRUE(log().contains("Can't modify a wall that's already been added to a game!")) << log().text();
    EXPECT_FALSE(log().contains("Could not validate"));
    // The same bad argument on a wall outside the game does get as far as the check of its
    // parameters.
    EXPECT_FALSE(run("WallItem.new():setWidth('wide')"));
    EXPECT_TRUE(log().contains("Could not validate params for function WallItem::setWidth()")) << log().text();
    log().clear();

    // Some messages need care: scripts count destinations from 1 but the error reports the index
    // from 0, so getDest(3) is "requested 2". 0/0 is Lua's way to make a NaN, which is not finite.
    // gate is global on purpose, as it is looked at again after the loop.
    const std::pair<std::string, std::string> cases[] = {
        {"wall:setWidth(5)", "Can't modify a wall that's already been added to a game!"},
        {"wall:setPos(p(1,1))", "Can't modify a wall"},
        {"poly:setGeom(p(0,0), p(1,0), p(1,1))", "Can't modify a PolyWall"},
        {"ItemSpawn.new()", "Illegal attempt to instantiate abstract class!"},
        {"AsteroidSpawn.new():spawnNow()", "Cannot spawn item before spawn has been added to game!"},
        {"Teleporter.new(p(0,0), p(1,1), p(2,2)):getDest(3)", "Index out of range (requested 2)"},
        {"Teleporter.new():delDest(1)", "Teleporter:delDest()"},
        {"Teleporter.new():addDest(p(0/0, 0))", "finite"},
        {"gate = Teleporter.new() for i = 1, 1000 do gate:addDest(p(i, 0)) end gate:addDest(p(0, 0))",
         "A teleporter may have at most 1000 destinations"},
    };
    for (const auto& [code, message] : cases) {
        EXPECT_FALSE(run(code)) << code;
        EXPECT_TRUE(log().contains(message)) << log().text();
    }
    // The refused destination left the 1000 before it in place.
    EXPECT_TRUE(run("assert(gate:getDestCount() == 1000)"));
}

TEST_F(TerrainScriptTest, ChangesTakeEffectAndReachClients)
{
    // spawnNow() comes after addItem() because a spawn outside the game refuses it.
    ASSERT_TRUE(run("line = LineItem.new(p(0,0), p(10,0)) qb:addItem(line)"
                    "gate = Teleporter.new(p(900,0), p(0,900)) qb:addItem(gate)"
                    "rocks = AsteroidSpawn.new(p(-5000,0)) qb:addItem(rocks) rocks:spawnNow()"));
    EXPECT_EQ(objects<Asteroid>().size(), 1);
    HeadlessClient& ann = join("Ann");
    settle();

    // The gate's entrance moves to (0, 0) and its destination to (700, 700). Ann's ship is then
    // found at that destination, which shows that the moved gate works in play as well as reaching
    // her client.
    ASSERT_TRUE(run("line:setGeom(p(0,0), p(20,0), p(20,20)) gate:setGeom(p(0,0), p(700,700))"));
    settle();
    EXPECT_EQ(ann.objects<LineItem>()[0]->getExtent(), Rect(0, 0, 20, 20));
    EXPECT_EQ(ann.objects<Teleporter>()[0]->getDestList(), (Vector<Point>{{700, 700}}));
    EXPECT_EQ(ship(ann).getActualPos(), Point(700, 700));

    ASSERT_TRUE(run("line:setPos(p(500,500))"));
    settle();
    // Compares the points themselves, not the pointers to them, which differ between client and
    // server.
    EXPECT_EQ(*ann.objects<LineItem>()[0]->getOutline(), *object<LineItem>().getOutline());
}

TEST_F(TerrainScriptTest, LinesReshapedEveryTickKeepWhatWaitsForEachClientBounded)
{
    // Each reshaping sent the whole outline to every client, so a script that reshaped long lines in every tick piled
    // up what waited for each client without end.
    ASSERT_TRUE(run("lines = {} for n = 1, 5 do lines[n] = LineItem.new(p(0, n), p(1, n)) qb:addItem(lines[n]) end "
                    "function reshape(round) for n = 1, 5 do local pts = {}"
                    "  for k = 1, 1000 do pts[k] = p(k, n * 10 + round + k % 2) end lines[n]:setGeom(pts) end end"));
    HeadlessClient& ann = join("Ann");
    HeadlessClient& bob = join("Bob");
    setLink(bob, 0.3f, 40);
    // Ordered events posted but not yet delivered to this player, which is what must stay bounded.
    const auto waitingFor = [&](const HeadlessClient& player) {
        const GameConnection& link = connection(player);
        return link.getOrderedEventsPosted() - link.getOrderedEventsDelivered();
    };

    S64 mostWaiting = 0;
    for (S32 round = 0; round < 100; ++round) {
        // Reshapes all five lines twice before one tick, half a unit apart so that the outlines
        // differ: in round 7 the first line's y is 17 or 18, then 17.5 or 18.5. Sending each
        // outline would post 10 * 16 = 160 events a tick, already past the 96 allowed below.
        ASSERT_TRUE(run("reshape(" + intToString(round) + ") reshape(" + intToString(round) + " + 0.5)"));
        tick();
        // Sampled after each tick, so a backlog that drains before the end still counts.
        mostWaiting = std::max({mostWaiting, waitingFor(ann), waitingFor(bob)});
    }
    // An outline of 1000 points travels in 16 parts.
    EXPECT_LE(mostWaiting, 5 * 16 + 16) << "ordered events waiting for one client";

    // Matches lines by their index, so it relies on client and server listing the five in the same
    // order.
    const auto showTheLatest = [&](const HeadlessClient& player) {
        for (S32 n = 0; n < 5; ++n)
            if (*player.objects<LineItem>()[n]->getOutline() != *object<LineItem>(n).getOutline())
                return false;
        return true;
    };
    // One last small change after the flood: keeping the queue short must not cost a client the
    // final state of any line, so both have to end with all five outlines equal to the server's.
    ASSERT_TRUE(run("lines[2]:setPos(p(-50, -50))"));
    EXPECT_TRUE(stepUntil([&] { return showTheLatest(ann) && showTheLatest(bob); }));
}

}  // namespace
}  // namespace Vorn::Test
