#include "support/core/build_speed.h"
#include "support/core/script_test.h"
#include "vorn/core/script_limits/lua_limits.h"
#include "vorn/core/script_limits/plain_search.h"

#include <lua.hpp>

#include <algorithm>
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
    // Long texts of two letters with long needles cut from them, where the places that hold the needle's first byte
    // are many and fail late, so that the search goes on in another way partway.
    for (S32 round = 0; round < 200; ++round) {
        const std::string text = word(20000 + random() % 20000, 1 + round % 2);
        const std::size_t length = 100 + random() % 2000;
        std::string needle = text.substr(random() % (text.size() - length), length);
        if (round % 3 == 0)
            needle.back() = 'c';
        const std::size_t from = random() % text.size();
        EXPECT_EQ(findPlainText(text, needle, from), std::string_view(text).find(needle, from))
            << needle.size() << " bytes in " << text.size() << " from " << from;
    }
    // Texts of megabytes of a's that hold a needle of a's and a b only where the search, gone on in stretches, passes
    // from one stretch to the next: 1 MB for a short needle, 512 needles for a long one.
    for (const std::size_t length : {16, 4000}) {
        const std::string needle = std::string(length - 1, 'a') + 'b';
        const std::size_t stretch = std::max<std::size_t>(1 << 20, 512 * length);
        std::string text(5 * stretch, 'a');
        for (const std::size_t from : {std::size_t{0}, std::size_t{1}, std::size_t{5000}}) {
            for (const std::size_t end : {stretch - 1, stretch, stretch + length - 2, stretch + length - 1,
                                          stretch + length, 3 * stretch + length / 2, text.size() - 1}) {
                text[end] = 'b';
                const std::size_t start = end + 1 - length;
                EXPECT_EQ(findPlainText(text, needle, from), from <= start ? start : std::string_view::npos)
                    << length << " bytes ending at " << end << " from " << from;
                text[end] = 'a';
            }
        }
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
    // place, each search takes seconds, and its work is the product of the lengths. The search's own count of its work
    // holds the bound whatever else the machine runs; the time limit, which a machine taken twice over leaves the
    // search well within, stops the library's search long before its end.
    const S32 slowness = ChecksAddresses ? 5 : 1;
    limits().setTimeLimit(1s * slowness);
    run("m = 2^18 needle = ('a'):rep(m) .. 'b' without = ('a'):rep(2 * m) with = without .. needle "
        "broken = (('a'):rep(m - 1) .. 'b'):rep(2)");
    constexpr std::size_t M = std::size_t{1} << 18;
    constexpr std::size_t Text4M = std::size_t{1} << 22;
    const struct
    {
        const char* code;
        const char* expected;
        std::size_t lengths;  // of the text searched and the needle together
    } cases[] = {
        {"return string.find(without, needle, 1, true)", "nil", 3 * M + 1},
        {"return string.find(with, needle)", "524289 786433", 4 * M + 2},
        {"return broken:find(needle:sub(1, -2), 1, true)", "nil", 3 * M},
        {"return (broken .. needle):find(needle, -2 * m - 1)", "524289 786433", 4 * M + 2},
        // A short needle that holds its first byte nearly everywhere, in 4 MB
        {"return string.find(('a'):rep(2^22), ('a'):rep(3000) .. 'b', 1, true)", "nil", Text4M + 3001},
    };
    for (const auto& test : cases) {
        const std::size_t before = plainSearchWork();
        EXPECT_EQ(run(test.code), test.expected) << test.code;
        const std::size_t work = plainSearchWork() - before;
        EXPECT_GT(work, 0U) << test.code;
        EXPECT_LT(work, 4 * test.lengths) << test.code;
    }
}

TEST_F(PlainFindTest, APlainFindOverALongTextEndsAtTheDeadline)
{
    // A short needle that nearly matches at every place of 14 MB, near the most that a script can hold: the search
    // that the C library makes takes some 80 ms, which a call that starts with little time left has not.
    const S32 slowness = ChecksAddresses ? 5 : 1;
    EXPECT_EQ(run("text = ('a'):rep(14 * 2^20) return #text"), "14680064");
    limits().setTimeLimit(10ms * slowness);
    for (const char* needle : {"'aaab' .. ('a'):rep(11)", "('a'):rep(128) .. 'b' .. ('a'):rep(127)"}) {
        const auto start = LuaLimits::Clock::now();
        EXPECT_TRUE(run(std::string("return string.find(text, ") + needle + ", 1, true)")
                        .ends_with("Script ran too long and was stopped"))
            << needle;
        EXPECT_LT(LuaLimits::Clock::now() - start, 35ms * slowness) << needle;
    }
}

TEST_F(PlainFindTest, FairFindsInALongTextTakeTheLibrarysTime)
{
    // A score table of 84 KB: a needle whose first byte it never holds is a jump to its end, some microseconds; a
    // search a byte or a few at a time took 0.1 ms, and these finds two seconds.
    limits().setTimeLimit(250ms * (ChecksAddresses ? 5 : 1));
    run("local lines = {} for i = 1, 2000 do lines[i] = string.format('%-16s %5d %6.2f %s', 'Player' .. i, i * 7 % "
        "1000, i / 3, '12:34:56') end text = table.concat(lines, '\\n') line = lines[1234]");
    for (const auto& [code, expected] : std::initializer_list<std::pair<const char*, const char*>>{
             {"local n = 0 for i = 1, 20000 do n = n + (text:find('Zorro', 1, true) or 1) end return n", "20000"},
             {"local n = 0 for i = 1, 20000 do n = n + (text:find('Zorro') or 1) end return n", "20000"},
             {"local n = 0 for i = 1, 1000 do n = n + text:find(line, 1, true) end return n", "48088000"},
         })
        EXPECT_EQ(run(code), expected) << code;
}

}  // namespace
}  // namespace Vorn::Test
