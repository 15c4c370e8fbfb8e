/*
 * Drives one test item and one zone of a hosted game through Lua snippets, then compares the
 * outcome with the server's own objects, its object database, the log and what a joined client
 * sees. SetUp hosts the level, joins Ann and only then prepares the script environment, in which
 * the two objects become the globals item and zone.
 */
#include "support/core/script_test.h"
#include "support/core/thread_clock.h"
#include "support/game/game_fixture.h"
#include "vorn/game/items/test_item.h"
#include "vorn/game/world/zone.h"

namespace Vorn {
namespace {

class ObjectScriptTest : public Test::GameTest
{
protected:
    void SetUp() override
    {
        // The 7 is the id that getId() returns below. The zone is a square from (0, 0) to (100,
        // 100), so its centre starts at (50, 50).
        host(std::string(Vorn::Test::OpenArena) + "TestItem!7 500 0\nZone 0 0 100 0 100 100 0 100");
        ann = &join("Ann");
        script.emplace();
        ASSERT_TRUE(script->prepareEnvironment());
        script->setGlobal<QbObject>("item", &object<TestItem>());
        script->setGlobal<QbObject>("zone", &object<Zone>());
    }

    std::string run(const std::string& code) { return script->run(code); }

    Vorn::Test::HeadlessClient* ann = nullptr;
    std::optional<Vorn::Test::PlainScript> script;
};

TEST_F(ObjectScriptTest, PolygonIsPlacedByItsCentre)
{
    run("zone:setLoc(point.new(1000, 1000))");

    EXPECT_TRUE(
        log().contains("'setLoc()' is deprecated and will be removed in the future.  Use 'setPos()', instead\n"));
    run("zone:getTeamIndx()");
    EXPECT_TRUE(
        log().contains("'getTeamIndx()' is deprecated and will be removed in the future.  Use 'getTeamIndex()', "
                       "with an 'e', instead\n"));
    // Centred on 1000, the square spans 950 to 1050 and holds (1040, 960). Had its first corner
    // been put there instead, y = 960 would lie outside.
    EXPECT_EQ(run("return zone:getPos().x, zone:containsPoint(point.new(1040, 960)), item:getId()"), "1000 true 7");
    EXPECT_EQ(server().getGameObjDatabase()->query(ZoneTypeNumber, Rect({1000, 1000}, 1)).size(), 1);
}

TEST_F(ObjectScriptTest, ClientsSeeARestingItemMovedByItsGeometry)
{
    // Ann gets the item at rest first, so the second settle has to bring her the move itself.
    settle();
    run("item:setGeom(point.new(300, 200))");
    settle();

    EXPECT_LT(ann->objects<TestItem>()[0]->getPos().distanceTo({300, 200}), 2);
}

TEST_F(ObjectScriptTest, PointsThatAreNotFiniteChangeNothing)
{
    for (const std::string method : {"setPos", "setVel", "setGeom"})
        EXPECT_NE(run("item:" + method + "(point.new(1, 1) / 0)").find("finite"), std::string::npos) << method;

    EXPECT_EQ(object<TestItem>().getPos(), Point(500, 0));
    EXPECT_EQ(object<TestItem>().getVel(), Point());
}

TEST_F(ObjectScriptTest, AShapeOfTooManyVerticesIsRefused)
{
    // A comb, whose many notches make filling it slow.
    run("function comb(teeth) local p = {} for i = 1, teeth do p[#p + 1] = point.new(i * 2, 0) "
        "p[#p + 1] = point.new(i * 2 + 1, 100) end p[#p + 1] = point.new(teeth * 2 + 2, -10) "
        "p[#p + 1] = point.new(0, -10) return p end");

    const auto start = Vorn::Test::ThreadClock::now();
    // A comb has two vertices per tooth and two more for its back: 499 teeth give 1000, the most
    // allowed, and 500 give 1002.
    EXPECT_EQ(run("zone:setGeom(comb(499)) return #zone:getGeom()"), "1000");
    EXPECT_LT(Vorn::Test::ThreadClock::now() - start, std::chrono::seconds(1));

    for (const char* code : {"zone:setGeom(comb(500))", "Zone.new(comb(500))", "PolyWall.new(comb(600))"})
        EXPECT_EQ(run(code), "error: test:1: A shape may have at most 1000 vertices") << code;
    // The refused shapes left the zone with its earlier one.
    EXPECT_EQ(run("return #zone:getGeom()"), "1000");
}

TEST_F(ObjectScriptTest, RemovedObjectIsDeadAtOnceButFreedLater)
{
    const SafePtr<TestItem> item = &object<TestItem>();

    EXPECT_EQ(run("item:removeFromGame() return item:getPos()"), "nil");
    EXPECT_TRUE(objects<TestItem>().empty());
    EXPECT_TRUE(item.isValid());

    tick();
    EXPECT_TRUE(item.isNull());
}

}  // namespace
}  // namespace Vorn
