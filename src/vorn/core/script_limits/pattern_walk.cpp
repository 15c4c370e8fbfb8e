/*
 * Imitates the library's matcher to count its work: `match` goes through the pattern item by item,
 * calls itself through the capture and repetition methods wherever a choice may have to be undone,
 * and charges its work to one budget through `step`. When the budget, the deadline or a malformed
 * pattern ends the walk, a flag is set and `Stop` unwinds the whole recursion to `matchAt` or
 * `spend`, which turn it into a plain result. The functions at the end choose the starts to try,
 * and use a single `Walk` for a whole call so that its attempts share the budget.
 */
#include "vorn/core/script_limits/pattern_walk.h"

#include "vorn/core/script_limits/pattern_items.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Vorn::PatternCost {

using namespace Detail;

// The next look at the clock is set to the full budget, so the first step that is paid for already
// looks, and a deadline that has passed stops the walk at once.
Walk::Walk(std::string_view subject, std::string_view pattern, U64 budget, const Deadline& deadline)
    : mSubject(subject), mPattern(upToFirstZero(pattern)), mBudget(budget), mLeft(budget), mDeadline(deadline),
      mNextLookAtTheClock(budget)
{}

std::optional<std::size_t> Walk::matchAt(std::size_t start)
{
    if (!canGoOn())
        return std::nullopt;
    // Captures belong to one attempt. Resetting the level is enough, since slots at or above it
    // are written before they are read.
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
    // A charge equal to what is left still goes through; only a larger one stops the walk.
    if (count > mLeft) {
        mLeft = 0;
        mSpent = true;
        throw Stop();
    }
    mLeft -= count;
    if (mLeft > mNextLookAtTheClock)
        return;
    // The subtraction is capped at what is left, as the unsigned count would otherwise wrap round
    // to a huge number and bring a look at every step.
    mNextLookAtTheClock = mLeft - std::min(mLeft, StepsBetweenLooksAtTheClock);
    // Work announced through `spend` is still to be done by the library, so its time is added to
    // the present moment before the deadline is compared.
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
    // Added before `step`, so that a look at the clock made there already counts this work.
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

// Returns where the match of the pattern from `p` ends when it begins at `s`, or nothing. An end
// of 0 is a match too, so results are tested as optionals and not as numbers.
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
        // Only a `$` that ends the pattern is an anchor; elsewhere it falls through and is matched
        // as a plain character.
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
            // The set is tried on two characters, the one before and the one here, hence twice its
            // steps.
            step(2 * setSteps(p, setEnd));
            // Both edges of the text read as a zero character, so a word can begin at the first
            // character or end at the last.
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
                // Taking the character is tried first, in a recursion, so that `s` is unchanged if
                // the rest fails and the loop can go on without the item.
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
    // The slot is filled before the rest is matched, because a `)` or a back reference further on
    // reads it. The level is put back on failure, so that another choice finds the captures as
    // they were.
    mCaptures[mLevel] = {s, length};
    ++mLevel;
    const Pos end = match(s, p);
    if (!end)
        --mLevel;
    return end;
}

Walk::Pos Walk::endCapture(std::size_t s, std::size_t p)
{
    // Finds the innermost capture still open. In `((a)b)` the first `)` closes slot 1; the second
    // passes over it, now that it has a length, and closes slot 0.
    std::size_t open = mLevel;
    while (open > 0 && mCaptures[open - 1].length != Unfinished)
        --open;
    if (open == 0)
        malformed();
    Capture& capture = mCaptures[open - 1];
    capture.length = static_cast<std::ptrdiff_t>(s - capture.start);
    const Pos end = match(s, p);
    // Opened again for the caller's next choice, which may reach this `)` at another position.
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
        // The closing character is tested first, so that a pair of equal characters, as in `%b""`,
        // ends at the second one instead of nesting. Over `(a(b)c)` the depth goes 1, 2, 1, 0 and
        // the end is 7.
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
    // `%0` gives the index -1 and is malformed, as is a reference to a capture that has not been
    // opened or is still open, such as `(a%1)`.
    if (index < 0 || static_cast<std::size_t>(index) >= mLevel || mCaptures[index].length == Unfinished)
        malformed();
    const Capture& capture = mCaptures[index];
    if (capture.length == Position)  // the text of a position is no text
        return std::nullopt;
    const auto length = static_cast<std::size_t>(capture.length);
    // Paid before the comparison is made: 40 bytes cost 2 steps, and fewer than 16 cost none
    // beyond the item's own.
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
    // Runs from `run` down to 0, with the decrement inside the test because the counter is
    // unsigned. For `a*ab` over `aaab` the run is 3; the rest fails at 3 and matches at 2, ending
    // at 4.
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
        // The rest goes first, so the shortest run wins. The item is charged even when it then
        // fails, since the library has tried it as well.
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

// The caller must have checked that `s` lies inside the text.
bool Walk::matchesItem(std::size_t s, std::size_t p, std::size_t end) const
{
    return itemTakes(mPattern, p, end, static_cast<unsigned char>(mSubject[s]));
}

bool Walk::matchesSet(unsigned char c, std::size_t p, std::size_t setEnd) const
{
    return setTakes(mPattern, p, setEnd, c);
}

namespace {

/// Walks match attempts from `start` on until one matches.
Walk walkToFirstMatch(std::string_view subject, std::string_view pattern, bool anchored, std::size_t start, U64 budget,
                      const Deadline& deadline)
{
    Walk walk(subject, pattern, budget, deadline);
    // The end of the text is a start too, where an empty match or `$` can succeed. A start beyond
    // it makes no attempt and leaves the walk without steps.
    for (; start <= subject.size(); ++start) {
        if (walk.matchAt(start) || !walk.canGoOn() || anchored)
            break;
    }
    return walk;
}

}  // namespace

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
        // An empty match counts as a replacement, then moves on by one character so that the loop
        // ends: `x*` over `ab` matches at 0, 1 and 2, which makes three replacements.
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
    // The pattern goes in with any leading `^`, which `match` then takes as a plain character.
    return walkToFirstMatch(subject, pattern, false, position, budget, deadline);
}

}  // namespace Vorn::PatternCost
