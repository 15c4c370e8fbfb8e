#include "vorn/core/script_limits/pattern_cost.h"

#include "vorn/core/script_limits/library_pace.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <limits>
#include <tuple>

namespace Vorn::PatternCost {
namespace {

constexpr char Escape = '%';

/// The library reads a set through to its end each time it tries it, so a long set costs a step for every few bytes.
constexpr std::size_t SetBytesInOneStep = 2;

/// The interpreter reads a pattern up to its first zero byte, which is why a zero is written `%z`.
std::string_view upToFirstZero(std::string_view pattern)
{
    return pattern.substr(0, pattern.find('\0'));
}

/// Where the single item at `p` ends, or nothing where it is malformed.
std::optional<std::size_t> itemEndIn(std::string_view pattern, std::size_t p)
{
    const auto at = [&](std::size_t i) { return i < pattern.size() ? pattern[i] : '\0'; };
    const char c = pattern[p++];
    if (c == Escape)
        return p == pattern.size() ? std::nullopt : std::optional(p + 1);
    if (c != '[')
        return p;
    if (at(p) == '^')
        ++p;
    // The first character of a set is taken as it is, even `]`.
    do {
        if (p == pattern.size())
            return std::nullopt;
        if (pattern[p++] == Escape && p < pattern.size())
            ++p;
    } while (at(p) != ']');
    return p + 1;
}

/// The steps beyond one that trying the item at `p` takes, for the length of its set.
U64 setStepsIn(std::string_view pattern, std::size_t p, std::size_t itemEnd)
{
    return pattern[p] == '[' ? (itemEnd - p) / SetBytesInOneStep : 0;
}

/// Bounds that may pass any budget: they stop at the largest number rather than wrap around.
constexpr U64 Unbounded = std::numeric_limits<U64>::max();

U64 plus(U64 a, U64 b)
{
    return a > Unbounded - b ? Unbounded : a + b;
}

U64 times(U64 a, U64 b)
{
    // A loop of short calls takes this for each of them, where a division would cost as much as the rest together.
    U64 product = 0;
    return __builtin_mul_overflow(a, b, &product) ? Unbounded : product;
}

/// The longest that the library may take for a number of steps.
std::chrono::nanoseconds libraryTimeOf(U64 steps)
{
    const std::chrono::nanoseconds step = LibraryPace::stepTime();
    const U64 longestCounted = static_cast<U64>(std::numeric_limits<S64>::max() / step.count());
    return step * static_cast<S64>(std::min(steps, longestCounted));
}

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
            visit(Item{BackReference});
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

}  // namespace

bool searchesPlainly(std::string_view pattern)
{
    constexpr std::string_view Specials = "^$*+?.([%-";
    return upToFirstZero(pattern).find_first_of(Specials) == std::string_view::npos;
}

bool matchesClass(unsigned char c, unsigned char classLetter)
{
    bool holds = false;
    switch (std::tolower(classLetter)) {
    case 'a':
        holds = std::isalpha(c);
        break;
    case 'c':
        holds = std::iscntrl(c);
        break;
    case 'd':
        holds = std::isdigit(c);
        break;
    case 'l':
        holds = std::islower(c);
        break;
    case 'p':
        holds = std::ispunct(c);
        break;
    case 's':
        holds = std::isspace(c);
        break;
    case 'u':
        holds = std::isupper(c);
        break;
    case 'w':
        holds = std::isalnum(c);
        break;
    case 'x':
        holds = std::isxdigit(c);
        break;
    case 'z':
        holds = c == 0;
        break;
    default:
        return classLetter == c;
    }
    return std::isupper(classLetter) ? !holds : holds;
}

namespace {

/// Whether the set written from `p`, at its opening `[`, to `setEnd`, at its closing `]`, holds a character.
bool setTakes(std::string_view pattern, std::size_t p, std::size_t setEnd, unsigned char c)
{
    bool inSet = true;
    if (p + 1 < pattern.size() && pattern[p + 1] == '^') {
        inSet = false;
        ++p;
    }
    while (++p < setEnd) {
        const auto here = static_cast<unsigned char>(pattern[p]);
        if (here == Escape) {
            ++p;
            if (matchesClass(c, pattern[p]))
                return inSet;
        } else if (pattern[p + 1] == '-' && p + 2 < setEnd) {
            p += 2;
            if (here <= c && c <= static_cast<unsigned char>(pattern[p]))
                return inSet;
        } else if (here == c) {
            return inSet;
        }
    }
    return !inSet;
}

/// Whether the single item written from `p` to `end` takes a character.
bool itemTakes(std::string_view pattern, std::size_t p, std::size_t end, unsigned char c)
{
    switch (pattern[p]) {
    case '.':
        return true;
    case Escape:
        return matchesClass(c, pattern[p + 1]);
    case '[':
        return setTakes(pattern, p, end - 1, c);
    default:
        return static_cast<unsigned char>(pattern[p]) == c;
    }
}

}  // namespace

Walk::Walk(std::string_view subject, std::string_view pattern, U64 budget, const Deadline& deadline)
    : mSubject(subject), mPattern(upToFirstZero(pattern)), mBudget(budget), mLeft(budget), mDeadline(deadline),
      mNextLookAtTheClock(budget)
{}

std::optional<std::size_t> Walk::matchAt(std::size_t start)
{
    if (!canGoOn())
        return std::nullopt;
    mLevel = 0;
    try {
        const Pos end = match(start, 0);
        if (end)
            mLastMatchStart = start;
        return end;
    } catch (const Stop&) {
        return std::nullopt;
    }
}

void Walk::step(U64 count)
{
    if (count > mLeft) {
        mLeft = 0;
        mSpent = true;
        throw Stop();
    }
    mLeft -= count;
    if (mLeft > mNextLookAtTheClock)
        return;
    mNextLookAtTheClock = mLeft - std::min(mLeft, StepsBetweenLooksAtTheClock);
    if (mDeadline.passesWithin(libraryTimeOf(mSpentBeside))) {
        mSpent = true;
        mPastTheDeadline = true;
        throw Stop();
    }
}

bool Walk::spend(U64 steps)
{
    if (!canGoOn())
        return false;
    mSpentBeside = plus(mSpentBeside, steps);
    try {
        step(steps);
    } catch (const Stop&) {
    }
    return canGoOn();
}

void Walk::malformed()
{
    mMalformed = true;
    throw Stop();
}

Walk::Pos Walk::match(std::size_t s, std::size_t p)
{
    // A plain item that must match once moves on in this loop; only choices recurse.
    while (true) {
        step();
        if (p == mPattern.size())
            return s;
        const char c = mPattern[p];
        if (c == '(') {
            if (patternAt(p + 1) == ')')
                return startCapture(s, p + 2, Position);
            return startCapture(s, p + 1, Unfinished);
        }
        if (c == ')')
            return endCapture(s, p + 1);
        if (c == '$' && p + 1 == mPattern.size())
            return s == mSubject.size() ? Pos(s) : std::nullopt;
        if (c == Escape && patternAt(p + 1) == 'b') {
            const Pos end = matchBalance(s, p + 2);
            if (!end)
                return std::nullopt;
            s = *end;
            p += 4;
            continue;
        }
        if (c == Escape && patternAt(p + 1) == 'f') {
            p += 2;
            if (patternAt(p) != '[')
                malformed();
            const std::size_t setEnd = itemEnd(p);
            step(2 * setSteps(p, setEnd));
            const unsigned char before = s == 0 ? '\0' : mSubject[s - 1];
            const unsigned char here = s == mSubject.size() ? '\0' : mSubject[s];
            if (matchesSet(before, p, setEnd - 1) || !matchesSet(here, p, setEnd - 1))
                return std::nullopt;
            p = setEnd;
            continue;
        }
        if (c == Escape && std::isdigit(static_cast<unsigned char>(patternAt(p + 1)))) {
            const Pos end = matchBackReference(s, mPattern[p + 1]);
            if (!end)
                return std::nullopt;
            s = *end;
            p += 2;
            continue;
        }

        const std::size_t end = itemEnd(p);
        step(setSteps(p, end));
        const bool matches = s < mSubject.size() && matchesItem(s, p, end);
        switch (patternAt(end)) {
        case '?':
            if (matches) {
                if (const Pos rest = match(s + 1, end + 1))
                    return rest;
            }
            p = end + 1;
            continue;
        case '*':
            return expandGreedily(s, p, end);
        case '+':
            return matches ? expandGreedily(s + 1, p, end) : std::nullopt;
        case '-':
            return expandLazily(s, p, end);
        default:
            if (!matches)
                return std::nullopt;
            ++s;
            p = end;
        }
    }
}

Walk::Pos Walk::startCapture(std::size_t s, std::size_t p, std::ptrdiff_t length)
{
    if (mLevel >= MaxCaptures)
        malformed();
    mCaptures[mLevel] = {s, length};
    ++mLevel;
    const Pos end = match(s, p);
    if (!end)
        --mLevel;
    return end;
}

Walk::Pos Walk::endCapture(std::size_t s, std::size_t p)
{
    std::size_t open = mLevel;
    while (open > 0 && mCaptures[open - 1].length != Unfinished)
        --open;
    if (open == 0)
        malformed();
    Capture& capture = mCaptures[open - 1];
    capture.length = static_cast<std::ptrdiff_t>(s - capture.start);
    const Pos end = match(s, p);
    if (!end)
        capture.length = Unfinished;
    return end;
}

Walk::Pos Walk::matchBalance(std::size_t s, std::size_t p)
{
    if (p + 1 >= mPattern.size())
        malformed();
    const char open = mPattern[p];
    const char close = mPattern[p + 1];
    if (s >= mSubject.size() || mSubject[s] != open)
        return std::nullopt;
    S64 depth = 1;
    for (std::size_t i = s + 1; i < mSubject.size(); ++i) {
        step();
        if (mSubject[i] == close) {
            if (--depth == 0)
                return i + 1;
        } else if (mSubject[i] == open) {
            ++depth;
        }
    }
    return std::nullopt;
}

Walk::Pos Walk::matchBackReference(std::size_t s, char digit)
{
    constexpr U64 BytesComparedInOneStep = 16;

    const std::ptrdiff_t index = digit - '1';
    if (index < 0 || static_cast<std::size_t>(index) >= mLevel || mCaptures[index].length == Unfinished)
        malformed();
    const Capture& capture = mCaptures[index];
    if (capture.length == Position)  // the text of a position is no text
        return std::nullopt;
    const auto length = static_cast<std::size_t>(capture.length);
    step(length / BytesComparedInOneStep);
    if (mSubject.size() - s < length || mSubject.substr(s, length) != mSubject.substr(capture.start, length))
        return std::nullopt;
    return s + length;
}

Walk::Pos Walk::expandGreedily(std::size_t s, std::size_t p, std::size_t end)
{
    std::size_t run = 0;
    const U64 steps = 1 + setSteps(p, end);
    while (s + run < mSubject.size() && matchesItem(s + run, p, end)) {
        step(steps);
        ++run;
    }
    for (std::size_t taken = run + 1; taken-- > 0;) {
        if (const Pos rest = match(s + taken, end + 1))
            return rest;
    }
    return std::nullopt;
}

Walk::Pos Walk::expandLazily(std::size_t s, std::size_t p, std::size_t end)
{
    const U64 steps = 1 + setSteps(p, end);
    while (true) {
        if (const Pos rest = match(s, end + 1))
            return rest;
        step(steps);
        if (s >= mSubject.size() || !matchesItem(s, p, end))
            return std::nullopt;
        ++s;
    }
}

std::size_t Walk::itemEnd(std::size_t p)
{
    if (const std::optional<std::size_t> end = itemEndIn(mPattern, p))
        return *end;
    malformed();
}

U64 Walk::setSteps(std::size_t p, std::size_t itemEnd) const
{
    return setStepsIn(mPattern, p, itemEnd);
}

bool Walk::matchesItem(std::size_t s, std::size_t p, std::size_t end) const
{
    return itemTakes(mPattern, p, end, static_cast<unsigned char>(mSubject[s]));
}

bool Walk::matchesSet(unsigned char c, std::size_t p, std::size_t setEnd) const
{
    return setTakes(mPattern, p, setEnd, c);
}

namespace {

/// A pattern without its anchor, and whether it had one.
std::pair<std::string_view, bool> anchorOf(std::string_view pattern)
{
    pattern = upToFirstZero(pattern);
    const bool anchored = pattern.starts_with('^');
    return {anchored ? pattern.substr(1) : pattern, anchored};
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

/// Walks match attempts from `start` on until one matches.
Walk walkToFirstMatch(std::string_view subject, std::string_view pattern, bool anchored, std::size_t start, U64 budget,
                      const Deadline& deadline)
{
    Walk walk(subject, pattern, budget, deadline);
    for (; start <= subject.size(); ++start) {
        if (walk.matchAt(start) || !walk.canGoOn() || anchored)
            break;
    }
    return walk;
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

CharSet classOf(std::string_view pattern, const Item& item)
{
    CharSet set;
    for (std::size_t c = 0; c < set.size(); ++c)
        set[c] = itemTakes(pattern, item.classAt, item.classEnd, static_cast<unsigned char>(c));
    return set;
}

/// The longest run in a text of the characters of each of a few sets, and how often each character occurs: one pass.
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

    /// Counts how often each character occurs only where asked to, since most patterns need only the runs.
    void measure(std::string_view text, bool countsOccurrences)
    {
        if (countsOccurrences)
            measureRuns<true>(text);
        else
            measureRuns<false>(text);
    }

    U64 longest(std::size_t index) const { return mLongest[index]; }

    U64 occurrences(const CharSet& set) const
    {
        U64 count = 0;
        for (std::size_t c = 0; c < set.size(); ++c)
            count += set[c] ? mOccurrences[c] : 0;
        return count;
    }

private:
    template <bool CountsOccurrences>
    void measureRuns(std::string_view text)
    {
        // A run ends where the sets that hold the character change; most characters change none.
        std::size_t runStart[MaxRunsMeasured] = {};
        U32 previous = 0;
        // Only the runs whose bits changed are visited, one bit at a time.
        const auto close = [&](U32 ended, std::size_t at) {
            for (; ended != 0; ended &= ended - 1) {
                const auto i = static_cast<std::size_t>(std::countr_zero(ended));
                mLongest[i] = std::max<U64>(mLongest[i], at - runStart[i]);
            }
        };
        for (std::size_t at = 0; at < text.size(); ++at) {
            const auto c = static_cast<unsigned char>(text[at]);
            if constexpr (CountsOccurrences)
                ++mOccurrences[c];
            const U32 mask = mMasks[c];
            if (mask == previous)
                continue;
            close(previous & ~mask, at);
            for (U32 started = mask & ~previous; started != 0; started &= started - 1)
                runStart[std::countr_zero(started)] = at;
            previous = mask;
        }
        close(previous, text.size());
    }

    U32 mMasks[256] = {};
    std::size_t mCount = 0;
    U64 mLongest[MaxRunsMeasured] = {};
    U64 mOccurrences[256] = {};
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
    pattern = upToFirstZero(pattern);
    Item items[MaxBoundItems];
    std::size_t count = 0;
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
    std::size_t alwaysMatches = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (mayFail(items[i].kind))
            alwaysMatches = i + 1;
    }
    const auto afterCaptures = [&](std::size_t i) {
        while (i < count && items[i].kind == Item::Kind::Capture)
            ++i;
        return i;
    };
    const auto gateAfter = [&](std::size_t i) -> std::optional<std::size_t> {
        i = afterCaptures(i);
        return i < count && isGate(items[i].kind) ? std::optional(i) : std::nullopt;
    };

    TextRuns runs;
    CharSet classes[MaxBoundItems];
    Repetition repetitions[MaxBoundItems];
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
    const std::optional<std::size_t> firstGate = gateAfter(0);
    runs.measure(subject, firstGate.has_value());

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
            rest = plus(plus(1, subject.size()), after);
            continue;
        case BackReference:
            rest = plus(plus(1, subject.size() / 16), after);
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

    if (firstGate) {
        mPerFailingAttempt = stepsUpTo(0, *firstGate);
        mPassingStarts = runs.occurrences(classes[*firstGate]);
    }

    // A pattern that opens with a lazy repetition of a class C, then a gate D after which nothing may fail, where every
    // character is in C or in D, such as `(.-)\n`: an attempt from `s` tries the gate at `s`, `s + 1` and on, and
    // takes each character that the gate does not with C, so it runs over the run of C without D from `s` and then
    // stands at the end of the text or at a character that C does not take or the gate does. The latter is in D, so
    // the gate takes it and the attempt matches. So an attempt fails only where that run reaches the end of the text;
    // then so does the run from every later start, and every later attempt fails too. A scan that stops at its first
    // match thus makes one attempt, or fails from each start of a run that reaches the end, which is no longer than
    // the longest run of C without D: that many attempts and one more, each within the bound of one.
    const std::size_t first = afterCaptures(0);
    if (first < count && items[first].kind == Item::Kind::Lazy && repetitions[first].runBeforeGate &&
        (classes[first] | classes[*repetitions[first].gate]).all())
        mAttemptsToAMatch = plus(runs.longest(*repetitions[first].runBeforeGate), 1);
}

U64 ScanBound::ofAttempts(U64 attempts) const
{
    const U64 passing = std::min(attempts, mPassingStarts);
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

U64 textFindSteps(std::string_view subject, std::string_view pattern, std::size_t init)
{
    const auto [unanchored, anchored] = anchorOf(pattern);
    return ScanBound(subject, unanchored).ofAttemptsToTheFirstMatch(attemptsOf(anchored, subject.size(), init));
}

U64 textSubstituteSteps(std::string_view subject, std::string_view pattern, S64 maxReplacements,
                        U64 stepsPerReplacement)
{
    const auto [unanchored, anchored] = anchorOf(pattern);
    const U64 attempts = attemptsOf(anchored, subject.size(), 0);
    return plus(ScanBound(subject, unanchored).ofAttempts(attempts),
                stepsOfReplacements(attempts, maxReplacements, stepsPerReplacement));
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

Walk walkFind(std::string_view subject, std::string_view pattern, std::size_t init, U64 budget,
              const Deadline& deadline)
{
    const auto [unanchored, anchored] = anchorOf(pattern);
    return walkToFirstMatch(subject, unanchored, anchored, init, budget, deadline);
}

Walk walkSubstitute(std::string_view subject, std::string_view pattern, S64 maxReplacements, U64 budget,
                    const Deadline& deadline, U64 stepsPerReplacement)
{
    const auto [unanchored, anchored] = anchorOf(pattern);
    Walk walk(subject, unanchored, budget, deadline);
    std::size_t start = 0;
    for (S64 replaced = 0; replaced < maxReplacements;) {
        const std::optional<std::size_t> end = walk.matchAt(start);
        if (!walk.canGoOn())
            break;
        if (end) {
            ++replaced;
            if (!walk.spend(stepsPerReplacement))
                break;
        }
        if (end && *end > start)
            start = *end;
        else if (start < subject.size())
            ++start;
        else
            break;
        if (anchored)
            break;
    }
    return walk;
}

Walk walkIterationStep(std::string_view subject, std::string_view pattern, std::size_t position, U64 budget,
                       const Deadline& deadline)
{
    return walkToFirstMatch(subject, pattern, false, position, budget, deadline);
}

bool sparesTheWalk(U64 bound, U64 budget, TimeLeft& time)
{
    return bound <= budget &&
           (bound <= LibraryPace::stepsWithoutTheClock() || !time.passesWithin(libraryTimeOf(bound)));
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
    mIsWellFormed = visitItems(mUnanchored, [&](const Item& item) {
        if (item.kind == Item::Kind::Capture && mUnanchored[item.classAt] == '(' && opened < NamedCaptures) {
            const bool isPosition = item.classAt + 1 < mUnanchored.size() && mUnanchored[item.classAt + 1] == ')';
            mPositionCaptures |= static_cast<U16>(isPosition ? 1U << opened : 0U);
            ++opened;
        }
        if (count < MaxKeptItems) {
            mKinds[count] = static_cast<unsigned char>(item.kind);
            mItemSteps[count] = item.steps;
        }
        ++count;
    });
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
    return worstScanOf(attempts, taken, mPerAttempt, mBacktracks, mOneTry, mPerByte);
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

namespace {

Verdict verdictOf(const Walk& walk)
{
    return walk.isPastTheDeadline() ? Verdict::TooLong : walk.isSpent() ? Verdict::TooComplex : Verdict::Fits;
}

}  // namespace

Verdict weighFind(std::string_view subject, std::string_view pattern, std::size_t init, U64 budget, TimeLeft& time)
{
    if (sparesTheWalk(worstFindSteps(subject.size(), pattern, init), budget, time) ||
        sparesTheWalk(textFindSteps(subject, pattern, init), budget, time))
        return Verdict::Fits;
    return verdictOf(walkFind(subject, pattern, init, budget, time.getDeadline()));
}

Verdict weighSubstitution(std::string_view subject, std::string_view pattern, S64 maxReplacements, U64 budget,
                          TimeLeft& time, U64 stepsPerReplacement)
{
    if (sparesTheWalk(worstSubstituteSteps(subject.size(), pattern, maxReplacements, stepsPerReplacement), budget,
                      time) ||
        sparesTheWalk(textSubstituteSteps(subject, pattern, maxReplacements, stepsPerReplacement), budget, time))
        return Verdict::Fits;
    return verdictOf(
        walkSubstitute(subject, pattern, maxReplacements, budget, time.getDeadline(), stepsPerReplacement));
}

U64 iterationStepBound(std::string_view subject, std::string_view pattern, std::size_t position, U64 budget,
                       IterationBound& kept)
{
    if (!kept.firstWorst)
        kept.firstWorst = worstIterationStepSteps(subject.size(), pattern, position);
    if (*kept.firstWorst <= std::min(budget, LibraryPace::stepsWithoutTheClock()))
        return *kept.firstWorst;
    if (!kept.scan)
        kept.scan.emplace(subject, pattern);
    const U64 bound = std::min(*kept.firstWorst, textIterationStepSteps(subject.size(), *kept.scan, position));
    if (kept.matchAhead && *kept.matchAhead >= position)
        return std::min(bound, kept.scan->ofAttempts(*kept.matchAhead - position + 1));
    return bound;
}

namespace {

/// A start where the pattern matches, found by a walk that begins as far ahead of `position` as half the work that may
/// go without the clock reaches, and spends no more than that; nothing where it finds none. The steps before it then
/// go without a walk, and the look costs a few starts of walking for every such stretch of the text.
std::optional<std::size_t> findMatchAhead(std::string_view subject, std::string_view pattern, std::size_t position,
                                          IterationBound& kept, const Deadline& deadline)
{
    if (!kept.scan || position < kept.lookAheadFrom || position >= subject.size())
        return std::nullopt;
    const U64 reach = LibraryPace::stepsWithoutTheClock() / 2;
    std::size_t starts = 0;
    for (std::size_t most = subject.size() - position; starts < most;) {
        const std::size_t middle = starts + (most - starts + 1) / 2;
        if (kept.scan->ofAttempts(middle) <= reach)
            starts = middle;
        else
            most = middle - 1;
    }
    // Where few starts fit, their attempts are long: the look would cost as much as the walks that it spares.
    constexpr std::size_t FewestStartsAhead = 64;
    if (starts < FewestStartsAhead)
        return std::nullopt;
    const std::size_t from = position + starts;
    const Walk walk = walkIterationStep(subject, pattern, from, reach, deadline);
    if (!walk.getLastMatchStart())
        kept.lookAheadFrom = from;
    return walk.getLastMatchStart();
}

}  // namespace

IterationStep weighIterationStep(std::string_view subject, std::string_view pattern, std::size_t position, U64 budget,
                                 U64 bound, TimeLeft& time, IterationBound& kept)
{
    if (sparesTheWalk(bound, budget, time))
        return {Verdict::Fits, std::nullopt};
    if (const std::optional<std::size_t> ahead = findMatchAhead(subject, pattern, position, kept, time.getDeadline())) {
        kept.matchAhead = ahead;
        if (sparesTheWalk(std::min(bound, kept.scan->ofAttempts(*ahead - position + 1)), budget, time))
            return {Verdict::Fits, std::nullopt};
    }
    const Walk walk = walkIterationStep(subject, pattern, position, budget, time.getDeadline());
    return {verdictOf(walk), walk.canGoOn() ? walk.getLastMatchStart() : std::nullopt};
}

}  // namespace Vorn::PatternCost
