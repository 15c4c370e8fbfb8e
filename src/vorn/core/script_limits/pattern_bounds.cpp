#include "vorn/core/script_limits/pattern_bounds.h"

#include "vorn/core/script_limits/pattern_items.h"
#include "vorn/core/script_limits/pattern_walk.h"

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <tuple>

namespace Vorn::PatternCost {

using namespace Detail;

namespace {

/// How the walk treats one item of a pattern, and what one try of it costs.
struct Item
{
    enum class Kind
    {
        Single,         // one character, or none
        Capture,        // an opening or a closing of a capture: it never fails
        Test,           // a frontier or the end: it reads nothing, but may fail
        Optional,       // `?`
        Greedy,         // `*`
        OneOrMore,      // `+`, a greedy repetition that must take one
        Lazy,           // `-`
        Balance,        // `%b`, which reads on to its closing character
        BackReference,  // `%1`, which compares the text of a capture
    };
    Kind kind;
    U64 steps = 1;
    /// Where the character class that a single item or a repetition takes is written, and where it ends; where the
    /// parenthesis of a capture is.
    std::size_t classAt = 0;
    std::size_t classEnd = 0;

    bool repeats() const
    {
        return kind == Kind::Optional || kind == Kind::Greedy || kind == Kind::OneOrMore || kind == Kind::Lazy;
    }
};

/// Gives `visit` the items of a pattern in the walk's order. False where the pattern is malformed: the walk then stops
/// at the error.
template <typename Visit>
bool visitItems(std::string_view pattern, Visit&& visit)
{
    using enum Item::Kind;
    const auto at = [&](std::size_t i) { return i < pattern.size() ? pattern[i] : '\0'; };
    for (std::size_t p = 0; p < pattern.size();) {
        const char c = pattern[p];
        if (c == '(' || c == ')') {
            visit(Item{Capture, 1, p});
            p += c == '(' && at(p + 1) == ')' ? 2 : 1;
        } else if (c == '$' && p + 1 == pattern.size()) {
            visit(Item{Test});
            ++p;
        } else if (c == Escape && at(p + 1) == 'b') {
            if (p + 4 > pattern.size())
                return false;
            visit(Item{Balance});
            p += 4;
        } else if (c == Escape && at(p + 1) == 'f') {
            p += 2;
            const std::optional<std::size_t> end = at(p) == '[' ? itemEndIn(pattern, p) : std::nullopt;
            if (!end)
                return false;
            visit(Item{Test, 1 + 2 * setStepsIn(pattern, p, *end)});
            p = *end;
        } else if (c == Escape && std::isdigit(static_cast<unsigned char>(at(p + 1)))) {
            visit(Item{BackReference, 1, p});
            p += 2;
        } else {
            const std::optional<std::size_t> end = itemEndIn(pattern, p);
            if (!end)
                return false;
            const U64 steps = 1 + setStepsIn(pattern, p, *end);
            switch (at(*end)) {
            case '?':
                visit(Item{Optional, steps, p, *end});
                break;
            case '*':
                visit(Item{Greedy, steps, p, *end});
                break;
            case '+':
                visit(Item{OneOrMore, steps, p, *end});
                break;
            case '-':
                visit(Item{Lazy, steps, p, *end});
                break;
            default:
                visit(Item{Single, steps, p, *end});
                p = *end;
                continue;
            }
            p = *end + 1;
        }
    }
    return true;
}

/// What a scan of `attempts` starts may take at most, of which the matches take at most `taken` bytes together: no more
/// than the worst of each attempt, and where no attempt backtracks, no more than one try of each item at each start and
/// a try of the costliest repetition for each byte taken.
U64 worstScanOf(U64 attempts, U64 taken, U64 perAttempt, bool backtracks, U64 oneTry, U64 perByte)
{
    const U64 worst = times(attempts, perAttempt);
    if (backtracks)
        return worst;
    return std::min(worst, plus(times(attempts, oneTry), times(perByte, taken)));
}

/// Sums up, one item at a time, what the walk of a scan may take at most.
class WorstCase
{
public:
    explicit WorstCase(U64 length) : mTries(plus(length, 1)), mLength(length) {}

    void add(const Item& item)
    {
        addToAttempt(item);
        if (item.repeats() && !mRepeated) {
            mRepeated = true;
        } else if (mRepeated ? !takesNothingOrAny(item) : !takesAFixedPart(item)) {
            mBacktracks = true;
        }
        mOneTry = plus(mOneTry, item.steps);
        if (item.repeats())
            mPerByte = std::max(mPerByte, item.steps);
    }

    /// `attempts` starts, of which the matches take at most `taken` bytes together.
    U64 ofScan(U64 attempts, U64 taken) const
    {
        return worstScanOf(attempts, taken, perAttempt(), mBacktracks, mOneTry, mPerByte);
    }

    /// The most that one attempt may take. Of what is summed up, only this depends on the length of the text.
    U64 perAttempt() const { return plus(mAttemptFactor, mAttemptSteps); }  // the end costs one step
    bool backtracks() const { return mBacktracks; }
    U64 oneTry() const { return mOneTry; }
    U64 perByte() const { return mPerByte; }

private:
    /// The most that one attempt can take, however it backtracks: each repetition may try the rest of the pattern
    /// once for every byte that it can take. The walk of an item is a step count of the form `factor * rest + steps`,
    /// for what the rest of the pattern takes, so the items' walks compose as such forms do.
    void addToAttempt(const Item& item)
    {
        using enum Item::Kind;
        U64 factor = 1;
        U64 steps = item.steps;
        switch (item.kind) {
        case Single:
        case Capture:
        case Test:
            break;
        case Optional:
            factor = 2;
            break;
        case Greedy:
        case OneOrMore:
            factor = mTries;
            steps = times(mTries, item.steps);
            break;
        case Lazy:
            factor = mTries;
            steps = plus(item.steps, times(mTries, item.steps));
            break;
        case Balance:
            steps = plus(1, mLength);
            break;
        case BackReference:
            steps = plus(1, mLength / 16);
            break;
        }
        mAttemptSteps = plus(times(mAttemptFactor, steps), mAttemptSteps);
        mAttemptFactor = times(mAttemptFactor, factor);
    }

    // No attempt backtracks where items that each take a fixed part of the text come first, and only repetitions
    // that may all take nothing follow the first repetition: an attempt then fails within the fixed part, or matches
    // after reading only what it takes.
    static bool takesAFixedPart(const Item& item)
    {
        return item.kind == Item::Kind::Single || item.kind == Item::Kind::Capture || item.kind == Item::Kind::Test;
    }

    static bool takesNothingOrAny(const Item& item)
    {
        using enum Item::Kind;
        return item.kind == Capture || item.kind == Optional || item.kind == Greedy || item.kind == Lazy;
    }

    U64 mTries;
    U64 mLength;
    U64 mAttemptFactor = 1;
    U64 mAttemptSteps = 0;
    bool mRepeated = false;
    bool mBacktracks = false;
    U64 mOneTry = 1;
    U64 mPerByte = 0;
};

/// The most that a scan may take: `attempts` starts, over `length` bytes from the first, of which the matches take
/// at most `taken` bytes together.
U64 worstScanOf(std::string_view pattern, U64 attempts, U64 length, U64 taken)
{
    WorstCase worst(length);
    if (!visitItems(upToFirstZero(pattern), [&](const Item& item) { worst.add(item); }))
        return Unbounded;
    return worst.ofScan(attempts, taken);
}

U64 attemptsOf(bool anchored, std::size_t length, std::size_t start)
{
    return anchored ? 1 : length - std::min(start, length) + 1;
}

/// What making the replacements costs beside their matches: no more than one for each attempt.
U64 stepsOfReplacements(U64 attempts, S64 maxReplacements, U64 stepsPerReplacement)
{
    return times(std::min<U64>(std::max<S64>(maxReplacements, 0), attempts), stepsPerReplacement);
}

}  // namespace

namespace {

using CharSet = std::bitset<256>;

/// The patterns that a scan bound is made for: a fair script's are far shorter.
constexpr std::size_t MaxBoundItems = 32;
constexpr std::size_t MaxRunsMeasured = 16;

/// Whether an item may fail, so that the rest of a pattern from it may fail too. The others match whenever what follows
/// them does: a capture, and a repetition that may take nothing.
bool mayFail(Item::Kind kind)
{
    using enum Item::Kind;
    return kind != Capture && kind != Optional && kind != Greedy && kind != Lazy;
}

/// An item that must take the character where it is tried, or fail with that one test.
bool isGate(Item::Kind kind)
{
    return kind == Item::Kind::Single || kind == Item::Kind::OneOrMore;
}

/// The characters that each class letter names (`%a`, `%A`, or a letter that names none and stands for itself).
const std::array<CharSet, 256>& namedClasses()
{
    static const std::array<CharSet, 256> classes = [] {
        std::array<CharSet, 256> made;
        for (std::size_t letter = 0; letter < made.size(); ++letter) {
            for (std::size_t c = 0; c < made[letter].size(); ++c)
                made[letter][c] = matchesClass(static_cast<unsigned char>(c), static_cast<unsigned char>(letter));
        }
        return made;
    }();
    return classes;
}

/// The characters from `low` to `high`, both taken.
CharSet rangeOf(unsigned char low, unsigned char high)
{
    if (low > high)
        return {};
    return (CharSet().set() >> (255 - (high - low))) << low;
}

/// The characters that the set written from `p`, at its opening `[`, to `setEnd`, at its closing `]`, takes: read once
/// through as `setTakes` reads it for one character.
CharSet setOf(std::string_view pattern, std::size_t p, std::size_t setEnd)
{
    CharSet set;
    const bool isComplement = p + 1 < pattern.size() && pattern[p + 1] == '^';
    p += isComplement ? 1 : 0;
    while (++p < setEnd) {
        const auto here = static_cast<unsigned char>(pattern[p]);
        if (here == Escape) {
            ++p;
            set |= namedClasses()[static_cast<unsigned char>(pattern[p])];
        } else if (pattern[p + 1] == '-' && p + 2 < setEnd) {
            p += 2;
            set |= rangeOf(here, static_cast<unsigned char>(pattern[p]));
        } else {
            set.set(here);
        }
    }
    return isComplement ? ~set : set;
}

// A bound is made before the clock is looked at, and a set may be as long as the memory of a script allows: trying each
// of the 256 characters against it would read it 256 times, where the library reads it once for each try that it
// counts.
CharSet classOf(std::string_view pattern, const Item& item)
{
    const std::size_t p = item.classAt;
    switch (pattern[p]) {
    case '.':
        return CharSet().set();
    case Escape:
        return namedClasses()[static_cast<unsigned char>(pattern[p + 1])];
    case '[':
        return setOf(pattern, p, item.classEnd - 1);
    default:
        return CharSet().set(static_cast<unsigned char>(pattern[p]));
    }
}

/// The longest run in a text of the characters of each of a few sets, how many runs there are, and how often each
/// character occurs: one pass.
struct RunLengths
{
    U64 longest(std::size_t index) const { return mLongest[index]; }
    /// How many runs of the set there are.
    U64 count(std::size_t index) const { return mRuns[index]; }

    U64 occurrences(const CharSet& set) const
    {
        if (!mKnowsOccurrences)
            return std::numeric_limits<U64>::max();
        U64 count = 0;
        for (std::size_t c = 0; c < set.size(); ++c)
            count += set[c] ? mOccurrences[c] : 0;
        return count;
    }

    U64 mLongest[MaxRunsMeasured] = {};
    U64 mRuns[MaxRunsMeasured] = {};
    /// Counted only where asked for.
    bool mKnowsOccurrences = false;
    U64 mOccurrences[256];
};

U64 gMeasuredBytes = 0;

/// The sets whose runs a pass over a text measures.
class TextRuns
{
public:
    /// The index of the set's run, or nothing once there are too many.
    std::optional<std::size_t> add(const CharSet& set)
    {
        if (mCount == MaxRunsMeasured)
            return std::nullopt;
        for (std::size_t c = 0; c < set.size(); ++c)
            mMasks[c] |= set[c] ? U32(1) << mCount : 0;
        return mCount++;
    }

    /// Takes every run as long as a whole text of that length, and every character as occurring anywhere: what holds
    /// for every text of that length.
    static void takeEveryRunAs(U64 length, RunLengths& out)
    {
        std::ranges::fill(out.mLongest, length);
        std::ranges::fill(out.mRuns, length);
        out.mKnowsOccurrences = false;
    }

    /// Counts how often each character occurs only where asked to, since most patterns need only the runs.
    void measure(std::string_view text, bool countsOccurrences, RunLengths& out) const
    {
        gMeasuredBytes += text.size();
        if (countsOccurrences) {
            std::ranges::fill(out.mOccurrences, 0);
            out.mKnowsOccurrences = true;
            measureRuns<true>(text, out);
        } else {
            measureRuns<false>(text, out);
        }
    }

private:
    template <bool CountsOccurrences>
    void measureRuns(std::string_view text, RunLengths& out) const
    {
        // A run ends where the sets that hold the character change; most characters change none.
        std::size_t runStart[MaxRunsMeasured] = {};
        U32 previous = 0;
        // Only the runs whose bits changed are visited, one bit at a time.
        const auto close = [&](U32 ended, std::size_t at) {
            for (; ended != 0; ended &= ended - 1) {
                const auto i = static_cast<std::size_t>(std::countr_zero(ended));
                out.mLongest[i] = std::max<U64>(out.mLongest[i], at - runStart[i]);
            }
        };
        for (std::size_t at = 0; at < text.size(); ++at) {
            const auto c = static_cast<unsigned char>(text[at]);
            if constexpr (CountsOccurrences)
                ++out.mOccurrences[c];
            const U32 mask = mMasks[c];
            if (mask == previous)
                continue;
            close(previous & ~mask, at);
            for (U32 started = mask & ~previous; started != 0; started &= started - 1) {
                runStart[std::countr_zero(started)] = at;
                ++out.mRuns[std::countr_zero(started)];
            }
            previous = mask;
        }
        close(previous, text.size());
    }

    U32 mMasks[256] = {};
    std::size_t mCount = 0;
};

/// How the tries of the rest of a pattern after a repetition are bounded.
struct Repetition
{
    std::size_t run = 0;  // the run of the repetition's characters
    std::optional<std::size_t>
        gate;  // the first item after it that must take a character, if it comes before any other
    std::optional<std::size_t> runBeforeGate;  // the run of its characters that the gate does not take
};

}  // namespace

// Why the bound holds. The walk of an attempt from an item takes the item's own steps and tries the rest of the pattern
// at some positions: a repetition of a class C that stands at `s` tries it at most once at each position from `s` to
// the end of the run of C from there (the greedy ones from the longest, the lazy ones from the shortest), and no run
// of C is longer than the longest in the text. A try costs at most the bound of the rest. Where the rest, after
// captures that never fail, starts with a gate, an item that must take a character of a class D:
// - a try at a position whose character D does not take ends at the gate, for the steps up to and with the gate;
// - within a run of C, where C and D have no character in common, only the try at the end of the run can pass it;
// - where nothing after the gate may fail, the first try that passes it matches, and the repetition tries no more; a
//   lazy one then stops at the first character that D takes, after a run of C without D.
// An attempt whose first item is a gate that does not take the character at its start costs the steps up to it, and
// no more attempts pass it than the text holds characters that it takes.
ScanBound::ScanBound(std::string_view subject, std::string_view pattern)
{
    bound(pattern, subject.size(), &subject);
}

ScanBound::ScanBound(std::size_t length, std::string_view pattern)
{
    bound(pattern, length, nullptr);
}

/// What the bounds of the scans of one pattern need of the pattern alone: its items, the classes that its repetitions
/// and gates take, and the sets whose runs in a text bound their tries.
struct ScanShape
{
    explicit ScanShape(std::string_view pattern);

    std::size_t afterCaptures(std::size_t i) const
    {
        while (i < count && items[i].kind == Item::Kind::Capture)
            ++i;
        return i;
    }

    bool isBounded = false;
    Item items[MaxBoundItems];
    std::size_t count = 0;
    std::size_t alwaysMatches = 0;
    CharSet classes[MaxBoundItems];
    Repetition repetitions[MaxBoundItems];
    std::optional<std::size_t> firstGate;
    TextRuns runs;
};

ScanShape::ScanShape(std::string_view pattern)
{
    pattern = upToFirstZero(pattern);
    bool tooLong = false;
    const bool wellFormed = visitItems(pattern, [&](const Item& item) {
        if (count == MaxBoundItems)
            tooLong = true;
        else
            items[count++] = item;
    });
    if (!wellFormed || tooLong)
        return;

    // Items from `alwaysMatches` on never fail.
    for (std::size_t i = 0; i < count; ++i) {
        if (mayFail(items[i].kind))
            alwaysMatches = i + 1;
    }
    const auto gateAfter = [&](std::size_t i) -> std::optional<std::size_t> {
        i = afterCaptures(i);
        return i < count && isGate(items[i].kind) ? std::optional(i) : std::nullopt;
    };

    for (std::size_t i = 0; i < count; ++i) {
        if (items[i].repeats() || isGate(items[i].kind))
            classes[i] = classOf(pattern, items[i]);
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!items[i].repeats() || items[i].kind == Item::Kind::Optional)
            continue;
        Repetition& repetition = repetitions[i];
        const std::optional<std::size_t> run = runs.add(classes[i]);
        if (!run)
            return;
        repetition.run = *run;
        repetition.gate = gateAfter(i + 1);
        if (items[i].kind == Item::Kind::Lazy && repetition.gate && *repetition.gate + 1 >= alwaysMatches) {
            repetition.runBeforeGate = runs.add(classes[i] & ~classes[*repetition.gate]);
            if (!repetition.runBeforeGate)
                return;
        }
    }
    firstGate = gateAfter(0);
    isBounded = true;
}

void ScanBound::bound(std::string_view pattern, std::size_t length, const std::string_view* subject)
{
    evaluate(ScanShape(pattern), length, subject, true);
}

ScanBound::ScanBound(const ScanShape& shape, std::string_view subject)
{
    evaluate(shape, subject.size(), &subject, false);
}

void ScanBound::evaluate(const ScanShape& shape, std::size_t length, const std::string_view* subject, bool countsStarts)
{
    if (!shape.isBounded)
        return;
    const auto& items = shape.items;
    const auto& classes = shape.classes;
    const auto& repetitions = shape.repetitions;
    const std::size_t count = shape.count;
    const std::size_t alwaysMatches = shape.alwaysMatches;
    const std::optional<std::size_t> firstGate = shape.firstGate;
    RunLengths runs;
    if (subject)
        shape.runs.measure(*subject, firstGate.has_value() && countsStarts, runs);
    else
        TextRuns::takeEveryRunAs(length, runs);

    const auto stepsUpTo = [&](std::size_t from, std::size_t gate) {
        U64 steps = 0;
        for (std::size_t i = from; i <= gate; ++i)
            steps = plus(steps, items[i].steps);
        return steps;
    };
    U64 rest = 1;  // the end of the pattern
    for (std::size_t i = count; i-- > 0;) {
        using enum Item::Kind;
        const Item& item = items[i];
        const U64 after = rest;
        switch (item.kind) {
        case Single:
        case Capture:
        case Test:
            rest = plus(item.steps, after);
            continue;
        case Balance:
            rest = plus(plus(1, length), after);
            continue;
        case BackReference:
            rest = plus(plus(1, length / 16), after);
            continue;
        case Optional:
            rest = plus(item.steps, times(2, after));
            continue;
        case Greedy:
        case OneOrMore:
        case Lazy:
            break;
        }
        const Repetition& repetition = repetitions[i];
        const bool isLazy = item.kind == Lazy;
        const U64 run = runs.longest(repetition.run);
        if (i + 1 >= alwaysMatches) {  // the first try of the rest matches
            rest = plus(isLazy ? item.steps : times(plus(run, 1), item.steps), after);
            continue;
        }
        U64 tries = plus(run, 1);
        U64 own = times(plus(run, isLazy ? 2 : 1), item.steps);
        U64 passing = tries;
        U64 failing = 0;
        if (repetition.gate) {
            const std::size_t gate = *repetition.gate;
            failing = stepsUpTo(i + 1, gate);
            const bool gateEndsIt = gate + 1 >= alwaysMatches;
            if (repetition.runBeforeGate) {
                const U64 runBeforeGate = runs.longest(*repetition.runBeforeGate);
                tries = plus(runBeforeGate, 1);
                own = times(plus(runBeforeGate, 2), item.steps);
                passing = 1;
            } else if (gateEndsIt || (classes[i] & classes[gate]).none()) {
                passing = 1;
            }
        }
        rest = plus(plus(own, times(tries - passing, failing)), times(passing, after));
    }
    mPerAttempt = rest;

    // How far an attempt may read from its start: each repetition as far as its longest run, and each other item that
    // takes a character one further. A balance and a back reference read what the text holds beyond.
    U64 reach = 0;
    for (std::size_t i = 0; i < count && reach != None; ++i) {
        using enum Item::Kind;
        switch (items[i].kind) {
        case Single:
        case Optional:
            reach = plus(reach, 1);
            break;
        case Greedy:
        case OneOrMore:
        case Lazy:
            reach = plus(reach, runs.longest(repetitions[i].run));
            break;
        case Capture:
        case Test:
            break;
        case Balance:
        case BackReference:
            reach = None;
            break;
        }
    }
    mReach = reach;

    if (firstGate) {
        mPerFailingAttempt = stepsUpTo(0, *firstGate);
        mPassingStarts = runs.occurrences(classes[*firstGate]);
    }
    // A pattern whose first item that must take a character is a greedy repetition of a class C, after which nothing
    // may fail, such as `(%w+)`: a match from a character of C takes the whole run of C from there, so the next
    // attempt of a substitution starts past that run, and no run holds the starts of two matches.
    if (firstGate && items[*firstGate].kind == Item::Kind::OneOrMore && *firstGate + 1 >= alwaysMatches)
        mMostMatches = runs.count(repetitions[*firstGate].run);

    // A pattern that opens with a lazy repetition of a class C, then a gate D after which nothing may fail, where every
    // character is in C or in D, such as `(.-)\n`: an attempt from `s` tries the gate at `s`, `s + 1` and on, and
    // takes each character that the gate does not with C, so it runs over the run of C without D from `s` and then
    // stands at the end of the text or at a character that C does not take or the gate does. The latter is in D, so
    // the gate takes it and the attempt matches. So an attempt fails only where that run reaches the end of the text;
    // then so does the run from every later start, and every later attempt fails too. A scan that stops at its first
    // match thus makes one attempt, or fails from each start of a run that reaches the end, which is no longer than
    // the longest run of C without D: that many attempts and one more, each within the bound of one.
    const std::size_t first = shape.afterCaptures(0);
    if (first < count && items[first].kind == Item::Kind::Lazy && repetitions[first].runBeforeGate &&
        (classes[first] | classes[*repetitions[first].gate]).all())
        mAttemptsToAMatch = plus(runs.longest(*repetitions[first].runBeforeGate), 1);
}

U64 ScanBound::ofAttempts(U64 attempts) const
{
    const U64 passing = std::min(attempts, mPassingStarts);
    return plus(times(passing, mPerAttempt), times(attempts - passing, mPerFailingAttempt));
}

U64 ScanBound::ofSubstitution(U64 attempts) const
{
    // Where the runs bound the matches, every attempt that passes the first gate matches.
    const U64 passing = mostMatches(attempts);
    return plus(times(passing, mPerAttempt), times(attempts - passing, mPerFailingAttempt));
}

U64 ScanBound::ofAttemptsToTheFirstMatch(U64 attempts) const
{
    return ofAttempts(std::min(attempts, mAttemptsToAMatch));
}

U64 worstFindSteps(std::size_t length, std::string_view pattern, std::size_t init)
{
    return ReadPattern(pattern).worstFindSteps(length, init);
}

U64 worstSubstituteSteps(std::size_t length, std::string_view pattern, S64 maxReplacements, U64 stepsPerReplacement)
{
    return ReadPattern(pattern).worstSubstituteSteps(length, maxReplacements, stepsPerReplacement);
}

const ScanBound& TextBounds::of(std::string_view subject, std::string_view pattern)
{
    if (subject.size() < ShortestKept || pattern.size() > LongestKeptPattern)
        return mUnkept = ScanBound(subject, pattern);
    for (const Kept& kept : mKept) {
        if (kept.text == subject.data() && kept.length == subject.size() && kept.patternLength == pattern.size() &&
            std::memcmp(kept.pattern, pattern.data(), pattern.size()) == 0)
            return kept.bound;
    }
    Kept& kept = mKept[mNext];
    mNext = (mNext + 1) % KeptCount;
    kept.text = subject.data();
    kept.length = subject.size();
    kept.patternLength = pattern.size();
    std::memcpy(kept.pattern, pattern.data(), pattern.size());
    kept.bound = ScanBound(subject, pattern);
    return kept.bound;
}

void TextBounds::forgetKeptIn(const char* block, std::size_t size)
{
    for (Kept& kept : mKept) {
        // Compared as addresses, which the blocks of one allocator are.
        const auto at = reinterpret_cast<std::uintptr_t>(kept.text);
        const auto start = reinterpret_cast<std::uintptr_t>(block);
        if (kept.text && at >= start && at - start < size)
            kept = Kept();
    }
}

namespace {

ScanBound boundOver(std::string_view subject, std::string_view unanchored, TextBounds* texts)
{
    return texts ? texts->of(subject, unanchored) : ScanBound(subject, unanchored);
}

}  // namespace

U64 textFindSteps(std::string_view subject, std::string_view pattern, std::size_t init, TextBounds* texts)
{
    const auto [unanchored, anchored] = anchorOf(pattern);
    return boundOver(subject, unanchored, texts).ofAttemptsToTheFirstMatch(attemptsOf(anchored, subject.size(), init));
}

U64 textSubstituteSteps(std::string_view subject, std::string_view pattern, S64 maxReplacements,
                        U64 stepsPerReplacement, TextBounds* texts)
{
    const auto [unanchored, anchored] = anchorOf(pattern);
    const U64 attempts = attemptsOf(anchored, subject.size(), 0);
    // A replacement by a function or a table costs as much as some thirty tries: over a long text, counted for each
    // attempt, it took a fair substitution past what may go without the clock, and with little time left to a walk.
    const ScanBound scan = boundOver(subject, unanchored, texts);
    return plus(scan.ofSubstitution(attempts),
                stepsOfReplacements(scan.mostMatches(attempts), maxReplacements, stepsPerReplacement));
}

U64 textIterationStepSteps(std::size_t length, const ScanBound& bound, std::size_t position)
{
    return bound.ofAttemptsToTheFirstMatch(attemptsOf(false, length, position));
}

U64 worstIterationStepSteps(std::size_t length, std::string_view pattern, std::size_t position)
{
    const U64 rest = length - std::min(position, length);
    return worstScanOf(pattern, attemptsOf(false, length, position), rest, rest);
}

U64 measuredBytes()
{
    return gMeasuredBytes;
}

U64 textReplacementSteps(std::string_view pattern, std::string_view replacement)
{
    return ReadPattern(pattern).replacementSteps(replacement);
}

template <typename Sum>
void ReadPattern::addKeptItemsTo(Sum& sum) const
{
    // The worst case reads of each item only its kind and the steps of one try.
    for (std::size_t i = 0; i < mItemCount; ++i)
        sum.add(Item{static_cast<Item::Kind>(mKinds[i]), mItemSteps[i]});
}

namespace {

/// What the matcher knows of each capture as it reaches an item, which the items before it alone decide, since no item
/// that it may skip opens or closes one: so an error of the captures is found where it would stop there.
class CaptureErrors
{
public:
    explicit CaptureErrors(std::string_view pattern) : mPattern(pattern) {}

    void reach(const Item& item)
    {
        if (item.kind == Item::Kind::Capture && mPattern[item.classAt] == '(')
            open(item.classAt + 1 < mPattern.size() && mPattern[item.classAt + 1] == ')');
        else if (item.kind == Item::Kind::Capture)
            close();
        else if (item.kind == Item::Kind::BackReference)
            refer(mPattern[item.classAt + 1] - '1');
    }

    /// Whether an error may stop it, at an item or at the end, where it makes the text of a capture still open.
    bool mayStop() const { return mMayStop || mUnfinished.any(); }

private:
    void open(bool isPosition)
    {
        if (mLevel == Walk::MaxCaptures) {
            mMayStop = true;
            return;
        }
        mUnfinished[mLevel] = !isPosition;
        ++mLevel;
    }

    void close()
    {
        std::size_t open = mLevel;
        while (open > 0 && !mUnfinished[open - 1])
            --open;
        if (open == 0)
            mMayStop = true;
        else
            mUnfinished[open - 1] = false;
    }

    void refer(S32 index)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= mLevel || mUnfinished[static_cast<std::size_t>(index)])
            mMayStop = true;
    }

    std::string_view mPattern;
    std::bitset<Walk::MaxCaptures> mUnfinished;
    std::size_t mLevel = 0;
    bool mMayStop = false;
};

}  // namespace

ReadPattern::ReadPattern(std::string_view pattern)
{
    constexpr std::size_t NamedCaptures = 9;

    pattern = upToFirstZero(pattern);
    const auto recurses = [](char c) { return c == '?' || c == '*' || c == '+' || c == '-' || c == '(' || c == ')'; };
    mRecursions = static_cast<std::size_t>(std::ranges::count_if(pattern, recurses));
    mSearchesPlainly = PatternCost::searchesPlainly(pattern);
    std::tie(mUnanchored, mIsAnchored) = anchorOf(pattern);

    // The anchor opens no capture, so the captures are those of the pattern without it. The library stops at an error
    // of the pattern before it replaces anything.
    std::size_t opened = 0;
    std::size_t count = 0;
    CaptureErrors captures(mUnanchored);
    mIsWellFormed = visitItems(mUnanchored, [&](const Item& item) {
        if (item.kind == Item::Kind::Capture && mUnanchored[item.classAt] == '(' && opened < NamedCaptures) {
            const bool isPosition = item.classAt + 1 < mUnanchored.size() && mUnanchored[item.classAt + 1] == ')';
            mPositionCaptures |= static_cast<U16>(isPosition ? 1U << opened : 0U);
            ++opened;
        }
        captures.reach(item);
        if (count < MaxKeptItems) {
            mKinds[count] = static_cast<unsigned char>(item.kind);
            mItemSteps[count] = item.steps;
        }
        ++count;
    });
    mMayStopAtAnError = !mIsWellFormed || captures.mayStop();
    mItemCount = count <= MaxKeptItems ? count : NotKept;
    if (mItemCount != NotKept) {
        WorstCase worst(0);
        addKeptItemsTo(worst);
        mBacktracks = worst.backtracks();
        mOneTry = worst.oneTry();
        mPerByte = worst.perByte();
    }
}

U64 ReadPattern::worstScan(U64 attempts, U64 length, U64 taken) const
{
    // Below this, the bound by the runs is not worth its making.
    constexpr U64 FewSteps = 1024;

    if (!mIsWellFormed)
        return Unbounded;
    if (mItemCount == NotKept)
        return worstScanOf(mUnanchored, attempts, length, taken);
    if (length != mAttemptLength) {
        WorstCase worst(length);
        addKeptItemsTo(worst);
        mPerAttempt = worst.perAttempt();
        mAttemptLength = length;
    }
    const U64 worst = worstScanOf(attempts, taken, mPerAttempt, mBacktracks, mOneTry, mPerByte);
    if (worst <= FewSteps || !mBacktracks)
        return worst;
    // Repetitions that backtrack multiply the bound of the items' kinds by the length for each; where the item after
    // each cannot take what it takes, as in `^(%a+)(%d+)%s+(%d+)`, the runs' bound adds them.
    return std::min(worst, times(attempts, attemptOverAnyText(length)));
}

std::optional<U64> ReadPattern::anchoredAttemptSteps(std::string_view subject, std::size_t start) const
{
    if (!mIsAnchored || !mIsWellFormed || start > subject.size())
        return std::nullopt;
    const std::string_view rest = subject.substr(start);
    const std::string_view first = rest.substr(0, FirstBytes);
    const bool isTheRest = first.size() == rest.size();
    // The bound is made of those bytes alone, and of whether more follow them.
    if (first.size() == mFirstBytesLength && isTheRest == mFirstBytesAreTheRest &&
        std::memcmp(first.data(), mFirstBytes, first.size()) == 0)
        return mFirstBytesSteps;
    if (!mShape)
        mShape = std::make_shared<const ScanShape>(mUnanchored);
    const ScanBound bound(*mShape, first);
    // Where the attempt reads no further than those bytes, it reads there what the whole text holds: an attempt whose
    // items all stood within them took runs that end within them, each no longer than the longest there, and so
    // stands no further on than the reach, nor reads further than where it stands and the run that it takes.
    const bool readsFurther = !isTheRest && bound.reach() >= first.size();
    mFirstBytesSteps =
        readsFurther || bound.ofOneAttempt() == Unbounded ? std::nullopt : std::optional(bound.ofOneAttempt());
    mFirstBytesLength = first.size();
    mFirstBytesAreTheRest = isTheRest;
    std::memcpy(mFirstBytes, first.data(), first.size());
    return mFirstBytesSteps;
}

U64 ReadPattern::attemptOverAnyText(U64 length) const
{
    const auto width = static_cast<std::size_t>(std::bit_width(length));
    U64& kept = mAttemptOverAnyText[width];
    if (kept == 0) {
        const U64 longest = width >= 64 ? ~U64(0) : (U64(1) << width) - 1;
        kept = std::max<U64>(
            ScanBound(static_cast<std::size_t>(std::min<U64>(longest, SIZE_MAX)), mUnanchored).ofOneAttempt(), 1);
    }
    return kept;
}

U64 ReadPattern::worstFindSteps(std::size_t length, std::size_t init) const
{
    const U64 rest = length - std::min(init, length);
    return worstScan(attemptsOf(mIsAnchored, length, init), rest, rest);
}

U64 ReadPattern::worstSubstituteSteps(std::size_t length, S64 maxReplacements, U64 stepsPerReplacement) const
{
    const U64 attempts = attemptsOf(mIsAnchored, length, 0);
    return plus(worstScan(attempts, length, length),
                stepsOfReplacements(attempts, maxReplacements, stepsPerReplacement));
}

U64 ReadPattern::replacementSteps(std::string_view replacement) const
{
    U64 steps = replacement.size() / ReplacementBytesInOneStep;
    if (replacement.find(Escape) == std::string_view::npos)
        return steps;
    for (std::size_t i = 0; i + 1 < replacement.size(); ++i) {
        if (replacement[i] != Escape)
            continue;
        const char named = replacement[++i];
        if (named >= '1' && named <= '9') {
            const bool isPosition = (mPositionCaptures >> (named - '1')) & 1U;
            steps += isPosition ? PositionInReplacementSteps : CaptureInReplacementSteps;
        }
    }
    return steps;
}

namespace {

/// Patterns this short are kept with a copy of their text, which tells a pattern from a later one that the
/// interpreter made at the same address. A fair script's are shorter; a longer one is read again at each call.
constexpr std::size_t LongestKeptPattern = 64;
constexpr std::size_t KeptReadCount = 16;

struct KeptRead
{
    const char* address = nullptr;
    std::size_t length = 0;
    char text[LongestKeptPattern] = {};
    std::optional<ReadPattern> read;
};

struct KeptReads
{
    KeptRead kept[KeptReadCount];
    std::optional<ReadPattern> unkept;
};

thread_local KeptReads tKeptReads;

/// A comparison of a few bytes, which a call of the library's comparison would take longer to start than to make.
bool holdsTheSameBytes(const char* kept, std::string_view pattern)
{
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (kept[i] != pattern[i])
            return false;
    }
    return true;
}

}  // namespace

const ReadPattern& readPattern(std::string_view pattern)
{
    if (pattern.size() > LongestKeptPattern)
        return tKeptReads.unkept.emplace(pattern);
    // The interpreter's texts are aligned blocks: the bits above the alignment tell them apart.
    const auto address = reinterpret_cast<std::uintptr_t>(pattern.data());
    KeptRead& kept = tKeptReads.kept[((address >> 4) ^ (address >> 10) ^ pattern.size()) % KeptReadCount];
    if (kept.read && kept.address == pattern.data() && kept.length == pattern.size() &&
        holdsTheSameBytes(kept.text, pattern))
        return *kept.read;
    kept.address = pattern.data();
    kept.length = pattern.size();
    std::ranges::copy(pattern, kept.text);
    return kept.read.emplace(std::string_view(kept.text, kept.length));
}

}  // namespace Vorn::PatternCost
