#include "vorn/core/lua/pattern_cost.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>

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
    return b != 0 && a > Unbounded / b ? Unbounded : a * b;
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
            visit(Item{Capture});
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
                visit(Item{Optional, steps});
                break;
            case '*':
                visit(Item{Greedy, steps});
                break;
            case '+':
                visit(Item{OneOrMore, steps});
                break;
            case '-':
                visit(Item{Lazy, steps});
                break;
            default:
                visit(Item{Single, steps});
                p = *end;
                continue;
            }
            p = *end + 1;
        }
    }
    return true;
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
        const U64 worst = times(attempts, plus(mAttemptFactor, mAttemptSteps));  // the end costs one step
        if (mBacktracks)
            return worst;
        return std::min(worst, plus(times(attempts, mOneTry), times(mPerByte, taken)));
    }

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
U64 worstScan(std::string_view pattern, U64 attempts, U64 length, U64 taken)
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
    if (mDeadline.hasPassed()) {
        mSpent = true;
        throw Stop();
    }
}

bool Walk::spend(U64 steps)
{
    if (!canGoOn())
        return false;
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
    const auto c = static_cast<unsigned char>(mSubject[s]);
    switch (mPattern[p]) {
    case '.':
        return true;
    case Escape:
        return matchesClass(c, mPattern[p + 1]);
    case '[':
        return matchesSet(c, p, end - 1);
    default:
        return static_cast<unsigned char>(mPattern[p]) == c;
    }
}

/// `p` is at the opening `[`, `setEnd` at the closing `]`.
bool Walk::matchesSet(unsigned char c, std::size_t p, std::size_t setEnd) const
{
    bool inSet = true;
    if (patternAt(p + 1) == '^') {
        inSet = false;
        ++p;
    }
    while (++p < setEnd) {
        const auto here = static_cast<unsigned char>(mPattern[p]);
        if (here == Escape) {
            ++p;
            if (matchesClass(c, mPattern[p]))
                return inSet;
        } else if (mPattern[p + 1] == '-' && p + 2 < setEnd) {
            p += 2;
            if (here <= c && c <= static_cast<unsigned char>(mPattern[p]))
                return inSet;
        } else if (here == c) {
            return inSet;
        }
    }
    return !inSet;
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

U64 worstFindSteps(std::size_t length, std::string_view pattern, std::size_t init)
{
    const auto [unanchored, anchored] = anchorOf(pattern);
    const U64 rest = length - std::min(init, length);
    return worstScan(unanchored, attemptsOf(anchored, length, init), rest, rest);
}

U64 worstSubstituteSteps(std::size_t length, std::string_view pattern, S64 maxReplacements, U64 stepsPerReplacement)
{
    const auto [unanchored, anchored] = anchorOf(pattern);
    const U64 attempts = attemptsOf(anchored, length, 0);
    const U64 replacements = std::min<U64>(std::max<S64>(maxReplacements, 0), attempts);
    return plus(worstScan(unanchored, attempts, length, length), times(replacements, stepsPerReplacement));
}

U64 worstIterationStepSteps(std::size_t length, std::string_view pattern, std::size_t position)
{
    const U64 rest = length - std::min(position, length);
    return worstScan(pattern, attemptsOf(false, length, position), rest, rest);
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

bool findFits(std::string_view subject, std::string_view pattern, std::size_t init, U64 budget,
              const Deadline& deadline)
{
    return worstFindSteps(subject.size(), pattern, init) <= budget ||
           !walkFind(subject, pattern, init, budget, deadline).isSpent();
}

bool substituteFits(std::string_view subject, std::string_view pattern, S64 maxReplacements, U64 budget,
                    const Deadline& deadline, U64 stepsPerReplacement)
{
    return worstSubstituteSteps(subject.size(), pattern, maxReplacements, stepsPerReplacement) <= budget ||
           !walkSubstitute(subject, pattern, maxReplacements, budget, deadline, stepsPerReplacement).isSpent();
}

IterationStep weighIterationStep(std::string_view subject, std::string_view pattern, std::size_t position, U64 budget,
                                 const Deadline& deadline)
{
    if (worstIterationStepSteps(subject.size(), pattern, position) <= budget)
        return {true, std::nullopt};
    const Walk walk = walkIterationStep(subject, pattern, position, budget, deadline);
    return {!walk.isSpent(), walk.canGoOn() ? walk.getLastMatchStart() : std::nullopt};
}

}  // namespace Vorn::PatternCost
