/*
 * Exercises the text helpers by comparing their results with literal expected values: number
 * formatting and parsing, ASCII case, splitting, quoting and escaping. The cases lean on the
 * edges, such as empty input, an unclosed quote, overflow and bytes above 127. The tests share no
 * state; the split wrapper hands the result of splitString back as a value, so that a case fits on
 * one line.
 */
#include "vorn/core/base/string_utils.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

using Words = Vector<std::string>;

Words split(std::string_view text)
{
    // The vector starts out filled, so the split cases also prove that splitString clears its
    // output instead of appending to it.
    Words fields = {"left over"};
    splitString(text, fields, ',');
    return fields;
}

TEST(StringUtilsTest, WritesNumbers)
{
    EXPECT_EQ(floatToString(1.5f), "1.5");
    EXPECT_EQ(floatToString(200), "200");
    EXPECT_EQ(floatToString(-0.0f), "-0");
    EXPECT_EQ(floatToString(0.0001f, 3), "0");
    EXPECT_EQ(floatToString(5, 0), " 5");
    // Trimming trailing zeros must stop at the whole part, or 100 would shrink to 1.
    EXPECT_EQ(floatToString(100, 0), "100");
    // The result is 5000 characters long, which a small fixed buffer would cut.
    EXPECT_EQ(formatString("%5000d", 7), std::string(4999, ' ') + "7");
}

TEST(StringUtilsTest, FloatsAreTheLongestFiniteNumberAtTheStart)
{
    struct Case
    {
        const char* text;
        F32 value;
    };
    // Text after the number is ignored, and an exponent without digits is dropped, so "2e" is 2.
    // Hex fractions work as well: 0x1.8p1 is 1.5 times 2. What a float cannot hold, such as 1e39,
    // gives 0 and not infinity.
    for (const Case& c : {Case{" \t+1.5e2px", 150},
                          {"-.5,", -0.5f},
                          {"1e5x", 100000},
                          {"2e", 2},
                          {"0x10", 16},
                          {" +0x1Fg", 31},
                          {"-0X1.8p1", -3},
                          {"0x.8", 0.5f},
                          {"0xp3", 0},
                          {"0x", 0},
                          {"0x-5", 0},
                          {"", 0},
                          {"x1", 0},
                          {"nan", 0},
                          {"-inf", 0},
                          {"infinity", 0},
                          {"1e39", 0},
                          {"0x1p200", 0},
                          {"1e999", 0},
                          {"+-1", 0}})
        EXPECT_EQ(stringToFloat(c.text), c.value) << c.text;
    // The same text gives 0 as a float, but 2 to the power 200 fits a double.
    EXPECT_EQ(stringToDouble("0x1p200"), std::ldexp(1.0, 200));
}

TEST(StringUtilsTest, IntegersSaturate)
{
    EXPECT_EQ(stringToInt(" -12.9"), -12);
    EXPECT_EQ(stringToInt("none"), 0);
    EXPECT_EQ(stringToInt("2147483648"), S32Max);
    EXPECT_EQ(stringToInt("-99999999999999999999999"), S32Min);
    EXPECT_EQ(stringToU32("4294967295"), U32Max);
    // A negative number stops at 0 and does not wrap round to U32Max.
    EXPECT_EQ(stringToU32("-1"), 0u);
}

TEST(StringUtilsTest, OnlyAsciiHasCase)
{
    // The characters @ and [ are the neighbours of A and Z, which catches a range that is off by
    // one. The bytes C4 and E4 differ by 0x20 just as ASCII cases do, yet must stay as they are.
    EXPECT_EQ(toLowerCase("@AZ[\xC4"), "@az[\xC4");
    EXPECT_EQ(toUpperCase("`az{\xE4"), "`AZ{\xE4");
    EXPECT_TRUE(stringsEqualNoCase("Level", "lEVEL"));
    EXPECT_FALSE(startsWithNoCase("lev", "Level"));
    EXPECT_LT(compareStringsNoCase("apple", "Banana"), 0);
    EXPECT_GT(compareStringsNoCase("apples", "Apple"), 0);
}

TEST(StringUtilsTest, SplitKeepsEmptyFieldsAndCutsLongOnes)
{
    EXPECT_EQ(split(""), Words{""});
    EXPECT_EQ(split(" a b\t,, \r\n,c,"), (Words{"a b", "", "", "c", ""}));
    // A field keeps 126 characters. The 4 beyond that are dropped and do not spill into the next
    // field.
    EXPECT_EQ(split(std::string(130, 'x') + ",y"), (Words{std::string(126, 'x'), "y"}));
}

TEST(StringUtilsTest, QuotesHoldWordsTogether)
{
    EXPECT_EQ(parseQuotedWords("say \"two   words\" x"), (Words{"say", "two   words", "x"}));
    EXPECT_EQ(parseQuotedWords("\"one\"\t\"never closed "), (Words{"one", "never closed "}));
    EXPECT_EQ(parseQuotedWords(" \" "), Words{""});
    // Only the first word loses its slash, so an argument may begin with one.
    EXPECT_EQ(parseCommandWords("/kick /Bob"), (Words{"kick", "/Bob"}));
    EXPECT_EQ(parseCommandWords("  "), Words());
}

TEST(StringUtilsTest, KeyValuePairsSkipItemsWithoutAKey)
{
    std::map<std::string, std::string> pairs;
    // The first value of a repeated key stays, so a is 1 and not 2. Separators in a row count as
    // one and a third part is ignored, which leaves 3 for b.
    parseKeyValuePairs("a:1;;::;same:same;bare;a:2;b::3:4;", pairs, ";", ":");
    EXPECT_EQ(pairs, (decltype(pairs){{"a", "1"}, {"same", "same"}, {"bare", ""}, {"b", "3"}}));
}

TEST(StringUtilsTest, FindsTheRestOfACommand)
{
    EXPECT_STREQ(findPointerOfArg(" /pm  Bob hello there", 2), "hello there");
    // Too few words give an empty string and not null.
    EXPECT_STREQ(findPointerOfArg("/pm Bob", 2), "");
    EXPECT_EQ(concatenateWords({"a", "b", "c"}, 1), "b c");
    EXPECT_EQ(concatenateWords({"a"}, 3), "");
    EXPECT_EQ(stripComment("a # b # c"), "a ");
}

TEST(StringUtilsTest, QuotesAndEscapes)
{
    // Replaced text is not searched again, or an "a" that becomes "aa" would never end.
    EXPECT_EQ(replaceString("aXaa", "a", "aa"), "aaXaaaa");
    EXPECT_EQ(escapeForSql(R"(O'Neil\)"), R"(O''Neil\\)");
    EXPECT_EQ(escapeString("<a&b>\"\\\n\x01\xE4"), "&lt;a&amp;b&gt;\\\"\\\\\\n\xE4");

    EXPECT_EQ(quoteForLevelFile("plain\tword"), "plain\tword");
    EXPECT_EQ(quoteForLevelFile(""), R"("")");
    // A leading # needs quotes, as stripComment cuts a line at that character.
    EXPECT_EQ(quoteForLevelFile("#1"), R"("#1")");
    EXPECT_EQ(quoteForLevelFile(R"(a "b")"), R"("a ""b""")");
}

}  // namespace
}  // namespace Vorn
