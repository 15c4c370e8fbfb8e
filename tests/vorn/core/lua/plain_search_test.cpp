#include "support/core/build_speed.h"
#include "support/core/script_test.h"
#include "vorn/core/lua/lua_limits.h"
#include "vorn/core/lua/plain_search.h"

#include <lua.hpp>

#include <chrono>
#include <memory>
#include <random>
#include <string>

namespace Vorn::Test {
namespace {

using namespace std::chrono_literals;

TEST(PlainSearchTest, FindsTheFirstPlaceThatAComparisonAtEveryPlaceFinds)
{
    // Few letters and needles cut from the text or made of repeats, so that near misses and overlaps abound.
    std::mt19937 random(17);
    const auto word = [&](std::size_t length, char letters) {
        std::string text(length, 'a');
        for (char& c : text)
            c = static_cast<char>('a' + random() % letters);
        return text;
    };
    for (S32 round = 0; round < 20000; ++round) {
        const char letters = static_cast<char>(1 + round % 3);
        const std::string text = word(random() % 40, letters);
        std::string needle;
        switch (round % 3) {
        case 0:
            needle = word(random() % 8, letters);
            break;
        case 1:
            needle = text.substr(random() % (text.size() + 1), random() % 10);
            break;
        default:
            for (std::string unit = word(1 + random() % 3, letters); needle.size() < random() % 12;)
                needle += unit;
            needle += word(random() % 2, letters);
        }
        const std::size_t from = random() % (text.size() + 2);
        EXPECT_EQ(findPlainText(text, needle, from), std::string_view(text).find(needle, from))
            << "'" << needle << "' in '" << text << "' from " << from;
    }
}

/// An expression that tells all that a search gives: how many results, and each.
std::string describeFind(const std::string& arguments)
{
    return "(function(...) return select('#', ...) .. ' ' .. tostring((...)) .. ' ' .. tostring((select(2, ...)))"
           " end)(string.find(" +
           arguments + "))";
}

/// What the library as it comes gives for the expression.
std::string libraryValue(const std::string& expression)
{
    const std::unique_ptr<lua_State, decltype(&lua_close)> owned(luaL_newstate(), lua_close);
    lua_State* L = owned.get();
    luaL_openlibs(L);
    const std::string code = "return " + expression;
    if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0)
        return std::string("error: ") + lua_tostring(L, -1);
    return lua_tostring(L, -1);
}

class PlainFindTest : public ScriptTest
{
protected:
    LuaLimits& limits() { return LuaScriptRunner::getLimits(); }
};

TEST_F(PlainFindTest, APlainFindGivesWhatTheLibraryGives)
{
    for (const char* arguments : {
             "'hello world', 'o'",
             "'hello world', 'o', 6",
             "'hello world', 'o', -3",
             "'hello world', 'o', -100",
             "'hello world', 'o', 100",
             "'hello', '', 3",
             "'hello', '', 6",
             "'hello', '', 60",
             "'', ''",
             "'hello', 'lo', 0",
             "'hello', 'hello!'",
             "'a.b', '.', 1, true",
             "'a.b', 'b', 1, 1",
             "'a\\0b\\0c', 'b\\0c'",
             "'ab\\0*', '\\0*'",
             "12345, 34",
             "'x(y', '(', 1, true",
             "'banana', 'ana', 3",
             "'aaab', 'aab'",
             "'abc', 'c', 2.6",
         }) {
        const std::string expression = describeFind(arguments);
        EXPECT_EQ(run("return " + expression), libraryValue(expression)) << arguments;
    }
    // A plain needle is no pattern, however many parentheses it has.
    EXPECT_EQ(run("local s = ('('):rep(3000) return string.find('x' .. s, s, 1, true)"), "2 3001");
}

TEST_F(PlainFindTest, APlainFindTakesTimeThatGrowsWithTheTextsAndNotWithTheirProduct)
{
    // A needle of 256 KB of a's and a b, in texts that hold it only at their end or not at all: compared at every
    // place, each search takes seconds.
    // The tests themselves are built without optimisation, but the game's code only where it checks addresses.
    const S32 slowness = ChecksAddresses ? 5 : 1;
    limits().setTimeLimit(50ms * slowness);
    run("m = 2^18 needle = ('a'):rep(m) .. 'b' without = ('a'):rep(2 * m) with = without .. needle "
        "broken = (('a'):rep(m - 1) .. 'b'):rep(2)");
    for (const auto& [code, expected] : std::initializer_list<std::pair<const char*, const char*>>{
             {"return string.find(without, needle, 1, true)", "nil"},
             {"return string.find(with, needle)", "524289 786433"},
             {"return broken:find(needle:sub(1, -2), 1, true)", "nil"},
             {"return (broken .. needle):find(needle, -2 * m - 1)", "524289 786433"},
         }) {
        const auto start = LuaLimits::Clock::now();
        EXPECT_EQ(run(code), expected) << code;
        EXPECT_LT(LuaLimits::Clock::now() - start, 300ms * slowness) << code;
    }
}

}  // namespace
}  // namespace Vorn::Test
