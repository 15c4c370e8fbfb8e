/*
 * Each test evaluates Lua expressions, leaves their values on the interpreter's stack, and reads
 * them back through the LuaBase functions that bindings use. The fixture turns a match into a list
 * index and a refusal into -1, so accepted and refused arguments fit in one table. The tests share
 * one interpreter's stack and a global team count source, so both are reset between uses.
 */
#include "support/core/script_test.h"

namespace Vorn::Test {
namespace {

using namespace LuaBase;
using enum LuaArgType;

class LuaArgsTest : public ScriptTest
{
protected:
    // The stack is emptied first so that the results occupy positions 1 to n, which the tests then
    // index directly. Expressions may use p for the point (1, 1).
    lua_State* pushArguments(const std::string& expressions)
    {
        lua_State* L = LuaScriptRunner::getL();
        clearStack(L);
        EXPECT_EQ(luaL_dostring(L, ("local p = point.one; return " + expressions).c_str()), 0);
        return L;
    }

    /// The index of the list that matches, or -1.
    S32 match(const LuaFunctionArgList& profile, const std::string& expressions)
    {
        try {
            return validateArgs(pushArguments(expressions), profile, "Class", "method");
        } catch (const LuaException&) {
            // The matcher reports a refusal by throwing, and -1 cannot be mistaken for a list
            // index.
            return -1;
        }
    }

    void TearDown() override
    {
        // The source is global, so a count left set here would give a later test a game that it
        // did not start.
        setTeamCountSource(nullptr);
        clearStack(LuaScriptRunner::getL());
        ScriptTest::TearDown();
    }
};

TEST_F(LuaArgsTest, TheFirstListThatCoversEveryArgumentWins)
{
    // With no arguments, list 0 fails for want of its table, while list 1 accepts because its
    // integers are optional. The answer is therefore 1, and the empty list 2 is not reached.
    const LuaFunctionArgList find = {{TABLE, INTS_OPT}, {INTS_OPT}, {}};
    // -0.5 passes INT_GE0, since it rounds to 0 as an integer, but fails NUM_GE0, which looks at
    // the number itself. A table of points fills one argument position, so the string after {p, p}
    // is the second argument.
    const struct
    {
        LuaFunctionArgList profile;
        const char* arguments;
        S32 expected;
    } cases[] = {
        {find, "", 1},
        {find, "{}", 0},
        {find, "{}, 1, 2", 0},
        {find, "1, '2'", 1},
        {find, "{}, 'a'", -1},
        {find, "1, 'a'", -1},
        {{}, "nil", -1},
        {{{INTS, STR}}, "1, 2, 'a'", 0},
        {{{INTS}}, "", -1},
        {{{STRS, BOOL}}, "'a', 2, false", 0},
        {{{INT_GE0}}, "-0.5", 0},
        {{{NUM_GE0}}, "-0.5", -1},
        {{{PT_PAIR, STR}}, "p, p, 'a'", 0},
        {{{PT_PAIR, STR}}, "{p, p}, 'a'", 0},
        {{{PT_PAIR}}, "p, 'a'", -1},
        {{{PT_PAIR}}, "p", -1},
        {{{PTS3}, {PTS2}}, "p, p", 1},
        {{{PTS3, NUM}}, "{p, p, point.zero}, 1", 0},
        {{{PTS2}}, "{p, p, 3}", -1},
        {{{GEOM}}, "p, p, p", 0},
        {{{WEAPON_SLOT, WEAPON_ENUM}}, "3, 14", 0},
        {{{WEAPON_ENUM}, {MODULE_ENUM}}, "6", 1},
        {{{MODULE_SLOT}}, "2.6", -1},
        {{{EVENT}}, "13", -1},
        {{{OBJECT}}, "p", -1},
        {{{NUM, ANY}}, "1, nil, {}", 0},
    };
    for (const auto& row : cases)
        EXPECT_EQ(match(row.profile, row.arguments), row.expected)
            << row.arguments << " against" << prettyPrintParamList(row.profile);
}

TEST_F(LuaArgsTest, TeamsCountFromOneAndNeedAGame)
{
    const LuaFunctionArgList team = {{TEAM_INDX}};
    // Without a count source a positive team is refused, while -2 is accepted even then.
    EXPECT_EQ(match(team, "1"), -1);
    EXPECT_EQ(match(team, "-2"), 0);

    setTeamCountSource([] { return 2; });
    EXPECT_EQ(match(team, "2"), 0);
    EXPECT_EQ(match(team, "3"), -1);
    // This must come before the match of 0, which is what writes the hint to the log.
    EXPECT_FALSE(log.contains("1-based"));
    EXPECT_EQ(match(team, "0"), -1);
    EXPECT_TRUE(log.contains("1-based"));

    // Scripts count teams from one and the game from zero: 1 becomes 0 and 0 becomes -1, but -2
    // passes through unchanged.
    lua_State* L = pushArguments("1, 0, -2");
    EXPECT_EQ(getTeamIndex(L, 1), 0);
    EXPECT_EQ(getTeamIndex(L, 2), -1);
    EXPECT_EQ(getTeamIndex(L, 3), -2);
}

TEST_F(LuaArgsTest, IntegersRoundToEvenAndSaturate)
{
    // Halves go to the even neighbour, so 2.5 gives 2 and -3.5 gives -4. Infinities and huge
    // values stop at the ends of the range, and NaN or a table gives 0.
    const std::pair<const char*, S32> cases[] = {{"3.7", 4},       {"2.5", 2},       {"-3.5", -4}, {"'12'", 12},
                                                 {"1e30", S32Max}, {"-1/0", S32Min}, {"0/0", 0},   {"{}", 0}};
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(getInt(pushArguments(expression), 1), expected) << expression;
}

TEST_F(LuaArgsTest, ReadersRefuseWhatIsNotThere)
{
    lua_State* L = pushArguments("p, point.new(2, 3), 4, 5, {p, 'a'}");
    // Reading stops at the first value that is no point, so the 4 and 5 are left out.
    EXPECT_EQ(getPointsOrXYs(L, 1), (Vector<Point>{{1, 1}, {2, 3}}));
    // Five values are on the stack, so -3 means position 3 and the pair read is 4, 5.
    EXPECT_EQ(getPointOrXY(L, -3), Point(4, 5));
    EXPECT_THROW(getPointsOrXYs(L, 5), LuaException);
    EXPECT_THROW(getCheckedString(L, 1, "greet"), LuaException);
    EXPECT_TRUE(log.contains("greet expected string arg at position 1"));
}

TEST_F(LuaArgsTest, AContextOutsideTheKnownKindsReadsAsUnknown)
{
    lua_State* L = LuaScriptRunner::getL();
    const std::pair<S32, ScriptContext> cases[] = {
        {2, ScriptContext::Plugin}, {4, ScriptContext{4}}, {7, ScriptContext::Unknown}, {-1, ScriptContext::Unknown}};
    for (const auto& [stored, expected] : cases) {
        // Writing the registry field directly gets in values that no named kind has. 4 is kept as
        // it is, while 7 and -1 read as Unknown.
        lua_pushinteger(L, stored);
        lua_setfield(L, LUA_REGISTRYINDEX, "running_script_context");
        EXPECT_EQ(getScriptContext(L), expected) << stored;
    }
    setScriptContext(L, ScriptContext::Robot);
    EXPECT_EQ(getScriptContext(L), ScriptContext::Robot);
}

}  // namespace
}  // namespace Vorn::Test
