// What a script's `pcall` catches of what the game refuses it: every refusal is an ordinary error at the line of the
// call, with its reason, and the game is as it was; only the stops of the script's limits pass through.

#include "support/core/build_speed.h"
#include "support/game/scripted_game_test.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/lua/lua_script_runner.h"
#include "vorn/core/script_limits/lua_limits.h"
#include "vorn/core/script_limits/script_budget.h"
#include "vorn/core/script_limits/script_time_shares.h"
#include "vorn/game/terrain/teleporter.h"

namespace Vorn::Test {
namespace {

/// A crowd of as many teleporters as may stand together, one beside it, one of a thousand destinations and a zone,
/// each made by the script that then tries to change them.
constexpr const char* Stage = R"(
    P = point.new
    function ring(n, r) local t = {} for i = 1, n do t[i] = P(3000 + math.cos(i) * r, math.sin(i) * r) end return t end
    for i = 0, 15 do qb:addItem(Teleporter.new(P(-2000 + i * 4, 1000 + i % 3 * 20), P(0, 0))) end
    beside = Teleporter.new(P(-1700, 1000), P(0, 0)) qb:addItem(beside)
    exit = Teleporter.new(P(2000, -2000), P(0, 500), P(0, 600)) qb:addItem(exit)
    for i = 1, 998 do exit:addDest(P(i, 700)) end
    zone = Zone.new(P(-1000, -1000), P(-900, -1000), P(-900, -900)) qb:addItem(zone)
    function try(f) local ok, e = pcall(f) logprint("pcall gave " .. tostring(ok) .. " " .. tostring(e)) end
)";

class ScriptRefusalsTest : public ScriptedGameTest
{
protected:
    /// Where every object of the game is, with its shape and a teleporter's destinations.
    std::string picture() const
    {
        std::string text;
        for (const QbObject* object : objects<QbObject>()) {
            text += intToString(object->getObjectTypeNumber()) + " " + object->getPos().toString();
            if (object->getGeomType() != GeomPoint)
                for (const Point& point : *object->getOutline())
                    text += " " + point.toString();
            if (const auto* teleporter = dynamic_cast<const Teleporter*>(object))
                for (const Point& destination : teleporter->getDestList())
                    text += " " + destination.toString();
            text += "\n";
        }
        return text;
    }
};

TEST_F(ScriptRefusalsTest, EveryRefusalIsAnErrorThatTheScriptCatchesAndLeavesTheGameAsItWas)
{
    const std::string crowded = "More than 16 teleporters would have their entrances within 75 units of ";
    const struct
    {
        const char* call;
        std::string reason;
    } rows[] = {
        {"Teleporter.new(P(0, 0), unpack(ring(1002, 300)))", "A shape may have at most 1000 vertices"},
        {"WallItem.new(ring(1003, 200), 30)", "A shape may have at most 1000 vertices"},
        {"PolyWall.new(ring(1001, 250))", "A shape may have at most 1000 vertices"},
        {"Zone.new(ring(1001, 150))", "A shape may have at most 1000 vertices"},
        {"zone:setGeom(ring(1001, 120))", "A shape may have at most 1000 vertices"},
        {"exit:setGeom(ring(1001, 400))", "A shape may have at most 1000 vertices"},
        {"beside:setGeom(P(-1990, 1010), P(0, 0))", "setGeom: " + crowded + "(-1990, 1010)"},
        {"beside:setGeom(P(-1980, 1020))", "setGeom: " + crowded + "(-1980, 1020)"},
        {"beside:setPos(P(-1985, 1015))", "setPos: " + crowded + "(-1985, 1015)"},
        {"qb:addItem(Teleporter.new(P(-1975, 1030), P(9, 9)))", "addItem: " + crowded + "(-1975, 1030)"},
        {"Teleporter.new(P(1, 1), P(math.huge, 0))", "A point must have finite coordinates"},
        {"exit:addDest(P(5, 5))", "A teleporter may have at most 1000 destinations"},
        {"beside:setGeom(7)", "Could not validate params for function Teleporter::setGeom()"},
        {"Ship.new()", "Currently cannot instantiate a Ship object from Lua."},
    };
    for (const bool isRobot : {false, true}) {
        host(OpenArena);
        GameScriptRunner& script = isRobot ? static_cast<GameScriptRunner&>(addRobot(Stage)) : addGenerator(Stage);
        for (const auto& [call, reason] : rows) {
            SCOPED_TRACE(std::string(call) + (isRobot ? " (robot)" : " (generator)"));
            const std::string before = picture();

            const std::string seen = run(script, std::string("try(function() ") + call + " end) logprint('on')");

            EXPECT_TRUE(seen.starts_with("pcall gave false [string ")) << seen;
            EXPECT_NE(seen.find(":1: " + reason), std::string::npos) << seen;
            EXPECT_TRUE(seen.ends_with("\non")) << seen;
            EXPECT_EQ(picture(), before);
        }
        EXPECT_EQ(objects<Teleporter>().size(), Teleporter::MaxCrowd + 2);
        EXPECT_EQ(robots().getBots().size(), isRobot ? 1u : 0u);
    }
}

TEST_F(ScriptRefusalsTest, ConstructorsRefusedOverAndOverInOneCallHoldNothing)
{
    // Each kind of refused constructor: of a class without one, with a reader's refusal, and with its own. Together
    // far more of them than a robot's share would hold if each kept something.
    constexpr const char* Refusals = R"(
        for i = 1, 10000 do
            pcall(Ship.new)
            pcall(Teleporter.new, point.new(1, 1), point.new(0 / 0, 0))
            pcall(Robot.new, point.new(0, 0), 1, "nowhere.bot")
        end
    )";
    host(OpenArena);
    Robot& robot = addRobot();
    // What is held is counted, not timed: a build that checks addresses takes longer than a call's limit over them,
    // and more than a robot's share of the server's time.
    LuaScriptRunner::getLimits().setTimeLimit(LuaLimits::DefaultTimeLimit * BuildSlowness);
    ScriptTimeShares& shares = LuaScriptRunner::getTimeShares();
    shares.setShare(ScriptTimeShares::DefaultShare * BuildSlowness);
    shares.setJointShare(ScriptTimeShares::DefaultJointShare * BuildSlowness);
    // A value with a finalizer goes in the second collection.
    constexpr const char* CollectAll = "collectgarbage() collectgarbage()";
    run(robot, CollectAll);
    const std::size_t held = robot.getBudget().getUsed();

    EXPECT_EQ(run(robot, std::string(Refusals) + "logprint('on')"), "on");
    run(robot, CollectAll);

    EXPECT_LT(robot.getBudget().getUsed(), held + ScriptBudget::RobotShare / 16);
    EXPECT_EQ(robots().getBots().size(), 1u);
    shares.setShare(ScriptTimeShares::DefaultShare);
    shares.setJointShare(ScriptTimeShares::DefaultJointShare);
}

}  // namespace
}  // namespace Vorn::Test
