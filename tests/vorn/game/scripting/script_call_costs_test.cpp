// What one call of a function that a script can reach may cost: each finishes at its worst within the limit of one
// call, or fails at once with an error, and no function escapes the list.

#include "support/core/build_speed.h"
#include "support/game/scripted_game_test.h"
#include "support/game/tick_timing.h"
#include "vorn/core/lua/lua_script_runner.h"
#include "vorn/core/script_limits/lua_limits.h"

#include <set>
#include <sstream>

namespace Vorn::Test {
namespace {

using namespace std::chrono_literals;

/// One row of the scripting guide's table of costs: the functions, each a name or a library's "name.*", and the
/// calls that cost them most, within what a generator may hold, each made on its own and parted by "; ".
struct Cost
{
    const char* functions;
    const char* worst;
};

const Cost Costs[] = {
    {"string.find", "string.find(aas, needle, 1, true); string.find(broken, needle:sub(1, -2))"},
    {"string.match string.gsub string.gmatch string.gfind",
     "string.match(aas, ('a-'):rep(3) .. 'b'); string.gsub(aas, needle, 'x'); for _ in broken:gmatch('a*b') do end"},
    {"string.rep string.format string.lower string.upper string.reverse string.sub string.byte string.char string.len",
     "string.rep(aas, 2); aas:upper():lower():reverse():sub(2); string.format('%s%q', aas, aas:sub(1e6)); "
     "string.byte(aas, 1, 7000); string.char(string.byte(aas, 1, 7000)); string.rep('', 2^31 - 1)"},
    {"table.concat", "table.concat(numbers, ', ')"},
    {"table.insert table.remove table.maxn table.getn table.setn table.foreach table.foreachi",
     "table.insert(numbers, 1, 0); table.remove(numbers, 1); table.maxn(numbers); table.getn(numbers); "
     "table.foreachi(numbers, math.abs); table.foreach(numbers, math.abs); table.setn({}, 1)"},
    {"table.sort", "table.sort(numbers, function(a, b) return a > b end); table.sort(alike)"},
    {"unpack select math.max math.min",
     "math.max(unpack(numbers, 1, 7000)); math.min(unpack(numbers, 1, 7000)); select(7000, unpack(numbers, 1, 7000))"},
    {"tonumber tostring", "tonumber(digits); tonumber(digits, 36); tostring(digits); return digits + 1"},
    {"collectgarbage gcinfo", "collectgarbage('collect'); collectgarbage('step', 2^30); gcinfo()"},
    {"os.date os.time os.clock os.difftime", "os.date(('%c'):rep(1e6)); os.time({year = 2000, month = 1, day = 1})"},
    {"print logprint", "print(aas:sub(1, 1e6)); logprint(aas:sub(1, 1e6))"},
    {"readFromFile writeToFile findFile",
     "writeToFile('big.txt', aas); readFromFile('big.txt'); findFile(aas:sub(1, 1e5))"},
    {"Geom.*",
     "Geom.triangulate({tangle}); Geom.clipPolygonsAsTree(3, {half}, {otherHalf}); Geom.offsetPolygons(9, {tangle})"},
    {"assert error pcall xpcall coroutine.* getmetatable setmetatable rawequal rawget rawset next pairs ipairs type "
     "require math.* point.* gcvec.* getMachineTime getRandomNumber getVersion Timer.* main _stackTracer",
     "error(aas); assert(false, aas); next(numbers); math.floor(1.5); "
     "require('timer')"},
    {"qb:findAllObjects qb:findAllObjectsInArea",
     "qb:findAllObjectsInArea({}, point.new(-1e30, -1e30), point.new(1e30, 1e30), ObjType.Asteroid, ObjType.Turret); "
     "qb:findAllObjects({})"},
    {"*.new", "Teleporter.new(point.zero, unpack(destinations)); PolyWall.new(half); "
              "TextItem.new(point.zero, point.one, aas)"},
    {"qb:addItem *:setGeom *:setPos *:getGeom Teleporter:delDest Teleporter:addDest TextItem:setText",
     "qb:addItem(PolyWall.new(tangle)); zone = Zone.new(tangle) qb:addItem(zone); zone:setGeom(star); "
     "for i = 1, 100 do zone:setPos(point.new(i, i)) end; gate = Teleporter.new(point.zero) qb:addItem(gate); "
     "for i = 1, 999 do gate:addDest(tangle[i]) end; gate:setGeom(tangle); gate:getGeom(); "
     "for i = 1, 998 do gate:delDest(1) end; sign = TextItem.new(point.zero, point.one, 'x') qb:addItem(sign); "
     "for i = 1, 100 do sign:setText(aas) end"},
};

/// What the worst calls work on: texts of megabytes, a table of a quarter of a million numbers, strings that compare
/// to their ends, 1000 points that cross each other everywhere, and a star of 1000 points
/// whose every edge crosses nearly every other.
constexpr const char* Inputs = R"(
    needle = ('a'):rep(2^20) .. 'b'
    aas = ('a'):rep(2^21)
    broken = (('a'):rep(2^20 - 1) .. 'b'):rep(2)
    digits = ('1'):rep(1e6)
    numbers = {}
    for i = 1, 2.5e5 do numbers[i] = i * 7919 % 1000003 end
    alike = {aas .. 'b', aas .. 'c'}
    for i = 3, 2000 do alike[i] = alike[i % 2 + 1] end
    local seed = 1
    tangle, half, otherHalf, destinations, star = {}, {}, {}, {}, {}
    for i = 1, 1000 do
        local angle = i * 499 / 1000 * 2 * math.pi
        star[i] = point.new(1000 * math.cos(angle), 1000 * math.sin(angle))
        seed = seed * 16807 % 2147483647
        tangle[i] = point.new(seed % 1000, math.floor(seed / 1000) % 1000)
        destinations[i] = i < 1000 and tangle[i] or nil
        if i <= 500 then half[i] = tangle[i] else otherHalf[i - 500] = tangle[i] end
    end
)";

bool covers(const Cost& row, const std::string& function)
{
    std::istringstream names(row.functions);
    for (std::string name; names >> name;) {
        if (name == function)
            return true;
        if (name.ends_with(".*") && function.starts_with(name.substr(0, name.size() - 1)))
            return true;
        if (name.starts_with("*.") && function.ends_with(name.substr(1)))
            return true;
    }
    return false;
}

class ScriptCallCostsTest : public ScriptedGameTest
{
protected:
    LuaLimits& limits() { return LuaScriptRunner::getLimits(); }
};

TEST_F(ScriptCallCostsTest, EveryFunctionThatAScriptCanReachHasItsCost)
{
    host();
    LuaLevelGenerator& generator = addGenerator();
    std::istringstream functions(run(generator, R"(
        local names = {}
        for name, value in pairs(_G) do
            if type(value) == 'function' then
                names[#names + 1] = name
            elseif type(value) == 'table' and name ~= '_G' then
                for field, inner in pairs(value) do
                    if type(inner) == 'function' then names[#names + 1] = name .. '.' .. field end
                end
            end
        end
        print(table.concat(names, ' '))
    )"));
    S32 count = 0;
    for (std::string function; functions >> function; ++count)
        EXPECT_TRUE(std::ranges::any_of(Costs, [&](const Cost& row) { return covers(row, function); }))
            << function << " has no cost in the table";
    EXPECT_GT(count, 150);
}

TEST_F(ScriptCallCostsTest, EachFunctionAtItsWorstEndsWithinTheLimitOfACall)
{
    host();
    LuaLevelGenerator& generator = addGenerator();
    EXPECT_EQ(run(generator, Inputs), "");

    constexpr auto Limit = 300ms;
    // The clock is read between instructions, and a build that checks addresses takes longer over each. What a call
    // costs is the processor time of its thread, which other work on the machine does not lengthen as it lengthens the
    // call's time on the clock.
    constexpr auto Margin = BuildSlowness > 1 ? 600ms : 200ms;
    limits().setTimeLimit(Limit);
    // What is tested is each call alone; the many worst calls in a row would take the script past its share.
    LuaScriptRunner::getTimeShares().setAllowance(std::chrono::minutes(1));
    LuaScriptRunner::getTimeShares().setJointAllowance(std::chrono::minutes(1));
    for (const Cost& row : Costs) {
        const std::string worst = row.worst;
        for (std::size_t from = 0; from < worst.size();) {
            const std::size_t end = std::min(worst.find("; ", from), worst.size());
            const std::string call = worst.substr(from, end - from);
            from = end + 2;
            const std::string code = "local ok, message = pcall(function() " + call +
                                     " end) if not ok then print('failed: ' .. message:sub(1, 200)) end";
            const F64 start = threadSeconds();
            const std::string outcome = run(generator, code);
            const auto elapsed = std::chrono::duration<F64>(threadSeconds() - start);
            EXPECT_LT(elapsed, Limit + Margin)
                << call << " took " << std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() << " ms";
            // What may fail does so with an error that the script can catch, or is stopped for its time.
            EXPECT_TRUE(outcome.find("ERROR") == std::string::npos ||
                        outcome.find("Script ran too long and was stopped") != std::string::npos)
                << call << " gave " << outcome.substr(0, 300);
        }
    }
}

}  // namespace
}  // namespace Vorn::Test
