#include "support/core/build_speed.h"
#include "support/core/script_test.h"
#include "support/core/thread_clock.h"
#include "vorn/core/script_limits/library_pace.h"
#include "vorn/core/script_limits/library_work.h"
#include "vorn/core/script_limits/lua_limits.h"
#include "vorn/core/script_limits/pattern_cost.h"

#include <lua.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace Vorn::Test {
namespace {

using namespace std::chrono_literals;

/// An interpreter with the plain libraries and none of the game's guards, to say what the library itself gives.
class PlainLibraries
{
public:
    PlainLibraries() : mL(luaL_newstate(), lua_close) { luaL_openlibs(mL.get()); }

    /// Runs a chunk and gives its results joined by blanks, or "error: " and the message.
    std::string run(const std::string& code)
    {
        lua_State* L = mL.get();
        lua_settop(L, 0);
        if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, LUA_MULTRET, 0) != 0)
            return std::string("error: ") + lua_tostring(L, -1);
        std::string joined;
        for (S32 i = 1; i <= lua_gettop(L); ++i) {
            lua_getglobal(L, "tostring");
            lua_pushvalue(L, i);
            lua_call(L, 1, 1);
            joined += (i > 1 ? " " : "") + std::string(lua_tostring(L, -1));
            lua_pop(L, 1);
        }
        return joined;
    }

    /// Where an anchored search of the pattern from `start` ends, or nothing; or the library's error.
    std::optional<std::size_t> findEnd(const std::string& subject, const std::string& pattern, std::size_t start,
                                       std::string& error)
    {
        lua_State* L = mL.get();
        lua_settop(L, 0);
        lua_getglobal(L, "string");
        lua_getfield(L, -1, "find");
        lua_pushlstring(L, subject.data(), subject.size());
        lua_pushstring(L, ("^" + pattern).c_str());
        lua_pushinteger(L, static_cast<lua_Integer>(start + 1));
        if (lua_pcall(L, 3, 2, 0) != 0) {
            error = lua_tostring(L, -1);
            return std::nullopt;
        }
        if (lua_isnil(L, -2))
            return std::nullopt;
        return static_cast<std::size_t>(lua_tointeger(L, -1));
    }

private:
    std::unique_ptr<lua_State, void (*)(lua_State*)> mL;
};

/// Random patterns of every kind of item over a small alphabet, mostly well formed.
class PatternMaker
{
public:
    explicit PatternMaker(U32 seed) : mRandom(seed) {}

    std::string subject()
    {
        constexpr std::string_view Alphabet = std::string_view("aab(). A1_\0", 11);
        std::string text;
        for (S32 length = pick(12); length > 0; --length)
            text += Alphabet[pick(Alphabet.size())];
        return text;
    }

    std::string pattern()
    {
        mOpen = 0;
        mClosed = 0;
        std::string text = sequence(pick(5) + 1);
        if (pick(6) == 0)
            text += '$';
        return text;
    }

    /// A lazy repetition up to a character after which nothing may fail, as a split into lines or fields is written:
    /// some whose attempts fail only at the end of the text, such as `(.-)a`, and some that fail within it.
    std::string splitPattern()
    {
        constexpr const char* Repeated[] = {".", "[^a]", "%A", "[^%s]", "a", "%S"};
        constexpr const char* Ends[] = {"a", "%a", "a+", "%s", "b", "[a ]"};
        constexpr const char* Tails[] = {"", "()", "b*", "(%a-)", "b?"};
        const bool captures = pick(2) == 0;
        return std::string(captures ? "(" : "") + Repeated[pick(std::size(Repeated))] + "-" + (captures ? ")" : "") +
               Ends[pick(std::size(Ends))] + Tails[pick(std::size(Tails))];
    }

private:
    std::size_t pick(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(mRandom); }

    std::string sequence(std::size_t items)
    {
        std::string text;
        while (items-- > 0)
            text += item();
        return text;
    }

    std::string item()
    {
        constexpr const char* Singles[] = {"a",     "b",    "(",    ".",      "%a",    "%d",   "%s",    "%l",    "%u",
                                           "%w",    "%x",   "%p",   "%c",     "%z",    "%A",   "%S",    "%W",    "%.",
                                           "%%",    "[ab]", "[^a]", "[a-c]",  "[%d_]", "[]a]", "[^]b]", "[%a.]", "^",
                                           "[^%s]", " ",    "$",    "[A-Z1]", "%)",    "%("};
        constexpr const char* Quantifiers[] = {"", "", "*", "+", "-", "?"};
        constexpr const char* Pairs[] = {"()", "ab", "aa", "(a"};
        switch (pick(12)) {
        case 0:
            if (mOpen < 3) {
                ++mOpen;
                std::string inner = "(" + sequence(pick(3)) + ")";
                --mOpen;
                ++mClosed;
                return inner;
            }
            return "a";
        case 1:
            return "()";
        case 2:
            return mClosed > 0 ? "%" + std::to_string(pick(mClosed) + 1) : "b";
        case 3:
            return std::string("%b") + Pairs[pick(std::size(Pairs))];
        case 4:
            return std::string("%f") + Singles[19 + pick(4)];
        default:
            return std::string(Singles[pick(std::size(Singles))]) + Quantifiers[pick(std::size(Quantifiers))];
        }
    }

    std::mt19937 mRandom;
    S32 mOpen = 0;
    std::size_t mClosed = 0;
};

TEST(PatternCostTest, TheWalkMatchesWhereTheLibraryMatches)
{
    constexpr S32 Rounds = 4000;
    constexpr U64 Budget = 1'000'000;

    PlainLibraries library;
    PatternMaker maker(1234);
    S32 matched = 0;
    for (S32 round = 0; round < Rounds; ++round) {
        const std::string subject = maker.subject();
        const std::string pattern = maker.pattern();
        for (std::size_t start = 0; start <= subject.size(); ++start) {
            std::string error;
            const std::optional<std::size_t> expected = library.findEnd(subject, pattern, start, error);
            PatternCost::Walk walk(subject, pattern, Budget);
            const std::optional<std::size_t> end = walk.matchAt(start);
            const std::string where = "'" + pattern + "' on '" + subject + "' from " + std::to_string(start);
            ASSERT_FALSE(walk.isSpent()) << where;
            if (error.find("unfinished capture") != std::string::npos) {
                EXPECT_TRUE(end) << where;  // the library finds the match, then cannot give the open capture
            } else {
                EXPECT_EQ(walk.isMalformed(), !error.empty()) << where << ": " << error;
                EXPECT_EQ(end, expected) << where;
            }
            matched += end.has_value();
        }
    }
    EXPECT_GT(matched, Rounds / 4);  // the patterns are not all hopeless
}

TEST(PatternCostTest, ThePatternsAtWhoseErrorsTheLibraryMayStopAreKnownFromTheirReadAlone)
{
    // Such a call leaves an iteration where it stood, so the next call tries the same starts again: those iterations
    // are weighed at each call, and every other stays short.
    PlainLibraries library;
    const auto libraryStops = [&](const std::string& pattern, const std::string& subject) {
        for (std::size_t start = 0; start <= subject.size(); ++start) {
            std::string error;
            library.findEnd(subject, pattern, start, error);
            if (!error.empty())
                return true;
        }
        return false;
    };
    const auto readStops = [](const std::string& pattern) {
        // The search is anchored as the library's is, so a first `^` of the pattern is a character of it.
        return PatternCost::ReadPattern("^" + pattern).mayStopAtAnError();
    };
    std::string captures;
    for (S32 i = 0; i < 32; ++i)
        captures += "()";
    const char* stopping[] = {"a*)", ")", "a%1", "(a%1)", "(a)%2", "a%0", "(a", "((a)", "a%", "[a", "a%b", "a%fa"};
    const char* sound[] = {"(%a+)%s*(%a*)", "(a)%1", "()a%1", "((a)%2)", "(a(b)%2)%1", "%(a%)", "a%)?", "[)]"};
    for (const char* pattern : stopping) {
        EXPECT_TRUE(readStops(pattern)) << pattern;
        EXPECT_TRUE(libraryStops(pattern, "aab")) << pattern;
    }
    for (const std::string pattern : sound) {
        EXPECT_FALSE(readStops(pattern)) << pattern;
        EXPECT_FALSE(libraryStops(pattern, "aab")) << pattern;
    }
    EXPECT_FALSE(readStops(captures));
    EXPECT_TRUE(readStops(captures + "()"));
    EXPECT_TRUE(libraryStops(captures + "()", "a"));

    // Random patterns of captures, back-references and malformed items: wherever the library stops at an error, the
    // read knew that it may.
    constexpr std::string_view Alphabet = "aab()()%%1120[]]^$.*-+?f";
    std::mt19937 random(2468);
    const auto pick = [&](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    PatternMaker maker(1357);
    S32 stopped = 0;
    S32 sounds = 0;
    for (S32 round = 0; round < 6000; ++round) {
        std::string pattern;
        if (round % 2 == 0) {
            for (std::size_t length = pick(7) + 1; length > 0; --length)
                pattern += Alphabet[pick(Alphabet.size())];
        } else {
            pattern = maker.pattern();
        }
        const std::string subject = maker.subject() + "aab()";
        const bool stops = libraryStops(pattern, subject);
        const bool mayStop = readStops(pattern);
        // Wherever the library stops at an error, the read knew that it may.
        EXPECT_TRUE(!stops || mayStop) << "'" << pattern << "' on '" << subject << "'";
        stopped += stops;
        sounds += !mayStop;
    }
    // Both kinds are common among them.
    EXPECT_GT(stopped, 600);
    EXPECT_GT(sounds, 1200);
}

TEST(PatternCostTest, NoWalkTakesMoreStepsThanTheBoundThatSparesIt)
{
    // A call whose bound is within its budget is not walked, so a bound below a walk's steps would let it through.
    constexpr S32 Rounds = 3000;
    constexpr U64 LongestWalk = 2'000'000;
    constexpr std::size_t LongText = 400;

    PatternMaker maker(4321);
    S32 walked = 0;
    S32 walkedOverLongTexts = 0;
    S32 walkedByWhatTheTextHolds = 0;
    S32 walkedToTheFirstMatch = 0;
    S32 walkedToAMatchAhead = 0;
    S32 walkedOverAnyText = 0;
    S32 walkedFromTheFirstBytes = 0;
    for (S32 round = 0; round < Rounds; ++round) {
        std::string subject = maker.subject();
        if (round % 3 == 1) {  // long runs of the same few letters
            while (subject.size() < LongText)
                subject += subject.empty() ? "a" : subject;
        } else if (round % 3 == 2) {  // short runs of many kinds
            while (subject.size() < LongText)
                subject += maker.subject();
        }
        const std::string pattern = round % 4 == 3 ? maker.splitPattern() : maker.pattern();
        const std::size_t start = subject.size() / (1 + round % 4);
        const S64 maxReplacements = round % 5 == 0 ? 2 : static_cast<S64>(subject.size() + 1);
        const U64 stepsPerReplacement = round % 4;
        const std::string where = "'" + pattern + "' on '" + subject + "' from " + std::to_string(start);

        const auto expectWithin = [&](U64 bound, const auto& walk, S32& count) {
            if (bound > LongestWalk)
                return;
            // The walk is spent exactly when it takes more steps than its budget.
            EXPECT_FALSE(walk(bound).isSpent()) << where << " past " << bound;
            ++count;
            walkedOverLongTexts += subject.size() >= LongText;
        };
        const auto find = [&](U64 budget) { return PatternCost::walkFind(subject, pattern, start, budget); };
        const auto iterate = [&](U64 budget) {
            return PatternCost::walkIterationStep(subject, pattern, start, budget);
        };
        const auto substitute = [&](U64 budget) {
            return PatternCost::walkSubstitute(subject, pattern, maxReplacements, budget, {}, stepsPerReplacement);
        };
        expectWithin(PatternCost::worstFindSteps(subject.size(), pattern, start), find, walked);
        expectWithin(PatternCost::worstIterationStepSteps(subject.size(), pattern, start), iterate, walked);
        expectWithin(PatternCost::worstSubstituteSteps(subject.size(), pattern, maxReplacements, stepsPerReplacement),
                     substitute, walked);

        expectWithin(PatternCost::textFindSteps(subject, pattern, start), find, walkedByWhatTheTextHolds);
        const PatternCost::ScanBound scan(subject, pattern);
        const U64 iterationStep = PatternCost::textIterationStepSteps(subject.size(), scan, start);
        expectWithin(iterationStep, iterate, walkedByWhatTheTextHolds);
        // A scan that stops at its first match may be bounded below its attempts from every start.
        walkedToTheFirstMatch += iterationStep <= LongestWalk &&
                                 iterationStep < scan.ofAttempts(subject.size() - std::min(start, subject.size()) + 1);
        expectWithin(PatternCost::textSubstituteSteps(subject, pattern, maxReplacements, stepsPerReplacement),
                     substitute, walkedByWhatTheTextHolds);
        // Every run taken as long as the rest of the text: a bound for any text of that length.
        const auto [unanchored, anchored] = PatternCost::Detail::anchorOf(pattern);
        const U64 rest = subject.size() - std::min(start, subject.size());
        const U64 oneAttempt = PatternCost::ScanBound(rest, unanchored).ofOneAttempt();
        if (oneAttempt <= LongestWalk)
            expectWithin(oneAttempt * (anchored ? 1 : rest + 1), find, walkedOverAnyText);
        // The one attempt of the anchored pattern, bounded by the first bytes from its start.
        const std::string anchoredPattern = "^" + std::string(unanchored);
        const std::optional<U64> firstBytes =
            PatternCost::ReadPattern(anchoredPattern).anchoredAttemptSteps(subject, start);
        if (firstBytes)
            expectWithin(
                *firstBytes, [&](U64 budget) { return PatternCost::walkFind(subject, anchoredPattern, start, budget); },
                subject.size() - start > 64 ? walkedFromTheFirstBytes : walkedOverAnyText);
        // A step tries no start past one ahead where the pattern matches.
        const PatternCost::Walk ahead =
            PatternCost::walkIterationStep(subject, pattern, start + round % 7, LongestWalk);
        if (const std::optional<std::size_t> match = ahead.getLastMatchStart())
            expectWithin(scan.ofAttempts(*match - start + 1), iterate, walkedToAMatchAhead);
    }
    EXPECT_GT(walked, Rounds);
    EXPECT_GT(walkedByWhatTheTextHolds, Rounds);
    EXPECT_GT(walkedOverLongTexts, Rounds / 2);  // patterns that cannot backtrack are bounded over long texts too
    EXPECT_GT(walkedToTheFirstMatch, Rounds / 20);
    EXPECT_GT(walkedToAMatchAhead, Rounds / 4);
    EXPECT_GT(walkedOverAnyText, Rounds / 4);
    EXPECT_GT(walkedFromTheFirstBytes, Rounds / 10);
}

TEST(PatternCostTest, ASearchUpToAGateIsBoundedByItsAttemptsToTheFirstMatchForEveryFormOfItsClasses)
{
    // A lazy repetition up to a gate that takes every character the repetition does not is bounded by the attempts to
    // its first match, which rests on the classes taking what the library's take, over every byte.
    constexpr const char* Repeated[] = {".",      "[^\n]",     "%A",     "[^%s]",  "%S",      "[%w%W]", "[^%z]",
                                        "%Z",     "[\1-\xff]", "[^,%]]", "[^%a_]", "[%a_%A]", "[^a-z]", "[^%%]",
                                        "[a-%%]", "[]-a]",     "[^]]",   "%C",     "[%c%C]",  "a",      "[^\xff]"};
    constexpr const char* Gates[] = {"\n", "%z",    "[\n,]", "%,",  "%]", "[%a_]", ".",    "a+",          "%d+", "%s",
                                     "%p", "[^%w]", "%%",    "[]]", "-",  "%-",    "\xff", "[\x80-\xff]", "a"};
    constexpr const char* Heads[] = {"", "(", "()", "(()", "((", "^", "^("};
    constexpr const char* Tails[] = {"", "()", "b*", "(%a-)", "b?", "b", "$", "%1", "%f[%a]", "%bab", "a-b", "\n"};

    PlainLibraries library;
    std::vector<std::string> classes(std::begin(Repeated), std::end(Repeated));
    classes.insert(classes.end(), std::begin(Gates), std::end(Gates));
    for (const std::string& form : classes) {
        const std::string single = form.back() == '+' ? form.substr(0, form.size() - 1) : form;
        for (S32 c = 0; c < 256; ++c) {
            const std::string subject(1, static_cast<char>(c));
            std::string error;
            PatternCost::Walk walk(subject, single, 100);
            EXPECT_EQ(walk.matchAt(0), library.findEnd(subject, single, 0, error)) << "'" << single << "' on " << c;
        }
    }

    constexpr S32 Rounds = 20000;
    constexpr U64 LongestWalk = 4'000'000;
    std::mt19937 random(97531);
    const auto pick = [&](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    S32 bounded = 0;
    S32 toTheFirstMatch = 0;
    for (S32 round = 0; round < Rounds; ++round) {
        const std::string head = Heads[pick(std::size(Heads))];
        // Every third repetition takes any character, so that the gate always ends an attempt within the text.
        std::string pattern = head + (round % 3 == 1 ? "." : Repeated[pick(std::size(Repeated))]) + "-";
        pattern += std::string(static_cast<std::size_t>(std::ranges::count(head, '(')), ')') +
                   Gates[pick(std::size(Gates))] + Tails[pick(std::size(Tails))];
        // Texts of the gates' and the repetitions' characters, of zero and high bytes, some with a gate only near the
        // end.
        constexpr std::string_view Alphabet = std::string_view("aab,\n] _%-1\0\xff\x80Z]", 16);
        std::string subject;
        const std::size_t length = round % 3 == 0 ? 300 + pick(300) : pick(40);
        for (std::size_t i = 0; i < length; ++i)
            subject += round % 5 == 0 && i + 3 < length ? 'x' : Alphabet[pick(Alphabet.size())];
        const std::size_t starts[] = {0, pick(subject.size() + 1), subject.size(), subject.size() + 2};
        const std::size_t start = starts[round % 4];
        const std::string where = "'" + pattern + "' on '" + subject + "' from " + std::to_string(start);

        const PatternCost::ScanBound scan(subject, pattern);
        const U64 find = PatternCost::textFindSteps(subject, pattern, start);
        if (find <= LongestWalk) {
            EXPECT_FALSE(PatternCost::walkFind(subject, pattern, start, find).isSpent()) << where << " past " << find;
            ++bounded;
        }
        const U64 step = PatternCost::textIterationStepSteps(subject.size(), scan, start);
        toTheFirstMatch += step < scan.ofAttempts(subject.size() - std::min(start, subject.size()) + 1);
        if (step <= LongestWalk) {
            EXPECT_FALSE(PatternCost::walkIterationStep(subject, pattern, start, step).isSpent())
                << where << " past " << step;
            ++bounded;
        }
    }
    EXPECT_GT(bounded, Rounds);
    EXPECT_GT(toTheFirstMatch, Rounds / 40);  // many of them below the attempts from every start
}

TEST(PatternCostTest, AKeptReadAnswersAsAFreshReadOfThePatternAsItIsNow)
{
    // The interpreter makes a new text where a freed one was, and a loop asks for the same pattern over texts of
    // different lengths: a kept read must answer for the bytes at its address as they are now, at every length.
    std::string pattern(5, ' ');
    for (const char* text : {"%a+%d", "abcde", "(a*)b", "()a%1", "^(a)b", "%a+%d"}) {
        pattern.assign(text);
        const PatternCost::ReadPattern& kept = PatternCost::readPattern(pattern);
        const std::string copy = pattern;  // elsewhere, and read afresh for each question
        EXPECT_EQ(kept.searchesPlainly(), PatternCost::searchesPlainly(copy)) << text;
        EXPECT_EQ(kept.getRecursions(), PatternCost::ReadPattern(copy).getRecursions()) << text;
        EXPECT_EQ(kept.replacementSteps("<%1>"), PatternCost::textReplacementSteps(copy, "<%1>")) << text;
        for (const std::size_t length : {10, 4000, 10, 0}) {
            EXPECT_EQ(kept.worstFindSteps(length, 3), PatternCost::worstFindSteps(length, copy, 3))
                << text << " " << length;
            EXPECT_EQ(kept.worstSubstituteSteps(length, 2, 5), PatternCost::worstSubstituteSteps(length, copy, 2, 5))
                << text << " " << length;
        }
    }
}

TEST(PatternCostTest, KeptReadsOfRandomPatternsAtReusedAddressesAnswerAsFreshReads)
{
    // A few blocks are written over again and again, as the interpreter reuses freed texts: the same address and length
    // with other bytes, patterns of the longest kept length and just past it, zero bytes, anchors, and more patterns in
    // turn than there are kept reads.
    constexpr S32 Rounds = 20000;
    constexpr char Alphabet[] = "aab%().*+-?[]^$%1b\0";
    std::mt19937 random(7);
    std::vector<std::string> blocks(20, std::string(80, ' '));
    S32 withZero = 0;
    for (S32 round = 0; round < Rounds; ++round) {
        std::string& block = blocks[random() % blocks.size()];
        const std::size_t length = std::array<std::size_t, 6>{3, 8, 63, 64, 65, random() % 66}[random() % 6];
        for (std::size_t i = 0; i < length; ++i)
            block[i] = Alphabet[random() % (sizeof(Alphabet) - 1)];
        const std::string_view pattern(block.data(), length);
        withZero += pattern.find('\0') != std::string_view::npos;

        const PatternCost::ReadPattern& kept = PatternCost::readPattern(pattern);
        const std::string copy(pattern);
        const PatternCost::ReadPattern fresh(copy);
        ASSERT_EQ(kept.searchesPlainly(), fresh.searchesPlainly()) << copy;
        ASSERT_EQ(kept.getRecursions(), fresh.getRecursions()) << copy;
        ASSERT_EQ(kept.replacementSteps("<%1%2>"), fresh.replacementSteps("<%1%2>")) << copy;
        for (S32 question = 0; question < 3; ++question) {
            const std::size_t textLength = std::array<std::size_t, 4>{0, 40, 5000, random() % 100000}[random() % 4];
            const std::size_t init = random() % (textLength + 2);
            ASSERT_EQ(kept.worstFindSteps(textLength, init), fresh.worstFindSteps(textLength, init))
                << copy << " " << textLength << " " << init;
            const S64 replacements = static_cast<S64>(random() % 4) - 1;
            ASSERT_EQ(kept.worstSubstituteSteps(textLength, replacements, 3),
                      fresh.worstSubstituteSteps(textLength, replacements, 3))
                << copy << " " << textLength;
        }
    }
    EXPECT_GT(withZero, Rounds / 4);
}

TEST(PatternCostTest, FairPatternsOverLongTextsAreBoundedWithoutAWalk)
{
    constexpr std::size_t Length = 4'000'000;
    const U64 budget = PatternCost::budgetFor(Length);
    const char* fair[] = {"%a+", "%s+", "Player%d+", "key=(%w*)", "^(%S+)", "[%w_]+%s*", "x?y-"};
    for (const char* pattern : fair) {
        EXPECT_LE(PatternCost::worstFindSteps(Length, pattern, 0), budget) << pattern;
        EXPECT_LE(PatternCost::worstSubstituteSteps(Length, pattern, Length + 1, 3), budget) << pattern;
        EXPECT_LE(PatternCost::worstIterationStepSteps(Length, pattern, 0), budget) << pattern;
    }
    // A repetition followed by what may fail backtracks over each run it takes.
    for (const char* pattern : {"%a+%d", "%s+$", "(.-)\n", "a*a*b", "%b()", "(a)%1"})
        EXPECT_GT(PatternCost::worstFindSteps(Length, pattern, 0), budget) << pattern;
}

TEST(PatternCostTest, PatternsThatBacktrackOverShortRunsOfALongTextAreBoundedWithoutAWalk)
{
    // A score table of 2,000 lines, as a level generator writes and reads back.
    std::string table;
    for (S32 i = 1; i <= 2000; ++i) {
        const std::string name = "Player" + std::to_string(i);
        char line[64];
        std::snprintf(line, sizeof line, "%-16s %5d %6.2f 12:34:56\n", name.c_str(), i * 7 % 1000, i / 3.0);
        table += line;
    }
    const std::string oneLine = std::string(table.size() - 1, 'x') + "\n";
    const std::string oneWord = std::string(table.size(), 'x');
    const std::string unendedLastLine = table + std::string(table.size(), 'x');
    const U64 budget = PatternCost::budgetFor(table.size());
    struct Case
    {
        const char* pattern;
        const std::string& text;
        bool bounded;
    };
    const Case cases[] = {
        {"(.-)\n", table, true},
        {"(%S+)%s+(%d+)%s+([%d%.]+)", table, true},
        {"%s+$", table, true},
        {"(.-)\n", oneLine, false},          // each start reads on to the one line end
        {"(.-)\n", unendedLastLine, false},  // each start in the last line reads on to the end, and fails
        {"(%S+)%s+(%d+)", oneWord, false},
        {"%s+$", std::string(table.size(), ' '), false},
    };
    for (const Case& c : cases) {
        ASSERT_GT(PatternCost::worstIterationStepSteps(c.text.size(), c.pattern, 0), budget) << c.pattern;
        const PatternCost::ScanBound scan(c.text, c.pattern);
        EXPECT_EQ(PatternCost::textIterationStepSteps(c.text.size(), scan, 0) <= budget, c.bounded) << c.pattern;
        EXPECT_EQ(PatternCost::textFindSteps(c.text, c.pattern, 0) <= budget, c.bounded) << c.pattern;
        EXPECT_EQ(PatternCost::textSubstituteSteps(c.text, c.pattern, c.text.size() + 1, 1) <= budget, c.bounded)
            << c.pattern;
    }
    // A step of an iteration over lines reads on to the next line end only: a line's work, which the library may do
    // without a look at the clock.
    const PatternCost::ScanBound lines(table, "(.-)\n");
    EXPECT_LT(PatternCost::textIterationStepSteps(table.size(), lines, 0), 10'000U);
    EXPECT_LT(PatternCost::textFindSteps(table, "(.-)\n", table.size() / 2), 10'000U);
}

/// A score table of 2,000 lines, some 84 KB, as a level generator writes it.
std::string scoreTable()
{
    std::string table;
    for (S32 i = 1; i <= 2000; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%-16s %5d %6.2f 12:34:56\n", ("Player" + std::to_string(i)).c_str(),
                      i * 7 % 1000, i / 3.0);
        table += line;
    }
    return table;
}

TEST(PatternCostTest, AnIterationOverALongFairTextIsWalkedAtFewStepsWithTheTimeOfACallInATick)
{
    // A call in a server's tick has some 200 ms, less than the library's time for every start to the end of a score
    // table of 84 KB at the pace that the bounds reckon with, while each step ends within a line.
    const std::string table = scoreTable();
    for (const char* pattern : {"(%S+)%s+(%d+)%s+([%d%.]+)", "(%a+)(%d+)"}) {
        const U64 budget = PatternCost::budgetFor(table.size());
        PatternCost::IterationBound kept;
        S32 steps = 0;
        S32 walked = 0;
        for (std::size_t position = 0; position <= table.size(); ++steps) {
            const U64 bound = PatternCost::iterationStepBound(table, pattern, position, budget, kept);
            TimeLeft time(Deadline(LuaLimits::Clock::now() + 200ms));
            const PatternCost::IterationStep step =
                PatternCost::weighIterationStep(table, pattern, position, budget, bound, time, kept);
            ASSERT_EQ(step.verdict, PatternCost::Verdict::Fits) << pattern << " at " << position;
            walked += step.matchStart.has_value();
            // The library's iterator goes on from the end of the match, or past an empty one.
            PatternCost::Walk walk = PatternCost::walkIterationStep(table, pattern, position, budget);
            const std::optional<std::size_t> start = walk.getLastMatchStart();
            if (!start)
                break;
            const std::size_t end = *PatternCost::Walk(table, pattern, budget).matchAt(*start);
            position = end > *start ? end : end + 1;
        }
        EXPECT_GE(steps, 2000) << pattern;
        EXPECT_LT(walked, 10) << pattern;
    }
}

TEST(PatternCostTest, AFairReplacementByAFunctionOverALongTextGoesToTheLibraryWithLittleTimeLeft)
{
    // A replacement by a function or a table costs as much as some thirty tries. Counted at every start of the score
    // table, the bound of a fair substitution was past what may go without the clock, so a call with little time
    // left, as a script near the end of its share has, walked it all and took twice the library's time, or was
    // stopped. A match begins only where its first item takes the character.
    const std::string table = scoreTable();
    // At the least time of a step, as a machine measures the library whether or not it is busy now.
    const std::chrono::nanoseconds pace = LibraryPace::stepTime();
    LibraryPace::setStepTime(LibraryPace::LeastStepTime);
    for (const char* pattern : {"%a+", "(%w+)", "Player(%d+)"}) {
        const S64 replacements = static_cast<S64>(table.size()) + 1;
        const U64 bound =
            PatternCost::textSubstituteSteps(table, pattern, replacements, PatternCost::CalledReplacementSteps);
        EXPECT_LE(bound, LibraryPace::stepsWithoutTheClock()) << pattern;
        TimeLeft time(Deadline(LuaLimits::Clock::now() + 5ms));
        EXPECT_EQ(PatternCost::weighSubstitution(table, pattern, replacements, PatternCost::budgetFor(table.size()),
                                                 time, PatternCost::CalledReplacementSteps),
                  PatternCost::Verdict::Fits)
            << pattern;
    }
    LibraryPace::setStepTime(pace);
}

TEST(PatternCostTest, AReplacementCountsTheCapturesThatItNames)
{
    // A position makes a number's text each time; a parenthesis in a set, an escape or a balance opens no capture.
    const struct
    {
        const char* pattern;
        const char* replacement;
        U64 steps;
    } cases[] = {
        {"(a)", "<%1>", PatternCost::CaptureInReplacementSteps + 1},
        {"()a", "%1%1", 2 * PatternCost::PositionInReplacementSteps + 1},
        {"[(]%(%b()%f[(]()(.)", "%1%2",
         PatternCost::PositionInReplacementSteps + PatternCost::CaptureInReplacementSteps + 1},
        {"a", "%0%%x%", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PatternCost::textReplacementSteps(c.pattern, c.replacement), c.steps)
            << c.pattern << " " << c.replacement;
}

TEST(PatternCostTest, TheClassesAreTheLibrarysForEveryByte)
{
    // The walk and the bounds read the classes from a table of the C locale, which the program keeps: a class that
    // took a byte that the library's does not, or left one out, would count tries that the library does not make, or
    // miss some that it does.
    PlainLibraries library;
    std::string classes = library.run("local t = {} for _, l in ipairs({'a', 'c', 'd', 'l', 'p', 's', 'u', 'w', 'x', "
                                      "'z', 'A', 'C', 'D', 'L', 'P', 'S', 'U', 'W', 'X', 'Z', 'e', 'Q', '%'}) do "
                                      "for c = 0, 255 do t[#t + 1] = string.find(string.char(c), '^%' .. l) and '1' "
                                      "or '0' end end return table.concat(t)");
    const std::string letters = "acdlpsuwxzACDLPSUWXZeQ%";
    ASSERT_EQ(classes.size(), letters.size() * 256);
    for (std::size_t l = 0; l < letters.size(); ++l) {
        for (std::size_t c = 0; c < 256; ++c) {
            const bool takes =
                PatternCost::matchesClass(static_cast<unsigned char>(c), static_cast<unsigned char>(letters[l]));
            EXPECT_EQ(takes, classes[l * 256 + c] == '1') << "%" << letters[l] << " of " << c;
        }
    }
}

TEST(PatternCostTest, TheBoundsTakeWhatTheWalkTakesOfSetsOfEveryByte)
{
    // The bounds read a set once through into the characters that it takes, where the walk tries it for each
    // character that it meets: a bound whose set left out a byte would count no tries of the rest past it.
    const std::string sets[] = {"[\x80-\xff]",   "[^\x01-\x7f]", "[%a\xc8-\xff]", "[a-]",   "[]-a]",
                                "[^%]]",         "[\x01-\xff]",  "[z-a]",         "[%W%d]", "[^%s%p\xf0-\xfe]",
                                "[\xfe-\xff%c]", "[-a]",         "[%%-z]"};
    const std::string forms[] = {"S*x", "S+x", "(S-)y", "S-S", "S*S*x", "(S+)", "xS?S-x"};
    std::mt19937 random(77);
    S32 checked = 0;
    for (S32 round = 0; round < 20; ++round) {
        std::string subject;
        for (S32 i = 0; i < 300; ++i)
            subject += static_cast<char>(round % 2 == 0 ? random() % 256 : "xy-az\x80\xfe\xff%"[random() % 9]);
        for (const std::string& set : sets) {
            for (std::string pattern : forms) {
                for (std::size_t at = pattern.find('S'); at != std::string::npos; at = pattern.find('S'))
                    pattern.replace(at, 1, set);
                const std::string where = "'" + pattern + "' in round " + std::to_string(round);
                const U64 find = PatternCost::textFindSteps(subject, pattern, 0);
                const U64 substitute = PatternCost::textSubstituteSteps(subject, pattern, 1000, 0);
                EXPECT_FALSE(PatternCost::walkFind(subject, pattern, 0, find).isSpent()) << where;
                EXPECT_FALSE(PatternCost::walkSubstitute(subject, pattern, 1000, substitute).isSpent()) << where;
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 20 * 13 * 7);
}

class PatternCallTest : public ScriptTest
{
protected:
    /// Runs the code and says how long it took.
    std::chrono::milliseconds timeRun(const std::string& code, std::string& outcome)
    {
        const auto start = LuaLimits::Clock::now();
        outcome = run(code);
        return std::chrono::duration_cast<std::chrono::milliseconds>(LuaLimits::Clock::now() - start);
    }

    /// Runs the code, which must give what the library alone gives, and says how many bytes of text the bounds read.
    U64 measuredBy(const std::string& code, std::string& outcome)
    {
        const U64 before = PatternCost::measuredBytes();
        outcome = run(code);
        EXPECT_EQ(outcome, PlainLibraries().run(code)) << code;
        return PatternCost::measuredBytes() - before;
    }
};

TEST_F(PatternCallTest, ABacktrackingPatternIsRefusedBeforeItHoldsTheServer)
{
    // Each of these keeps the interpreter's matcher busy for a second or more, out of the count hook's sight.
    const char* calls[] = {
        "string.find(string.rep('a', 300), 'a-a-a-b')",
        "string.match(string.rep('a', 300), 'a*a*a*b')",
        "string.find(string.rep('a', 110), '(a*)(a-)(a*)(a-)b')",
        "string.find(string.rep('a', 25), string.rep('a?', 25) .. string.rep('a', 25))",
        "string.gsub(string.rep('a', 120), 'a-a-a-b', '')",
        "for _ in string.gmatch(string.rep('a', 300), 'a-a-a-b') do end",
        "for _ in string.gfind('x' .. string.rep('a', 300), 'a-a-a-b') do end",
        "for _ in (string.rep('ab\\n', 1000) .. string.rep('x', 20000)):gmatch('(.-)\\n') do end",
        "string.gsub(string.rep('(', 40000), '%b()', '')",
        "string.find(string.rep('a', 3000), '(a*)%1b')",
        "string.gsub(string.rep('a', 300), 'a-a-a-b', '', -2147483649)",
        "string.gsub(string.rep('a', 10000), '', string.rep('%0', 50000))",
        "string.find(string.rep('a', 20000), '[' .. string.rep('b', 20000) .. ']')",
        "string.find(string.rep('a', 20000), '%f[' .. string.rep('b', 20000) .. ']')",
    };
    // A build that checks addresses walks a budget in more than the default limit.
    LuaScriptRunner::getLimits().setTimeLimit(LuaScriptRunner::getLimits().getTimeLimit() * BuildSlowness);
    for (const char* call : calls) {
        std::string outcome;
        const std::string code = std::string("return pcall(function() ") + call + " end)";
        const std::chrono::milliseconds elapsed = timeRun(code, outcome);
        EXPECT_TRUE(outcome.starts_with("false ")) << call << ": " << outcome;
        EXPECT_NE(outcome.find("pattern too complex for a text this long"), std::string::npos) << call;
        EXPECT_LT(elapsed, 200ms * BuildSlowness) << call;
    }
    EXPECT_EQ(run("return ('abc'):find('b')"), "2 2");  // the interpreter goes on as before
}

TEST_F(PatternCallTest, AnIteratorUpToAGateIsRefusedWhereverItIsCalledFrom)
{
    // Taking lines costs a step one attempt as long as every start before the end reaches a gate; a text whose last
    // line runs on unended makes a step from each start of it, however the script holds and calls the iterator.
    LuaScriptRunner::getLimits().setTimeLimit(LuaScriptRunner::getLimits().getTimeLimit() * BuildSlowness);
    const std::string setUp = "local tail = string.rep('x', 20000) "
                              "local it = ('a\\n' .. tail):gmatch('(.-)\\n') "
                              "local line = it() ";
    // Each refusal walks the step to its budget first.
    const struct
    {
        const char* call;
        S32 refusals;
    } cases[] = {
        {"it()", 1},
        {"coroutine.wrap(function() return it() end)()", 1},
        {"pcall(it) it()", 2},  // an error leaves the iteration where it stood
        {"for _ in ('a\\nb\\n'):gmatch('[^\\n]*') do it() end", 1},
        {"for _ in ('a\\0' .. tail):gmatch('[^%z]-%z') do end", 1},
        {"string.find(tail .. tail, '(()%Z-)%z')", 1},
        {"string.match(tail, '[^,%]]-[,%]]+', -15000)", 1},
        {"for _ in ('\\255' .. tail):gmatch('[^\\128-\\255]-[\\128-\\255]()') do end", 1},
    };
    for (const auto& c : cases) {
        std::string outcome;
        const std::string code = setUp + "assert(line == 'a') return pcall(function() " + c.call + " end)";
        const std::chrono::milliseconds elapsed = timeRun(code, outcome);
        EXPECT_TRUE(outcome.starts_with("false ")) << c.call << ": " << outcome;
        EXPECT_NE(outcome.find("pattern too complex for a text this long"), std::string::npos) << c.call;
        EXPECT_LT(elapsed, 200ms * BuildSlowness * c.refusals) << c.call;
    }
    // The lines themselves are taken as the library takes them, from a coroutine and within another iteration.
    EXPECT_EQ(run("local it = ('a\\nbb\\nc\\0\\n'):gmatch('(.-)\\n') local t = {it()} "
                  "for w in ('x y'):gmatch('%a') do t[#t + 1] = w .. coroutine.wrap(function() return it() "
                  "end)():gsub('%z', '0') end "
                  "t[#t + 1] = tostring((it())) return table.concat(t, ',')"),
              "a,xbb,yc0,nil");
}

TEST_F(PatternCallTest, TheWalkOverALongTextEndsAtTheDeadline)
{
    // The budget for megabytes of text is a walk of a second or more in itself.
    LuaScriptRunner::getLimits().setTimeLimit(50ms);
    std::string outcome;
    const std::chrono::milliseconds elapsed =
        timeRun("return pcall(string.gsub, string.rep('a', 4e6), 'a-a-a-b', '')", outcome);
    EXPECT_EQ(outcome, "exception: test:1: Script ran too long and was stopped");
    EXPECT_LT(elapsed, 500ms);  // the clock, not the speed of the build, ends it
}

TEST_F(PatternCallTest, ACallWithinItsBudgetButNotItsTimeEndsAtItsDeadline)
{
    // Each of these holds the library for most of a second or more, out of the clock's sight, while its walk, or a
    // bound without one, took it for a few million steps: thirty captures opened and closed at each start, texts of
    // numbers or empty captures made over and over for a replacement, a function of the library called at each byte.
    const std::string opened(30, '(');
    const std::string pattern = opened + "." + std::string(30, ')') + "b";
    const std::size_t length = 2'000'000;
    ASSERT_LE(PatternCost::worstFindSteps(length, pattern, 0), PatternCost::budgetFor(length));

    constexpr const char* TooLong = "exception: test:1: Script ran too long and was stopped";
    const std::string captures = "local t, p = string.rep('a', 2e6), string.rep('(', 30) .. '.' .. string.rep(')', 30) "
                                 ".. 'b' ";
    const struct
    {
        std::string code;
        const char* outcome;
    } cases[] = {
        {captures + "t:find(p)", TooLong},
        {captures + "t:match(p, 7)", TooLong},
        {captures + "t:gsub(p, '')", TooLong},
        {captures + "for _ in t:gmatch(p) do end", TooLong},
        {"string.gsub(string.rep('a', 1e6), '()', '%1%1')", TooLong},
        {"string.gsub(string.rep('a', 2e6), '(x*)', string.rep('%1', 12))", TooLong},
        {"string.gsub(string.rep('1', 2e6), '%d', math.floor)", TooLong},
    };
    LuaScriptRunner::getLimits().setTimeLimit(150ms);
    for (const auto& c : cases) {
        std::string outcome;
        const std::chrono::milliseconds elapsed = timeRun(c.code, outcome);
        EXPECT_EQ(outcome, c.outcome) << c.code;
        EXPECT_LT(elapsed, 400ms) << c.code;
    }
}

TEST_F(PatternCallTest, ShortCallsThatNoInstructionSeparatesEndAtTheDeadline)
{
    // A call that its pattern bounds to a few hundred thousand steps goes to the library without a look at the clock of
    // its own, and the substitution calls them with no instruction between for the count hook to see: some 0.1 ms each,
    // 20,000 of them, while the substitution itself counts a few steps for each.
    LuaScriptRunner::getLimits().setTimeLimit(100ms);
    for (const char* function : {"string.find", "string.match"}) {
        const std::string code = "local t = string.rep(string.rep('a', 20) .. ' a-a-a-b ', 2e4) "
                                 "string.gsub(t, '(%S+) (%S+)', " +
                                 std::string(function) + ")";
        std::string outcome;
        const std::chrono::milliseconds elapsed = timeRun(code, outcome);
        EXPECT_EQ(outcome, "exception: test:1: Script ran too long and was stopped") << function;
        EXPECT_LT(elapsed, 300ms * BuildSlowness) << function;
    }
}

TEST_F(PatternCallTest, ReplacementsThatUnpackLongRangesEndAtTheDeadline)
{
    // The table's missing keys are found by `unpack`, thousands of values for each match, with no instruction between
    // and a few steps counted for each: one substitution, or a loop of short ones, would run on for a second.
    LuaScriptRunner::getLimits().setTimeLimit(100ms);
    const std::string range = "local t = {} for i = 1, 7990 do t[i] = i end ";
    const char* cases[] = {
        "setmetatable(t, {__index = unpack}) string.gsub(string.rep('1 ', 3e4), '%d', t)",
        "setmetatable(t, {__index = unpack}) "
        "local s = string.rep('1 ', 1000) for i = 1, 1000 do string.gsub(s, '%d', t) end",
        "setmetatable(t, {__index = tostring, __tostring = unpack}) string.gsub(string.rep('1 ', 3e4), '%d', t)",
    };
    for (const char* code : cases) {
        std::string outcome;
        const std::chrono::milliseconds elapsed = timeRun(range + code, outcome);
        EXPECT_EQ(outcome, "exception: test:1: Script ran too long and was stopped") << code;
        EXPECT_LT(elapsed, 300ms * BuildSlowness) << code;
    }
}

TEST_F(PatternCallTest, ShortIterationsTakeTheLibrarysTime)
{
    // Iterations over short lines, as a robot parses chat or a generator its arguments: each step weighed on its way
    // cost them some 1.7 times the library's time, and with two captures each iteration made a bound from its line as
    // well. An iteration whose steps are bounded together by what its line's length and its pattern allow is weighed
    // once, and its steps go to the library's iterator. What is counted is the weighings and the bytes that the bounds
    // read, which no busy machine changes; the time itself is the benchmark's (`textWorkInAServersScript`,
    // `weighedBesideTheLibrary`).
    const std::string lines = "local lines = {} for i = 1, 100 do lines[i] = string.format('%-16s %5d %6.2f %s', "
                              "'Player' .. i, i * 7 % 1000, i / 3, '12:34:56') end "
                              "local settings = {} for i = 1, 100 do settings[i] = string.format("
                              "'size=%d walls=%d seed=%d mode=ctf bots=%d', 40 + i, i % 90, i * 37, i % 16) end "
                              "local chat = 'Player1234: attack 42 then defend 17 near the flag 3' local n = 0 ";
    const char* iterations[] = {
        // The words of a line: five steps.
        "for i = 1, 2000 do for w in lines[i % 100 + 1]:gmatch('%S+') do n = n + #w end end",
        // Two captures: four steps over one line of chat, six over each line of arguments.
        "for i = 1, 2000 do for w, d in chat:gmatch('(%a+)%s+(%d+)') do n = n + #w + d end end",
        "for i = 1, 2000 do for k, v in settings[i % 100 + 1]:gmatch('(%w+)=(%w+)') do n = n + #k + #v end end",
        "for i = 1, 2000 do for a, b in lines[i % 100 + 1]:gfind('(%a+)(%d+)') do n = n + #a + b end end",
    };
    for (const char* iteration : iterations) {
        const std::string work = lines + iteration + " return n";
        const U64 before = LibraryWork::weighings();
        std::string outcome;
        // No bound from a text: with one for each iteration, 2000 times its line.
        EXPECT_EQ(measuredBy(work, outcome), 0U) << iteration;
        // One for each iteration, none for its steps: 8,000 to 14,000 without it.
        EXPECT_LE(LibraryWork::weighings() - before, 2000U) << iteration;
    }
}

TEST_F(PatternCallTest, AShortIteratorCountsItsWorkAtEachCallAfterItsLastMatch)
{
    // After its last match the library's iterator tries every start after it again at each call, and a substitution
    // calls a function for each of its matches with no instruction between for the count hook to see: so such a call
    // counts the bound of the iteration each time, and the clock is looked at as that work grows. The library's own
    // iterator, with its work counted once as it started, held a call of 2 s for 2.5 to 3 s over a million such
    // calls of the first.
    const char* iterators[] = {
        "('a' .. string.rep(' ', 250)):gmatch('%S+')",
        "('ab 12 ' .. string.rep('abcdefgh ', 4)):gmatch('(%a+)%s+(%d+)')",
    };
    for (const char* iterator : iterators) {
        const std::string code = "local it = " + std::string(iterator) +
                                 " local n = 0 for w in it do n = n + #w end "
                                 "return n, (string.gsub(string.rep('x', 20000), 'x', it))";
        const U64 before = LibraryWork::looks();
        EXPECT_EQ(run(code), PlainLibraries().run(code)) << iterator;
        // 20,000 calls of hundreds or thousands of steps each, against a million that may go unlooked: none without
        // the count.
        EXPECT_GE(LibraryWork::looks() - before, 3U) << iterator;
    }
}

TEST_F(PatternCallTest, AnIterationThatMayStopAtAnErrorOfItsPatternCountsEachCall)
{
    // An error of the pattern, here a capture closed that was never opened, comes after the iterator has tried its
    // starts, and leaves the iteration where it stood: the next call tries them all again. A sort whose comparison
    // calls such an iterator, or an error handler that is the iterator itself, calls it hundreds of times with no
    // instruction between; as a short iteration, its work counted once after each look at the clock, a sort of them
    // held a call of 100 ms for a second or more. So it is weighed at each call, and the clock is looked at as that
    // work grows.
    std::string iterators = "local it = string.rep('a', 15000):gmatch('a*)') local t = {";
    // Thirty of them: a hundred calls or more of the iterator in a sort, which a busy machine still ends within the
    // call's time.
    for (S32 i = 0; i < 30; ++i)
        iterators += "it, ";
    iterators += "} ";
    const struct
    {
        const char* call;
        const char* outcome;
    } cases[] = {
        {"table.sort(t, pcall) return #t", "30"},
        {"return (xpcall(it, it))", "false"},
        {"table.sort(t, xpcall) return #t", "30"},
    };
    // At the least time of a step, as a machine measures the library whether or not it is busy now, where the bound
    // of this iteration alone would make it short.
    const std::chrono::nanoseconds pace = LibraryPace::stepTime();
    LibraryPace::setStepTime(LibraryPace::LeastStepTime);
    for (const auto& c : cases) {
        const std::string code = iterators + c.call;
        const U64 looks = LibraryWork::looks();
        EXPECT_EQ(run(code), c.outcome) << c.call;
        // A hundred calls or more of some 60,000 steps each, against a million that may go unlooked: one or two without
        // the count.
        EXPECT_GE(LibraryWork::looks() - looks, 3U) << c.call;
    }
    LibraryPace::setStepTime(pace);
}

TEST_F(PatternCallTest, ALoopOfAnchoredSearchesOverOneLongTextMeasuresItsFirstBytesOnce)
{
    // A generator that reads the head of a long text again and again: the bound of the first bytes was measured at
    // every search, which cost an anchored match over a long text a third more than the library's own time. What is
    // counted is the bytes that the bounds read, which no busy machine changes.
    const std::string work = "local t = {} for i = 1, 3000 do t[i] = 'key' .. i .. '=value' .. i * 3 end "
                             "local text = table.concat(t, ';') local n = 0 "
                             "for i = 1, 500 do local k, v = text:match('^(%a+)%d+=(%w+)') n = n + #k + #v end "
                             "for i = 1, 500 do if text:find('^key1=(%a*)', 1) then n = n + 1 end end "
                             "return n, #text";
    std::string outcome;
    // The first bytes of the text, once for each pattern; a search at each call read 64,000.
    EXPECT_LE(measuredBy(work, outcome), 2U * 64U);

    // The same first bytes with more after them, or none, may be bounded otherwise.
    const char* texts[] = {
        "local head = string.rep('a', 64) return string.find(head, '^(a*)b'), string.find(head .. 'b', '^(a*)b')",
        "local head = string.rep('a', 64) return string.find(head .. string.rep('a', 5000) .. 'b', '^(a*)b'), "
        "string.find(head, '^(a*)b'), string.find(head .. 'ab', '^(a*)b')",
    };
    for (const char* code : texts)
        EXPECT_EQ(run(code), PlainLibraries().run(code)) << code;
}

TEST_F(PatternCallTest, SearchesAndIterationsOverOneLongTextMeasureItOnce)
{
    // A script that searches a table it keeps, and iterates over it, in call after call: the bound from the text was
    // made anew at each search and each iteration, a pass over the whole text that cost an unanchored search a fifth
    // more than the library's own time. What is counted is the bytes that the bounds read.
    const std::string work = "local t = {} for i = 1, 3000 do t[i] = string.format('name%d %5d', i, i * 7 % 1000) end "
                             "local text = table.concat(t, '\\n') local n = 0 "
                             "for i = 1, 30 do n = n + #text:match('name2999%s+(%d+)') end "
                             "for r = 1, 5 do for a, b in text:gmatch('(%a+)%d+%s+(%d+)') do n = n + #b end end "
                             "return n, #text";
    std::string outcome;
    const U64 measured = measuredBy(work, outcome);
    const U64 length = std::stoull(outcome.substr(outcome.find(' ') + 1));
    // Once for each pattern; at each call, 35 times the text.
    EXPECT_LE(measured, 2 * length);

    // A text that goes takes its bound with it, wherever the next one lies: a fair text and a hostile one of the same
    // length in turns, each dropped before the next is made, so that a later one soon lies where an earlier one did.
    // Each refusal walks a whole budget, which a build that checks addresses takes longer for.
    LuaScriptRunner::getLimits().setTimeLimit(LuaScriptRunner::getLimits().getTimeLimit() * BuildSlowness);
    const std::string turns = "local out = {} for i = 1, 20 do "
                              "local t = i % 2 == 0 and string.rep('ab', 2500) or string.rep('a', 5000) "
                              "local ok, found = pcall(string.find, t, '(a*)c') "
                              "out[#out + 1] = ok and tostring(found) or 'refused' t = nil collectgarbage() end "
                              "return table.concat(out, ' ')";
    std::string expected = "refused nil";
    for (int pair = 1; pair < 10; ++pair)
        expected += " refused nil";
    EXPECT_EQ(run(turns), expected);
}

TEST_F(PatternCallTest, FairWorkOnLongTextsGivesTheLibrarysResults)
{
    const char* chunks[] = {
        "local t = string.rep('many words ', 400000) local r, n = t:gsub('%s+', '_') return #r, n, r:sub(1, 20)",
        "local t = string.rep('many words ', 400000) return select(2, t:gsub('(%w+)', '<%1>'))",
        "local n = 0 for w in string.rep('alpha beta gamma\\n', 100000):gmatch('%a+') do n = n + #w end return n",
        "local t = string.rep('key_1.x-y = value ', 50000) "
        "return select(2, t:gsub('[%w_%.%-]+', '<%0> in a longer replacement text of its own'))",
        "local t = {} for k, v in ('a=1, b=22, c=333'):gmatch('(%w+)=(%w+)') do t[#t + 1] = k .. v end "
        "return table.concat(t, ';')",
        // Long enough that each step is walked, which finds where the library's iterator goes on.
        "local n, s = 0, string.rep('ab=12 c=3 =4 d= ', 20000) "
        "for k, p, v in s:gmatch('(%a+)=()(%d*)') do n = n + #k * p + #v end return n",
        "local n, s = 0, string.rep('x1 y22\\n', 20000) .. 'tail' "
        "for l, p in s:gmatch('(.-)()%f[\\n%z]') do n = n + #l + p end return n",
        "local s = '   ' .. string.rep('x y ', 100000) .. '   ' return #s:match('^%s*(.-)%s*$')",
        "return string.find(string.rep('a', 1e6) .. 'b', 'a*b')",
        "return string.find(string.rep('a', 1e6), 'a', 1, true), string.find('x.y', '.', 2, true)",
        "return string.find(string.rep('ab', 1e5), 'ba', -5), string.match('key = value', '^(%w+)%s*=%s*(%w+)$')",
        "return string.gsub('abc', '', '-'), string.gsub('abc', '^a', 'x'), string.gsub('aaa', 'a', 'b', 2)",
        "return string.gsub(\"bad argument #1 to 'f' (number expected, got no value)\", "
        "'%(([%w%.]+ expected, got [%a ]+)%)', \"(%1 -- did you use '.' instead of ':'?)\")",
        "return string.gsub(\"attempt to call method 'x'\", \"attempt to call method '\", "
        "\"attempt to call missing or unknown method '\")",
        "return pcall(string.find, 'abc', '[a'), pcall(string.gsub, 'abc', '%', '')",
        "return pcall(string.match, 'abc', '(()'), string.find('f(a(b)c)', '%b()'), ('THE (quick) "
        "fox'):find('%f[%a]%a+', 5)",
    };
    // What is compared is the results: a build that checks addresses walks the long texts far more slowly.
    LuaScriptRunner::getLimits().setTimeLimit(LuaScriptRunner::getLimits().getTimeLimit() * BuildSlowness);
    PlainLibraries library;
    for (const char* chunk : chunks)
        EXPECT_EQ(run(chunk), library.run(chunk)) << chunk;
}

TEST_F(PatternCallTest, ABoundReadsALongSetOfItsPatternOnce)
{
    // A set may be as long as a script's memory allows, and a bound is made before the clock is looked at: one made by
    // trying each of the 256 characters against the set read it 256 times, some 0.4 s for each call with a set of a
    // megabyte, where the library reads it once for each try that the bound counts. A pattern as long is read again at
    // every call. What is timed is this thread's own work: some 80 and 110 ms for these loops, 4 and 3 s without the
    // one read; a build that checks addresses takes some 30 times as long over either. The test's own code is built
    // without optimisation, which says nothing of the game's.
    const char* calls[] = {
        "local p = '^[' .. string.rep('b', 1e6) .. ']' for i = 1, 10 do string.find('ab', p) end",
        "local p = '[' .. string.rep('b', 3e4) .. ']*a' for i = 1, 300 do string.find('xy', p) end",
    };
    // The call may take what the bar allows, which a build that checks addresses makes longer than a call's limit.
    LuaScriptRunner::getLimits().setTimeLimit(LuaScriptRunner::getLimits().getTimeLimit() * BuildSlowness);
    for (const char* call : calls) {
        const ThreadClock::time_point start = ThreadClock::now();
        EXPECT_EQ(run(std::string("return pcall(function() ") + call + " end)"), "true") << call;
        EXPECT_LT(ThreadClock::now() - start, ChecksAddresses ? 10s : 500ms) << call;
    }
}

}  // namespace
}  // namespace Vorn::Test
